#include "PlugIns/DotNetFrameWork/Base/StartingFolder.h"

#include "Platform/Files/Path.h"

namespace Norvik::DotNetFrameWork {

String NamedStartingFolder(TCZAction& action, StringView folder) {
  if (std::optional<String> expanded = action.TryExpandExpression(u"Working Directory", folder)) return *expanded;
  action.SendMessage(u"Warning: working directory is blank", TStatusTag::Warning);
  return {};
}

String FolderOfFile(TCZAction& action, StringView caption, StringView file, TIfBlank ifBlank) {
  const std::optional<String> expanded = action.TryExpandExpression(caption, file, ifBlank);
  return expanded ? Os::ExtractFilePath(Os::AbsolutePath(*expanded)) : String();
}

}  // namespace Norvik::DotNetFrameWork
