/*
 * Runs the check, erase and burn actions against a scripted recorder that notes its calls, so no
 * drive is needed. The fixture puts this recorder in place of the real ones for the length of a
 * test, and the tests set whether a disc is present. Expected calls show which steps were taken
 * and, where the list is empty, that none touched the disc.
 */
#include "Fixture.h"
#include "ScriptedRecorder.h"
#include "Support/TestClock.h"

namespace Norvik::CDBurner2 {
namespace {

using testing::ElementsAre;

/// The actions that handle a disc, against the scripted recorder under the alias "Drive".
class Disc : public TDiscTest {
 protected:
  // The alias names the address and product that the scripted recorder must answer to, or the
  // actions would not find it.
  void SetUp() override {
    TDiscTest::SetUp();
    ReplaceRecorders(FRecorders);
    DefineAlias(u"Drive", u"/dev/sr0 SCRIPTED");
  }
  void TearDown() override {
    // The replacement outlives the fixture unless it is undone here, and later tests would then
    // meet the scripted recorder.
    ReplaceRecorders(nullptr);
    TDiscTest::TearDown();
  }

  std::vector<std::string> Calls() const {
    // A started build may use the state from another thread, so the calls are copied under the
    // lock.
    const std::lock_guard locked(FRecorders->State->Lock);
    return FRecorders->State->Calls;
  }
  void SetDisc(bool hasDisc, bool hasDiscAfterLoad) const {
    // Both values change under one lock, so a running action never sees a mix of old and new.
    const std::lock_guard locked(FRecorders->State->Lock);
    FRecorders->State->HasDisc = hasDisc;
    FRecorders->State->HasDiscAfterLoad = hasDiscAfterLoad;
  }

  const std::shared_ptr<TScriptedRecorders> FRecorders{std::make_shared<TScriptedRecorders>()};
};

TEST_F(Disc, AReadyDiscEndsTheCheckBeforeTheEject) {
  const TTestClock clock(TTestClock::TMode::Jumping);
  // The disc is ready at the first action, which ends the whole list with success, so the eject is
  // not carried out.
  TTestRun run(u"disc.checkready CDBurner=Drive Action1=cdatCheckDiscReady_NoFail Action2=cdatEject");
  ASSERT_TRUE(run.Build()) << run;
  EXPECT_THAT(run.Log(),
              ElementsAre(u"Using burner [/dev/sr0 SCRIPTED]", u"Waiting for media..", u"Media in drive is : [CD-RW]"));
  EXPECT_TRUE(Calls().empty());
}

TEST_F(Disc, WithoutADiscTheCheckFailsOrGoesOn) {
  const TTestClock clock(TTestClock::TMode::Jumping);
  SetDisc(false, true);
  TTestRun failing(u"disc.checkready CDBurner=Drive Action1=cdatCheckDiscReady_Fail Action2=cdatEject");
  EXPECT_FALSE(failing.Build());
  EXPECT_THAT(failing.Errors(), ElementsAre(u"Disc not ready"));
  EXPECT_TRUE(Calls().empty());

  // The first check finds no disc and goes on, the load brings one, and the second check then ends
  // the list. That is why only one eject is recorded, although two are listed.
  TTestRun going(
      u"disc.checkready CDBurner=Drive Action1=cdatCheckDiscReady_NoFail Action2=cdatEject "
      u"Action3=cdatWait30sec Action4=cdatLoad Action5=cdatCheckDiscReady_Fail Action6=cdatEject");
  ASSERT_TRUE(going.Build()) << going;
  EXPECT_THAT(going.Log(), Contains(u"Waiting 30 seconds..."));
  EXPECT_THAT(going.Log(), Contains(u"Disc loaded"));
  EXPECT_THAT(Calls(), ElementsAre("eject", "load"));
}

TEST_F(Disc, ATerminatedCheckFails) {
  SetDisc(false, false);
  TTestRun run(u"disc.checkready CDBurner=Drive Action1=cdatWait60sec");
  run.Start();
  // Waiting for this line makes sure that the terminate arrives during the wait and not before the
  // action has begun.
  run.AwaitLog(u"Waiting 60 seconds...");
  run.Action().TerminateAction();
  EXPECT_FALSE(run.Finish());
}

TEST_F(Disc, AnEraseIsQuickUnlessAskedOtherwise) {
  const TTestClock clock(TTestClock::TMode::Jumping);
  TTestRun quick(u"disc.erase CDBurner=Drive");
  ASSERT_TRUE(quick.Build()) << quick;
  EXPECT_THAT(quick.Log(), ElementsAre(u"Using burner [/dev/sr0 SCRIPTED]", u"Media in drive is : [CD-RW]",
                                       u"Erasing...", u"Erasing done."));
  TTestRun full(u"disc.erase CDBurner=Drive QuickErase=false");
  ASSERT_TRUE(full.Build()) << full;
  // Both runs share one recorder, so its list holds the calls of both in order.
  EXPECT_THAT(Calls(), ElementsAre("erase quick", "erase full"));

  SetDisc(false, false);
  TTestRun empty(u"disc.erase CDBurner=Drive");
  EXPECT_FALSE(empty.Build());
  EXPECT_THAT(empty.Errors(), ElementsAre(u"No supported media loaded in drive!"));
}

TEST_F(Disc, ATerminateCancelsTheBurnAtItsNextLook) {
  const TTestClock clock;  // so that the write waits for the terminate between its looks
  WriteTestFile(u"a.iso", std::string(8 * TImageStream::BlockSize, 'i'));
  TTestRun run(u"iso.burn CDBurner=Drive ISOFile=a.iso");
  run.Start();
  // The burn must already be writing, or the terminate would end the action without a cancel on
  // the recorder.
  run.AwaitLog(u"STATUS : Writing Data");
  run.Action().TerminateAction();
  EXPECT_FALSE(run.Finish());
  EXPECT_THAT(run.Log(), Contains(u"Waiting to abort..."));
  EXPECT_THAT(run.Warnings(), ElementsAre(u"Aborting burn"));
  EXPECT_THAT(run.Errors(), ElementsAre(u"Terminating...", u"Error burning : The request was canceled."));
}

TEST_F(Disc, TwoDiscActionsInAParallelGroupNeverOverlap) {
  TTestRun run(u"group.parallel\n  disc.erase CDBurner=Drive\n  disc.erase CDBurner=Drive QuickErase=false");
  ASSERT_TRUE(run.Build()) << run;
  // Two calls show that both erases ran, so the peak of one active operation below comes from
  // taking turns and not from a skipped action.
  EXPECT_EQ(Calls().size(), 2U);
  EXPECT_EQ(FRecorders->State->MostActive, 1);
}

}  // namespace
}  // namespace Norvik::CDBurner2
