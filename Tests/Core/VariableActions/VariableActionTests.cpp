/*
 * Runs short scripts of variable actions and checks the values, warnings, errors and log that they
 * leave. A TTestRun takes the script as text, Build executes it, and the variables, the trace and
 * the log are read from the run afterwards. Besides plain results the tests hold three rules in
 * place: a password shows up neither in a saved project nor in a log, a value remembers which
 * reference its text began with, and defining a variable again does not undo a value that was set.
 */
#include "Core/VariableActions/SetVariableAction.h"
#include "Platform/Crypto/CryptoUtils.h"
#include "Support/OwnPath.h"
#include "Support/TestRun.h"

namespace Norvik::Core {
namespace {

using namespace Testing;
using testing::Not;

TEST(SetVariable, ModifiesAndConverts) {
  // The settings complete a variable.set on V, which starts as 41. "007" becomes the number 7
  // unless a string is forced, while "0x10" stays text. 9007199254740992 is 2^53, above which a
  // double skips odd integers, so the result ending in 3 shows integer arithmetic. The largest
  // 64-bit integer has no successor and is kept with a warning, as is 4.5.
  const struct {
    StringView Settings;
    Variant Value;
    StringView Warning;
  } cases[] = {
      {u"NewValue=007", 7},
      {u"NewValue=0x10", u"0x10"},
      {u"NewValue=TRUE", true},
      {u"NewValue=007 ForceType=ftString", u"007"},
      {u"NewValue=%Undefined% ExpandActionLogTitle=false", u""},
      {u"NewValue=%V% DoExpandExpression=false", u"%V%"},
      {u"ApplyToExisting=true Modifier=smIncrement", 42},
      {u"NewValue=9007199254740992 Modifier=smIncrement", int64_t{9007199254740993}},
      {u"NewValue=4.5 Modifier=smIncrement", 4.5, u"Value not incremented as it does not seem to be an integer"},
      {u"NewValue=9223372036854775807 Modifier=smIncrement", int64_t{INT64_MAX}, u"Value not incremented"},
      {u"NewValue=a Modifier=smIncludeTrailingBackSlash", u"a/"},
      {u"NewValue=C:\\a Modifier=smExtractFileDrive", u"C:"},
      {u"NewValue=\\\\host\\share\\a Modifier=smExtractFileDrive", u"\\\\host\\share"},
      {u"NewValue='a';b;;c Modifier=smShortFileName", u"a;b"},
      {u"NewValue='a' Modifier=smAddDoubleQuotes", u"\"a\""},
      {u"NewValue=a.b/c.d Modifier=smRemoveFileExt", u"a.b/c"},
  };
  for (const auto& [settings, value, warning] : cases) {
    TTestRun run(u"var V = 41\nvariable.set VariableName=V " + settings);
    EXPECT_TRUE(run.Build()) << run;
    EXPECT_TRUE(run.Action().GetVariableValue(u"V") == value) << run;
    // An empty warning is found in any log, so this line is what proves that none was given.
    EXPECT_EQ(run.Warnings().empty(), warning.empty());
    EXPECT_THAT(run.LogText(), HasText(warning));
  }
}

TEST(SetVariable, IsLeftToTheSystemOnlyWhileNothingThatItHoldsCouldDoMoreThanFreeMemory) {
  const auto action = New<TSetVariableAction>();
  EXPECT_TRUE(action->CanBeLeftToTheSystem());
  // The base action answers no, so a new kind of action is not left to the system until it says so
  // itself.
  EXPECT_FALSE(New<TCZAction>()->CanBeLeftToTheSystem());

  const auto child = New<TSetVariableAction>();
  child->SetParent(action);
  EXPECT_FALSE(action->CanBeLeftToTheSystem());
  // The child goes first, so that it cannot account for the last answer. No condition is ever
  // filled in here: asking for it is enough to make the answer no.
  child->SetParent(nullptr);
  ASSERT_TRUE(action->GetCondition());
  EXPECT_FALSE(action->CanBeLeftToTheSystem());
}

TEST(SetVariable, EnciphersWithTheFixedKey) {
  TTestRun run(
      u"var E\nvar D\nvariable.set VariableName=E NewValue=plain Modifier=smEncrypt\n"
      u"variable.set VariableName=D NewValue=%E% Modifier=smDecrypt");
  EXPECT_TRUE(run.Build());
  // Pins the key and the algorithm: values that were encrypted with this key can be decrypted only
  // while it stays the same.
  EXPECT_EQ(run[u"E"], Crypto::TCryptoUtils::EncryptStringWithKey(run.Project()->GetCryptoAlgorithm(), u"plain",
                                                                  u"tqw7hnx2ploz@ramyk9"));
  EXPECT_EQ(run[u"D"], u"plain");
}

TEST(SetVariable, StoresAPasswordOnlyAsAToken) {
  // The run is a temporary, gone at the end of this statement, so what is loaded below can come
  // from the file alone.
  TTestRun(u"variable.set NewValue=hunter2 ForceType=ftPassword")
      .Application->SaveProject(TestPath(u"p.czp8"), TSavedName::Ignore);
  // tr drops the zero bytes, so that grep also finds text stored in two bytes per character. A
  // single "token" means that neither the plain setting nor the password was written.
  EXPECT_EQ(Shell("tr -d '\\0' < p.czp8 | grep -aioE 'token|newvalue|hunter2'").Output, "token\n");
  const Ref<ICZApplicationInstance> application = NewApplicationInstance();
  application->LoadProject(TestPath(u"p.czp8"), TProjectLogMode::UseTemp);
  EXPECT_EQ(TTestRun(application).Action<TSetVariableAction>().NewValue, u"hunter2");
}

TEST(VariableActions, KeepPasswordsOutOfTheLog) {
  // Every secret begins with SECRET, so that one search finds them all, and the letter after it
  // tells which action let it out. They pass through conditions, a switch, an unknown variable, a
  // reference that cannot be resolved, a failed conversion and a default. IgnoreFailure lets the
  // run reach its end in spite of the errors.
  TTestRun run(
      uR"(
    password P = SECRETaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
    var V
    ifthen Value1=%P% Value2=x
    switch SwitchValue=%P%
    variable.set VariableName=V NewValue=%P%
    variable.set VariableName=No NewValue=SECRETb ForceType=ftPassword IgnoreFailure=true
    variable.set VariableName=V NewValue=a%SECRETc% ForceType=ftPassword IgnoreFailure=true
    variable.set VariableName=P NewValue=SECRETd ForceType=ftInteger IgnoreFailure=true LogActionProperties=true
    variable.define CZVariable=P DefaultValue=SECRETe
  )");
  EXPECT_TRUE(run.Build()) << run;
  // The export must succeed, because a missing file would hold no secret either and the search
  // would pass.
  ASSERT_TRUE(run.Application->ExportCurrentLog(
      {.OutputFile = OwnPath(u"log.txt"), .Options = {TCZLogExportOption::eoIncludeActionOutput}}));
  EXPECT_THAT(Shell("cat log.txt").Output, Not(testing::HasSubstr("SECRET")));
  EXPECT_THAT(run.LogText(), Not(HasText(u"SECRET")));
}

TEST(VariableActions, AppendResetAndDefine) {
  TTestRun run(
      uR"(
    var A
    var R = %A%x
    variable.append VariableName=A NewValue=a Separator=sepTab
    variable.append TheVariable=A NewValue=b SeparateWithCRLF=true
    variable.reset CZVariable=R
    variable.define CZVariable=D DefaultValue=1
    variable.define CZVariable=D DefaultValue=2
    log %D%
    variable.set VariableName=D NewValue=5
    variable.define CZVariable=D DefaultValue=3
    log %D%
    variable.define CZVariable=D FailIfAlreadyDefined=true
  )");
  EXPECT_FALSE(run.Build());
  // The first append finds A empty and writes no separator; the second puts a line break before
  // its text.
  EXPECT_EQ(run[u"A"], u"a\r\nb");
  // A reset brings back the default as it was written, with its reference unexpanded.
  EXPECT_EQ(run[u"R"], u"%A%x");
  // The second definition replaces the default 1 with 2, as D has not been set yet. After the set
  // to 5 the default 3 no longer changes what D gives.
  EXPECT_EQ(run.Trace(), u"2 5");
  EXPECT_THAT(run.Errors(), testing::ElementsAre(u"Error: Variable D is already defined."));
}

/// A value that an append starts, also after blanks or a line break, keeps what the appended text was written with, and
/// one that it lengthens keeps what its start was written with, and so does a default that is expanded before it is
/// set: a path that any of them leads, written from an empty %Out%, is refused ("%Out%../sub" climbs out of the test's
/// folder).
TEST(VariableActions, AnAppendOrAnExpandedDefinitionKeepsTheLeadsOfWhatTheValueStartsWith) {
  // Out is empty, so the values read as "../sub" and no longer show that a reference led them.
  // That has to come from the record kept with each value.
  TTestRun run(
      uR"(
    var Out
    var Empty
    var Etc = %Out%../sub
    var Break = "\n"
    variable.append VariableName=Empty NewValue=%Out%../sub
    variable.append VariableName=Etc NewValue=/conf
    variable.append VariableName=Break NewValue=%Out%../sub
    variable.define IgnoreFailure=true CZVariable=Def DefaultValue=%Out%../sub ExpandExpressionBeforeSetting=true
    saveproject IgnoreFailure=true SaveAs=true TargetPath=%Empty%/a.czp8
    saveproject IgnoreFailure=true SaveAs=true TargetPath=%Etc%/b.czp8
    saveproject IgnoreFailure=true SaveAs=true TargetPath=%Break%/c.czp8
    saveproject IgnoreFailure=true SaveAs=true TargetPath=%Def%/d.czp8
  )");
  run.Build();
  const String written = u" starts with a value written as \"%Out%../sub\"";
  // Each message names the path as the action has it and then the text behind the variable, which
  // is the same for all four, also for Etc, whose value has grown by "/conf".
  for (const String& refused : {u"The path \"%Empty%/a.czp8\"" + written, u"The path \"%Etc%/b.czp8\"" + written,
                                u"The path \"%Break%/c.czp8\"" + written, u"The path \"%Def%/d.czp8\"" + written}) {
    EXPECT_THAT(run.Errors(), testing::Contains(BeginsWith(refused))) << run;
  }
  // The definition itself succeeded and stored expanded text, so the refusal of its path comes
  // from the record and not from a reference left in the value.
  EXPECT_EQ(run.Action().GetVariableValue(u"Def"), u"../sub");
}

TEST(VariableActions, DefineWithoutADefaultKeepsTheStartValueOfItsType) {
  const struct {
    StringView Type;
    Variant Value;
  } cases[] = {
      {u"btInteger", int64_t{0}}, {u"btDouble", 0.0}, {u"btBoolean", false}, {u"btString", u""}, {u"btVariant", u""}};
  for (const auto& [type, value] : cases) {
    // The second definition names neither a type nor a default, and must leave the first one's
    // type and start value alone.
    TTestRun run(u"variable.define CZVariable=N BasicType=" + type + u"\nvariable.define CZVariable=N");
    EXPECT_TRUE(run.Build()) << run;
    EXPECT_TRUE(run.Action().GetVariableValue(u"N") == value) << run;
  }
  TTestRun dated(u"variable.define CZVariable=N BasicType=btDateTime");
  EXPECT_TRUE(dated.Build()) << dated;
  // For a date just the type is checked, not the start value.
  EXPECT_TRUE(dated.Action().GetVariableValue(u"N").Type() == TVarType::Date);
}

}  // namespace
}  // namespace Norvik::Core
