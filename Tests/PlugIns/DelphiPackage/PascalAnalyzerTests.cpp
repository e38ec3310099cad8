// The Pascal Analyzer action against a stand-in palcmd.exe, and its options.

#include "Core/Classes/PropertyText.h"
#include "Core/Utils/ValidationErrors.h"
#include "Fixture.h"
#include "PlugIns/DelphiPackage/PascalAnalyzer/PALOptions.h"

namespace Norvik::DelphiPackage {
namespace {

using testing::Contains;
using testing::HasSubstr;

// `Options` is the object that the action itself reads, so a test changes a field and the next run
// in that test follows it.
class PascalAnalyzer : public TDelphiTest {
 protected:
  void SetUp() override {
    TDelphiTest::SetUp();
    Options = PALOptions();
    ASSERT_TRUE(Options);
    // Every option that the tests below rely on is set anew, so that no test depends on what
    // another one changed.
    Options->PALLocation = TestPath(u"pal");
    Options->PALDebugLogging = true;
    Options->Quiet = false;
    Options->PALVersion = 9;
    Options->DefaultCompiler = TPALCompilerVersion::CD11W32;
    // The default tool exits with 1, so each plain success in these tests also shows that a code
    // other than 0 is accepted.
    Program("exit 1");
  }

  /// palcmd.exe records its arguments and its folder, then runs `more`.
  static void Program(const std::string& more) {
    // The folder is written before `more` runs, because `more` may exit or kill the shell. The
    // single quotes keep a path with blanks in one piece.
    WriteStandIn(u"pal/palcmd.exe", "pwd > '" + ToUtf8(TestPath(u"cwd")) + "'\n" + more + "\n");
  }

  static String Property(TCZAction& action, StringView name) {
    return GetPropAsString(action, action.ClassType().GetProperty(name));
  }

  Ref<TPALOptions> Options;
};

TEST_F(PascalAnalyzer, PassesTheFileAndTheSwitchesAndTakesAnyCodeButNinetyNine) {
  // The action names only the file. /CD11W32 comes from the default compiler in the options, and
  // there is no /Q because Quiet is false.
  const std::vector<String> log = Succeeds(u"pascalanalyzer.run ProjectFile=\"src/My App.dpr\"");
  const String file = TestPath(u"src/My App.dpr");
  // The tool starts in its own folder, so it gets the file's full name.
  EXPECT_EQ(ReadTestFile(u"args"), ToUtf8(u"[" + file + u"][/A-][/FA][/CD11W32]"));
  EXPECT_EQ(ReadTestFile(u"cwd"), ToUtf8(TestPath(u"pal")) + "\n");
  // The log shows the command line with quotes around the file name, whereas the recorded
  // arguments have none: the name with its blank arrived as one argument.
  EXPECT_THAT(log, Contains(u"Pascal Analyzer Command = " + TestPath(u"pal/palcmd.exe") + u" \"" + file +
                            u"\" /A- /FA /CD11W32"));
  EXPECT_THAT(log, Contains(u"Pascal Analyzer successful"));

  struct TCase {
    StringView Properties;
    String Arguments;
  };
  // Points to note in the rows: cvD8 shares the switch of Delphi 7, the Default report format and
  // Conditionals add no switch, and the report folder and limits file become full paths while
  // search and exclude folders are passed as written.
  const TCase cases[] = {
      {u"IncludeFormFiles=true ParseFiles=poUsed Quiet=true Compiler=CXDXE3OSX ReportFormat=XML Conditionals=DEBUG",
       u"[/A+][/FR][/Q][/CDXE3OSX][/F=X]"},
      {u"Compiler=cvD8 ParseFiles=poMain ReportRoot=\"out dir\" LimitsFile=lim.txt ExcludeFolders=a;b",
       u"[/A-][/FM][/CD7][/R=" + TestPath(u"out dir") + u"][/L=" + TestPath(u"lim.txt") + u"][/X=a;b]"},
      {u"Compiler=cvBP SearchFolders=\"s 1;s2\" ReportFormat=Default", u"[/A-][/FA][/CBP][/S=s 1;s2]"},
  };
  for (const TCase& test : cases) {
    Succeeds(u"pascalanalyzer.run ProjectFile=a.pas " + test.Properties);
    EXPECT_EQ(ReadTestFile(u"args"), ToUtf8(u"[" + TestPath(u"a.pas") + u"]" + test.Arguments))
        << ToUtf8(test.Properties);
  }
  // The old tool knows only whether to follow the main file.
  Options->PALVersion = 2;
  // The scope that gave /FA with version 9 now gives /F+, the same as poUsed; only poMain differs.
  for (const auto& [scope, expected] :
       {std::pair<StringView, std::string_view>{u"poUsed", "[/F+]"}, {u"poAll", "[/F+]"}, {u"poMain", "[/F-]"}}) {
    Succeeds(u"pascalanalyzer.run ProjectFile=a.pas ParseFiles=" + String(scope));
    EXPECT_THAT(ReadTestFile(u"args"), HasSubstr(expected)) << ToUtf8(scope);
  }

  Program("exit 99");
  // PALVersion is still 2 from the loop above, which is why the reported parameters contain /F+
  // and not /FA.
  TTestRun failed(u"pascalanalyzer.run ProjectFile=a.pas");
  EXPECT_FALSE(failed.Build());
  EXPECT_THAT(failed.Errors(), Contains(u"Pascal Analyzer Error: 99"));
  EXPECT_THAT(failed.Errors(), Contains(u"Parms: \"" + TestPath(u"a.pas") + u"\" /A- /F+ /CD11W32"));
  // A program that a signal ends has not analysed anything, whatever its exit code.
  Program("kill -KILL $$");
  TTestRun killed(u"pascalanalyzer.run ProjectFile=a.pas");
  EXPECT_FALSE(killed.Build());
  // SIGKILL is signal 9, and a process ended by a signal is reported as 128 plus its number: 128 +
  // 9 = 137. That is not 99, so a check for 99 alone would take the killed tool for a success.
  EXPECT_THAT(killed.Errors(), Contains(u"Pascal Analyzer Error: 137"));
  EXPECT_THAT(killed.Log(), testing::Not(Contains(u"Pascal Analyzer successful")));
}

TEST_F(PascalAnalyzer, NewActionsStartWithTheOptionsAndValidationNamesWhatIsMissing) {
  // The options have to be set before the run is made, since a new action takes its starting
  // values from them.
  Options->Quiet = true;
  Options->DefaultCompiler = TPALCompilerVersion::cvD5;
  TTestRun run(u"pascalanalyzer.run");
  TCZAction& action = run.Action();
  EXPECT_EQ(Property(action, u"Quiet") + u" " + Property(action, u"Compiler"), u"True cvD5");
  // The action holds its own copy: changing the option afterwards must not reach an action that
  // already exists.
  Options->Quiet = false;
  EXPECT_EQ(Property(action, u"Quiet"), u"True");

  // Each call starts with an empty list, so messages do not pile up, and the same action is
  // checked against the options as they stand at that moment.
  const auto validate = [&] {
    const auto errors = New<TCZActionValidateErrorList>();
    EXPECT_FALSE(action.InternalValidate(nullptr, *errors, TChildActions{}));
    return errors->GetValidationErrors(0)->GetErrors().Lines();
  };
  EXPECT_THAT(validate(), ElementsAre(u"Project File=Project File has not been set"));
  // A folder without the program and an empty location give different messages, and both are
  // reported together with the missing project file.
  Options->PALLocation = TestPath(u"none");
  EXPECT_THAT(validate(), ElementsAre(u"PAL Location=PAL binary file not found at path specified in options",
                                      u"Project File=Project File has not been set"));
  Options->PALLocation.clear();
  EXPECT_THAT(validate(), ElementsAre(u"PAL Location=PAL binary file location has not been set",
                                      u"Project File=Project File has not been set"));

  Options->PALLocation = TestPath(u"none");
  // The folder now exists but holds no palcmd.exe, so the run has to look for the program itself
  // and not just for its folder.
  Sh("mkdir none");
  const std::vector<String> errors = Fails(u"pascalanalyzer.run ProjectFile=a.pas");
  EXPECT_THAT(errors, Contains(u"Error executing " + TestPath(u"none/palcmd.exe") + u" - file does not exist!"));
}

TEST_F(PascalAnalyzer, TheOptionsAreTheMachinesAndKeepTheCompilerByItsOrdinal) {
  Options->DefaultCompiler = TPALCompilerVersion::cvD5;
  Options->PALVersion = 3;
  OptionsService().GetOptionsList()->SaveOptions();
  const std::string ini = ReadTestFile(Os::GetProductIniFileName());
  EXPECT_THAT(ini, HasSubstr("[PAL]"));
  // The file holds the position in the enumeration, here 5 for cvD5. Inserting a compiler ahead of
  // it would change what files already saved mean.
  EXPECT_THAT(ini, HasSubstr("DefaultCompiler=5"));
  // The key differs from the property: PALLocation is stored as PALPath.
  EXPECT_THAT(ini, HasSubstr("PALPath=" + ToUtf8(TestPath(u"pal"))));
  EXPECT_THAT(ini, HasSubstr("PALVersion=3"));
}

TEST(PascalAnalyzerCompilers, HaveTheirSwitchesAndNames) {
  using enum TPALCompilerVersion;
  // The switch cannot be derived from the enumerator's name alone: cvD8 gives CD7, cvCD10N drops
  // its prefix, and CXDXE3OSX gives CDXE3OSX.
  const std::tuple<TPALCompilerVersion, StringView, StringView> cases[] = {
      {cvBP, u"CBP", u"Borland Pascal 7 (or earlier)"},
      {cvD7, u"CD7", u"Delphi 7"},
      {cvD8, u"CD7", u"Delphi 8 for .NET"},
      {cvCD10N, u"CD10N", u"Delphi 2006 for .NET   (also Turbo Delphi for .NET)"},
      {CD11W, u"CD11W", u"Delphi 2007 for Win32"},
      {CDXEW, u"CDXEW", u"Delphi XE for Win32"},
      {CDXE2W32, u"CDXE2W32", u"Delphi XE2 for Win32"},
      {CXDXE3OSX, u"CDXE3OSX", u"Delphi XE3 for OSX"},
      {CDXE7IOSDEV, u"CDXE7IOSDEV", u"Delphi XE7 for iOS Device"},
      {CDXE8IOSDEV, u"CDXE8IOSDEV", u"Delphi XE8 for iOS Device 32-bits"},
      {CD101IOSDEV64, u"CD101IOSDEV64", u"Delphi 10.1 for iOS Device 64-bits"},
      {CD102ANDROID, u"CD102ANDROID", u"Delphi 10.2 for Android"},
      {CD103ANDROID, u"CD103ANDROID", u"Delphi 10.3 for Android 32-bits"},
      {CD103OSX, u"CD103OSX", u"Delphi 10.3 for OSX 32-bits"},
      {CD102LINUX64, u"CD102LINUX64", u"Delphi 10.2 for Linux 64-bits"},
      {CD11W32, u"CD11W32", u"Delphi 11 for Win32"},
      {CD11OSXARM64, u"CD11OSXARM64", u"Delphi 11 for OSX ARM 64-bits"},
  };
  for (const auto& [version, switchText, name] : cases) {
    EXPECT_EQ(PalCompilerToString(version), switchText);
    EXPECT_EQ(PALCompilerName(version), name);
  }
  // This goes through the whole enumeration and not just the table above, so a compiler added
  // without a name fails and prints its ordinal. Ordinal 0 is exempt because Borland Pascal does
  // not start with "Delphi ".
  for (size_t ordinal = 0; ordinal < EnumInfo<TPALCompilerVersion>().Names().size(); ++ordinal)
    EXPECT_TRUE(PALCompilerName(static_cast<TPALCompilerVersion>(ordinal)).starts_with(u"Delphi ") || ordinal == 0)
        << ordinal;
}

}  // namespace
}  // namespace Norvik::DelphiPackage
