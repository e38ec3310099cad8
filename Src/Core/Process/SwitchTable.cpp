#include "Core/Process/SwitchTable.h"

namespace Norvik::Core {

String FileOperand(StringView file, StringView switchMarks) {
  if (file.empty()) return {};
  const bool slashSwitches = switchMarks.find(u'/') != StringView::npos;
  if (file[0] == u'/') {
    if (!slashSwitches) return String(file);
    // A tool of this kind tries "/name" and "/name:value" as a switch first; a further "/" in the name makes it a path.
    const size_t end = file.find_first_of(u"/:", 1);
    const bool path = end != StringView::npos && end >= 2 && file[end] == u'/';
    return path ? String(file) : u"/." + String(file);
  }
  if (file[0] == u'@' || switchMarks.find(file[0]) != StringView::npos) return u"./" + String(file);
  return String(file);
}

void AddFileOperand(ICommandLineBuilder& commandLine, StringView file, StringView switchMarks) {
  commandLine.AddArgument({}, QuoteArgument(FileOperand(file, switchMarks)), TQuoted::qtNone);
}

}  // namespace Norvik::Core
