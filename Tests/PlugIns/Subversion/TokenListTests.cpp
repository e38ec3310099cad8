/*
 * Checks how text is split at a separator and joined again, with and without delimiters that
 * protect a separator.
 */
#include "PlugIns/Subversion/Common/TokenList.h"
#include "Support/Test.h"

namespace Norvik::SubversionPackage {
namespace {

using namespace Testing;

std::vector<String> Split(TXPTokenList& tokens, StringView text) {
  tokens.SetTokenString(text);
  return tokens.Tokens.Lines();
}

TEST(TokenList, KeepsEmptyTokensAndJoinsWhatItSplit) {
  TXPTokenList plain(u',');
  // Each separator adds a token, so a lone comma gives two empty ones, while empty text gives
  // none.
  const std::pair<StringView, std::vector<String>> cases[] = {
      {u"", {}}, {u",", {u"", u""}}, {u"a,,b", {u"a", u"", u"b"}}, {u"a,", {u"a", u""}}};
  for (const auto& [text, tokens] : cases) {
    EXPECT_EQ(Split(plain, text), tokens) << ToUtf8(text);
    EXPECT_EQ(plain.GetTokenString(), text);
  }
  Split(plain, u"a,b,c");
  // Indexes start at 0, and a range past the end is cut short. (0, 0) is empty, so the second
  // argument is no inclusive last index.
  EXPECT_EQ(plain.AsSubString(1, 5), u"b,c");
  EXPECT_EQ(plain.AsSubString(3, 1), u"");
  EXPECT_EQ(plain.AsSubString(0, 0), u"");
}

TEST(TokenList, ASeparatorBetweenDelimitersStaysInItsToken) {
  TXPDelimTokenList tokens(u' ', u'"');
  EXPECT_EQ(Split(tokens, u"\"a b\" c"), (std::vector<String>{u"\"a b\"", u"c"}));
  EXPECT_RAISES(EXPTokenMissingDelimiter, Split(tokens, u"a \"b c"), u"EXPTokenMissingDelimiter: <\"b c>");
}

TEST(TokenList, DelimitingDoublesInnerDelimitersAndUndelimitingUndoesIt) {
  const TXPDelimTokenList tokens(u' ', u'"');
  // Both inner quotes are doubled and an outer pair is added: 8 characters become 12.
  EXPECT_EQ(tokens.Delimit(u"say \"hi\""), u"\"say \"\"hi\"\"\"");
  EXPECT_EQ(tokens.UnDelimit(tokens.Delimit(u"say \"hi\"")), u"say \"hi\"");
  EXPECT_TRUE(tokens.IsDelimited(u"\"\""));
  // One quote cannot both open and close a token.
  EXPECT_FALSE(tokens.IsDelimited(u"\""));
  EXPECT_EQ(tokens.UnDelimit(u"plain"), u"plain");
  EXPECT_RAISES(EXPTokenMissingDelimiter, tokens.UnDelimit(u"\"a\"b\""), u"EXPTokenMissingDelimiter: <\"a\"b\">");
}

}  // namespace
}  // namespace Norvik::SubversionPackage
