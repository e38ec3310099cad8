// The resource script and its compilers, which are real: llvm-rc and windres.

#include "Fixture.h"
#include "Support/TestRun.h"

namespace Norvik::DelphiPackage {
namespace {

using testing::HasSubstr;

// Puts the icon and the manifest that Versioned names in place before each test, so that the real
// resource compiler has something to embed.
class Resources : public TDelphiTest {
 protected:
  void SetUp() override {
    TDelphiTest::SetUp();
    Sh("mkdir -p p/res && convert -size 16x16 xc:red p/res/main.ico && echo '<assembly/>' > p/res/app.manifest");
  }
};

// The common start of the command lines. A test appends further options, which need a leading
// space. AutoIncBuild=false keeps the fourth number at 4, so the version to look for is 1, 2, 3,
// 4.
constexpr StringView Versioned =
    u"delphi.compile ProjectFile=p/Hello.dpr DelphiVersion=Delphi11 IconFile=res\\main.ico IncludeManifest=true "
    u"ManifestFile=res/app.manifest IncludeVerInfo=true MajorVersion=1 MinorVersion=2 ReleaseVersion=3 "
    u"BuildVersion=4 AutoIncBuild=false Locale=1033";

TEST_F(Resources, TheScriptCompilesWithTheVersionInformation) {
  Succeeds(Versioned + String(u" VersionInfoKeys=\"CompanyName=Café\""));
  // Written in its code page, without a mark, with the paths as both compilers read them.
  const std::string script = ReadTestFile(u"p/Hello.rc");
  // Thirty characters are exactly the first line with its line end. A byte order mark would shift
  // them, and the backslash given in IconFile has become a slash.
  EXPECT_EQ(script.substr(0, 30), "MAINICON ICON \"res/main.ico\"\r\n");
  // In code page 1252 the é is the single byte E9. UTF-8 would write C3 A9 and not match.
  EXPECT_THAT(script, HasSubstr("Caf\xe9"));
  const std::string text = ResourceText("p/Hello.res");
  EXPECT_THAT(text, HasSubstr("FILEVERSION 1, 2, 3, 4"));
  EXPECT_THAT(text, HasSubstr("\"MAINICON\" 14"));
  EXPECT_THAT(text, HasSubstr("1 24 /* RT_MANIFEST */"));
  // Octal 351 is hex E9, the code point of é, so the letter survived the way from the script's
  // byte to the wide string.
  EXPECT_THAT(text, HasSubstr("VALUE \"CompanyName\", L\"Caf\\351\""));
}

TEST_F(Resources, OtherCompilersAndTheirSwitches) {
  // The switches send the result to Out.res instead of Hello.res, so finding the version there
  // shows that they reached windres. %1% stands for the script's path.
  Succeeds(Versioned + String(u" ResourceCompilerType=rcOther ResourceCompilerPath=x86_64-w64-mingw32-windres "
                              u"ResourceCompilerOptions=\"--preprocessor=cpp -c 1252 %1% -O res -o Out.res\""));
  EXPECT_THAT(ResourceText("p/Out.res"), HasSubstr("FILEVERSION 1, 2, 3, 4"));
  const String folder = TestPath(u"p/");
  // Runs before anything exists at rc.exe. The message names the path as given and also without
  // its extension, because both were tried.
  const std::vector<String> log = Fails(
      u"delphi.compile ProjectFile=p/Hello.dpr DelphiVersion=Delphi11 ResourceCompilerType=rcMicrosoft "
      u"ResourceCompilerPath=" +
      TestPath(u"rc.exe") + u" ResourceCompilerOptions=\"/x %1%\"");
  EXPECT_THAT(log, ElementsAre(u"Error running Resource Compiler : " + TestPath(u"rc.exe") +
                               u"\r\nFailed to execute program. Error : No such file or directory: no program at " +
                               TestPath(u"rc.exe") + u" nor " + TestPath(u"rc")));
  WriteStandIn(u"rc.exe");
  const std::vector<String> ran = Succeeds(
      u"delphi.compile ProjectFile=p/Hello.dpr DelphiVersion=Delphi11 ResourceCompilerType=rcMicrosoft "
      u"ResourceCompilerPath=" +
      TestPath(u"rc.exe") + u" ResourceCompilerOptions=\"/x %1%\" CodePage=1252 Locale=1033");
  // Locale 1033 is 0409 in hex. The switches for code page and language come ahead of the user's
  // own options, in which %1% has become the full path of the script.
  EXPECT_THAT(ran, testing::Contains(u"-c1252 -l0409 -v /x " + folder + u"Hello.rc"));
}

TEST_F(Resources, ScriptsMaySkipTheVersionBlockOrTheCompiler) {
  Succeeds(Versioned + String(u" OnGenerateResourceScript=\"SkipResource = true;\""));
  EXPECT_THAT(ReadTestFile(u"p/Hello.rc"), testing::Not(HasSubstr("VERSIONINFO")));
  // Removes the result of the run before, so that the check for Hello.res below can only find a
  // file that the second run wrote.
  Sh("rm p/Hello.res");
  const std::vector<String> log = Succeeds(Versioned + String(u" OnBeforeCompileResource=\"SkipResource = true;\""));
  EXPECT_THAT(log, testing::Contains(u"Skipped Running Resource compiler due to OnBeforeCompileResource script"));
  EXPECT_FALSE(TestPathExists(u"p/Hello.res"));
  // No resource compiler: Delphi 12 is not installed, and a unit gets no script.
  EXPECT_THAT(Fails(u"delphi.compile ProjectFile=p/Hello.dpr DelphiVersion=Delphi5 IconFile=%Nowhere%"),
              ElementsAre(u"[Expression Error]: Variable\\Object \"Nowhere\" does not exist! [%Nowhere‸%]"));
}

TEST_F(Resources, APackageSourceMatchesTheSwitchesForTheCompileOnly) {
  const std::string source =
      "package P;\r\n{$OPTIMIZATION ON}\r\n{$ALIGN 8}\r\n{$rangechecks off}\r\n{$IMAGEBASE $1}\r\n"
      "{$DESCRIPTION 'x'}\r\n{$DEBUGINFO}\r\nend.\r\n";
  WriteTestFile(u"p/P.dpk", source);
  // An unusual mode, so that the check after the run notices a source put back with default
  // permissions.
  Sh("chmod 640 p/P.dpk");
  // The compiler is replaced by a copy command. It keeps the source as it stood during the
  // compile, which the action undoes afterwards.
  UseCompiler("cp " + ToUtf8(TestPath(u"p/P.dpk")) + " " + ToUtf8(TestPath(u"seen.dpk")));
  const StringView compile =
      u"delphi.compile ProjectFile=p/P.dpk DelphiVersion=Delphi11 UpdatePackageSource=true Optimisation=false "
      u"RangeChecking=true RegenerateResource=false";
  {
    TTestRun run(compile);
    // What only the stored options object holds.
    run.Action<TCZAction>().GetChildren([](ISerializable& child) {
      // The 4 is not the alignment itself: it comes out as {$ALIGN 16} in the source below.
      if (child.ClassType().ClassName() == u"TDelphiCompilerOptions")
        child.ClassType().GetProperty(u"RecordFieldAlign").SetValue(child, Variant(4));
    });
    EXPECT_TRUE(run.Build()) << run;
  }
  // Directives with a matching switch are rewritten in upper case whatever their spelling was,
  // while DESCRIPTION and DEBUGINFO stay as they are. The image base $1 gives way to $00400000, as
  // the command line sets none.
  EXPECT_EQ(ReadTestFile(u"seen.dpk"),
            "package P;\r\n{$OPTIMIZATION OFF}\r\n{$ALIGN 16}\r\n{$RANGECHECKS ON}\r\n"
            "{$IMAGEBASE $00400000}\r\n{$DESCRIPTION 'x'}\r\n{$DEBUGINFO}\r\nend.\r\n");
  EXPECT_EQ(ReadTestFile(u"p/P.dpk"), source);
  EXPECT_EQ(Sh("stat -c %a p/P.dpk"), "640\n");
  EXPECT_EQ(ReadTestFile(u"p/P.dpk.modified"), ReadTestFile(u"seen.dpk"));
  // From here on the compiler fails, and the source has to come back all the same.
  UseCompiler("exit 1");
  Fails(compile);
  EXPECT_EQ(ReadTestFile(u"p/P.dpk"), source);
  // A ".bak" that is there may be the user's only copy.
  WriteTestFile(u"p/P.dpk.bak", "mine");
  Fails(compile);
  EXPECT_EQ(ReadTestFile(u"p/P.dpk.bak"), "mine");
  EXPECT_EQ(ReadTestFile(u"p/P.dpk"), source);
  // The backup goes first, so that the read-only source is the one obstacle left before the
  // compile.
  Sh("rm p/P.dpk.bak && chmod 444 p/P.dpk");
  EXPECT_THAT(Fails(compile), ElementsAre(u"Cannot update package source - file is read only"));
}

}  // namespace
}  // namespace Norvik::DelphiPackage
