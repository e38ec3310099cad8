#include "Platform/Files/Path.h"
#include "Platform/Files/TracedText.h"
#include "Support/Test.h"

namespace Norvik::Os {
namespace {

/// A value written as `written` whose references gave what stands at these places of `text`, each with the record
/// of the value that it gave.
TTracedText Recorded(StringView written, StringView text, std::vector<TTracedSpan> spans) {
  return {String(text), {std::make_shared<const TTextRecord>(String(written), std::move(spans)), 0}};
}

TTracedSpan Reference(size_t start, const TTracedText& value, StringView written) {
  return {start, value.size(), String(written), value.Trace()};
}

/// Each level of the lead: what it was written as, what it covers of the text, and the value written there.
std::vector<std::string> Levels(const TTracedText& text, TLevelsBelow below = TLevelsBelow::Every) {
  std::vector<std::string> levels;
  FindLead(
      text,
      [&](const TLeadLevel& lead) {
        levels.push_back(ToUtf8(lead.Written + u" [" + text.Text().substr(lead.Start, lead.End - lead.Start) +
                                u"] in " + lead.Record->Written()));
        return false;
      },
      below);
  return levels;
}

/// Out is empty, E = "x" + a line break + "%Out%/etc/hosts", and F = "%E%".
struct TValues {
  TTracedText Out = TTracedText::Data({});
  TTracedText E =
      Recorded(u"x%NL%%Out%/etc/hosts", u"x\n/etc/hosts", {{1, 1, u"%NL%", {}}, Reference(2, Out, u"%Out%")});
  TTracedText F = Recorded(u"%E%", E.Text(), {Reference(0, E, u"%E%")});
};

TEST(TracedText, APieceIsLedByWhatItsOwnStartWasWrittenWith) {
  const TValues values;
  const TTracedText& F = values.F;
  const struct {
    const char* Step;
    TTracedText Piece;
    std::vector<std::string> Levels;
  } cases[] = {
      {"the whole", F, {"%E% [x\n/etc/hosts] in %E%"}},
      {"a line", F.Lines()[1], {"%Out% [] in x%NL%%Out%/etc/hosts"}},
      {"an item", F.Split(u"\n")[1], {"%Out% [] in x%NL%%Out%/etc/hosts"}},
      {"a piece from its start", F.Substring(2, 4), {"%Out% [] in x%NL%%Out%/etc/hosts"}},
      {"a piece from before its separator", F.Substring(1), {"%NL%%Out% [\n] in x%NL%%Out%/etc/hosts"}},
      {"a piece from inside its literal text", F.Substring(4), {}},
      {"the first line", F.Lines()[0], {"%E% [x] in %E%"}},
      {"a trim", F.Substring(1).Trimmed(), {"%NL%%Out% [] in x%NL%%Out%/etc/hosts"}},
      {"a join after it", TTracedText::Data(u"/srv") + F.Lines()[1], {}},
      {"a join before it", F.Lines()[1] + u"/more", {"%Out% [] in x%NL%%Out%/etc/hosts"}},
      {"a join of it with nothing", values.Out + u"/etc", {}},
      {"a replacement", F.ReplacedAll(u"x\n", TTracedText::Data({})), {"%Out% [] in x%NL%%Out%/etc/hosts"}},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.Step);
    EXPECT_EQ(Levels(each.Piece), each.Levels);
  }
  // What a step cut stays where it was, so only its own start leads it.
  const std::vector<TTracedText> sorted = {F.Lines()[1], F.Lines()[0]};
  const TTracedText joined = TTracedText::Join(sorted, u"\r\n");
  EXPECT_EQ(joined.Text(), u"/etc/hosts\r\nx");
  EXPECT_EQ(Levels(joined), std::vector<std::string>{"%Out% [] in x%NL%%Out%/etc/hosts"});
  EXPECT_EQ(WrittenForm(F), u"%E%");
  EXPECT_EQ(WrittenForm(joined), u"%Out%/etc/hosts\r\nx");
}

TEST(TracedText, AnEmptyReferenceLeadsWhatFollowsItAndQuotesAreFiller) {
  const TTracedText empty = TTracedText::Data({});
  // '%Out%/usr' with the quotes that a date format or a modifier takes away, and "%A%%B%/usr" whose lead is both.
  const TTracedText quoted = Recorded(u"'%Out%/usr'", u"'/usr'", {Reference(1, empty, u"%Out%")});
  EXPECT_EQ(Levels(quoted), std::vector<std::string>{"'%Out% ['] in '%Out%/usr'"});
  EXPECT_EQ(Levels(quoted.Unquoted(u'\'')), std::vector<std::string>{"%Out% [] in '%Out%/usr'"});
  const TTracedText root = TTracedText::Data(u"/.");
  const TTracedText both =
      Recorded(u"%A%%B%/usr", u"/./usr", {Reference(0, root, u"%A%"), Reference(2, empty, u"%B%")});
  EXPECT_EQ(Levels(both), std::vector<std::string>{"%A%%B% [/.] in %A%%B%/usr"});
  // An empty value that an empty one gave is a level below it.
  const TTracedText inner = Recorded(u"%Out%", u"", {Reference(0, empty, u"%Out%")});
  const TTracedText outer = Recorded(u"%D%/etc", u"/etc", {Reference(0, inner, u"%D%")});
  EXPECT_EQ(Levels(outer), (std::vector<std::string>{"%D% [] in %D%/etc", "%Out% [] in %Out%"}));
  EXPECT_EQ(Levels(TTracedText::Data(u"/etc")), std::vector<std::string>{});
}

/// A chain of values each written from the last, V1 = "%V0%/.", V2 = "%V1%/.", ...: each keeps only a reference to
/// the record of the one before it, so a long chain costs no copy of any level.
TEST(TracedText, AChainSharesEachLevelAndVisitsItOnce) {
  TTracedText value = TTracedText::Data(u"/srv");
  const TTextRecord* first = nullptr;
  for (int i = 0; i < 1'600; ++i) {
    value = Recorded(u"%V%/.", value.Text() + u"/.", {Reference(0, value, u"%V%")});
    if (!first) first = value.Trace().Record.get();
  }
  size_t levels = 0;
  const TTextRecord* deepest = nullptr;
  FindLead(value, [&](const TLeadLevel& lead) {
    ++levels;
    deepest = lead.Record;
    return false;
  });
  EXPECT_EQ(levels, 1'600u);
  EXPECT_EQ(deepest, first);
  EXPECT_EQ(value.Trace().Record->Spans().size(), 1u);
  // Freed one record at a time: a destructor nested for each level would overflow the stack long before this.
  for (int i = 0; i < 2'000'000; ++i) value = Recorded(u"%V%a", u"a", {Reference(0, value.Substring(0, 0), u"%V%")});
  value = TTracedText::Data({});
}

TEST(TracedText, TheLevelsBelowANameLedOnceAreLeftOnlyWhereNoneCanGiveLess) {
  const TTracedText empty = TTracedText::Data({}), seed = TTracedText::Data(u"seed"), x = TTracedText::Data(u"x");
  // A value "%S%" that gave `name`.
  const auto named = [](const String& name) {
    return Recorded(u"%S%", name, {Reference(0, TTracedText::Data(name), u"%S%")});
  };
  // "%V%" + suffix, where V gave `value`, and the path "%W%/f" with W = "%V%a".
  const auto path = [](const TTracedText& value, StringView suffix) {
    const TTracedText v =
        Recorded(u"%V%" + String(suffix), value.Text() + String(suffix), {Reference(0, value, u"%V%")});
    return Recorded(u"%W%/f", v.Text() + u"/f", {Reference(0, v, u"%W%"), {v.size(), 2, {}, {}}});
  };
  const struct {
    const char* Shape;
    TTracedText Path;
    // How many of the levels, of three, are visited.
    size_t Visited;
  } cases[] = {
      {"a chain of names", path(Recorded(u"%S%", u"seed", {Reference(0, seed, u"%S%")}), u"a"), 1},
      {"an empty reference at the start below",
       path(Recorded(u"%E%seed", u"seed", {Reference(0, empty, u"%E%")}), u"a"), 3},
      {"references side by side below",
       path(Recorded(u"%X%%S%", u"xseed", {Reference(0, x, u"%X%"), Reference(1, seed, u"%S%")}), u"a"), 3},
      {"a name with a dot", path(Recorded(u"%S%", u"seed", {Reference(0, seed, u"%S%")}), u".a"), 2},
      // Long names are read many characters at a time: what is no name must still be found wherever it stands.
      {"a long name", path(named(String(40, u's') + u"\uFF21\u5C5C\u8000"), u"a"), 1},
      {"a long name with a dot", path(named(String(37, u's') + u".s"), u"a"), 3},
      {"a long name with a backslash", path(named(String(21, u's') + u"\\" + String(20, u's')), u"a"), 3},
      {"a long name with a blank", path(named(String(16, u's') + u" "), u"a"), 3},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.Shape);
    const std::vector<std::string> every = Levels(each.Path);
    const std::vector<std::string> left = Levels(each.Path, TLevelsBelow::ThatMayDiffer);
    ASSERT_EQ(every.size(), 3u);
    EXPECT_EQ(left, std::vector(every.begin(), every.begin() + static_cast<ptrdiff_t>(each.Visited)));
  }
}

TEST(TracedText, FoundByValueLeadsEachPlaceThatNoPreferredOneTook) {
  const TTracedText empty = TTracedText::Data({});
  const TTracedText D = Recorded(u"%Out%/etc", u"/etc", {Reference(0, empty, u"%Out%")});
  const TTracedText E = Recorded(u"%Root%/etc/ssl", u"/etc/ssl", {Reference(0, empty, u"%Root%")});
  const String d = u"%D%", e = u"%E%";
  const TPlaceOfValue at0[] = {{0, &d, &D}};
  EXPECT_EQ(Levels(FoundByValue(u"/etc/ssl", at0)),
            (std::vector<std::string>{"%D% [/etc] in ", "%Out% [] in %Out%/etc"}));
  // The one before takes the place; a place that overlaps a taken one is left, one after it is not.
  const TPlaceOfValue places[] = {{0, &e, &E}, {0, &d, &D}, {9, &d, &D}};
  EXPECT_EQ(WrittenForm(FoundByValue(u"/etc/ssl:/etc", places)), u"%E%:%D%");
  const TPlaceOfValue beyond[] = {{6, &d, &D}};
  EXPECT_EQ(WrittenForm(FoundByValue(u"/usr/etc", beyond)), u"/usr/etc");
  // An expansion of "%A%/../cur/etc" in which D's value stands keeps its lead around D's place.
  const TTracedText a = TTracedText::Data(u"P/b");
  const TTracedText X = Recorded(u"%A%/../cur/etc", u"P/b/../cur/etc", {Reference(0, a, u"%A%")});
  const String none;
  const TPlaceOfValue inside[] = {{10, &d, &D}, {0, &none, &X}};
  const TTracedText found = FoundByValue(X.Text(), inside);
  EXPECT_EQ(Levels(found), (std::vector<std::string>{"%A% [P/b] in %A%/../cur/etc"}));
  EXPECT_EQ(WrittenForm(found), u"%A%/../cur%D%");
}

/// A path made canonical keeps where each part stood: a piece after a list's separator is led by what stood before
/// it, and a reference whose value stays whole still covers all of it.
TEST(TracedText, ACanonicalPathKeepsWhereItsPartsStood) {
  const TTracedText empty = TTracedText::Data({});
  const TTracedText srv = TTracedText::Data(u"/srv/a");
  const struct {
    TTracedText Path;
    const char* Collapsed;
    size_t Item;
    std::vector<std::string> Levels;
  } cases[] = {
      {Recorded(u"x/./;%Out%/etc", u"x/./;/etc", {Reference(5, empty, u"%Out%")}),
       "x/;/etc",
       1,
       {"%Out% [] in x/./;%Out%/etc"}},
      {Recorded(u"x/y/..//;%Out%/etc/", u"x/y/..//;/etc/", {Reference(9, empty, u"%Out%")}),
       "x/;/etc/",
       1,
       {"%Out% [] in x/y/..//;%Out%/etc/"}},
      {Recorded(u"%A%/./b;c", u"/srv/a/./b;c", {Reference(0, srv, u"%A%")}),
       "/srv/a/b;c",
       0,
       {"%A% [/srv/a] in %A%/./b;c"}},
      {Recorded(u"%A%\\x\\..\\b", u"/srv/a\\x\\..\\b", {Reference(0, srv, u"%A%")}),
       "/srv/a/b",
       0,
       {"%A% [/srv/a] in %A%\\x\\..\\b"}},
      {Recorded(u"%Out%x/..", u"x/..", {Reference(0, empty, u"%Out%")}), ".", 0, {}},
  };
  for (const auto& [path, collapsed, item, levels] : cases) {
    SCOPED_TRACE(collapsed);
    const TTracedText made = path.Collapsed();
    EXPECT_EQ(made.Text(), CollapsePath(path.Text()));
    EXPECT_EQ(ToUtf8(made.Text()), collapsed);
    EXPECT_EQ(Levels(made.Split(u";")[item]), levels);
  }
}

}  // namespace
}  // namespace Norvik::Os
