/*
 * Checks what the actions make of svn's output: conflicts of an update, the totals of a status and
 * the variables of an info. The working copies are prepared by shell so that the counts are known
 * beforehand. In the failing runs here svn itself returns 0, so the failure comes from what the
 * action reads or is asked to check, not from the exit code.
 */
#include "Fixture.h"

namespace Norvik::SubversionPackage {
namespace {

/// Working copies "a" and "b" of the repository, where updating "b" brings a conflict of its text in a.txt, of a
/// property in p.txt and of the tree at d.
class Output : public TSubversionTest {
 protected:
  void MakeConflicts() {
    // Revision 1 holds a.txt, d and p.txt, and b is updated to it. Then b changes all three
    // without committing, while a commits 3 for a.txt, w for the property and the removal of d as
    // revision 2. The next update of b therefore collides in each.
    Sh("svn co -q file://$PWD/repo a && svn co -q file://$PWD/repo b && cd a && echo 1 > a.txt && mkdir d && "
       "echo x > p.txt && svn add -q a.txt d p.txt && svn ci -q -m 1 && cd ../b && svn up -q && echo 2 > a.txt && "
       "svn propset -q k v p.txt && echo y > d/new && svn add -q d/new && cd ../a && echo 3 > a.txt && "
       "svn propset -q k w p.txt && svn rm -q d && svn ci -q -m 2");
  }
};

TEST_F(Output, UpdateFailsOnEachKindOfConflictOnlyWhenAsked) {
  MakeConflicts();
  TTestRun run(u"svn.update FailOnConflicts=true WorkFolder=b");
  EXPECT_FALSE(run.Build());
  // ElementsAre also fixes the order: the tree conflict comes first, and the closing error last.
  EXPECT_THAT(run.Errors(),
              ElementsAre(u"Conflicting updates in \"d\"", u"Conflicting updates in \"a.txt\"",
                          u"Conflicting updates in \"p.txt\"", u"Subversion update failed with return code 0"));
  EXPECT_THAT(run.Log(), Contains(u"3 files processed"));

  // What is left over counts as such, and the summary and the note below the tree conflict count nothing.
  const std::vector<String> log = Succeeds(u"svn.status WorkFolder=b");
  for (const StringView total :
       {u"Total Items Unmodified : 1", u"Total Items in Conflict : 1", u"Total Items Not Under Version Control : 4",
        u"Total Properties in Conflict : 1", u"Total Items Added : 2", u"Total items with History with Commit : 1"}) {
    EXPECT_THAT(log, Contains(String(total)));
  }
}

TEST_F(Output, UpdateWithoutFailOnConflictsSucceeds) {
  MakeConflicts();
  EXPECT_THAT(Succeeds(u"svn.update WorkFolder=b"), Contains(u"Subversion update successful"));
}

TEST_F(Output, StatusCountsAndFailsOnItsConditions) {
  // The file is committed empty and then written to, so m is modified, while new is never added.
  Sh("svn co -q file://$PWD/repo wc && touch wc/m && svn add -q wc/m && svn ci -q -m 1 wc && echo 1 > wc/m && touch "
     "wc/new");
  const std::vector<String> log = Succeeds(u"svn.status WorkFolder=wc");
  EXPECT_THAT(log, Contains(u"Total Items Modified : 1"));
  EXPECT_THAT(log, Contains(u"Total Items Not Under Version Control : 1"));
  // The property column is blank for both m and new, so the unversioned file is counted here as
  // well.
  EXPECT_THAT(log, Contains(u"Total Properties UnModified : 2"));
  // Conditions on one modified item and no added one.
  const std::pair<StringView, bool> cases[] = {
      {u"FailCond1=fcTotalItemsModified FailLogic1=flGT FailCondCount1=0", true},
      {u"FailCond1=fcTotalItemsModified FailLogic1=flLT FailCondCount1=1", false},
      {u"FailCond1=fcTotalItemsModified FailLogic1=flGTE FailCondCount1=1 FailCond3=fcTotalItemsAdded", true},
      {u"FailCond1=fcTotalItemsModified FailLogic1=flGTE FailCondCount1=1 FailCond3=fcTotalItemsAdded FailLogic3=flGT",
       false},
      {u"FailCond1=fcTotalItemsModified FailLogic1=flLTE FailCondCount1=1 FailCond3=fcTotalItemsAdded "
       u"FailLogic3=flGT FailComparisonLogicAND=false",
       true},
  };
  // With one modified and no added item, 1 > 0 fails the build and 1 < 1 does not. In the third
  // case FailCond3 has no FailLogic3 and is ignored. In the fourth, 0 > 0 is false and AND lets
  // the build pass; in the last, OR needs just the first condition, 1 <= 1.
  for (const auto& [conditions, fails] : cases) {
    TTestRun run(u"svn.status WorkFolder=wc " + conditions);
    EXPECT_EQ(run.Build(), !fails) << ToUtf8(conditions);
    if (fails) {
      EXPECT_THAT(run.Errors(), ElementsAre(u"Action failed due to \"Fail Action If\" conditions",
                                            u"Subversion status failed with return code 0"));
    }
  }
}

TEST_F(Output, InfoSetsTheVariablesThatItNames) {
  Sh("svn co -q file://$PWD/repo wc && touch wc/f && svn add -q wc/f && svn ci -q -m 1 wc && svn up -q wc");
  // The second member is the name that "svn info --show-item" uses for the same value. Path has
  // none and is compared on its own.
  const std::pair<StringView, const char*> items[] = {{u"Path", nullptr},
                                                      {u"Node", "kind"},
                                                      {u"Revision", "revision"},
                                                      {u"URL", "url"},
                                                      {u"UUID", "repos-uuid"},
                                                      {u"Root", "repos-root-url"},
                                                      {u"Author", "last-changed-author"},
                                                      {u"Changed", "last-changed-date"},
                                                      {u"ChangedRevision", "last-changed-revision"}};
  String outline;
  for (const auto& [item, _] : items) outline += u"var " + item + u"\n";
  outline += u"svn.info Path=f WorkFolder=wc";
  // Each item gives its name to a variable and to a property: "var URL" above goes with
  // "URLTargetVariable=URL" here.
  for (const auto& [item, _] : items) outline += u" " + item + u"TargetVariable=" + item;
  TTestRun run(outline);
  EXPECT_TRUE(run.Build()) << run;
  EXPECT_EQ(run[u"Path"], u"f");
  for (const auto& [item, key] : items) {
    if (!key) continue;
    std::string expected = Sh(std::string("svn info --show-item ") + key + " wc/f");
    expected.pop_back();
    // The date of the XML has its microseconds, which --show-item leaves out.
    if (item == u"Changed") expected = expected.substr(0, 19);
    // A prefix is enough because the date was cut to 19 characters, which reach to the seconds, as
    // in 2015-03-09T12:00:00.
    EXPECT_THAT(ToUtf8(run[item]), testing::StartsWith(expected)) << ToUtf8(item);
  }
  EXPECT_THAT(run.Log(), Contains(u"Node Kind: file"));

  // X is not declared, which fails the action, but URL is still set: one missing variable does not
  // keep the others from their values.
  TTestRun undefined(u"var URL\nsvn.info Path=f WorkFolder=wc RevisionTargetVariable=X URLTargetVariable=URL");
  EXPECT_FALSE(undefined.Build());
  EXPECT_THAT(undefined.Errors(),
              ElementsAre(u"Revision: Variable 'X' is not defined.", u"Subversion info failed with return code 0"));
  EXPECT_THAT(undefined[u"URL"], HasText(u"/repo/f"));
}

}  // namespace
}  // namespace Norvik::SubversionPackage
