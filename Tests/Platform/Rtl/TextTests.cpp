/*
 * These tests cover the text helpers: UTF-8 conversion, shared text, ids, nearest names, number
 * conversion, formatting and string lists. Faster routines are checked against a plain equivalent,
 * such as an index against a scan or a character search against find, over many random texts. The
 * random numbers start from a fixed seed, so a failure comes back on the next run.
 */
#include <algorithm>
#include <random>
#include <vector>

#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Format.h"
#include "Platform/Rtl/Guid.h"
#include "Platform/Rtl/SharedText.h"
#include "Platform/Rtl/StringList.h"
#include "Support/Test.h"

namespace Norvik {
namespace {

using testing::ElementsAre;

TEST(String, BytesThatAreNotUtf8SurviveTheTripThroughText) {
  // Two valid characters are followed by a stray byte, a sequence cut short and an encoded
  // surrogate, none of which is UTF-8.
  const TBytes bytes = "\xC3\xA9\xF0\x9F\x98\x80 \xFF\xE2\x82 \xED\xA0\x80";
  const String text = FromUtf8(bytes);
  EXPECT_TRUE(text.starts_with(u"é😀 \xDCFF"));
  EXPECT_EQ(ToUtf8(text), bytes);
  // The growing prefix shifts where the first byte beyond ASCII falls, and 7F is the last
  // character that still counts as ASCII.
  for (size_t ascii = 0; ascii <= 9; ++ascii) {
    EXPECT_EQ(ToUtf8(String(ascii, u'a') + text), std::string(ascii, 'a') + bytes);
    EXPECT_EQ(ToUtf8(String(ascii, u'\x7F')), std::string(ascii, '\x7F'));
  }
  EXPECT_FALSE(IsValidUtf8(bytes));
  EXPECT_TRUE(IsValidUtf8(ToValidUtf8(text)));
  // ASCII is read a word at a time, so the other bytes are tried at every place in a word.
  for (size_t length = 0; length <= 33; ++length) {
    const TBytes ascii = TBytes("abcdefghijklmnopqrstuvwxyz0123456").substr(0, length);
    const String wide = String(u"abcdefghijklmnopqrstuvwxyz0123456").substr(0, length);
    EXPECT_EQ(FromUtf8(ascii + bytes + ascii), wide + text + wide) << length;
    EXPECT_EQ(ToUtf8(wide + text + wide), ascii + bytes + ascii) << length;
    // A lone surrogate has no valid UTF-8 form, so ToValidUtf8 writes the replacement character EF
    // BF BD, while the unit 0141 becomes C5 81.
    EXPECT_EQ(ToValidUtf8(wide + u"\x0141\xD800" + wide), ascii + "\xC5\x81\xEF\xBF\xBD" + ascii) << length;
    EXPECT_FALSE(IsValidUtf8(ascii + "\xFF" + ascii)) << length;
    EXPECT_TRUE(IsValidUtf8(ascii + "\xC3\xA9" + ascii)) << length;
  }
}

TEST(SharedText, ReuseKeepsTheSharedCharactersOnlyWhileTheyAreTheSame) {
  struct TCase {
    StringView Held, Wanted;
  };
  for (const auto& [held, wanted] : {TCase{u"", u""}, TCase{u"ab", u"ab"}, TCase{u"ab", u"a"}, TCase{u"a", u"ab"},
                                     TCase{u"ab", u"ac"}, TCase{u"", u"a"}, TCase{u"a", u""}}) {
    TSharedText slot(held);
    // The copy keeps hold of the original characters, so their address can still be compared after
    // Reuse.
    const TSharedText copy = slot;
    const TSharedText reused = TSharedText::Reuse(slot, wanted);
    EXPECT_EQ(reused.View(), wanted) << ToUtf8(held);
    EXPECT_EQ(reused.empty(), wanted.empty());
    // The same address means that nothing was allocated: "ab" for "ab" shares, while the prefix
    // "a" of "ab" does not.
    EXPECT_EQ(reused.View().data() == copy.View().data(), held == wanted) << ToUtf8(held) << " " << ToUtf8(wanted);
  }
}

TEST(String, IdsGoUpAndSayWhatKindTheyAre) {
  // Far more ids than a millisecond's counter holds, so the time is also taken ahead.
  std::vector<String> ids(20'000);
  std::ranges::generate(ids, NewGUIDString);
  // Sorted and without equal neighbours together mean that the ids strictly go up.
  EXPECT_TRUE(std::ranges::is_sorted(ids, std::less<>()) && std::ranges::adjacent_find(ids) == ids.end());
  for (const String& id : {ids.front(), ids.back()}) {
    EXPECT_TRUE(IsGUIDString(id)) << ToUtf8(id);
    // The opening brace is at 0 and the dashes at 9, 14 and 19, so the version digit is at 15 and
    // the variant at 20.
    EXPECT_EQ(id[15], u'7');
    EXPECT_TRUE(Contains(u"89AB", StringView(&id[20], 1))) << ToUtf8(id);
  }
}

TEST(String, CaseAndLines) {
  EXPECT_TRUE(SameText(u"Ärger", u"äRGER"));
  EXPECT_EQ(HashText(u"Ärger"), HashText(u"äRGER"));
  // Unlike the comparison above, UpperCase changes ASCII letters only.
  EXPECT_EQ(UpperCase(u"äb"), u"äB");
  // The search ignores case and goes on behind the inserted text, or "xx" would be replaced again.
  EXPECT_EQ(ReplaceText(u"aXbx", u"x", u"xx"), u"axxbxx");
  // A break at the very end adds no empty line.
  EXPECT_THAT(SplitLines(u"a\r\n\nb\rc\n"), ElementsAre(u"a", u"", u"b", u"c"));
  EXPECT_EQ(AdjustLineBreaks(u"a\nb\r\n\rc"), u"a\r\nb\r\n\r\nc");
}

TEST(String, NearestTextIgnoresCaseAndPrefersTheFirstOfEquals) {
  const std::vector<StringView> names = {u"StartInDir", u"StartIn", u"Status"};
  EXPECT_EQ(NearestText(u"startindr", names), u"StartInDir");
  EXPECT_EQ(NearestText(u"STATUS", names), u"Status");
  // Both names are one edit away, so the first is taken.
  EXPECT_EQ(NearestText(u"a", std::vector<StringView>{u"ab", u"ac"}), u"ab");
  EXPECT_EQ(EditDistanceText(u"kitten", u"sitting"), 3u);
  EXPECT_EQ(EditDistanceText(u"", u"abc"), 3u);
  // A limit answers any distance above it as one more, and every distance within it as it is.
  const std::vector<std::pair<StringView, StringView>> pairs = {
      {u"kitten", u"sitting"},      {u"", u"abc"}, {u"flaw", u"lawn"}, {u"abcdef", u"ghijkl"}, {u"Property", u"prop"},
      {u"intention", u"execution"}, {u"a", u"a"},  {u"ab", u"ba"}};
  for (const auto& [left, right] : pairs) {
    // Kitten and sitting are 3 apart: a limit of 1 answers 2, and limits from 3 up answer 3.
    const size_t distance = EditDistanceText(left, right);
    for (size_t limit = 0; limit < 8; ++limit)
      EXPECT_EQ(EditDistanceText(left, right, limit), std::min(distance, limit + 1)) << ToUtf8(left) << limit;
  }
  EXPECT_EQ(NearestText(u"x", std::vector<StringView>()), u"");
  // Only a close name is suggested: a few edits for its length.
  EXPECT_EQ(NearestText(u"Xyzzy", std::vector<StringView>{u"Name"}), u"");
  // The allowance grows with the length, as in NearestByScan: four letters give 2 + 4 / 3 = 3, and
  // a distance must stay below that.
  EXPECT_EQ(NearestText(u"Nmae", std::vector<StringView>{u"Xyzzy", u"Name"}), u"Name");
  EXPECT_EQ(NearestText(u"actionlogtitel", std::vector<StringView>{u"actionlogtitle"}), u"actionlogtitle");
  // These are 5 edits apart, and seven letters allow fewer than 2 + 7 / 3 = 4.
  EXPECT_EQ(NearestText(u"BuildNo", std::vector<StringView>{u"BuildNumber"}), u"");
}

// Every name measured, each only as far as it could still be nearer than the best so far: what the index must answer.
String NearestByScan(StringView name, const std::vector<String>& names) {
  String nearest;
  // This starts one above the largest distance allowed: a name of five letters gives 3, so two
  // edits still count.
  size_t best = 2 + name.size() / 3;
  for (const String& text : names) {
    // The strict comparison keeps the first of equally near names. After an exact match best is 0
    // and best - 1 wraps around, but no distance is below 0, so the result stays.
    if (const size_t distance = EditDistanceText(name, text, best - 1); distance < best) {
      best = distance;
      nearest = text;
    }
  }
  return nearest;
}

TEST(String, NearestNamesAnswerAsAScanOfEveryName) {
  // Few letters in both cases, one beyond ASCII, so that many names are near and many as near as each other.
  const StringView letters = u"abAB.\u00e4";
  std::mt19937 random(80);
  const auto randomName = [&](size_t longest) {
    String name(std::uniform_int_distribution<size_t>(0, longest)(random), u' ');
    for (char16_t& c : name) c = letters[std::uniform_int_distribution<size_t>(0, letters.size() - 1)(random)];
    return name;
  };
  for (const size_t count : {0, 1, 2, 5, 20, 100, 400}) {
    std::vector<String> names;
    // Every third name may be up to 14 long and the others up to 7, so that the index holds mixed
    // lengths.
    for (size_t i = 0; i < count; ++i) names.push_back(randomName(i % 3 == 0 ? 14 : 7));
    const TNearestNames index(names);
    for (int query = 0; query < 300; ++query) {
      // Every fourth query is a name from the list, which covers the exact match; the rest may be
      // longer than any name held.
      const String name = query % 4 == 0 && count > 0 ? names[static_cast<size_t>(query) % count] : randomName(16);
      ASSERT_EQ(index.Nearest(name), NearestByScan(name, names)) << ToUtf8(name) << " among " << count;
    }
  }
}

TEST(String, FindCharacterAnswersAsFind) {
  // The character, others that share one of its bytes, and others, at every place of texts longer than a block.
  const StringView characters = u"//\u2F00\u012Fxx";
  std::mt19937 random(80);
  for (size_t length = 0; length < 70; ++length) {
    String text(length, u'x');
    for (char16_t& c : text) c = characters[std::uniform_int_distribution<size_t>(0, characters.size() - 1)(random)];
    // Every fifth length holds no slash at all, which covers the search that finds nothing.
    if (length % 5 == 0) std::ranges::replace(text, u'/', u'x');
    // The start runs to one past the end, where the answer must be "not found" and nothing may be
    // read.
    for (size_t from = 0; from <= length + 1; ++from)
      ASSERT_EQ(FindCharacter(text, u'/', from), StringView(text).find(u'/', from)) << length << " from " << from;
  }
}

TEST(Convert, ReadsIntegersStrictly) {
  EXPECT_EQ(TryStrToInt(u" -2147483648"), INT32_MIN);
  // Hex digits give the bit pattern, so eight F are -1 and not an overflow.
  EXPECT_EQ(TryStrToInt(u"$FFFFFFFF"), -1);
  EXPECT_EQ(TryStrToInt(u"+7"), 7);
  EXPECT_EQ(TryStrToInt(u"0X1f"), 31);
  EXPECT_EQ(TryStrToInt64(u"-$10"), -16);
  // A leading blank is accepted, a trailing one is not, and digits of other scripts do not count.
  for (const StringView bad :
       {u"", u"2147483648", u"1 ", u"--1", u"+-1", u"1.0", u"$", u"0x", u"$g", u"seed-5", u"٣"}) {
    EXPECT_FALSE(TryStrToInt(bad)) << ToUtf8(bad);
  }
  EXPECT_RAISES(EConvertError, StrToFloat(u"inf"), u"'inf' is not a valid floating point value");
}

TEST(Convert, FloatsHaveFifteenDigits) {
  // 0.1 + 0.2 differs from 0.3 only beyond the fifteenth digit. The exponent form begins at 1E15,
  // where fifteen digits no longer reach.
  const std::pair<double, StringView> cases[] = {
      {0, u"0"},       {0.1 + 0.2, u"0.3"}, {-1500, u"-1500"},     {1e14, u"100000000000000"},
      {1e15, u"1E15"}, {0.0001, u"0.0001"}, {-1.5e-5, u"-1.5E-5"}, {1.0 / 3, u"0.333333333333333"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(FloatToStr(value), text);
}

TEST(Format, FillsFields) {
  EXPECT_EQ(Format(u"%.4d|%5.2f|%-4s|%x", 7, 3.14159, u"ab", 255), u"0007| 3.14|ab  |FF");
  // A field without an index goes on after the last one used: after 0 comes 1, which is b again.
  EXPECT_EQ(Format(u"%1:s %0:s %s 50%%", u"a", u'b'), u"b a b 50%");
  // The star takes its width from the arguments, and the precision of an integer is its least
  // number of digits, so -7 becomes -007 in five places.
  EXPECT_EQ(Format(u"%*.3d %x %.2s", 5, -7, -1, u"abc"), u" -007 FFFFFFFF ab");
  // Halves round away from zero by their decimal form, so 2.675 gives 2.68, and a negative value
  // that rounds to zero loses its sign.
  EXPECT_EQ(Format(u"%f %.0f %f %f %n %.3e", 2.675, 0.5, -0.001, 9.999, -1234567.0, 1500.0),
            u"2.68 1 0.00 10.00 -1,234,567.00 1.50E+003");
  // With a single integer argument these fail by a wrong type, a missing argument, an unknown
  // letter, a width too large and an unfinished field.
  for (const StringView bad : {u"%s", u"%d %d", u"%q", u"%99999999999d", u"%5"}) {
    EXPECT_THROW(Format(bad, 1), EConvertError) << ToUtf8(bad);
  }
}

TEST(StringList, CommaTextRoundTrips) {
  const TStringList list{u"a b", u"", u"say \"x\"", u"c,d", u""};
  // An empty item shows as nothing between commas, so the comma at the end stands for the last
  // one.
  EXPECT_EQ(list.GetCommaText(), uR"("a b",,"say ""x""","c,d",)");
  TStringList copy;
  copy.SetCommaText(list.GetCommaText());
  EXPECT_EQ(copy, list);
  // Outside quotes a blank separates items just as a comma does.
  copy.SetCommaText(u" a b , c");
  EXPECT_THAT(copy.Lines(), ElementsAre(u"a", u"b", u"c"));
}

TEST(StringList, PairsAndOrder) {
  TStringList list{u"b=1=2", u"A=3", u"c"};
  // Names are found in any case, and the value is what follows the first equals sign.
  EXPECT_EQ(list.GetValue(u"B"), u"1=2");
  // Setting an empty value removes the whole line.
  list.SetValue(u"b", u"");
  list.SetSorted(true);
  list.Add(u"B");
  // The sorted list already holds "c", and a duplicate that differs only in case is not added.
  list.Add(u"C");
  EXPECT_THAT(list.Lines(), ElementsAre(u"A=3", u"B", u"c"));
  EXPECT_RAISES(EListError, list.Delete(3), u"List index out of bounds (3)");
}

}  // namespace
}  // namespace Norvik
