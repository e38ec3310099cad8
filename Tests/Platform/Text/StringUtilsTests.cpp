#include "Platform/Rtl/Format.h"
#include "Platform/Text/Conversions.h"
#include "Platform/Text/InterfacedStringList.h"
#include "Platform/Text/NaturalSort.h"
#include "Platform/Text/StringTokeniser.h"
#include "Platform/Text/StringUtils.h"
#include "Support/Test.h"

namespace Norvik {
namespace {

TEST(StringUtils, SplitsLinesAndCountsOnlyCrLf) {
  for (const auto& [text, expected] :
       {std::pair{u"a\r\nb\r\n", u"a1/3 b2/3 3/3 "}, {u"a\nb\r", u"a1/1 b2/1 "}, {u"", u"0/0 "}}) {
    String seen;
    SplitStr(text, [&](StringView line, int index, int count) { seen += Format(u"%s%d/%d ", line, index, count); });
    EXPECT_EQ(seen, expected);
  }
}

TEST(StringUtils, CutsAtOccurrences) {
  const std::pair<String, StringView> cases[] = {
      {StrBeforeChar(u"a/b/c", u'/', 2), u"a/b"},
      {StrBeforeChar(u"a/", u'/'), u""},
      {StrAfterChar(u"a/b/c", u'/', 3), u""},
      {StrBeforeLastChar(u"a/b/", u'/'), u"a"},
      {StrAfterLastChar(u"a/b/", u'/'), u"b/"},
      {StrAfterLastChar(u"", u'/'), u""},
      {StrBetweenChar(u"a,b,c,d", u',', 1, u',', 2), u"b,c"},
      {StrBetweenChar(u"a,b", u'[', 0, u',', 1), u"a"},
      {StrBetweenChar(u"[a,b", u'[', 0, u',', 1), u""},
      {StrBetween(u"<<<a>>", u"<<", u">>", 2, 1), u"a"},
      {StrBetween(u"</b><B>Hi</B>", u"<b>", u"</b>", TLetterCase::Ignore), u"Hi"},
      {SuperFastStringReplace(u"xAa", u"a", u"b", TReplaceExtent::First, TLetterCase::Ignore), u"xba"},
      {FastTagReplace(u"{a}-{}-{c", u"{", u"}", [](String& text) { text += u'!'; }), u"a!-!-{c"},
      {StripQuotes(u"\"\""), u"\"\""},
      {DoubleQuoteString(u"'a b'", TQuoteWhen::OnlyIfSpace), u"\"a b\""},
      {PadString(u"abc", 2, TPadSide::Left), u"abc"},
  };
  for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);

  EXPECT_EQ(StrPosChar(u"a/b", u'/'), 3);
  EXPECT_EQ(SmartPos(u"A", u"abab", TLetterCase::Ignore, 2, TSearchDirection::Backward), 3);
  EXPECT_EQ(FastPosBack(u"abab", u"a", 4), 0);
  EXPECT_RAISES(Exception, StrAfterChar(u"a", u'a', 0), u"Occurance for StrAfter can not be less than 1");

  String text = u"///";
  EnsureFirstCharNot(text, u'/');
  EXPECT_EQ(text, u"/");
  text = u"aBcAB";
  ReplaceNoCase(text, u"ab", u"X", 1, 4);
  EXPECT_EQ(text, u"aBcX");
  EXPECT_THROW(ReplaceNoCase(text, u"ab", u"X", 1, 4), ERangeError);
  text = u"ab cd ef";
  EXPECT_EQ(SplitLongString(text, u' ', 7), u"ab cd ");
  EXPECT_EQ(text, u"ef");
}

TEST(NaturalSort, OrdersNumbersByValue) {
  const StringView order[] = {u"1a",     u"a1",    u"abc1",   u"ABC",
                              u"file02", u"file2", u"File10", u"file99999999999999999999"};
  for (size_t i = 0; i < std::size(order); ++i) {
    for (size_t j = 0; j < std::size(order); ++j) EXPECT_EQ(XPSortCompareStrings(order[i], order[j]) <=> 0, i <=> j);
  }
}

TEST(Conversions, NamesAndHexadecimalCharacters) {
  EXPECT_EQ(HexToChar(u"41"), u'A');
  EXPECT_RAISES(EConvertError, HexToChar(u"041"), u"Bad format of HexStr : 041");
  EXPECT_EQ(TVariantUtils::VarTypeName(TVarType{0x2003}), u"Integer");
  EXPECT_FALSE(TVariantUtils::VarCanConvertToString(New<TWeakReferencedObject>()));
  EXPECT_EQ(TUnicodeUtils::CodePageToString(65001), u"UTF-8");
  EXPECT_EQ(TUnicodeUtils::CodePageToString(-5), u"unknown");
}

TEST(StringTokeniser, WalksAndStaysSafePastTheEnd) {
  TStringTokeniser tokens(u"  key = a--b; c");
  EXPECT_EQ(tokens.SkipToToken(u"=:"), u"key ");
  tokens.CheckToken(u' ');
  EXPECT_EQ(tokens.SkipToString(u"--", TStringTokeniser::TDelimiter::Exclude), u" a");
  EXPECT_RAISES(Exception, tokens.CheckToken(u':'), u"Expected: : but found : ;");
  tokens.NextToken();
  EXPECT_EQ(tokens.SkipToEOL(), u"c");
  EXPECT_EQ(tokens.NextToken(), 0);
  EXPECT_EQ(tokens.RemainingString(), u"");
}

TEST(InterfacedStringList, ObjectsFollowTheirLines) {
  const auto list = New<TInterfacedStringList>();
  const auto object = New<TWeakReferencedObject>();
  list->SetText(u"C\na");
  list->AddObject(u"b", object);
  list->Sort();
  EXPECT_EQ(list->IndexOfObject(object), list->Find(u"B").Index);
  list->Move(1, 2);
  list->Exchange(0, 2);
  EXPECT_EQ(list->GetString(list->IndexOfObject(object)), u"b");
  list->Delete(3);
  list->Remove(object);
  EXPECT_EQ(list->GetText(), u"C\r\na\r\n");
  EXPECT_EQ(object->GetRefCount(), 1u);
}

}  // namespace
}  // namespace Norvik
