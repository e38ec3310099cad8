// The resource compiler action, against llvm-rc in the installations' bin folders.

#include "Core/Utils/ValidationErrors.h"
#include "Fixture.h"

namespace Norvik::DelphiPackage {
namespace {

using testing::Contains;
using testing::HasSubstr;

class ResourceCompiler : public TDelphiTest {
 protected:
  void SetUp() override {
    TDelphiTest::SetUp();
    // Each records its arguments, then hands them to Delphi 11's cgrc, which is llvm-rc.
    const std::string llvm = "exec '" + ToUtf8(TestPath(u"D11/bin/cgrc.exe")) + "' \"$@\"\n";
    for (const StringView tool : {u"D13/bin/cgrc.exe", u"D11/bin64/resinator.exe", u"D11/bin/rc.exe"})
      WriteStandIn(tool, llvm);
    Sh("mkdir -p res 'inc dir' 'res/out dir' && convert -size 16x16 xc:red 'inc dir/app.ico'");
    WriteTestFile(u"res/App.rc", "MAINICON ICON \"app.ico\"\r\n");
  }

  /// The arguments that the compiler was given, as the log shows them: the line that ends with the script.
  static String CommandLine(const std::vector<String>& log) {
    for (const String& line : log)
      if (line.ends_with(TestPath(u"res/App.rc"))) return line;
    return {};
  }
};

TEST_F(ResourceCompiler, CompilesTheScriptInItsFolderWithIncludeFolderAndOutputName) {
  const std::vector<String> log = Succeeds(
      u"resource.compile ScriptFile=res/App.rc IncludePath=\" ../inc dir \" OutputFileName=\"out dir/App One.res\" "
      u"CompilerVersion=30 ResCompiler=cgrc");
  // The output name is the script folder's, and the script is passed by its full name.
  EXPECT_THAT(ResourceText("'res/out dir/App One.res'"), HasSubstr("MAINICON"));
  EXPECT_EQ(ReadTestFile(u"args"), ToUtf8(u"[-i../inc dir][-foout dir/App One.res][-=][..\\bin64\\resinator.exe][" +
                                          TestPath(u"res/App.rc") + u"]"));
  EXPECT_THAT(log, Contains(u"-i\"../inc dir\" -fo\"out dir/App One.res\" -= ..\\bin64\\resinator.exe " +
                            TestPath(u"res/App.rc")));
}

TEST_F(ResourceCompiler, EachCompilerGetsItsOwnSwitches) {
  Sh("cp 'inc dir/app.ico' res/");
  const String script = TestPath(u"res/App.rc");
  struct TCase {
    StringView Properties;
    String Expected;
  };
  const TCase cases[] = {
      // Before Delphi 2010 there is brcc32 alone, which takes -m.
      {u"CompilerVersion=2 ResCompiler=resinator EnableMBCS=true", u"-m " + script},
      // Delphi 12 and before give cgrc no resinator.
      {u"CompilerVersion=28 ResCompiler=cgrc VerboseOutput=true", u"-v " + script},
      {u"CompilerVersion=28 ResCompiler=rc VerboseOutput=true EnableMBCS=true IncludePath=\"  \"", u"-v " + script},
      {u"CompilerVersion=28 ResCompiler=resinator ExtraParams=-c1252", u"-c1252 " + script},
      {u"CompilerVersion=28", script},
  };
  for (const TCase& test : cases) {
    const std::vector<String> log = Succeeds(u"resource.compile ScriptFile=\"'res/App.rc'\" " + test.Properties);
    EXPECT_EQ(CommandLine(log), test.Expected) << ToUtf8(test.Properties);
  }
  // Delphi 5's brcc32 is llvm-rc without a recorder: the compile itself shows which one ran.
  EXPECT_THAT(ResourceText("res/App.res"), HasSubstr("MAINICON"));

  Sh("mkdir -p 'my res' && cp res/App.rc 'my res/App.rc'");
  const std::vector<String> blanks =
      Succeeds(u"resource.compile ScriptFile=\"my res/App.rc\" IncludePath=\"../inc dir\" CompilerVersion=28");
  EXPECT_EQ(ReadTestFile(u"args"), ToUtf8(u"[-i../inc dir][" + TestPath(u"my res/App.rc") + u"]"));
  EXPECT_THAT(ResourceText("'my res/App.res'"), HasSubstr("MAINICON"));
}

TEST_F(ResourceCompiler, FailsWithoutTheVersionOrItsCompiler) {
  Sh("rm -f args");
  EXPECT_THAT(Fails(u"resource.compile ScriptFile=res/App.rc CompilerVersion=29"),
              ElementsAre(u"Unable to locate resource compiler"));
  EXPECT_THAT(Fails(u"resource.compile ScriptFile=res/App.rc CompilerVersion=99"),
              ElementsAre(u"Unable to locate resource compiler"));
  EXPECT_FALSE(TestPathExists(u"args"));
  EXPECT_THAT(Fails(u"resource.compile ScriptFile=res/App.rc CompilerVersion=30 ResCompiler=resinator"),
              ElementsAre(u"resinator not found at : " + TestPath(u"D13") + u"\\bin64\\resinator.exe"));
  EXPECT_THAT(Fails(u"resource.compile ScriptFile=res/App.rc CompilerVersion=30 ResCompiler=brcc32"),
              ElementsAre(u"brcc32.exe not found at : " + TestPath(u"D13") + u"\\bin\\brcc32.exe"));

  // The compiler's complaint is in the log.
  WriteTestFile(u"res/Bad.rc", "MAINICON ICON \"missing.ico\"\r\n");
  TTestRun bad(u"resource.compile ScriptFile=res/Bad.rc CompilerVersion=28 ResCompiler=cgrc");
  EXPECT_FALSE(bad.Build());
  EXPECT_THAT(ToUtf8(bad.LogText()), HasSubstr("missing.ico"));
  EXPECT_THAT(bad.Errors(), ElementsAre(TestPath(u"D11") + u"\\bin\\cgrc.exe returned : 1"));
  EXPECT_THAT(Fails(u"resource.compile ScriptFile=res/%Nowhere%.rc CompilerVersion=28"), Contains(HasText(u"Nowhere")));

  TTestRun blank(u"resource.compile");
  const auto errors = New<TCZActionValidateErrorList>();
  ASSERT_FALSE(blank.Action().InternalValidate(nullptr, *errors, TChildActions{}));
  EXPECT_THAT(errors->GetValidationErrors(0)->GetErrors().Lines(),
              ElementsAre(u"Script File=Script file has not been set"));
  EXPECT_EQ(blank.Action().GetFormattedDescription(), u"Embarcadero Resource Compiler [  ]");
}

}  // namespace
}  // namespace Norvik::DelphiPackage
