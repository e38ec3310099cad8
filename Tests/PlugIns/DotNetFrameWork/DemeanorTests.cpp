#include "Core/Options/OptionsService.h"
#include "Core/Utils/ValidationErrors.h"
#include "Fixture.h"
#include "Platform/Files/FileSystem.h"
#include "Support/StandIn.h"

namespace Norvik::DotNetFrameWork {
namespace {

void SetDemeanorExe(StringView path) {
  const Ref<TCZOptionsObject> options = OptionsService().GetOptionsObject(u".Net Tools", u"Demeanor");
  options->ClassType().GetProperty(u"DemeanorExe").SetValue(*options, Variant(path));
}

class Demeanor : public TPackageTest {
 protected:
  void SetUp() override {
    TPackageTest::SetUp();
    SetDemeanorExe(u"");
  }
};

TEST_F(Demeanor, PassesEachOptionAndMakesTheOutputFolders) {
  SetDemeanorExe(WriteStandIn(u"Demeanor.exe"));
  TTestRun run(
      u"demeanor.run AssemblyName=bin/App.exe ObfuscateAll=true CompilerControlled=true InSitu=true Verbose=true "
      u"Exclude=\"A.B\\nMy Type\" RegularExpressions=\"^Get .*\\n^Set\" Naming=dnoNumeric OutputFolder=out/obf "
      u"ReportFile=rep/r.xml ObfuscateCategories=[dcEvents,dcFields,dcMethods,dcParameters,dcProperties,dcTypes] "
      u"ForceParameters=true");
  EXPECT_TRUE(run.Build()) << run;
  EXPECT_EQ(ReadTestFile(u"args"),
            ToUtf8(u"[/all][/cc][/insitu][/v][/x:A.B,My Type][/xr:^Get .*][/xr:^Set][/names:numeric][/out:" +
                   TestPath(u"out/obf") + u"][/report:" + TestPath(u"rep/r.xml") +
                   u"][/noEnumerations][/noResources][/forceparameters][" + TestPath(u"bin/App.exe") + u"]"));
  EXPECT_TRUE(Os::DirectoryExists(TestPath(u"out/obf")));
  EXPECT_TRUE(Os::DirectoryExists(TestPath(u"rep")));
  EXPECT_THAT(run.Log(),
              Contains(HasText(u"Using commandline: /all /cc /insitu /v /x:A.B,\"My Type\" /xr:\"^Get .*\"")));

  // Every kind obfuscated, the default, adds none of their switches; the stored-only properties reach nothing.
  TTestRun plain(u"demeanor.run AssemblyName=App.exe IsEnterprise=true EnterpriseConfigFile=c.xml");
  EXPECT_TRUE(plain.Build()) << plain;
  EXPECT_EQ(ReadTestFile(u"args"), ToUtf8(u"[/names:alpha][" + TestPath(u"App.exe") + u"]"));
}

TEST_F(Demeanor, FailsOnAMissingToolAndOnTheToolsFailure) {
  SetDemeanorExe(TestPath(u"none/Demeanor.exe"));
  TTestRun none(u"demeanor.run");
  const auto errors = New<TCZActionValidateErrorList>();
  ASSERT_FALSE(none.Action().InternalValidate(nullptr, *errors, TChildActions{}));
  EXPECT_THAT(errors->GetValidationErrors(0)->GetErrors().Lines(),
              ElementsAre(u"Demeanor Options=Path to demeanor.exe not specified or not found",
                          u"Assembly Name=Assembly name has not been set"));

  SetDemeanorExe(WriteStandIn(u"Demeanor.exe", "exit 300"));
  TTestRun failing(u"demeanor.run AssemblyName=App.exe");
  EXPECT_FALSE(failing.Build());
  EXPECT_THAT(failing.Errors(), Contains(u"ReturnValue is $0000002C"));
}

}  // namespace
}  // namespace Norvik::DotNetFrameWork
