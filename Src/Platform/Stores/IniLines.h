#pragma once

// The one parser of ini text. It keeps every line's place, so that an editor can leave the others alone.

#include <optional>

#include "Platform/Rtl/String.h"

namespace Norvik::Os {

/// A section header or a key. Its views lie within the parsed text.
struct TIniLine {
  StringView Name;
  /// Nothing for a header, and for a key without "=".
  std::optional<StringView> Value;
  /// The whole line, without its end.
  StringView Text;
  /// Empty for a last line that has none.
  StringView LineEnd;
};

struct TIniSection {
  TIniLine Header;
  std::vector<TIniLine> Keys;
};

/// Whether a header may have more text, such as a comment, after its "]".
enum class THeaderTail { Refuse, Ignore };

/// In file order, duplicates too. Names and values are trimmed. Blank lines, comments and lines before the first
/// section are left out.
std::vector<TIniSection> ParseIni(StringView text, THeaderTail tail);

/// The entries of the first section of that name in `text`, the first of each name, in file order: "name=value", or
/// the name alone for a line without "=", which is no key for an ini file but an entry with an empty value for a list.
std::vector<String> SectionEntries(StringView text, StringView section);

/// Whether an entry can be written so that it reads back as one key of that name in that section.
bool IsWritableIniEntry(StringView section, StringView key, StringView value, THeaderTail tail);
/// A value as a reader gives it: without one pair of quotes around it, after the parser has trimmed it.
StringView Unquoted(StringView value);
/// The text to write for a value of one line so that a reader gives it back unchanged, blanks and quotes at its ends
/// too.
String IniValueFor(StringView value);
/// A value that came from a file or a program often ends in a line break, which is no reason to refuse it.
inline StringView WithoutFinalLineBreaks(StringView value) {
  return value.substr(0, value.find_last_not_of(LineBreak) + 1);
}

}  // namespace Norvik::Os
