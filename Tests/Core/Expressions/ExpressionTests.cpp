/*
 * Tests how texts with references such as %A% and $(A) expand: names and scopes, members of typed
 * values, error messages, limits, and project objects such as file sets. Two routes give a result:
 * a quick single pass that takes plain references to plain text, and a full parser and engine for
 * the rest. Where the pass accepts a text, both must agree, which is checked on listed and on
 * random texts. Most tests set variables on a chain of shared, project and local scopes and then
 * compare expansions. Random texts come from fixed seeds, so a failure can be repeated.
 */
#include <random>

#include "Core/Variables/Expressions/TriggerFiles.h"
#include "Platform/Rtl/Format.h"
#include "Support/VariableChain.h"
#include "Support/WrittenPaths.h"

namespace Norvik::Core {
namespace {

using namespace Testing;
using enum TVariableType;
using Expressions = TVariableChainTest;

// A file set with two fixed names. Its single quotes and colons are what a reference without
// arguments shows, and Base can be replaced to imitate a folder written with a reference.
class TTwoFiles final : public TWeakReferencedObject, public IExpressionFileSet {
 public:
  int GetCount() override { return 2; }
  String GetFileName(int index) override { return GetFileNames().at(index); }
  std::vector<String> GetFileNames() override { return {u"a.txt", u"b.txt"}; }
  TFileSetQuoteType GetOutputQuoting() override { return TFileSetQuoteType::qtSingle; }
  TFileSetSepType GetOutputSeparator() override { return TFileSetSepType::spColon; }
  Os::TWrittenPath GetWrittenBaseDirectory() const override { return Base; }

  Os::TWrittenPath Base = TWrittenPaths::Plain(u"src");
};

// Has one member, matched without regard to case. ToString is what a reference to the bare name
// gives.
class TOneProperty final : public TWeakReferencedObject, public IExpressionPropertySet {
 public:
  String ToString() override { return u"whole"; }
  std::vector<String> GetMemberNames() override { return {u"Major"}; }
  bool HasProperty(StringView name) override { return SameText(name, u"Major"); }
  String GetPropertyText(StringView) override { return u"8"; }
};

String Repeated(StringView text, int count) {
  String result;
  while (count-- > 0) result += text;
  return result;
}

TEST_F(Expressions, AnEscapedTextExpandsToItself) {
  Set(u"Pw", u"secret");
  // These texts mix real references, doubled signs and lone signs. The variable Pw exists, so a
  // missed escape would put its value into the result.
  for (const StringView text :
       {u"100% x.txt", u"%Pw%.txt", u"a$(b) c", u"$$(d) $$$(e $$$$(f", u"50%% $ $$ $$x", u"end$", u"(%)$", u"plain"}) {
    EXPECT_EQ(Expand(EscapeReferences(text)), text);
  }
}

TEST_F(Expressions, ReferencesEscapesAndNames) {
  Set(u"A", u"x");
  Set(u"B", u"%A%y");
  Set(u"Items(1)", u"item");
  Set(u"A.B.C", u"dotted");
  // Traced: B holds %A%y and so gives xy, while %!B% gives that value unexpanded. Before a
  // parenthesis one dollar is dropped, so $$$(A) becomes $$(A); elsewhere, as in $$x, dollars
  // stay. Items(1) is a variable's whole name here and not a call.
  ExpectExpansions({{u"%B%|$(B)|%!B%|50%%|$$(A)|$5|$$x|$$$(A)|$$$$(A)", u"xy|xy|%A%y|50%|$(A)|$5|$$x|$$(A)|$$$(A)"},
                    {u"%Items(1)% $(items(1)) %A.B.C% %Project.A.B.C%", u"item item dotted dotted"}});
  // The option affects the given text alone: %A% stays, but the %A% inside B's value is still
  // expanded, which gives xy.
  EXPECT_EQ(
      TExpressionExpander::ExpandExpressionWithOptions({.IgnorePercentExpressions = true}, Project, Local, u"%A% $(B)"),
      u"%A% xy");

  // The local variable hides A without regard to case, and also inside values from outer scopes,
  // so B now gives neary. The prefix Project skips the local scope, which is why Own cannot be
  // found through it.
  Local->AddVariable({.Name = u"a", .DefaultValue = u"near"});
  Local->AddVariable({.Name = u"Own"});
  ExpectExpansions({{u"%A% %Project.A% %B%", u"near x neary"}});
  EXPECT_RAISES(EInvalidExpressionException, Expand(u"%Project.Own%"), HasText(u"\"Own\" does not exist!"));
  EXPECT_RAISES(EInvalidExpressionException, Expand(u"%Project.A(x86)%"), HasText(u"\"A(x86)\" does not exist!"));

  Shared->GetVariable(u"B")->SetDefaultValue(u"default");
  // Reads the default value, although B's current value is still %A%y.
  EXPECT_EQ(TExpressionExpander::ExpandExpressionDefault(Project, Local, u"%B%"), u"default");
}

TEST_F(Expressions, MembersFollowTheType) {
  Set(u"H", u"Hello");
  Set(u"L", u"l");
  Set(u"L.Length", u"a variable");
  Shared->AddVariable({.Name = u"N", .Type = btInteger, .DefaultValue = u"2"});
  Shared->AddVariable({.Name = u"F", .Type = btDouble, .DefaultValue = u"-2.5"});
  Shared->AddVariable({.Name = u"D", .Type = btDateTime, .DefaultValue = u"2024-03-07T14:05:09"});
  // Positions in SubString start at 1, so (2,3) of Hello gives ell, and a start beyond the end
  // gives an empty text. Square brackets work like round ones. Dummy appends its argument, so "he"
  // becomes "hex". A variable whose name contains a dot wins over a member, as L.Length shows.
  // Round takes -2.5 to -2, while Floor takes it to -3.
  ExpectExpansions({
      {u"%H.SubString(%N%,3).ToUpper% %H.Length% %H.SubString[2, 3].Length% %H.SubString(9,1)%", u"ELL 5 3 "},
      {u"%H.Contains(z%L%)% %H.Contains(e%L%)% %L.Length%", u"False True a variable"},
      {u"%H.Trim.Length.Round% %H.ToUpper.SubString(1,2).ToLower.Dummy(x)%", u"5 hex"},
      {uR"(%H.Dummy(a%%$b$$('c\' %')%)", u"Helloa%$b$(c' %"},
      {u"%F% %F.Round% %F.Floor% %F.Ceil%", u"-2.5 -2 -3 -2"},
      {u"%D% %D.Year% %D.ToUTC.ToLocal.Hour.Round% %D.Format('mm.yy')%", u"2024-03-07 14:05:09 2024 14 03.24"},
  });
}

TEST_F(Expressions, ErrorsPointAtThePlaceAndLeaveTheTextAlone) {
  Set(u"X", u"x");
  // The caret in an expected message stands just before the character at which reading failed, and
  // the brackets hold the text around it. An expectation without brackets checks the wording
  // alone.
  const std::pair<StringView, StringView> cases[] = {
      {u"a %Missing% b", u"[Expression Error]: Variable\\Object \"Missing\" does not exist! [a %Missing‸% b]"},
      {u"%Missing%", u"does not exist!"},
      {u"%Missing% %X%", u"does not exist!"},
      {u"100%", u"Empty Variable Reference. [100‸%]"},
      {u"%X Y%", u"Expected . or % but got \" \"."},
      {u"$(X", u"]|[Expression Error]: Expected ) but got \"EOF\"."},
      {u"%X.Contains(a b)%", u"Expected , or ) but got \"b\"."},
      {u"%X.Trim.Contains%", u"\"X.Trim.Contains\" does not exist!"},
      {u"%X.Length.Round%", u"\"X.Length.Round\" does not exist!"},
      {u"%X.Contains(%Missing%)%", u"\"Missing\" does not exist!"},
      {u"%X.Contains('\\n')%", u"Unexpected escape character [\\]"},
      {u"%CZ.Nope%", u"Property \"Nope\" does not exist!"},
      // The token before the place sets how much of the text comes with it.
      {u"one two three four five six seven ab!!%", u"[e four five six seven ab!!‸%]"},
      {u"one two three four five six seven !!%", u"[ee four five six seven !!‸%]"},
      {u"one two three four five six seven, x  \t %", u"[four five six seven, x  \t ‸%]"},
      {u"one two three four five six seven [x] y!z%", u"[our five six seven [x] y!z‸%]"},
      {u"first line\r\nsecond line, and a third part of it %", u"[, and a third part of it ‸%]"},
  };
  for (const auto& [text, error] : cases) {
    const TExpansion result = TExpressionExpander::TryExpand(Project, Local, text);
    EXPECT_EQ(result.Status, TExpansion::TStatus::ParseError);
    EXPECT_THAT(result.Error, HasText(error));
    // One error leaves the whole text as it was: in "%Missing% %X%" the good reference is not
    // expanded either.
    EXPECT_EQ(result.Text, text);
  }
}

// A plain expansion is one whose result a caller may reuse for the same text, masked or not.
TEST_F(Expressions, PlainExpansionsReadOnlyPlainVariables) {
  Set(u"A", u"x");
  Set(u"B", u"%A%y");
  Shared->AddVariable({.Name = u"P", .Type = btPassword})->SetAsString(u"secret");
  Shared->AddVariable({.Name = u"M", .DefaultValue = u"m", .IsMacro = true});
  // A value that itself holds a reference is not plain, so %B% fails, yet %!B% passes because it
  // reads that value without expanding it. Passwords, macros, members, function calls and unknown
  // names are not plain either.
  const std::vector<std::pair<StringView, bool>> cases = {
      {u"no reference", true}, {u"%A%-1 $(A)", true}, {u"50%% and %!B%", true}, {u"%B%", false},
      {u"%P%", false},         {u"%M%", false},       {u"%A.Length%", false},   {u"%UpperCase(A)%", false},
      {u"%Project.A%", true},  {u"%Nope%", false},
  };
  for (const auto& [text, isPlain] : cases) {
    const TExpansion masked = TExpressionExpander::TryExpand(Project, Local, text, {.MaskPasswords = true});
    EXPECT_EQ(masked.IsPlain, isPlain) << ToUtf8(text);
    if (isPlain) {
      // The masked and unmasked results must match, or a caller that kept one could hand it out in
      // place of the other.
      EXPECT_EQ(masked.Text, TExpressionExpander::TryExpand(Project, Local, text).Text) << ToUtf8(text);
    }
  }
}

/// What the one pass gives, where it takes the text, must be what the parser and the engine give.
class OnePass : public Expressions {
 protected:
  // Each variable stands for one reason to accept or refuse a text: a dollar sign in the value, an
  // empty value, an exclamation mark or parentheses in the name, a number behind an untyped
  // variable, a format string, a password, a macro, or an environment variable.
  OnePass() {
    Set(u"A", u"x");
    Set(u"B", u"%A%y");
    Set(u"D", u"a$b");
    Set(u"Z", u"");
    Set(u"A!b", u"bang");
    Set(u"Items(1)", u"item");
    Set(u"Gr\u00F6\u00DFe", u"big");
    Local->AddVariable({.Name = u"L", .Type = btString})->SetAsString(u"near");
    Shared->AddVariable({.Name = u"V", .DefaultValue = u"seed"});
    Shared->AddVariable({.Name = u"VI", .DefaultValue = u"42"});
    Shared->AddVariable({.Name = u"I", .Type = btInteger, .DefaultValue = u"7"});
    Shared->AddVariable({.Name = u"N", .Type = btInteger, .FormatString = u"%.4d", .DefaultValue = u"7"});
    Shared->AddVariable({.Name = u"F", .Type = btString, .FormatString = u"<%s>", .DefaultValue = u"f"});
    Shared->AddVariable({.Name = u"P", .Type = btPassword})->SetAsString(u"secret");
    Shared->AddVariable({.Name = u"M", .DefaultValue = u"m", .IsMacro = true});
    Shared->AddVariable({.Name = u"E", .Type = btString, .DefaultValue = u"env", .MakeEnv = true});
    Project->FileSets[u"FS"] = New<TTwoFiles>();
  }

  /// Whether the one pass took the text; it fails the test when the two disagree.
  bool Agrees(StringView text, const TExpansionSettings& settings = {}) {
    const std::optional<TExpansion> plain = TExpressionExpander::TryExpandPlainly(*Local, text, settings);
    // A refusal is no error, since the full route takes over, so there is nothing to compare.
    if (!plain) return false;
    // Calls the engine directly. TryExpand might choose the single pass, which would then be
    // compared with itself.
    const TExpansion full = TExpressionExpander::TryExpandFully(Project, Local, text, settings);
    EXPECT_EQ(plain->Status, full.Status) << ToUtf8(text);
    EXPECT_EQ(ToUtf8(plain->Text), ToUtf8(full.Text)) << ToUtf8(text);
    EXPECT_EQ(ToUtf8(plain->Error), ToUtf8(full.Error)) << ToUtf8(text);
    EXPECT_EQ(plain->IsPlain, full.IsPlain) << ToUtf8(text);
    return true;
  }
};

TEST_F(OnePass, TakesPlainReferencesToPlainTextAndNothingElse) {
  // The flag says whether the single pass must take the text. A refusal matters as much as an
  // acceptance: a text such as %A%% has to reach the parser, which reports the error. One text is
  // given with an explicit length, because it contains a null character that would otherwise end
  // it.
  const std::pair<StringView, bool> cases[] = {
      // Plain text, references and escapes.
      {u"", true},
      {u"no reference at all", true},
      {u"%A%", true},
      {u"$(a)", true},
      {u"%!B% and %!D%", true},
      {u"a%A%b$(A)c%A%$(A)", true},
      {u"50%% off, $$(A), $$x, $x, $ and $$", true},
      {u"$$$(A) $%A% $$%A% $(A)x) %A%)", true},
      {u"$$$$(A) $$$$$(A) $$$x $$$$x", true},
      {u"%V% %Z%%A!b% %L% %Gr\u00F6\u00DFe%", true},
      {u"\t%A%\r\n%A%\n", true},
      // What the grammar reads otherwise.
      {u"100%", false},
      {u"%A%%", false},
      {u"%%%", false},
      {u"%A", false},
      {u"$(A", false},
      {u"$()", false},
      {u"% A%", false},
      {u"%A %", false},
      {u"%!!A%", false},
      {u"%A.Length%", false},
      {u"%Project.A%", false},
      {u"%Items(1)%", false},
      {u"$(A%)", false},
      {StringView(u"a\0%A%", 6), false},
      {u"%Missing%", false},
      {u"%FS%", false},
      {u"%CZ.Name%", false},
      // Values that a reading does not give as they are.
      {u"%B%", false},
      {u"%D%", false},
      {u"%P%", false},
      {u"%M%", false},
      {u"%I%", false},
      {u"%VI%", false},
      {u"%N%", false},
      {u"%F%", false},
      {u"%E%", false},
      {u"plain %A% then %B%", false},
  };
  for (const auto& [text, isTaken] : cases) EXPECT_EQ(Agrees(text), isTaken) << ToUtf8(text);

  // Masking alone does not stop the pass, as a password is refused in either case.
  EXPECT_TRUE(Agrees(u"%A% %L%", {.MaskPasswords = true}));
  EXPECT_FALSE(Agrees(u"%P%", {.MaskPasswords = true}));
  TVariableAntiRecursion guard;
  // Each of these settings changes how references are read or tracked, so the pass must refuse
  // even the simplest text.
  const TExpansionSettings others[] = {{.Options = {.IgnoreDollarExpressions = true}},
                                       {.Options = {.IgnorePercentExpressions = true}},
                                       {.UseDefaults = true},
                                       {.Guard = &guard}};
  for (const TExpansionSettings& settings : others) EXPECT_FALSE(Agrees(u"%A%", settings));
}

TEST_F(OnePass, AgreesOnRandomTexts) {
  // The length is needed because a view made from the pointer alone would stop at the null
  // character and be empty.
  const StringView zero(u"\0", 1);
  const StringView pieces[] = {u"%", u"$", u"(", u")", u"!",   u".",  u" ", u"\r\n", u"A", u"B",
                               u"D", u"P", u"Z", u"x", u"%A%", u"$(", u"L", u"A!b",  zero};
  // The standard fixes this generator's sequence for a given seed, so the same texts come up on
  // each platform.
  std::mt19937 random(2);
  int taken = 0;
  for (int round = 0; round < 20'000; ++round) {
    String text;
    // Joins 0 to 9 pieces. Several pieces are whole references or openings, so that valid texts
    // come up often enough.
    for (int count = random() % 10; count > 0; --count) text += pieces[random() % std::size(pieces)];
    taken += Agrees(text);
    // Stops at the first disagreement, before thousands of further rounds can bury it.
    if (HasFailure()) break;
  }
  // Without this the test would also pass if the single pass refused everything. More than a fifth
  // of the 20,000 texts must be taken.
  EXPECT_GT(taken, 4'000);
}

TEST_F(Expressions, RecursionAndDepthAreRefused) {
  Set(u"A", u"%A%");
  Set(u"H", u"h");
  // One expansion turns the doubled signs into %M%, so the recursion appears only when the macro's
  // result is expanded in turn.
  Shared->AddVariable({.Name = u"M", .DefaultValue = u"%%M%%", .IsMacro = true});
  // Builds a chain in which V0 holds %V1% and V599 holds %V600%. Starting at V100 takes 500 steps
  // and works, while starting at V0 takes 600 and is refused.
  for (int i = 0; i < 600; ++i) Set(Format(u"V%d", i), Format(u"%%V%d%%", i + 1));
  Set(u"V600", u"end");
  // Puts each call inside the argument of the one before. Each level adds one h, so a depth of 500
  // gives 500 of them.
  const auto nested = [](int depth) { return Repeated(u"%H.Dummy(", depth) + Repeated(u")%", depth); };
  const StringView tooDeep = u"Expression is nested too deeply";
  ExpectExpansions({{u"%A%", u"Recursive Variable reference found : A"},
                    {u"%M%", u"Recursive Variable reference found : M"},
                    {u"%V100%", u"end"},
                    {u"%V0%", tooDeep},
                    {nested(500), Repeated(u"h", 500)},
                    {nested(100'000), tooDeep},
                    {u"%H" + Repeated(u".Trim", 100'000) + u"%", tooDeep}});
  // With errors ignored the whole result is empty, and even the plain "a" before the reference is
  // lost.
  EXPECT_EQ(Expand(u"a%A%", TExpandErrors::Ignore), u"");
}

TEST_F(Expressions, TextThatFansOutFailsOnceItWouldBuildTooMuch) {
  // Makes each variable name the next one fanOut times, so the length of the result is fanOut to
  // the power of links. With 28 links and a fan-out of 2 that is 268,435,456 characters, four
  // times the limit, although each stored value is short. The chain stays shallow enough that the
  // depth limit does not step in first.
  const auto chain = [&](StringView name, int links, int fanOut) {
    for (int i = 0; i < links; ++i) {
      Set(Format(u"%s%d", name, i), Repeated(Format(u"%%%s%d%%", name, i + 1), fanOut));
    }
    Set(Format(u"%s%d", name, links), u"x");
  };
  chain(u"D", 28, 2);
  chain(u"T", 9, 10);
  // Ten to the fourth is 10,000 characters, well below the limit, so this chain must still expand.
  chain(u"S", 4, 10);
  // One more than a quarter of the limit, or 16,777,217 characters. Two copies make a text of
  // about half the limit and are still refused, so the count covers text built on the way as well
  // as the final result.
  const String big(TVariableAntiRecursion::MaxTextBuilt / 4 + 1, u'b');
  Set(u"Big", big);
  const auto tooMuch = [](StringView text) {
    return Format(u"The expression \"%s\" builds a text of more than 67108864 characters", text);
  };
  // The text has 204 characters, and the message quotes its first 100 followed by three dots.
  const String longText = u"%D0%" + String(200, u'-');
  ExpectExpansions({{u"%D0%", tooMuch(u"%D0%")},
                    {u"a %T0% b", tooMuch(u"a %T0% b")},
                    {longText, tooMuch(longText.substr(0, 100) + u"...")},
                    {u"%Big%%Big%", tooMuch(u"%Big%%Big%")}});
  EXPECT_EQ(Expand(u"%S0%"), String(10'000, u'x'));
  EXPECT_EQ(Expand(u"%Big%").size(), big.size());
  // The engine, which takes what one pass does not, counts alike.
  EXPECT_EQ(TExpressionExpander::TryExpandFully(Project, Local, u"%Big%").Text.size(), big.size());
  // Going straight to the engine must give the same refusal, or the outcome would depend on which
  // route took the text.
  EXPECT_EQ(TExpressionExpander::TryExpandFully(Project, Local, u"%Big%%Big%").Error, tooMuch(u"%Big%%Big%"));

  // A reset counts all the values that it builds together.
  for (int i = 0; i < 28; ++i)
    Shared->AddVariable({.Name = Format(u"R%d", i), .DefaultValue = Format(u"%%R%d%%%%R%d%%", i + 1, i + 1)});
  // Ends the doubling chain, so R0 alone would come to 2 to the power of 28 characters.
  Shared->AddVariable({.Name = u"R28", .DefaultValue = u"x"});
  EXPECT_RAISES(Exception, Shared->ResetVariables(), HasText(u"builds a text of more than"));
}

TEST_F(Expressions, RandomTextsEndInAValueOrAMessage) {
  Set(u"H", u"h");
  const StringView pieces[] = {u"%", u"$",  u"(",  u")", u"[",  u"]", u".",  u",",         u"!",
                               u"'", u"\"", u"\\", u" ", u"\n", u"H", u"CZ", u"%H.Dummy(", u"Project"};
  std::mt19937 random(1);
  for (int round = 0; round < 10'000; ++round) {
    String text;
    for (int count = random() % 12; count > 0; --count) text += pieces[random() % std::size(pieces)];
    const TExpansion result = TExpressionExpander::TryExpand(Project, Local, text);
    // A parse error with a message is a fair outcome for a random text. This status is not, as it
    // would mean that the text was accepted and then broke during evaluation.
    ASSERT_NE(result.Status, TExpansion::TStatus::EvaluationFailed) << ToUtf8(text + u": " + result.Error);
  }
}

TEST_F(Expressions, ProjectObjects) {
  // Registers the same set under two names. Name is also given to a property set below, and the
  // property set is the one that a reference finds.
  Project->FileSets[u"FS"] = Project->FileSets[u"Name"] = New<TTwoFiles>();
  Project->PropertySets[u"Name"] = New<TOneProperty>();
  // File indexes start at 0, so File1 is b.txt and index 2 is out of range for two files. Without
  // arguments AllFiles uses the set's own quotes and separator, and the arguments or the sep
  // suffix replace them.
  ExpectExpansions({
      {u"%CZ.Name% %CZ.Path% %Name% %Name.major%", u"/builds/App.czp8 /builds/ whole 8"},
      {u"%FS.AllFiles(double,comma)% %FS.AllFiles% %FS.Count%", u"\"a.txt\",\"b.txt\" 'a.txt':'b.txt' 2"},
      {u"%FS.File(0).ToUpper% %FS.File1% %FS.AllFiles:sep=space%", u"A.TXT 'b.txt' a.txt b.txt"},
      {u"%FS.File(2)%", u"Invalid FileSet index. The fileset contains [2] items, the requested index [2] is invalid."},
  });
  // The names of quote types are case-sensitive: double is accepted above and Double is refused.
  EXPECT_RAISES(EInvalidExpressionException, Expand(u"%FS.AllFiles(Double)%"), HasText(u"quote type [Double]"));

  // What references that give nothing found is not handed on; its count is.
  const Ref<TTwoFiles> etc = New<TTwoFiles>();
  // Imitates a base folder written as %Out%/etc while Out is empty, which leaves /etc. The last
  // argument records that a stretch of length 0 at position 0 came from %Out%, and from this the
  // refusal can name the variable.
  etc->Base = TWrittenPaths::Led(u"%Out%/etc", u"/etc", {{0, 0, u"%Out%"}});
  Project->FileSets[u"Etc"] = etc;
  const String refusal =
      LeadRefusal(u"The path \"%Out%/etc\" starts with %Out%, which is empty, so nothing in \"/etc\" was handed on.",
                  u"%Out%", u"/etc");
  // These are the different ways to get file names out of the set. Each has to be refused, or one
  // spelling would hand on files that another holds back.
  for (const StringView text :
       {u"%Etc%", u"%Etc.AllFiles%", u"%Etc.File(0)%", u"%Etc.File1%", u"%Etc.AllFiles:sep=space%"}) {
    const TExpansion result = TExpressionExpander::TryExpand(Project, Local, text);
    EXPECT_THAT(result.Error, HasText(refusal)) << ToUtf8(text);
  }
  EXPECT_EQ(Expand(u"%Etc.Count%"), u"2");
}

TEST_F(Expressions, TriggerFiles) {
  ShutDownTriggerFiles();
  // With no trigger files loaded, a reference to a file gives an empty text for any index, and not
  // the error expected further down.
  EXPECT_EQ(Expand(u"%CZTriggerFiles.File(3).UserName%"), u"");
  // The name and comment contain a quotation mark, an ampersand and angle brackets, so reading the
  // file back shows that the XML output escapes them.
  const String second = New<TCZTriggerFileInfo>(u"b\"&.c", u"", u"bob", u"edit", u"<fix>")->ToXMLString();
  const String file = WriteTestFile(u"t.xml",
                                    "<TriggerOutput TriggerName='ci'><ArrayOfModifications>"
                                    "<FileModificationItem name='a.c'/>" +
                                        ToUtf8(second) + "</ArrayOfModifications></TriggerOutput>");
  ASSERT_TRUE(TriggerFiles()->LoadFromFile(file));
  EXPECT_FALSE(TriggerFiles()->LoadFromFile(TestPath(u"missing.xml")));
  // The failed load of a missing file has left the earlier entries in place. The first entry has
  // just a name, so its other three fields are empty.
  EXPECT_EQ(TriggerFiles()->ToString(), u"a.c|||\r\nb\"&.c|edit|bob|<fix>\r\n");
  EXPECT_EQ(Expand(u"%CZTriggerFiles.Count% %CZTriggerFiles.File(1).UserName%"), u"2 bob");
  // Indexes start at 0, so 2 is past the end of two files. Once files are loaded that is an error.
  EXPECT_RAISES(EInvalidExpressionException, Expand(u"%CZTriggerFiles.File(2)%"), BeginsWith(u"Invalid File index."));

  EXPECT_FALSE(TriggerFiles()->LoadFromFile(WriteTestFile(u"bad.xml", "<a")));
  // Unlike a missing file, a malformed one empties the list, yet the trigger name from the last
  // good load remains.
  EXPECT_EQ(TriggerFiles()->GetCount(), 0);
  EXPECT_EQ(TriggerFiles()->GetTriggerName(), u"ci");
}

}  // namespace
}  // namespace Norvik::Core
