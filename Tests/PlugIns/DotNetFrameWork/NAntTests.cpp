#include "Core/Options/OptionsService.h"
#include "Core/Utils/ValidationErrors.h"
#include "Fixture.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/ProductFiles.h"
#include "Support/StandIn.h"

namespace Norvik::DotNetFrameWork {
namespace {

void SetNAntLocation(StringView path) {
  const Ref<TCZOptionsObject> options = OptionsService().GetOptionsObject(u"Build Tools", u"NAnt");
  options->ClassType().GetProperty(u"NAntLocation").SetValue(*options, Variant(path));
}

class NAnt : public TPackageTest {
 protected:
  void SetUp() override {
    TPackageTest::SetUp();
    SetNAntLocation(u"");
    WriteTestFile(u"sub/app.build", "<project />");
  }
};

TEST_F(NAnt, PassesEverySwitchWithEachValueWhole) {
  SetNAntLocation(WriteStandIn(u"nant.exe"));
  // The property text holds three lines. "Out=a b" stays one argument, " =skipped" has a blank
  // name and is left out, and "Mode=%Where%" expands to "Mode=sub". The targets are split at the
  // space, so "clean build" gives two arguments.
  TTestRun run(
      u"var Where = sub\n"
      u"nant.run BuildFile=%Where%/app.build Properties=\"Out=a b\\n =skipped\\nMode=%Where%\" LogLevel=llVerbose "
      u"OutputToLog=true LogFile=nant.log NoLogo=true IndentLevel=i0 Framework=net-2.0 Targets=\"clean build\"");
  EXPECT_TRUE(run.Build()) << run;
  // A launcher script has no version, so it gets the older framework switch.
  EXPECT_EQ(ReadTestFile(u"args"), ToUtf8(u"[-verbose][-buildfile:" + TestPath(u"sub/app.build") +
                                          u"][-defaultframework:net-2.0][-D:Out=a b]" + u"[-D:Mode=sub][-logfile:" +
                                          TestPath(u"nant.log") + u"][-nologo][-indent:0][clean][build]"));

  TTestRun plain(u"nant.run BuildFile=sub/app.build LogLevel=llQuiet");
  EXPECT_TRUE(plain.Build()) << plain;
  EXPECT_EQ(ReadTestFile(u"args"), ToUtf8(u"[-quiet][-buildfile:" + TestPath(u"sub/app.build") + u"]"));
}

TEST_F(NAnt, NamesTheFrameworkAsTheVersionOfNAntAsks) {
  // A program with the file version of a recent nant.exe. Such a program cannot be started here, so the logged command
  // line shows what it would get.
  WriteTestFile(u"Nant.cs", R"cs([assembly: System.Reflection.AssemblyFileVersion("0.86.0.0")]
class Nant { static void Main() {} })cs");
  // The version has to sit in a real assembly, so the test needs the mcs compiler. With 0.86 the
  // switch becomes -targetframework, where the script above got -defaultframework.
  Sh("mkdir -p bin && mcs -out:bin/nant.exe Nant.cs");
  SetNAntLocation(TestPath(u"bin/nant.exe"));
  TTestRun run(u"nant.run BuildFile=sub/app.build Framework=\"net 4.0\"");
  // The result is left unread, since the program cannot start; the command line is logged all the
  // same.
  run.Build();
  EXPECT_THAT(run.Log(),
              Contains(u"Parameters: -buildfile:\"" + TestPath(u"sub/app.build") + u"\" -targetframework:\"net 4.0\""));
}

TEST_F(NAnt, FailsBeforeRunningWhatCannotRun) {
  TTestRun none(u"nant.run");
  const auto errors = New<TCZActionValidateErrorList>();
  ASSERT_FALSE(none.Action().InternalValidate(nullptr, *errors, TChildActions{}));
  EXPECT_THAT(errors->GetValidationErrors(0)->GetErrors().Lines(),
              ElementsAre(u"NAnt Options=Path to nant.exe not defined\r\nSet NAntLocation in the section [NAnt] of " +
                              Os::GetProductIniFileName(),
                          u"Build File=Build file has not been set"));

  SetNAntLocation(TestPath(u"missing/nant.exe"));
  TTestRun missingTool(u"nant.run BuildFile=nowhere.build");
  EXPECT_FALSE(missingTool.Build());
  EXPECT_THAT(missingTool.Errors(),
              Contains(u"[" + TestPath(u"missing/nant.exe") + u"] not found, check location in Options"));

  SetNAntLocation(WriteStandIn(u"nant.exe"));
  TTestRun missingFile(u"nant.run BuildFile=nowhere.build");
  EXPECT_FALSE(missingFile.Build());
  EXPECT_THAT(missingFile.Errors(), Contains(u"Build file does not exist : " + TestPath(u"nowhere.build")));
  // An empty property value fails, as it always has.
  EXPECT_FALSE(TTestRun(u"nant.run BuildFile=sub/app.build Properties=\"Out=\"").Build());
  EXPECT_FALSE(Os::FileExists(TestPath(u"args")));
}

}  // namespace
}  // namespace Norvik::DotNetFrameWork
