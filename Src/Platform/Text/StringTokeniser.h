#pragma once

#include "Platform/Rtl/String.h"

namespace Norvik {

/// A cursor over a text, for small hand-written parsers. Its "token" is the current character, and 0 at the end.
class TStringTokeniser {
 public:
  enum class TLeadingBlanks { Skip, Preserve };
  enum class TDelimiter { Exclude, Include };

  explicit TStringTokeniser(StringView text = {}) : FString(text) {}

  const String& GetTheString() const { return FString; }
  void SetTheString(StringView text) { *this = TStringTokeniser(text); }
  void Reset() { FOffset = 0; }
  /// Counts from 1.
  int GetPosition() const { return static_cast<int>(FOffset) + 1; }
  bool EOL() const { return FOffset >= FString.size(); }
  String RemainingString() const { return String(Rest()); }

  char16_t Token() const { return EOL() ? 0 : FString[FOffset]; }
  char16_t PeekNextToken() const { return Rest().size() > 1 ? Rest()[1] : 0; }
  /// Moves on, and returns the new token.
  char16_t NextToken();
  /// Moves on, and raises unless the new token is `expected`.
  void CheckToken(char16_t expected);

  /// Only the space is a blank.
  void SkipBlanks();
  /// These return what they pass, and stop on the first of `stops` or at the end.
  String SkipToTokenEx(StringView stops, TLeadingBlanks blanks);
  String SkipToTokenEx(char16_t stop, TLeadingBlanks blanks) { return SkipToTokenEx({&stop, 1}, blanks); }
  String SkipToToken(StringView stops) { return SkipToTokenEx(stops, TLeadingBlanks::Skip); }
  String SkipToToken(char16_t stop) { return SkipToTokenEx(stop, TLeadingBlanks::Skip); }
  String SkipToEOL() { return SkipToToken(StringView()); }
  /// Stops after `text`. When there is none, it moves to the end and returns nothing.
  String SkipToString(StringView text, TDelimiter delimiter);

 private:
  StringView Rest() const { return EOL() ? StringView() : StringView(FString).substr(FOffset); }

  String FString;
  size_t FOffset{0};
};

using IStringTokeniser = TStringTokeniser;

inline TStringTokeniser CreateStringTokeniser(StringView text) { return TStringTokeniser(text); }

}  // namespace Norvik
