#include "Core/Options/OptionsService.h"
#include "Core/Utils/ValidationErrors.h"
#include "Fixture.h"
#include "Support/StandIn.h"

namespace Norvik::DotNetFrameWork {
namespace {

using testing::IsSupersetOf;
using testing::Not;

void SetDotfuscatorExe(StringView path) {
  const Ref<TCZOptionsObject> options = OptionsService().GetOptionsObject(u".Net Tools", u"Dotfuscator");
  options->ClassType().GetProperty(u"DotfuscatorExe").SetValue(*options, Variant(path));
}

class Dotfuscator : public TPackageTest {
 protected:
  void SetUp() override {
    TPackageTest::SetUp();
    SetDotfuscatorExe(u"");
    WriteTestFile(u"obf/cfg.xml", "<dotfuscator />");
  }
};

TEST_F(Dotfuscator, OverridesPropertiesOfTheConfiguration) {
  SetDotfuscatorExe(WriteStandIn(u"Dotfuscator.exe", "pwd > where"));
  TTestRun run(
      u"var Out = My Out\n"
      u"dotfuscator.run Verbosity=dvVerbose InvestigateOnly=true ConfigurationFile=obf/cfg.xml "
      u"Properties=\"outdir=%Out%\\nx=\\nmode=fast\"");
  EXPECT_TRUE(run.Build()) << run;
  // The value with a blank is quoted inside the one argument, which the tool receives whole.
  EXPECT_EQ(ReadTestFile(u"args"), ToUtf8(u"[/v][/i][/p=outdir=My Out,mode=fast][" + TestPath(u"obf/cfg.xml") + u"]"));
  EXPECT_EQ(ReadTestFile(u"obf/where"), ToUtf8(TestPath(u"obf") + u"\n"));
  EXPECT_THAT(run.Log(), Contains(u"Using commandline: /v /i /p=outdir=\"My Out\",mode=fast \"" +
                                  TestPath(u"obf/cfg.xml") + u"\""));
  EXPECT_THAT(run.Log(TStatusTag::Success), Contains(u"Return value is: $00000000"));

  TTestRun quiet(u"dotfuscator.run Verbosity=dvQuiet ConfigurationFile=obf/cfg.xml");
  EXPECT_TRUE(quiet.Build()) << quiet;
  EXPECT_EQ(ReadTestFile(u"args"), ToUtf8(u"[/q][" + TestPath(u"obf/cfg.xml") + u"]"));
  EXPECT_THAT(quiet.Log(), Not(Contains(HasText(u"Using commandline: "))));
  EXPECT_THAT(quiet.Log(TStatusTag::Success), Contains(u"Done"));
}

TEST_F(Dotfuscator, FailsOnWhatItCannotRunAndOnTheToolsFailure) {
  TTestRun none(u"dotfuscator.run");
  const auto errors = New<TCZActionValidateErrorList>();
  ASSERT_FALSE(none.Action().InternalValidate(nullptr, *errors, TChildActions{}));
  EXPECT_THAT(errors->GetValidationErrors(0)->GetErrors().Lines(),
              ElementsAre(u"Dotfuscation Option=Dotfuscator Executable path not set",
                          u"Configuration File=Configuration file is not set"));

  SetDotfuscatorExe(WriteStandIn(u"Dotfuscator.exe", "echo broken >&2; exit 1"));
  TTestRun missing(u"dotfuscator.run ConfigurationFile=obf/none.xml");
  EXPECT_FALSE(missing.Build());
  EXPECT_THAT(missing.Errors(), Contains(u"Error: Configuration file does not exists or not specified"));

  TTestRun failing(u"dotfuscator.run ConfigurationFile=obf/cfg.xml");
  EXPECT_FALSE(failing.Build());
  EXPECT_THAT(failing.Errors(), IsSupersetOf({String(u"broken"), String(u"Return value is: $00000001")}));
}

}  // namespace
}  // namespace Norvik::DotNetFrameWork
