#include "Core/CustomActions/PackageFile.h"
#include "Core/Project/Formats/ProjectFile.h"
#include "Core/Utils/ValidationErrors.h"
#include "Fixture.h"
#include "Platform/Files/FileSystem.h"
#include "Support/OwnPath.h"

namespace Norvik::ExtrasPackage {
namespace {

using EncryptPackage = TPackageTest;

constexpr std::string_view Greetings = R"(<czactionpackage name="Greetings">
  <action name="Greet" id="Greet" serialize-as="action.greet" type="Script" base="Standard Action">
    <scripts><script name="OnExecute"><scriptcode><![CDATA[Context.SendLogMessage("Hello");]]></scriptcode></script></scripts>
  </action>
</czactionpackage>)";

constexpr StringView Encrypt =
    u"actionpackage.encrypt ActionPackageFile=%TestFolder%/g.czap OutputEncryptedFile=%TestFolder%/%Out% "
    u"PWDCookie=s3cret ";

TEST_F(EncryptPackage, WritesAPackageThatTheCoreDeciphers) {
  WriteTestFile(u"g.czap", Greetings);
  for (const StringView out : {u"g.czapx", u"r.czapx"}) {
    TTestRun run(u"var Out = " + out + u"\n" + Encrypt + (out == u"r.czapx" ? u"EncryptForRavelle=true" : u""));
    EXPECT_TRUE(run.Build()) << run;
    EXPECT_THAT(run.Log(TStatusTag::Success), Contains(u"ActionPackage encrypted to: " + TestPath(out)));
  }
  TCZUserActionPackageDef package;
  LoadFromFile(package, TestPath(u"g.czapx"));
  ASSERT_EQ(package.Actions.size(), 1u);
  EXPECT_EQ(package.Actions[0].SerializeAs, u"action.greet");
  const TBytes xml = DecipherPackage(ReadTestFile(u"g.czapx"));
  EXPECT_RAISES(EActionPackageError, LoadFromBytes(package, xml, u"wrong"), u"Incorrect password");
  EXPECT_NO_THROW(LoadFromBytes(package, xml, u"s3cret"));
  EXPECT_NE(ReadTestFile(u"r.czapx"), ReadTestFile(u"g.czapx"));
}

TEST_F(EncryptPackage, AMissingPackageFailsAndWritesNothing) {
  TTestRun run(u"var Out = g.czapx\n" + String(Encrypt));
  EXPECT_FALSE(run.Build()) << run;
  EXPECT_THAT(run.Errors(),
              ElementsAre(u"Error loading action package: " + TestPath(u"g.czap") + u"\r\nFile not found"));
  EXPECT_FALSE(Os::FileExists(TestPath(u"g.czapx")));
}

TEST_F(EncryptPackage, TheProjectFileHoldsThePasswordEnciphered) {
  TTestRun run(u"var Out = g.czapx\n" + String(Encrypt) + u"PackageVersion=0");
  const String file = TestPath(u"p.czp8");
  TProjectWriterFactory::CreateWriter(file)->WriteToFile(*run.Project(), OwnPath(file));
  EXPECT_EQ(ReadTestFile(u"p.czp8").find("s3cret"), std::string::npos);
  const Ref<ICZProject> loaded = TProjectReaderFactory::CreateReader(file)->LoadFromFile(file);
  const Ref<ICZAction> action = loaded->GetActionLists()->GetStartActionList()->GetRootAction()->GetChildAction(0);
  EXPECT_EQ(action->ClassType().FindProperty(u"PWDCookie")->GetValue(*action).AsString(), u"s3cret");
  EXPECT_EQ(action->ClassType().FindProperty(u"PackageVersion")->GetValue(*action).AsInteger(), 80);
}

TEST_F(EncryptPackage, ValidationNamesEveryMissingValue) {
  TTestRun run(u"actionpackage.encrypt");
  const auto errors = New<TCZActionValidateErrorList>();
  ASSERT_FALSE(run.Action().InternalValidate(nullptr, *errors, TChildActions{}));
  EXPECT_THAT(
      errors->GetValidationErrors(0)->GetErrors().Lines(),
      ElementsAre(u"ActionPackageFile=ActionPackageFile has not been set", u"Password=Password has not been set",
                  u"OutputEncryptedFile=OutputEncryptedFile has not been set"));
}

}  // namespace
}  // namespace Norvik::ExtrasPackage
