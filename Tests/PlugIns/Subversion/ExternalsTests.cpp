/*
 * Runs svn.pinexternal on real working copies and reads svn:externals back with the svn client.
 * Each test builds its folders and externals by shell, runs the action, and compares the rewritten
 * property or the log. Successful and failed runs alike must leave no CZEXTMP file in the
 * temporary folder.
 */
#include "Fixture.h"
#include "Support/StandIn.h"

namespace Norvik::SubversionPackage {
namespace {

using Externals = TSubversionTest;

TEST_F(Externals, ArePinnedInEachFolderWithAbsoluteUrlsAndTheirLastChangedRevision) {
  // The second commit makes the head 2 while lib last changed in 1, so a pin of -r1 proves that
  // the external's own revision is taken.
  Sh("R=file://$PWD/repo && svn mkdir -q -m folders $R/lib $R/trunk $R/trunk/sub && svn mkdir -q -m later $R/other && "
     "svn co -q $R/trunk wc && printf '^/lib lib\\n# a comment\\nold %s/lib\\nsvn://server/p@120 p1\\n"
     "-r 7 svn://server/x x2\\nthird/zlib -r 12 svn://server/zlib\\nlibp svn://server/lib@33\\n' $R > ext && "
     "svn propset -q svn:externals -F ext wc && svn propset -q svn:externals '../../lib sublib' wc/sub");
  // Neither may run in place of the client.
  WriteStandIn(u"wc/SVN");
  WriteStandIn(u"wc/svn");
  const std::vector<String> log = Succeeds(u"svn.pinexternal Source=. WorkFolder=wc");
  EXPECT_THAT(log, Contains(u"Externals and revisions found:"));
  const std::string repo = "file://" + ToUtf8(TestFolder()) + "/repo";
  // The forms are brought into one order of revision, URL, folder: "p@120 p1" becomes "-r120 ... p
  // p1", and "third/zlib -r 12 URL" has its folder moved to the end. Revisions already given are
  // kept, and so is the comment line.
  EXPECT_EQ(Sh("svn propget svn:externals wc"),
            "-r1 " + repo + "/lib lib\n# a comment\n-r1 " + repo +
                "/lib old\n-r120 svn://server/p p1\n-r7 svn://server/x x2\n"
                "-r12 svn://server/zlib third/zlib\n-r33 svn://server/lib libp\n\n");
  EXPECT_EQ(Sh("svn propget svn:externals wc/sub"), "-r1 " + repo + "/lib sublib\n\n");
  EXPECT_FALSE(TestPathExists(u"args"));
  // grep exits with 1 when it counts nothing; "|| true" clears that status, and the 0 is still
  // printed.
  EXPECT_EQ(Sh("ls $TMPDIR | grep -c CZEXTMP || true"), "0\n");
}

TEST_F(Externals, AFolderWithoutThemIsLeftAsItIsAndAFailureSaysWhy) {
  Sh("svn co -q file://$PWD/repo wc");
  EXPECT_THAT(Succeeds(u"svn.pinexternal Source=. WorkFolder=wc"),
              Not(Contains(u"Adding externals back with revisions...")));
  // Nothing is expected to answer on port 1, so svn fails to look up the external's revision and
  // its exit code reaches the log.
  Sh("svn propset -q svn:externals 'svn://127.0.0.1:1/none x' wc");
  EXPECT_THAT(Fails(u"svn.pinexternal Source=. WorkFolder=wc"), Contains(HasText(u"svn returned : 1")));
  EXPECT_THAT(Fails(u"svn.pinexternal Source=. WorkFolder=%Missing%"),
              ElementsAre(BeginsWith(u"Error expanding WorkFolder : ")));
  EXPECT_EQ(Sh("ls $TMPDIR | grep -c CZEXTMP || true"), "0\n");
}

TEST_F(Externals, TheSourceIsExpandedAndMayBeTheUrlOfTheWorkingCopy) {
  // The property is committed because Source is a URL here, and svn reads the properties of a URL
  // from the repository. The pins still go into the working copy.
  Sh("R=file://$PWD/repo && svn mkdir -q -m folders $R/lib $R/trunk && svn co -q $R/trunk wc && "
     "svn propset -q svn:externals '^/lib lib' wc && svn commit -q -m externals wc");
  const std::vector<String> log = Builds(u"svn.pinexternal Source=%Repo%/trunk WorkFolder=wc");
  const String repo = u"file://" + TestFolder() + u"/repo";
  EXPECT_THAT(log, Contains(u"Getting [" + repo + u"/trunk] externals..."));
  EXPECT_EQ(Sh("svn propget svn:externals wc"), "-r1 " + ToUtf8(repo) + "/lib lib\n\n");
  EXPECT_THAT(Refuses(u"svn.pinexternal Source=%Nowhere% WorkFolder=wc"),
              ElementsAre(BeginsWith(u"Error expanding Source : ")));
}

}  // namespace
}  // namespace Norvik::SubversionPackage
