#include "PlugIns/DotNetFrameWork/Base/SDKTool.h"

#include "Platform/Rtl/String.h"

namespace Norvik::DotNetFrameWork {

String OptionsOnOneLine(StringView options) {
  String line = ReplaceAll(options, u"\r\n", u" ");
  for (char16_t& c : line) {
    if (c == u'\r' || c == u'\n') c = u' ';
  }
  return line;
}

String NamedStartingFolder(TCZAction& action, StringView folder) {
  if (std::optional<String> expanded = action.TryExpandExpression(u"Working Directory", folder)) return *expanded;
  action.SendMessage(u"Warning: working directory is blank", TStatusTag::Warning);
  return {};
}

}  // namespace Norvik::DotNetFrameWork
