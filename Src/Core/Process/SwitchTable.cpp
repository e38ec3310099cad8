#include "Core/Process/SwitchTable.h"

#include "Platform/Rtl/Exception.h"
#include "Platform/Text/StringUtils.h"

namespace Norvik::Core {

void Detail::Raise(StringView message) { throw EInvalidOperation(message); }

std::vector<String> ListItems(StringView list, StringView separators) {
  std::vector<String> items;
  size_t start = 0;
  while (start <= list.size()) {
    const size_t end = std::min(list.find_first_of(separators, start), list.size());
    if (String item = Trim(list.substr(start, end - start)); !item.empty()) items.push_back(std::move(item));
    start = end + 1;
  }
  return items;
}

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

void AddOutputOperand(ICommandLineBuilder& commandLine, const Os::TGuardedPath& file, StringView switchMarks) {
  AddFileOperand(commandLine, file.Path(), switchMarks);
}

}  // namespace Norvik::Core
