#pragma once

// Separated text as a list of tokens, and back. With a delimiter, a separator between two delimiters is part of its
// token, and the delimiters stay in it: split at blanks with the double quote as delimiter, `"a b" c` is `"a b"` and
// `c`.

#include "Platform/Rtl/Exception.h"
#include "Platform/Rtl/StringList.h"

namespace Norvik::SubversionPackage {

/// The message names the text from the token that lacks its closing delimiter.
CZ_EXCEPTION(EXPTokenMissingDelimiter, Exception);

class TXPTokenList {
 public:
  explicit TXPTokenList(char16_t separator) : FSeparator(separator) {}
  virtual ~TXPTokenList() = default;

  TStringList Tokens;

  /// Empty tokens stay: "a,,b" is three, "a," two and "" none.
  virtual void SetTokenString(StringView text);
  /// The tokens with the separator between them; nothing is added or quoted.
  String GetTokenString() const { return AsSubString(0, Tokens.Count()); }
  /// `count` tokens from `start`, within the list.
  String AsSubString(int start, int count) const;

 protected:
  char16_t FSeparator;
};

class TXPDelimTokenList final : public TXPTokenList {
 public:
  TXPDelimTokenList(char16_t separator, char16_t delimiter) : TXPTokenList(separator), FDelimiter(delimiter) {}

  /// Raises `EXPTokenMissingDelimiter` when the text ends between delimiters.
  void SetTokenString(StringView text) override;

  /// Between delimiters, each inner one doubled.
  String Delimit(StringView token) const;
  bool IsDelimited(StringView token) const;
  /// The reverse of `Delimit`; a token that is not delimited stays as it is. A lone inner delimiter raises.
  String UnDelimit(StringView token) const;

 private:
  char16_t FDelimiter;
};

}  // namespace Norvik::SubversionPackage
