#pragma once

// What the reader and the writer of the text format agree on: tokens, keywords and the escaping of values.
//
//     project
//     begin
//       name = Demo
//       projectnotes = "two" +
//                      "lines"
//       project.script
//       begin
//         script >
//         beginscript
//           var raw = "text";
//         endscript
//       end
//     end

#include "Platform/Rtl/String.h"

namespace Norvik::Core {

enum class TDSLTokenKind {
  tkProject,
  tkEquals,
  tkText,
  tkQuotedText,
  tkBegin,
  tkBeginScript,
  tkEnd,
  tkEndScript,
  tkWhiteSpace,
  tkLineEnd,
  tkGreaterThan,
  tkPlus,
  tkEOF,
};

/// The kind of a keyword in any letter case; `tkText` for any other word.
TDSLTokenKind GetKeyword(StringView word);

/// Whether a character ends a word, and so cannot be part of a value without quotes.
constexpr bool EndsWord(char16_t c) { return c == u' ' || c == u'\r' || c == u'\n' || c == u'\t' || c == u'\0'; }

/// Puts a backslash before each of \ " + = >
String EscapeString(StringView value);
/// Removes the backslash before each of those characters in turn, so `\\+` is read as `+`. Other backslashes stay.
String UnEscapeString(StringView text);

/// Calls `visit(line, isLast)` for the lines between CR LF, CR and LF. A final break is followed by an empty line.
template <class Visit>
void ForEachTextLine(StringView text, Visit visit) {
  for (size_t end; (end = text.find_first_of(LineBreak)) != StringView::npos;) {
    visit(text.substr(0, end), false);
    text.remove_prefix(end + (text.substr(end).starts_with(LineBreak) ? 2 : 1));
  }
  visit(text, true);
}

}  // namespace Norvik::Core
