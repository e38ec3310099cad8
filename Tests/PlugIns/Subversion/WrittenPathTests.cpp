#include "Fixture.h"

namespace Norvik::SubversionPackage {
namespace {

using WrittenPaths = TSubversionTest;

/// What svn writes, replaces or removes on disk is refused before svn starts when its lead names nothing or the root:
/// the targets, each part of a list on its own, the work folder that relative ones start from, and the configuration
/// folder. Here each aims at the test's folder, where svn would have made it.
TEST_F(WrittenPaths, AreRefusedBehindAnEmptyOrRootLead) {
  const String test = TestFolder();
  const auto into = [&](StringView lead, StringView name) { return lead + test + u"/" + name; };
  const String empty = u"is empty", root = u"gives \"/.\", that is \"/\"";
  // What was not done quotes the path as it stands.
  const auto refusal = [&](StringView written, StringView lead, StringView gives, StringView done) {
    const size_t quoted = done.find(u'"') + 1;
    return LeadRefusal(u"The path \"" + written + u"\" starts with " + lead + u", which " + gives + u", so " + done,
                       lead, done.substr(quoted, done.find(u'"', quoted) - quoted),
                       gives == empty ? TLeadRefused::Empty : TLeadRefused::NoFolder);
  };
  const String outWc = into(u"%Out%", u"wc"), rootWc = into(u"%Root%", u"wc");
  const struct {
    String Outline;
    String Refusal;
  } cases[] = {
      {u"svn.checkout Source=%Repo% Destination=" + rootWc,
       refusal(rootWc, u"%Root%", root, u"nothing was written to \"/." + test + u"/wc\".")},
      {u"svn.export Source=%Repo% Force=true Destination=" + outWc,
       refusal(outWc, u"%Out%", empty, u"nothing was written to \"" + test + u"/wc\".")},
      // Quotes around it do not hide the lead.
      {u"svn.export Source=%Repo% Destination=\"\"\"" + outWc + u"\"\"\"",
       refusal(outWc, u"%Out%", empty, u"nothing was written to \"" + test + u"/wc\".")},
      {u"svn.update Path=" + rootWc + u" WorkFolder=%TestFolder%",
       refusal(rootWc, u"%Root%", root, u"nothing was written to \"/." + test + u"/wc\".")},
      {u"svn.switch Destination=%Repo% Path=" + outWc + u" WorkFolder=%TestFolder%",
       refusal(outWc, u"%Out%", empty, u"nothing was written to \"" + test + u"/wc\".")},
      {u"svn.revert Path=" + outWc + u" WorkFolder=%TestFolder%",
       refusal(outWc, u"%Out%", empty, u"nothing was written to \"" + test + u"/wc\".")},
      {u"svn.cleanup Path=" + outWc + u" WorkFolder=%TestFolder%",
       refusal(outWc, u"%Out%", empty, u"nothing was written to \"" + test + u"/wc\".")},
      {u"svn.mkdir Path=" + outWc + u" WorkFolder=%TestFolder%",
       refusal(outWc, u"%Out%", empty, u"nothing was written to \"" + test + u"/wc\".")},
      {u"svn.generic SubVersionCommand=checkout CommandLine=%Repo% Path=" + outWc,
       refusal(outWc, u"%Out%", empty, u"nothing was written to \"" + test + u"/wc\".")},
      // Each part of a list is judged by its own lead.
      {u"svn.copy Source=%Repo% Destination=\"a " + outWc + u"\" WorkFolder=%TestFolder%",
       refusal(outWc, u"%Out%", empty, u"nothing was written to \"" + test + u"/wc\".")},
      {u"svn.delete Path=" + outWc + u" WorkFolder=%TestFolder%",
       refusal(outWc, u"%Out%", empty, u"\"" + test + u"/wc\" was not deleted.")},
      // The work folder, in which svn checks out a relative destination.
      {u"svn.checkout Source=%Repo% Destination=wc WorkFolder=" + into(u"%Out%", {}),
       refusal(into(u"%Out%", {}), u"%Out%", empty, u"nothing was written to \"" + test + u"/\".")},
      {u"svn.checkout Source=%Repo% ConfigDir=" + outWc,
       refusal(outWc, u"%Out%", empty, u"nothing was written to \"" + test + u"/wc\".")},
  };
  for (const auto& [outline, message] : cases) {
    EXPECT_THAT(Refuses(u"var Out\nvar Root = /.\n" + outline), ElementsAre(message)) << ToUtf8(outline);
    EXPECT_FALSE(TestPathExists(u"wc")) << ToUtf8(outline);
  }
}

/// A plain path, and one that a variable leads to a real folder, reach svn as they are.
TEST_F(WrittenPaths, ThatArePlainReachSvnUnchanged) {
  const std::vector<String> log = Builds(
      u"var Here = %TestFolder%\n"
      u"svn.checkout Source=%Repo% Destination=%Here%/wc ConfigDir=conf WorkFolder=%TestFolder%\n"
      u"svn.export Source=%Repo% Destination=" +
      TestFolder() + u"/out WorkFolder=%TestFolder%\nsvn.update Path=wc WorkFolder=%TestFolder% UseAbsolutePaths=true");
  EXPECT_THAT(log, Contains(u"Subversion update successful"));
  EXPECT_EQ(Sh("svn info --show-item kind wc"), "dir\n");
  EXPECT_TRUE(TestPathExists(u"conf/servers"));
  EXPECT_TRUE(TestPathExists(u"out"));
}

}  // namespace
}  // namespace Norvik::SubversionPackage
