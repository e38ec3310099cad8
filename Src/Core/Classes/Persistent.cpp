#include "Core/Classes/Persistent.h"

namespace Norvik::Core {

const TClassInfo& TPersistent::Class() {
  constexpr TClassInfo::TDescribe nothing = [](const TClassInfo::TDraft&) {};
  static const auto& info = *new TClassInfo(u"TPersistent", nullptr, nothing, nullptr);
  return info;
}

}  // namespace Norvik::Core
