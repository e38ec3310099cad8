/*
 * These tests cover events, deadlines, cancellation, named locks and the worker thread, mostly by
 * letting two threads meet. Time comes from a test clock where a wait would be long; the real-time
 * limits are short where a timeout is expected and long where it would mean a failure. Threads are
 * joined at the end of a scope, before the results they share are checked.
 */
#include <algorithm>
#include <stdexcept>
#include <thread>
#include <vector>

#include "Platform/Os/CancellationToken.h"
#include "Platform/Os/Locks.h"
#include "Platform/Os/WorkerThread.h"
#include "Support/Test.h"
#include "Support/TestClock.h"

namespace Norvik::Os {
namespace {

using namespace Testing;
using namespace std::chrono_literals;

TEST(Event, TheFirstThatIsSetEndsTheWaitAndAnAutomaticOneClears) {
  TEvent manual;
  TEvent automatic(TEvent::TReset::Automatic);
  EXPECT_EQ(WaitForAny({&manual, &automatic}, 1ms), std::nullopt);
  automatic.Set();
  manual.Set();
  // Null entries are skipped but keep their place in the count. Both events are set, so the
  // earlier one wins and clears itself, which leaves the manual one for the next wait.
  EXPECT_EQ(WaitForAny({nullptr, &automatic, &manual}), 1u);
  EXPECT_EQ(WaitForAny({nullptr, &automatic, &manual}), 2u);
  manual.Reset();
  EXPECT_EQ(WaitForAny({&manual, &automatic}, 1ms), std::nullopt);
}

TEST(Event, NoWakeUpIsLost) {
  TEvent ping(TEvent::TReset::Automatic), pong(TEvent::TReset::Automatic);
  const std::jthread partner([&] {
    for (int round = 0; round < 500 && ping.WaitFor(); ++round) pong.Set();
  });
  for (int round = 0; round < 500; ++round) {
    ping.Set();
    // Were a Set lost, both threads would wait for each other, and this limit turns that into a
    // failure.
    EXPECT_TRUE(pong.WaitFor(100s));
  }
}

TEST(Clock, WaitsFollowTheTestClock) {
  const TEvent never;
  {
    TTestClock clock;
    const std::jthread waiter([&] {
      EXPECT_FALSE(never.WaitFor(1h));
      EXPECT_EQ(TickCount(), 1h);
    });
    // The wait must have begun before the clock moves. Started after the 59 minutes, its deadline
    // would lie at 1:59 and not at 1:00.
    clock.AwaitWaiter();
    clock.Advance(59min);
    clock.AdvanceWaiter(1min);
  }
  const TTestClock clock(TTestClock::TMode::Jumping);
  std::mutex mutex;
  std::unique_lock lock(mutex);
  std::condition_variable condition;
  EXPECT_FALSE(WaitUntil(condition, lock, 48h, [] { return false; }));
  // A deadline in real time passes without moving the test clock, which stays at the 48 hours of
  // the wait before.
  EXPECT_FALSE(never.WaitFor(TDeadline::InRealTime(1ms)));
  EXPECT_EQ(clock.Ticks(), 48h);
}

TEST(CancellationToken, SignalsItsHandleAndWakeUpsUntilReset) {
  const auto token = New<TCancellationToken>();
  const int handle[] = {token->GetHandle()};
  int wakeUps = 0;
  {
    const TWakeUpOnCancel early(*token, [&] { wakeUps += 1; });
    EXPECT_FALSE(token->WaitFor(0ms));
    token->Cancel();
    // Registered after the cancellation, this one is called at once, so the sum is 1 + 10.
    const TWakeUpOnCancel late(*token, [&] { wakeUps += 10; });
  }
  // A repeated Cancel calls neither again.
  token->Cancel();
  EXPECT_EQ(wakeUps, 11);
  EXPECT_TRUE(token->IsCancelled() && WaitForReadable(handle, 0ms));
  token->Reset();
  EXPECT_FALSE(token->IsCancelled() || WaitForReadable(handle, 0ms));
}

TEST(LockList, NamesIgnoreCaseAndAreReentrant) {
  int count = 0;
  const auto work = [&](StringView name) {
    for (int round = 0; round < 100; ++round) {
      LockList().Lock(name);
      // The count is a plain int, read here and written after a yield. If the inner Unlock
      // released the lock, or "A" and "a" were two locks, increments would be lost and the total
      // fall short of 200.
      const int before = count;
      LockList().Lock(name);
      LockList().Unlock(name);
      std::this_thread::yield();
      count = before + 1;
      LockList().Unlock(name);
    }
  };
  // Holding another name must not block the two threads.
  LockList().Lock(u"another");
  { const std::jthread upper(work, u"A"), lower(work, u"a"); }
  LockList().Unlock(u"another");
  LockList().Unlock(u"unknown");
  EXPECT_EQ(count, 200);
}

TEST(WorkerThread, RunsOneWorkAfterTheOtherAndRaisesAFailureOnceAtTheNextWait) {
  std::vector<int> done;  // only the worker touches it until a wait returns
  {
    TWorkerThread worker("test");
    for (int work = 0; work < 100; ++work) worker.Run([&, work] { done.push_back(work); });
    worker.Wait();
    EXPECT_EQ(done.size(), 100u);
    EXPECT_TRUE(std::ranges::is_sorted(done));

    worker.Run([] { throw std::runtime_error("full"); });
    // The failure of the work before comes out here, and the work passed in this call is dropped.
    // The Wait that follows raises nothing more.
    EXPECT_THROW(worker.Run([&] { done.push_back(100); }), std::runtime_error);
    worker.Wait();
    EXPECT_EQ(done.size(), 100u);  // the work after the failure was not started

    worker.Run([] { throw std::runtime_error("dropped"); });
  }  // the failure nobody waited for goes with the worker
}

}  // namespace
}  // namespace Norvik::Os
