#include "Fixture.h"

namespace Norvik::ExtrasPackage {
namespace {

using Outputs = TPackageTest;

/// The spelling check's word file and the encrypted package are refused behind a lead that names nothing or the root,
/// before anything is written. Each aims at the test's folder, where it would have been written.
TEST_F(Outputs, AreRefusedBehindAnEmptyOrRootLead) {
  WriteTestFile(u"g.czap", "<czactionpackage name=\"Empty\"/>");
  const String test = TestFolder();
  const struct {
    StringView Action, Lead;
  } cases[] = {
      {u"spelling.check Source=scText SourceText=xyzzy FailIfUnknownWordsFound=false WriteUnknownWordsToFile=true "
       u"UnknownWordFile=",
       u"%Out%"},
      {u"spelling.check Source=scText SourceText=xyzzy FailIfUnknownWordsFound=false WriteUnknownWordsToFile=true "
       u"UnknownWordFile=",
       u"%Root%"},
      {u"actionpackage.encrypt ActionPackageFile=%TestFolder%/g.czap PWDCookie=s3cret OutputEncryptedFile=", u"%Out%"},
      {u"actionpackage.encrypt ActionPackageFile=%TestFolder%/g.czap PWDCookie=s3cret OutputEncryptedFile=", u"%Root%"},
  };
  for (const auto& [action, lead] : cases) {
    const String written = lead + test + u"/out";
    TTestRun run(u"var Out\nvar Root = /.\n" + action + written);
    EXPECT_FALSE(run.Build()) << run;
    const bool empty = lead == u"%Out%";
    const String expanded = (empty ? u"" : u"/.") + test + u"/out";
    EXPECT_THAT(run.Errors(),
                ElementsAre(LeadRefusal(u"The path \"" + written + u"\" starts with " + lead + u", which " +
                                            (empty ? u"is empty" : u"gives \"/.\", that is \"/\"") +
                                            u", so nothing was written to \"" + expanded + u"\".",
                                        lead, expanded, empty ? TLeadRefused::Empty : TLeadRefused::NoFolder)))
        << run;
    EXPECT_FALSE(TestPathExists(u"out")) << run;
  }
  // A plain path is written as it stands.
  TTestRun plain(
      u"spelling.check Source=scText SourceText=xyzzy FailIfUnknownWordsFound=false WriteUnknownWordsToFile=true "
      u"UnknownWordFile=" +
      test + u"/out");
  EXPECT_TRUE(plain.Build()) << plain;
  EXPECT_EQ(ReadTestFile(u"out"), "xyzzy\r\n");
}

}  // namespace
}  // namespace Norvik::ExtrasPackage
