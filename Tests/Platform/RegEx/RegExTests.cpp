/*
 * These tests run patterns through the static helpers and through compiled expression objects, and
 * check matches, replacements, pieces and errors. Positions count from 1 in UTF-16 units.
 */
#include "Platform/RegEx/RegEx.h"
#include "Support/Test.h"

namespace Norvik {
namespace {

using testing::ElementsAre;

TEST(RegEx, CountsUtf16UnitsAndFindsGroups) {
  const TMatch match = RegEx::Match(u"é😀 ab12 \xDC80 3", u"(x)?(?<n>\\d+)");
  // é is unit 1, the emoji units 2 and 3, the blank 4, and "ab" 5 and 6, so the digits start at 7.
  EXPECT_EQ(match.Index, 7);
  EXPECT_EQ(match.Length, 2);
  EXPECT_EQ(match.Group(u"n")->Value, u"12");
  // A group that took no part in the match is still there, without success; one that the pattern
  // lacks is null.
  EXPECT_FALSE(match.Group(1)->Success);
  EXPECT_FALSE(match.Group(3) || match.Group(u"other"));
  EXPECT_EQ(match.MatchNext().Value, u"3");
  // Going on from a failed match gives another failed match.
  EXPECT_FALSE(match.MatchNext().MatchNext().MatchNext().Success);

  const TRegularExpression digits(u"\\d+");
  // The search sees three units from position 2 on, so the digits around them are cut off.
  EXPECT_EQ(digits.Match(u"12345", 2, 3).Value, u"234");
  EXPECT_EQ(digits.Matches(u"1 2 3", 2).size(), 2u);
  EXPECT_FALSE(digits.IsMatch(u"1", 9));
}

TEST(RegEx, Replaces) {
  // With two groups, $10 reads as group 1 followed by a 0. Names and escapes that mean nothing
  // stay as text, $ matches in front of a whole CR LF, and an empty match never falls between the
  // halves of an emoji.
  const struct {
    StringView Input, Pattern, Replacement, Expected;
  } cases[] = {
      {u"ab", u"(a)(?<n>b)", u"$2\\1${n}${1}$&$10", u"babaaba0"},
      {u"a", u"a", u"$$ \\$ \\\\ C:\\new\\7 ${x} $", u"$ $ \\ C:\\new\\7 ${x} $"},
      {u"a\r\nb\nc", u"(?m)$", u";", u"a;\r\nb;\nc;"},
      {u"a\r\nb\nc", u"(?m)^", u">", u">a\r\n>b\n>c"},
      {u"😀b", u"x*", u"-", u"-😀-b-"},
      {u"aaa", u"^a", u"", u"aa"},
  };
  for (const auto& [input, pattern, replacement, expected] : cases) {
    EXPECT_EQ(RegEx::Replace(input, pattern, replacement), expected);
  }
  EXPECT_EQ(TRegularExpression(u"É", {RegExOption::IgnoreCase}).Replace(u"ééé", u"x", 2), u"xxé");
  // The text a callback returns goes in as it is, without expanding $&.
  EXPECT_EQ(RegEx::Replace(u"ab", u"b", [](const TMatch& match) { return match.Value + u"$&"; }), u"ab$&");
}

TEST(RegEx, SplitsAndEscapes) {
  EXPECT_THAT(RegEx::Split(u"a,b;", u"([,;])"), ElementsAre(u"a", u",", u"b", u";", u""));
  // A count of 0 sets no limit. The search starts at position 3, past the first comma, which
  // therefore stays in the first piece.
  EXPECT_THAT(TRegularExpression(u",").Split(u"a,b,c", 0, 3), ElementsAre(u"a,b", u"c"));
  const std::vector<String> pieces = RegEx::Split(String(150, u','), u",");
  // Splitting stops at 100 pieces: 99 commas are used up, and the other 51 stay together in the
  // last piece.
  EXPECT_EQ(pieces.size(), 100u);
  EXPECT_EQ(pieces.back(), String(51, u','));

  EXPECT_EQ(RegEx::Escape(u"a.b*c\r\n"), u"a\\.b\\*c\\r\\n");
  EXPECT_EQ(RegEx::Escape(u"a.b\\*c?", TWildCards::Translate), u"a\\.b\\\\(.*)c(.)");
}

TEST(RegEx, BadPatternsAndHostileInputRaise) {
  const TRegularExpression bad(u"(");
  // Without the Compiled option a bad pattern is reported at its first use and not by the
  // constructor.
  EXPECT_RAISES(ERegularExpressionError, bad.IsMatch(u""), Testing::HasText(u"missing closing parenthesis"));
  EXPECT_THROW(TRegularExpression(u"(", {RegExOption::Compiled}), ERegularExpressionError);
  // The nested choice has exponentially many ways to fail here, so the match must give up with an
  // error instead of running on.
  EXPECT_THROW(RegEx::IsMatch(String(60, u'a') + u"!", u"^(a|aa)+$"), ERegularExpressionError);
  EXPECT_TRUE(RegEx::IsMatch(String(100'000, u'a'), u"^(a|b)*$"));
}

}  // namespace
}  // namespace Norvik
