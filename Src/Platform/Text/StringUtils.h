#pragma once

// Searching, cutting and quoting text. Positions and occurrences here count from 1, as users write them.

#include <cstdint>
#include <functional>

#include "Platform/Rtl/String.h"

namespace Norvik {

/// Passes each line. An empty text is one empty line, and a final CR LF, unlike a lone CR or LF, starts another.
void SplitStr(StringView text, const std::function<void(const String& line)>& take);
void SplitStr(StringView text, const std::function<void(const String& line, bool isLast)>& take);
/// `count` is one more than the number of CR LF pairs. An empty text gives index 0 and count 0.
void SplitStr(StringView text, const std::function<void(const String& line, int index, int count)>& take);

/// Occurrences do not overlap.
int StrCountSubStr(StringView text, StringView part);
int StrOccurencesChar(StringView text, char16_t c);

/// Empty when there are too few of `c`, or that one is the last character.
String StrBeforeChar(StringView text, char16_t c, unsigned occurrence = 1);
String StrAfterChar(StringView text, char16_t c, unsigned occurrence = 1);
/// A `c` that is the last character does not count. Empty when there is no other.
String StrBeforeLastChar(StringView text, char16_t c);
String StrAfterLastChar(StringView text, char16_t c);
/// The position after that occurrence, or -1.
int StrPosChar(StringView text, char16_t c, unsigned occurrence = 1);

enum class TLetterCase { Exact, Ignore };

/// From an occurrence of `before`, or from the start for occurrence 0, up to an occurrence of `after` counted from
/// there. Empty when either is missing.
String StrBetweenChar(StringView text, char16_t before, int beforeOccurrence, char16_t after, int afterOccurrence);
String StrBetween(StringView text, StringView before, StringView after, int beforeOccurrence, int afterOccurrence);
/// Between the first `before` and the first `after` that follows it.
String StrBetween(StringView text, StringView before, StringView after, TLetterCase letterCase = TLetterCase::Exact);

enum class TSearchDirection { Forward, Backward };

// These give the position of a match at or after `start`, or 0.

int FastPos(StringView text, StringView part, int start = 1);
int FastPosNoCase(StringView text, StringView part, int start = 1);
/// The last match.
int FastPosBack(StringView text, StringView part, int start = 1);
int SmartPos(StringView part, StringView text, TLetterCase letterCase = TLetterCase::Exact, int start = 1,
             TSearchDirection direction = TSearchDirection::Forward);
int FastCharPos3(StringView text, char16_t first, char16_t second, char16_t third, int start = 1);

/// These three ignore case.
String StrEnsureLast(StringView text, StringView suffix);
String StrEnsureLastIsnt(StringView text, StringView suffix);
String StrEnsureFirst(StringView text, StringView prefix);
/// An empty text stays empty.
void EnsureLastChar(String& text, char16_t c);
void EnsureFirstChar(String& text, char16_t c);
/// Removes every trailing `c`.
void EnsureLastCharNot(String& text, char16_t c);
/// Removes every leading `c`, but never the last character.
void EnsureFirstCharNot(String& text, char16_t c);

enum class TReplaceExtent { First, All };

void FastReplaceChar(String& text, char16_t from, char16_t to);
String FastReplace(StringView text, StringView part, StringView replacement, TLetterCase letterCase);
String SuperFastStringReplace(StringView text, StringView part, StringView replacement, TReplaceExtent extent,
                              TLetterCase letterCase = TLetterCase::Exact);
/// Replaces, ignoring case, the matches that lie wholly within `count` characters from the offset `startIndex`.
/// A range outside the text raises `ERangeError`.
void ReplaceNoCase(String& text, StringView part, StringView replacement, int startIndex, int count);
inline void ReplaceNoCase(String& text, StringView part, StringView replacement) {
  text = ReplaceText(text, part, replacement);
}
/// Replaces each span from `startTag` to `endTag`, tags included, with what `edit` makes of the text between the tags.
String FastTagReplace(StringView text, StringView startTag, StringView endTag,
                      const std::function<void(String&)>& edit);

/// Removes and returns at most `maxLength` characters from the start, ending after the last `c` if they hold one.
String SplitLongString(String& text, char16_t c, int maxLength);

enum class TPadSide { Left, Right };

String SpaceString(int count);
String PadString(StringView text, int length, TPadSide side, char16_t c = u' ');

enum class TQuoteWhen { Always, OnlyIfSpace };

/// Removes a pair of single or double quotes that has something between.
String StripQuotes(StringView text);
/// Strip quotes first, and escape nothing.
String QuoteString(StringView text, TQuoteWhen when = TQuoteWhen::Always);
String DoubleQuoteString(StringView text, TQuoteWhen when = TQuoteWhen::Always);

bool DoesStringHaveWhitespace(StringView text);
/// Whether there is an LF before the last character.
bool IsStringMultiline(StringView text);
bool StrIsBool(StringView text);
bool StrIsFloat(StringView text);
bool StrIsInt(StringView text);
inline bool StrIsChr(StringView text) { return text.size() == 1; }

}  // namespace Norvik
