#include "Core/Options/OptionsService.h"
#include "Core/Project/Formats/ProjectFile.h"
#include "Core/Utils/ValidationErrors.h"
#include "Fixture.h"
#include "Platform/Files/FileSystem.h"
#include "Support/OwnPath.h"
#include "Support/StandIn.h"

namespace Norvik::DotNetFrameWork {
namespace {

using testing::Not;

void SetXenoCodeOption(StringView name, StringView path) {
  const Ref<TCZOptionsObject> options = OptionsService().GetOptionsObject(u".Net Tools", u"XenoCode");
  options->ClassType().GetProperty(name).SetValue(*options, Variant(path));
}

class XenoCode : public TPackageTest {
 protected:
  void SetUp() override {
    TPackageTest::SetUp();
    for (const StringView year : {u"2004", u"2005", u"2006", u"2007", u"2008"})
      SetXenoCodeOption(u"XenoCode" + String(year) + u"Exe", u"");
    WriteTestFile(u"p/app.postbuild", "<project />");
  }
};

TEST_F(XenoCode, PassesEachSettingAndHidesThePassPhrase) {
  SetXenoCodeOption(u"XenoCode2007Exe", WriteStandIn(u"xc/xbuild.exe"));
  const String outline =
      u"xenocode.run XenoCodeVersion=XenoCode2007 ConfigFile=p/app.postbuild MapFile=m.xcmap "
      u"Watermarks=\"one\\ntwo words\" Preset=xcpAgressive PassPhrase=hunter2 EncryptStrings=true SuppressMarker=true "
      u"PathPrefix=C:/src PathReplacement=\"D:/my src\" LogActionProperties=true";
  TTestRun run(outline);
  EXPECT_TRUE(run.Build()) << run;
  EXPECT_EQ(ReadTestFile(u"args"),
            ToUtf8(u"[" + TestPath(u"p/app.postbuild") + u"][/o][" + TestPath(u"xc/XenoCode") + u"][/m][" +
                   TestPath(u"m.xcmap") + u"][/w][one][/w][two words][/p][aggr][/passphrase][hunter2][/allstrings]" +
                   u"[/suppressmarker][/pathmap][C:/src][D:/my src]"));
  EXPECT_TRUE(Os::DirectoryExists(TestPath(u"xc/XenoCode")));
  EXPECT_THAT(run.Log(), Contains(HasText(u"/passphrase \"****\"")));
  EXPECT_THAT(run.Log(), Not(Contains(HasText(u"hunter2"))));
  EXPECT_THAT(run.Log(), Not(Contains(HasText(u"Using command-line: "))));

  // The file holds it enciphered, and a file that holds it plain still loads.
  const Ref<ICZProject> project = ProjectFromOutline(outline);
  const String file = TestPath(u"x.czp8");
  TProjectWriterFactory::CreateWriter(file)->WriteToFile(*project, OwnPath(file));
  EXPECT_THAT(ReadTestFile(u"x.czp8"), Not(HasSubstr("hunter2")));
  Succeeds(u"xenocode.run XenoCodeVersion=XenoCode2007 ConfigFile=p/app.postbuild PassPhrase=plain");
  EXPECT_THAT(ReadTestFile(u"args"), HasSubstr("[/passphrase][plain]"));
}

TEST_F(XenoCode, Version2004TakesTheOutputFolderBare) {
  SetXenoCodeOption(u"XenoCode2004Exe", WriteStandIn(u"xc.exe"));
  const std::vector<String> log =
      Succeeds(u"xenocode.run XenoCodeVersion=XenoCode2004 ConfigFile=p/app.postbuild OutputFolder=\"new/out dir\"");
  EXPECT_EQ(ReadTestFile(u"args"),
            ToUtf8(u"[" + TestPath(u"p/app.postbuild") + u"][" + TestPath(u"new/out dir") + u"]"));
  EXPECT_TRUE(Os::DirectoryExists(TestPath(u"new/out dir")));
  EXPECT_THAT(log, Contains(HasText(u"Using command-line: ")));
  TTestRun size(u"xenocode.run XenoCodeVersion=XenoCode2004 ConfigFile=p/app.postbuild Preset=xpcSize");
  EXPECT_FALSE(size.Build());
  EXPECT_THAT(size.Errors(), Contains(u"Size preset not applicable for XenoCode 2004"));
}

TEST_F(XenoCode, RefusesWhatItCannotRun) {
  TTestRun none(u"xenocode.run XenoCodeVersion=XenoCode2008 PathPrefix=a");
  const auto errors = New<TCZActionValidateErrorList>();
  ASSERT_FALSE(none.Action().InternalValidate(nullptr, *errors, TChildActions{}));
  EXPECT_THAT(errors->GetValidationErrors(0)->GetErrors().Lines(),
              ElementsAre(u"XenoCode Option=XenoCode Executable path not set",
                          u"Configuration File=Configuration file is not set",
                          u"Path Replacement=You must specify a path replacement pattern if you specify a path prefix "
                          u"pattern"));

  SetXenoCodeOption(u"XenoCode2008Exe", WriteStandIn(u"xbuild.exe", "exit 2"));
  TTestRun missing(u"xenocode.run XenoCodeVersion=XenoCode2008 ConfigFile=p/none.postbuild");
  EXPECT_FALSE(missing.Build());
  EXPECT_THAT(missing.Errors(), Contains(u"Project/Configuration File not specified or not found. Unable to continue"));
  TTestRun failing(u"xenocode.run XenoCodeVersion=XenoCode2008 ConfigFile=p/app.postbuild");
  EXPECT_FALSE(failing.Build());
  EXPECT_THAT(failing.Errors(), Contains(u"Return value is: $00000002"));
}

}  // namespace
}  // namespace Norvik::DotNetFrameWork
