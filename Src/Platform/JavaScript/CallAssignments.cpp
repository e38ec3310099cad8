#include "Platform/JavaScript/CallAssignments.h"

namespace Norvik::JavaScript {
namespace {

constexpr StringView LineEnds = u"\r\n\u2028\u2029";
constexpr StringView Assignments[] = {u"=",  u"+=", u"-=",  u"*=",  u"/=",  u"%=",  u"&=",
                                      u"|=", u"^=", u"**=", u"<<=", u">>=", u">>>="};
/// A statement follows the parentheses of these words, and an operand follows the others.
constexpr StringView StatementHeads[] = {u"if", u"for", u"while", u"with"};
constexpr StringView PrefixWords[] = {u"case", u"delete", u"do",    u"else",   u"in",  u"instanceof",
                                      u"new",  u"return", u"throw", u"typeof", u"void"};

bool IsBlank(char16_t c) { return c <= u' ' || c == 0xA0 || c == 0xFEFF || c == 0x2028 || c == 0x2029; }
bool IsWordCharacter(char16_t c) {
  return IsAsciiLetter(c) || IsDigit(c) || c == u'_' || c == u'$' || c == u'\\' || (c > 0x7F && !IsBlank(c));
}

/// Splits a script just finely enough to pair its parentheses. It accepts any text.
class TScanner {
 public:
  explicit TScanner(StringView source) : FRest(source) {}

  /// Skips blanks and comments, and answers what is left.
  StringView SkipToToken() {
    while (!FRest.empty()) {
      if (FRest.starts_with(u"//")) {
        Take(FRest.find_first_of(LineEnds));
      } else if (FRest.starts_with(u"/*")) {
        Take(FRest.find(u"*/", 2));
        Take(2);
      } else if (IsBlank(FRest[0])) {
        Take(1);
      } else {
        break;
      }
    }
    return FRest;
  }

  /// After an operand a slash divides; anywhere else it begins a regular expression.
  StringView TakeToken(bool followsOperand) {
    const char16_t first = FRest[0];
    if (first == u'"' || first == u'\'' || (first == u'/' && !followsOperand)) return Take(LiteralLength());
    if (IsWordCharacter(first)) return Take(std::ranges::find_if_not(FRest, IsWordCharacter) - FRest.begin());
    return Take(FRest.starts_with(u"++") || FRest.starts_with(u"--") ? 2 : 1);
  }

 private:
  StringView Take(size_t count) {
    const StringView taken = FRest.substr(0, count);
    FRest.remove_prefix(taken.size());
    return taken;
  }

  size_t LiteralLength() const {
    const char16_t delimiter = FRest[0];
    bool isInClass = false;
    for (size_t i = 1; i < FRest.size(); ++i) {
      const char16_t c = FRest[i];
      if (c == delimiter && !isInClass) return i + 1;
      if (c == u'\\') ++i;
      if (delimiter == u'/' && (c == u'[' || c == u']')) isInClass = c == u'[';
    }
    return FRest.size();
  }

  StringView FRest;
};

bool StartsWithAssignment(StringView text) {
  return !text.starts_with(u"==") &&
         std::ranges::any_of(Assignments, [&](auto sign) { return text.starts_with(sign); });
}

/// What the tokens so far make of a parenthesis that opens next.
enum class TPlace { BeforeOperand, AfterOperand, AfterStatementHead };

/// For any token but a parenthesis.
TPlace PlaceAfter(StringView token, StringView previous, TPlace place) {
  using enum TPlace;
  if (token == u"++" || token == u"--") return place;
  if (!IsWordCharacter(token[0])) return token == u"]" || token.size() > 1 ? AfterOperand : BeforeOperand;
  if (previous == u".") return AfterOperand;
  if (std::ranges::count(StatementHeads, token)) return AfterStatementHead;
  return std::ranges::count(PrefixWords, token) ? BeforeOperand : AfterOperand;
}

}  // namespace

String RewriteCallAssignments(StringView source) {
  using enum TPlace;
  String result;
  size_t copied = 0;
  std::vector<TPlace> open;
  TPlace place = BeforeOperand;
  StringView previous;
  for (TScanner scanner(source); !scanner.SkipToToken().empty();) {
    const StringView token = scanner.TakeToken(place == AfterOperand);
    if (token == u"(") {
      open.push_back(std::exchange(place, BeforeOperand));
    } else if (token == u")" && !open.empty()) {
      if (open.back() == AfterOperand && StartsWithAssignment(scanner.SkipToToken())) {
        const size_t position = token.data() - source.data();
        result += source.substr(copied, position - copied) + (previous == u"(" ? u"" : u",") + ReferenceMarker;
        result += u").value";
        copied = position + 1;
      }
      place = open.back() == AfterStatementHead ? BeforeOperand : AfterOperand;
      open.pop_back();
    } else {
      place = PlaceAfter(token, previous, place);
    }
    previous = token;
  }
  return std::move(result) + source.substr(copied);
}

}  // namespace Norvik::JavaScript
