/*
 * Tests that a lock, on a file or on a machine-wide name, keeps builds apart and is given back
 * however its block ends. Rivals are separate build processes, the `flock` tool, or locks that the
 * test process takes itself. Where a run has to be waiting first, the test awaits its log line
 * before it goes on, so the outcome does not hang on timing.
 */
#include "Platform/Files/LockFile.h"
#include "Platform/Files/NamedMutex.h"
#include "Platform/Os/Spawn.h"
#include "Programs.h"
#include "Support/TestClock.h"

namespace Norvik::FilePackage {
namespace {

class Mutex : public TPackageTest {
 protected:
  /// The name is the test's own, since the whole machine shares it.
  const String Named{u"mutex.acquire Mode=mmGlobalMutex MutexName=\"" + TestFolder() + u"\""};
  // The system's name for the mutex that `Named` asks for, with which a test can look it up or
  // hold it without a build.
  const String SystemName{u"Global\\" + TestFolder()};
};

TEST_F(Mutex, KeepsTwoBuildsApart) {
  for (const String& lock :
       {String(u"mutex.acquire FileName=lock"), Named, String(u"mutex.acquire FileName=passing DeleteOnUnlock=true")}) {
    String outline;
    // Reading and writing the count are separate steps, so an overlap would lose an increment. Two
    // builds of 50 rounds give exactly 100.
    for (int round = 0; round < 50; ++round)
      outline += lock + u"\n  command.run Command=\"read n < count; echo $$((n + 1)) > count\"\n";
    WriteTestFile(u"count", "0\n");
    // `wait $!` returns the status of the build in the background, so a failure of either build
    // shows.
    Sh(BuildCommand(u"one", outline) + " & " + BuildCommand(u"two", outline) + " && wait $!");
    EXPECT_EQ(ReadTestFile(u"count"), "100\n") << ToUtf8(lock);
  }
  EXPECT_TRUE(TestPathExists(u"lock"));
  EXPECT_FALSE(TestPathExists(u"passing"));
}

TEST_F(Mutex, IsHeldExactlyInsideItsBlock) {
  // `flock -n` exits with 1 while somebody else holds the file. The block then fails on purpose,
  // and the `catch` finds the lock free again.
  Succeeds(
      uR"(
    try
      mutex.acquire FileName=lock
        program.run ProgramName=flock Params="-n lock true" ReturnCodeToCheck=1
        command.run Command="touch held; exit 1"
    catch
      program.run ProgramName=flock Params="-n lock true"
    end
    mutex.acquire FileName=lock
    program.run ProgramName=flock Params="-n lock true")");
  // The `catch` would also swallow a failure of the first `flock` check; `held` proves that the
  // block got past it.
  EXPECT_TRUE(TestPathExists(u"held"));

  // The inner action may not create the mutex, so it must find the outer one and enter without
  // waiting for its own build. The exception then leaves the outer block.
  TTestRun nested(Named + u"\n  " + Named + u" CreateNewMutex=false\n    log inside\n  raise ExceptionMessage=boom");
  EXPECT_FALSE(nested.Build());
  EXPECT_EQ(nested.Trace(), u"inside");
  EXPECT_FALSE(Os::TNamedMutex::Exists(SystemName));
}

TEST_F(Mutex, IsReleasedWhenTheBuildCompletes) {
  // The action fails after it has taken the lock, so the run never enters its block.
  TTestRun run(u"mutex.acquire FileName=lock IgnoreFailure=true AfterAction=\"ActionResult = false;\"\n  log inside");
  run.Build();
  // Without this line the `flock` below could succeed merely because the lock was never taken.
  EXPECT_THAT(run.Log(), Contains(u"Using file : lock"));
  Sh("flock -n lock true");
}

TEST_F(Mutex, TellsThatItsHolderWasKilled) {
  // Reading the pipe blocks until the holder writes its process ID from inside the block, so by
  // then the mutex is held.
  Sh("mkfifo held");
  // `$PPID` is the build that started the shell. `tail --pid` ends once that build is gone, so the
  // kill leaves no process behind.
  const std::string holder = BuildCommand(
      u"holder", Named + u"\n  command.run Command=\"echo $PPID > held; exec tail --pid=$PPID -f /dev/null\"");
  const Os::TChildProcess build({.Program = u"sh", .Arguments = {u"-c", FromUtf8("exec " + holder)}});
  const std::string id = Sh("cat held");

  TTestRun waiter(Named);
  waiter.Start();
  waiter.AwaitLog(u"Acquiring mutex lock...");
  Sh("kill -9 " + id);
  EXPECT_TRUE(waiter.Finish());
  EXPECT_THAT(waiter.Log(), Contains(u"Mutex acquired...was abandoned by previous owner."));
  // The next owner gets the plain message: the abandonment is reported once.
  EXPECT_THAT(Succeeds(Named), Contains(u"Mutex acquired..."));
}

TEST_F(Mutex, WaitsOnlyForAnotherHolder) {
  EXPECT_THAT(Fails(u"mutex.acquire FileName=no/lock"), ElementsAre(HasText(u"no/lock : No such file or directory")));
  EXPECT_THAT(Fails(u"mutex.acquire FileName=lock CreateNewFile=false"),
              ElementsAre(u"File not found and \"Create New File\" not enabled."));
  EXPECT_THAT(Fails(Named + u" CreateNewMutex=false"),
              ElementsAre(u"Mutex object not found. Create new mutex option is disabled."));
}

TEST_F(Mutex, GivesUpAtAStopOrATimeOut) {
  // The test holds both locks itself until it ends, so none of the runs below can get one.
  const auto file = Os::TLockFile::TryAcquire(Os::TGuardedPath::Own(Os::FixtureFile(TestPath(u"lock"))));
  const auto mutex = Os::TNamedMutex::TryAcquire(SystemName);
  TTestRun stopped(Named);
  stopped.Start();
  stopped.AwaitLog(u"Acquiring mutex lock...");
  stopped.Stop();
  EXPECT_FALSE(stopped.Finish());
  EXPECT_THAT(stopped.Errors(), testing::IsSupersetOf({u"Stopped.", u"Action Timed out."}));

  const TTestClock clock(TTestClock::TMode::Jumping);
  EXPECT_THAT(Fails(Named + u" EnableTimeout=true TimeoutLength=2"), ElementsAre(u"Timed out after 2 minutes."));
  EXPECT_THAT(Fails(u"mutex.acquire FileName=lock DeleteOnUnlock=true EnableTimeout=true TimeoutLength=1"),
              ElementsAre(u"Action Timed out."));
  // The run that timed out had DeleteOnUnlock set but never owned the lock, so it must not delete
  // the holder's file.
  EXPECT_TRUE(TestPathExists(u"lock"));
}

}  // namespace
}  // namespace Norvik::FilePackage
