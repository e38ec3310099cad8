/*
 * Cuts a text into words by moving one position forward, and each call of Next resumes where the
 * last one stopped. At every position Next first tries to jump over an address, a tag or an
 * entity, and only then looks for a word. The filters decide which jumps are allowed and, through
 * IsWanted, which finished words are dropped.
 */
#include "PlugIns/ExtrasPackage/Spelling/WordParser.h"

#include <algorithm>

namespace Norvik::ExtrasPackage {
namespace {

bool IsWordCharacter(char16_t c) { return IsDigit(c) || IsLetter(c); }
bool IsApostrophe(char16_t c) { return c == u'\'' || c == u'\u2019'; }
bool IsBlank(char16_t c) { return c <= u' ' || c == u'\u00A0' || c == u'\u2028' || c == u'\u2029'; }
/// Where a run of text that may be an address ends.
bool EndsRun(char16_t c) { return IsBlank(c) || Contains(u"<>\"()[]{}", StringView(&c, 1)); }

bool IsMailAddress(StringView run) {
  const size_t at = run.find(u'@');
  if (at == 0 || at == StringView::npos || !IsWordCharacter(run[at - 1])) return false;
  const size_t dot = run.find(u'.', at);
  return dot != StringView::npos && dot > at + 1 && dot + 1 < run.size() && IsWordCharacter(run[dot + 1]);
}

}  // namespace

StringView TWordParser::Next() {
  while (FPosition < FText.size()) {
    // A skip may end at the end of the text, so the loop condition must be tested again before
    // another character is read.
    if (SkipsAddress() || SkipsTag() || SkipsEntity()) continue;
    if (!IsWordCharacter(FText[FPosition])) {
      ++FPosition;
      continue;
    }
    const size_t start = FPosition;
    while (++FPosition < FText.size()) {
      const char16_t c = FText[FPosition];
      if (IsWordCharacter(c)) continue;
      // An apostrophe stays only between word characters: "don't" is one word, while "dogs'" gives
      // "dogs".
      if (!IsApostrophe(c) || FPosition + 1 == FText.size() || !IsWordCharacter(FText[FPosition + 1])) break;
    }
    const StringView word = FText.substr(start, FPosition - start);
    if (IsWanted(word)) return word;
  }
  return {};
}

bool TWordParser::SkipsTag() {
  if (!FFilters.Html || FText[FPosition] != u'<' || FPosition + 1 == FText.size()) return false;
  const char16_t next = FText[FPosition + 1];
  // Keeps "a < b" as text, since a blank follows the bracket.
  if (!IsLetter(next) && next != u'/' && next != u'!' && next != u'?') return false;
  const size_t end = FText.find(u'>', FPosition);
  if (end == StringView::npos) return false;
  FPosition = end + 1;
  return true;
}

bool TWordParser::SkipsEntity() {
  if (!FFilters.Html || FText[FPosition] != u'&') return false;
  size_t end = FPosition + 1;
  while (end < FText.size() && (IsWordCharacter(FText[end]) || FText[end] == u'#')) ++end;
  if (end == FPosition + 1 || end == FText.size() || FText[end] != u';') return false;
  FPosition = end + 1;
  return true;
}

bool TWordParser::SkipsAddress() {
  // Tried only where a run starts, so the middle of a rejected run is not tested again.
  if (!FFilters.Url || EndsRun(FText[FPosition]) || (FPosition > 0 && !EndsRun(FText[FPosition - 1]))) return false;
  const size_t end = std::find_if(FText.begin() + FPosition, FText.end(), EndsRun) - FText.begin();
  const StringView run = FText.substr(FPosition, end - FPosition);
  if (!Contains(run, u"://") && !StartsWithText(run, u"www.") && !IsMailAddress(run)) return false;
  FPosition = end;
  return true;
}

bool TWordParser::IsWanted(StringView word) const {
  if (FFilters.Numbers && std::ranges::any_of(word, IsDigit)) return false;
  if (!FFilters.Uppercase) return true;
  // "NASA" is dropped. "42" equals both its upper and lower case, so it has no capitals and is
  // kept.
  return AnsiUpperCase(word) != word || AnsiLowerCase(word) == word;
}

}  // namespace Norvik::ExtrasPackage
