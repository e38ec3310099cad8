/*
 * Splits script text into tokens in a single pass, each with its place, its text and, for a
 * literal, its value. For each token the lexer skips blanks, continued lines and comments, notes
 * where it stands, and lets `Read` choose the kind by the first character. The last token is
 * `EndOfText`, and text that fits nothing raises a compile error at the start of the token being
 * read. `ReadRadixNumber` also works on its own, outside the lexer.
 */
#include "Platform/VBScript/Lexer.h"

#include <algorithm>

#include "Platform/Rtl/Convert.h"
#include "Platform/VBScript/DateText.h"
#include "Platform/VBScript/Errors.h"

namespace Norvik::VBScript {
namespace {

using enum TToken::TKind;

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f' || c == 0xA0 || c == 0xFEFF; }
bool IsBreak(char16_t c) { return c == u'\r' || c == u'\n'; }
bool IsWordCharacter(char16_t c) { return IsLetter(c) || IsDigit(c) || c == u'_'; }

/// As in `&h01or&h02`, where the digits end at a keyword.
bool StartsWithOperatorWord(StringView text) {
  // Compares the whole word, so the `or` at the start of `order` does not count.
  const StringView word = text.substr(0, std::ranges::find_if_not(text, IsWordCharacter) - text.begin());
  constexpr StringView keywords[] = {u"And", u"Or", u"Xor", u"Eqv", u"Imp", u"Mod", u"Is"};
  return std::ranges::any_of(keywords, [&](StringView keyword) { return SameText(word, keyword); });
}

class TLexer {
 public:
  explicit TLexer(StringView text) : FText(text) {}

  std::vector<TToken> Run() {
    do {
      FToken = {.FollowsBlank = SkipSpace()};
      // Taken after `SkipSpace`, which may have moved on to another line.
      FToken.Line = FLine;
      // Counts from 1: with the line starting at 10 and the token at 14, the column is 5.
      FToken.Column = static_cast<int>(FPosition - FLineStart) + 1;
      const size_t start = FPosition;
      FToken.Kind = Read();
      FToken.Text = FText.substr(start, FPosition - start);
      if (FToken.Kind == BracketedName) FToken.Text = FToken.Text.substr(1, FToken.Text.size() - 2);
      if (IsRem()) {
        // Stops before the line break, so the statement still gets its `EndOfLine`.
        SkipComment();
      } else {
        FTokens.push_back(FToken);
      }
    } while (FToken.Kind != EndOfText);
    return std::move(FTokens);
  }

 private:
  // Gives 0 past the end, which is neither a blank nor a break, so loops over blanks stop there
  // without a test of their own.
  char16_t Peek(size_t ahead = 0) const { return FPosition + ahead < FText.size() ? FText[FPosition + ahead] : 0; }
  bool AtLineEnd() const { return FPosition == FText.size() || IsBreak(Peek()); }
  [[noreturn]] void Fail(TError error) const { RaiseCompileError(error, FToken.Line, FToken.Column); }

  bool IsRem() const {
    // After a dot the word is a member's name, as in `x.Rem`. A bracketed `[Rem]` has another kind
    // and does not get here.
    return FToken.Kind == Word && SameText(FToken.Text, u"Rem") && (FTokens.empty() || FTokens.back().Text != u".");
  }

  void SkipWhile(bool (*belongs)(char16_t)) {
    while (belongs(Peek())) ++FPosition;
  }

  void SkipComment() {
    while (!AtLineEnd()) ++FPosition;
  }

  void SkipBreak() {
    // A CR LF pair is one break; either character alone is one too, so lines are counted alike for
    // all three.
    FPosition += Peek() == u'\r' && Peek(1) == u'\n' ? 2 : 1;
    FLineStart = FPosition;
    ++FLine;
  }

  /// Whether there were blanks. Those around a line continuation do not count.
  bool SkipSpace() {
    const size_t start = FPosition;
    bool continued = false;
    for (SkipWhile(IsBlank); Peek() == u'_'; SkipWhile(IsBlank)) {
      size_t length = 1;
      while (IsBlank(Peek(length))) ++length;
      // An underscore continues the line only if nothing but blanks stands between it and the
      // break. Otherwise it is left for `Read`.
      if (!IsBreak(Peek(length))) break;
      FPosition += length;
      SkipBreak();
      continued = true;
    }
    if (Peek() == u'\'') SkipComment();
    return FPosition > start && !continued;
  }

  TToken::TKind Read() {
    if (FPosition == FText.size()) return EndOfText;
    const char16_t c = Peek();
    if (IsBreak(c)) {
      SkipBreak();
      return EndOfLine;
    }
    if (IsLetter(c)) {
      SkipWhile(IsWordCharacter);
      return Word;
    }
    if (c == u'[') {
      ReadUpTo(u']', TError::ExpectedBracket);
      return BracketedName;
    }
    // Literals are tried before symbols, since `.5` and `&hFF` begin with characters that are also
    // operators.
    if (std::optional<Variant> value = ReadLiteral()) {
      FToken.Value = std::move(*value);
      return Literal;
    }
    // Pairs come before single characters, or `<=` would fall apart into two tokens. The reversed
    // spellings `=<`, `=>` and `><` are accepted as well.
    for (const StringView pair : {u"<>", u"><", u"<=", u"=<", u">=", u"=>"}) {
      if (FText.substr(FPosition, 2) != pair) continue;
      FPosition += 2;
      return Symbol;
    }
    if (StringView(u"()+-*/\\^&=<>,.:").find(c) == StringView::npos) Fail(TError::InvalidCharacter);
    ++FPosition;
    return Symbol;
  }

  /// What stands between the current character and `closer`, on this line.
  StringView ReadUpTo(char16_t closer, TError error) {
    // The position must be on the opening character, which is stepped over unread.
    const size_t start = ++FPosition;
    for (; Peek() != closer; ++FPosition) {
      if (AtLineEnd()) Fail(error);
    }
    // The length uses the position of the closer, and the increment then steps past it: `[ab]` at
    // 0 has start 1 and closer 3, giving two characters and leaving the position at 4.
    return FText.substr(start, FPosition++ - start);
  }

  std::optional<Variant> ReadLiteral() {
    const char16_t c = Peek();
    if (IsDigit(c) || (c == u'.' && IsDigit(Peek(1)))) return ReadNumber();
    if (c == u'"') {
      // A doubled quote stands for one: `"a""b"` is read as `a`, then a quote and `b` are added.
      String text(ReadUpTo(c, TError::UnterminatedString));
      while (Peek() == c) text.append(1, c).append(ReadUpTo(c, TError::UnterminatedString));
      return text;
    }
    if (c == u'#') {
      const std::optional<TDateTime> date = TryTextToDate(ReadUpTo(c, TError::Syntax));
      if (!date) Fail(TError::Syntax);
      return *date;
    }
    // In `"line" &1` and `x &head` the sign is the operator.
    if (c != u'&' || IsDigit(Peek(1))) return std::nullopt;
    // Reads from a copy, so that nothing is consumed when this is no number and `&` has to become
    // a symbol.
    StringView rest = FText.substr(FPosition);
    const std::optional<Variant> number = ReadRadixNumber(rest);
    // In `x &hello` the digit `e` is followed by `llo`, which is no operator word, so `&` joins
    // `x` and `hello`.
    if (!number || (!rest.empty() && IsWordCharacter(rest[0]) && !StartsWithOperatorWord(rest))) return std::nullopt;
    FPosition = FText.size() - rest.size();
    return number;
  }

  Variant ReadNumber() {
    const size_t start = FPosition;
    SkipWhile(IsDigit);
    const size_t wholeEnd = FPosition;
    if (Peek() == u'.') {
      ++FPosition;
      SkipWhile(IsDigit);
    }
    // How far the exponent's first digit is from the `e`. Without a digit there, the `e` starts
    // the next token: `1Else` is 1 and `Else`.
    const size_t exponent = Peek(1) == u'+' || Peek(1) == u'-' ? 2 : 1;
    bool isTiny = false;
    if ((Peek() | 0x20) == u'e' && IsDigit(Peek(exponent))) {
      // Lets a failed conversion with a negative exponent count as 0, while other failures are
      // errors.
      isTiny = Peek(1) == u'-';
      FPosition += exponent;
      SkipWhile(IsDigit);
    }
    std::optional<double> number = TryStrToFloat(FText.substr(start, FPosition - start));
    // A value too small for a double is 0.
    if (!number && isTiny) number = 0.0;
    if (!number) Fail(TError::InvalidNumber);
    // A point or an exponent makes a double even of a whole value: `1.0` is a double, 32767 an
    // Integer, 40000 a Long, and 3000000000 a double again because it exceeds a Long.
    if (FPosition > wholeEnd || *number > INT32_MAX) return *number;
    return *number > INT16_MAX ? Variant(static_cast<int32_t>(*number)) : Variant(static_cast<int16_t>(*number));
  }

  const StringView FText;
  size_t FPosition = 0;
  size_t FLineStart = 0;
  int FLine = 1;
  TToken FToken;
  std::vector<TToken> FTokens;
};

}  // namespace

std::vector<TToken> Tokenise(StringView text) { return TLexer(text).Run(); }

std::optional<Variant> ReadRadixNumber(StringView& text) {
  // Expects `&` at the front without checking it. `text` moves past the number on success only, so
  // a caller can go on from the same place after a failure.
  if (text.size() < 2) return std::nullopt;
  const unsigned radix = (text[1] | 0x20) == u'h' ? 16 : 8;
  // Without a letter the number is octal: `&17` and `&o17` are both 15.
  const size_t start = radix == 16 || (text[1] | 0x20) == u'o' ? 2 : 1;
  uint64_t value = 0;
  size_t end = start;
  for (; end < text.size(); ++end) {
    // Letters count from 10 and anything else gets the radix itself, so one comparison ends the
    // number: in `&o18` the 8 is left over.
    const unsigned digit = IsDigit(text[end])         ? text[end] - u'0'
                           : IsAsciiLetter(text[end]) ? (text[end] | 0x20) - u'a' + 10
                                                      : radix;
    if (digit >= radix) break;
    value = value * radix + digit;
    // Tested after each digit, so `value` is at most 32 bits wide before the next multiplication
    // and cannot overflow its 64.
    if (value > UINT32_MAX) return std::nullopt;
  }
  if (end == start) return std::nullopt;
  // Up to &hFFFF a number is 16 bits wide, beyond it or with the suffix 32 bits, and either way it takes the smallest
  // type that holds it: `&hFFFF` is the Integer -1, `&hFFFF&` the Long 65535 and `&h10&` the Integer 16.
  const bool isLong = text.substr(end).starts_with(u'&');
  text.remove_prefix(end + isLong);
  // The cast to the narrower signed type makes the high bit a sign: `&h8000` is -32768, but
  // `&h8000&` stays 32768. `&hFFFFFFFF` becomes -1, which then fits an Integer.
  const int32_t number = isLong || value > UINT16_MAX ? static_cast<int32_t>(value) : static_cast<int16_t>(value);
  return number >= INT16_MIN && number <= INT16_MAX ? Variant(static_cast<int16_t>(number)) : Variant(number);
}

}  // namespace Norvik::VBScript
