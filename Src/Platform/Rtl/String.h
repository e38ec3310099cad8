#pragma once

// Text is UTF-16 throughout, and positions count UTF-16 units from 0. It becomes bytes only at the edge of the system.

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Norvik {

using String = std::u16string;
using StringView = std::u16string_view;

/// Bytes that are not, or not yet, text.
using TBytes = std::string;
using TBytesView = std::string_view;

/// The line break in memory and in our own formats.
inline constexpr StringView LineBreak = u"\r\n";

/// The standard library cannot concatenate views.
String operator+(StringView left, StringView right);
template <std::same_as<String> Text>
String operator+(Text&& left, StringView right) {
  return std::move(left.append(right));
}

/// Loses nothing: a byte that is not UTF-8 becomes U+DC80 to U+DCFF, which `ToUtf8` turns back into that byte.
String FromUtf8(TBytesView bytes);
/// The reverse of `FromUtf8`. Any other lone surrogate becomes U+FFFD.
TBytes ToUtf8(StringView text);
/// For readers that insist on well-formed UTF-8: every lone surrogate becomes U+FFFD.
TBytes ToValidUtf8(StringView text);
/// The same into `bytes`, whose memory serves again.
void AssignValidUtf8(StringView text, TBytes& bytes);
bool IsValidUtf8(TBytesView bytes);

constexpr bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
constexpr bool IsAsciiLetter(char16_t c) { return (c | 0x20) >= u'a' && (c | 0x20) <= u'z'; }
/// Whether a character is a letter in any script.
bool IsLetter(char16_t c);

/// Change the letters A to Z only.
String UpperCase(StringView text);
String LowerCase(StringView text);
/// Change the letters of every script, one for one, so the length stays.
String AnsiUpperCase(StringView text);
/// One character as `AnsiUpperCase` changes it.
char16_t AnsiUpperChar(char16_t c);
String AnsiLowerCase(StringView text);

// The functions named "...Text" ignore letter case.

/// Negative, 0 or positive, by the order of the upper-cased texts.
int CompareText(StringView left, StringView right);
/// The same, but only the letters A to Z have a case.
int CompareAsciiText(StringView left, StringView right);
inline bool SameText(StringView left, StringView right) {
  return left.size() == right.size() && CompareText(left, right) == 0;
}
bool StartsWithText(StringView text, StringView start);
bool EndsWithText(StringView text, StringView end);
/// The position of `part` at or after `from`, or `npos`.
size_t FindText(StringView text, StringView part, size_t from = 0);
inline bool ContainsText(StringView text, StringView part) { return FindText(text, part) != StringView::npos; }
String ReplaceText(StringView text, StringView part, StringView replacement);
size_t HashText(StringView text);

inline bool Contains(StringView text, StringView part) { return text.find(part) != StringView::npos; }
/// The position of `c` at or after `from`, or `npos`: as `find`, at a fraction of a look for each character, for the
/// steps that read a long text once more at every turn of a loop.
size_t FindCharacter(StringView text, char16_t c, size_t from = 0);
/// Replaces every occurrence, from left to right. An empty `part` occurs nowhere.
String ReplaceAll(StringView text, StringView part, StringView replacement);

/// Remove blanks and control characters.
String Trim(StringView text);
String TrimLeft(StringView text);
String TrimRight(StringView text);
/// `Trim` without the copy; the result lives as long as the argument's characters.
StringView TrimmedView(StringView text);

/// The pieces between the separators, empty ones too. An empty text has none.
std::vector<String> SplitAt(StringView text, char16_t separator);
/// The lines of a text, which end at CR LF, LF or CR. A final break starts no further line.
std::vector<String> SplitLines(StringView text);
String Join(std::span<const String> pieces, StringView separator);
/// The pieces one after another, in one allocation.
String Concat(std::initializer_list<StringView> pieces);
/// The way that the first line of a text ends; CR LF when it has only one.
StringView FirstLineBreak(StringView text);
/// Turns every CR LF, LF and CR into `lineBreak`.
String AdjustLineBreaks(StringView text, StringView lineBreak = LineBreak);

/// How many characters must be inserted, deleted or replaced to make one text of the other, without regard to case.
/// With a `limit`, any distance above it is answered as `limit + 1`, found without the whole table.
size_t EditDistanceText(StringView left, StringView right, size_t limit = String::npos - 1);
/// Names indexed for the one nearest to a given name by that distance. A name is close when it needs no more edits
/// than one and one for each three characters of the given name, so that a name which is nothing like any gets no
/// suggestion. The names share a tree of their characters, case folded, which a lookup walks with one row of the
/// distance table for each character on the way, leaving every branch as soon as it is too far: first for an equal
/// name, then for one edit, and so on, so that a close name is found without measuring every other.
class TNearestNames {
 public:
  TNearestNames() = default;
  template <class Names>
  explicit TNearestNames(const Names& names) {
    for (const auto& name : names) Add(StringView(name));
  }
  void Add(StringView name);
  bool Empty() const { return FNames.empty(); }
  /// The nearest close name, the first added of those as near; empty when none is close.
  String Nearest(StringView name) const;

 private:
  static constexpr uint32_t None = UINT32_MAX;
  struct TNode {
    char16_t Char{};
    uint32_t FirstChild{None}, NextSibling{None};
    /// The first name that ends here, and the first and the longest of those that end here or below.
    uint32_t Ends{None}, First{None}, Deepest{0};
  };
  /// The first name at no more than `limit` edits from the folded `name`, or `None`.
  uint32_t FindWithin(StringView name, uint32_t limit) const;

  std::vector<String> FNames;
  std::vector<TNode> FNodes{TNode{}};
  /// The lengths that the names have, in order.
  std::vector<size_t> FLengths;
};

/// The one of `names` nearest to `name`, as `TNearestNames` finds it.
template <class Names>
String NearestText(StringView name, const Names& names) {
  return TNearestNames(names).Nearest(name);
}

/// Puts `quote` around a text and doubles it inside.
String QuotedStr(StringView text, char16_t quote = u'\'');

}  // namespace Norvik
