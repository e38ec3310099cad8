#include "PlugIns/DelphiPackage/StepFailure.h"

#include "Platform/Rtl/Exception.h"

namespace Norvik::DelphiPackage {

bool FailWith(TCZAction& action, StringView heading, TDetail detail, const std::exception& error) {
  const String message = ExceptionMessage(error);
  switch (detail) {
    case TDetail::SameLine: return action.Fail(heading + message);
    case TDetail::Arrow: return action.Fail({heading, u"--> " + message});
    case TDetail::OwnMessage: return action.Fail({heading, message});
    case TDetail::NextLine: return action.Fail(heading + LineBreak + message);
  }
  return false;
}

}  // namespace Norvik::DelphiPackage
