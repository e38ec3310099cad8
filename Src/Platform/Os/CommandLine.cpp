/*
 * Arguments are taken one by one from the front of a view that shrinks until nothing but blanks is
 * left. The shell form stops splitting after its marker word and keeps the rest whole.
 */
#include "Platform/Os/CommandLine.h"

#include <algorithm>
#include <optional>

namespace Norvik::Os {
namespace {

constexpr StringView Blanks = u" \t";

/// Takes the argument that `line` starts with.
String TakeArgument(StringView& line) {
  String argument;
  bool isQuoted = false;
  while (!line.empty() && (isQuoted || Blanks.find(line.front()) == StringView::npos)) {
    const size_t backslashes = std::min(line.find_first_not_of(u'\\'), line.size());
    size_t used = 1;
    if (backslashes > 0) {
      const bool precedeQuote = line.substr(backslashes).starts_with(u'"');
      // Three backslashes and a quote give one backslash and a plain quote. Two give one backslash
      // and leave the quote for the next round, where it opens or closes a quoted part.
      const bool escapesQuote = precedeQuote && backslashes % 2 == 1;
      argument.append(precedeQuote ? backslashes / 2 : backslashes, u'\\');
      if (escapesQuote) argument += u'"';
      used = backslashes + escapesQuote;
    } else if (isQuoted && line.starts_with(u"\"\"")) {
      argument += u'"';
      used = 2;
    } else if (line.front() == u'"') {
      // The quote itself adds nothing, so a lone pair of quotes gives an empty argument.
      isQuoted = !isQuoted;
    } else {
      argument += line.front();
    }
    line.remove_prefix(used);
  }
  return argument;
}

std::vector<String> Split(StringView line, std::optional<StringView> lastWord) {
  std::vector<String> arguments;
  for (size_t start; (start = line.find_first_not_of(Blanks)) != StringView::npos;) {
    line.remove_prefix(start);
    // The line `sh -c echo "a b"` gives `sh`, `-c` and `echo "a b"`, with its quotes kept.
    if (!arguments.empty() && lastWord == arguments.back()) {
      arguments.push_back(ReplaceAll(line, LineBreak, u"\n"));
      break;
    }
    arguments.push_back(TakeArgument(line));
  }
  return arguments;
}

}  // namespace

std::vector<String> SplitCommandLine(StringView line) { return Split(line, std::nullopt); }

std::vector<String> SplitShellCommandLine(StringView line) { return Split(line, u"-c"); }

}  // namespace Norvik::Os
