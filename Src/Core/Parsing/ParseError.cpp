/*
 * Builds the text of a parse error: `ErrorSnippet` cuts out the source around two tokens, and
 * `ParseErrorDescription` puts that snippet behind the message.
 */
#include "Core/Parsing/ParseError.h"

#include "Platform/Rtl/Format.h"

namespace Norvik::Core {

String ErrorSnippet(StringView text, StringView previousToken, StringView currentToken) {
  constexpr size_t Width = 50;
  const size_t tokens = previousToken.size() + currentToken.size();
  // The tokens count towards the width, and each side gets half of the rest: with 4 and 6
  // characters the margin is (50 - 10) / 2 = 20.
  const size_t margin = tokens < Width ? (Width - tokens) / 2 : 0;

  StringView before;
  // An empty token need not point into `text`, so no pointer arithmetic is done with it.
  if (!previousToken.empty()) {
    before = StringView(text.data(), previousToken.data());
    before.remove_prefix(before.size() - std::min(before.size(), margin));
  }
  StringView after;
  if (!currentToken.empty()) after = text.substr(currentToken.data() - text.data() + currentToken.size(), margin);
  // A token may be as long as the text: the message shows its ends next to the mark.
  const String previous = previousToken.size() > Width ? u"..." + previousToken.substr(previousToken.size() - Width)
                                                       : String(previousToken);
  const String current = currentToken.size() > Width ? currentToken.substr(0, Width) + u"..." : String(currentToken);
  return Format(u"[%s%s\u2038%s%s]", before, previous, current, after);
}

String ParseErrorDescription(StringView message, StringView snippet) {
  return Format(u"[Expression Error]: %s %s", message, snippet);
}

}  // namespace Norvik::Core
