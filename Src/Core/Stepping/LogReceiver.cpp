/*
 * Turns run messages into calls on the log archive. Handlers run on the dispatcher's thread, and
 * those that store something go through `Write`, which holds `FLock`, applies the recovery rule
 * and marks a commit as due. A second thread sits in `CommitWhenDue`, waits out a delay and
 * commits under the same lock. Export requests pass through the same queue as the records, so when
 * one is reached, the messages before it have been handled.
 */
#include "Core/Stepping/LogReceiver.h"

#include "Core/Actions/RunMessages.h"
#include "Platform/Kernel/Clock.h"
#include "Platform/Rtl/Finally.h"

namespace Norvik::Core {
namespace {

// Each key pairs an id with an instance, so that repeated runs of one action or target stay apart.
TLogKey ActionOf(const TOfAction& record) { return {record.ActionID, record.ActionInstance}; }
TLogKey ParentOf(const TOfParent& record) { return {record.ParentActionID, record.ParentActionInstance}; }
TLogKey TargetOf(const TOfTarget& record) { return {record.TargetCurrentID, record.ActionListInstance}; }

}  // namespace

// The channel is connected last, when the handlers are in place. The committing thread already
// runs by then; it is the last member, so the locks and flags that it uses are constructed before
// it starts.
TCZLogReceiver::TCZLogReceiver(IRunnerApplication& application) : FApplication(&application) {
  AddBuildHandlers();
  AddActionHandlers();
  FDispatcher->SetTarget(&FHandlers);
  FDispatcher->SetEnabled(true);
  FDispatcher->SetChannel(application.GetActionMessageChannel());
}

TCZLogReceiver::~TCZLogReceiver() {
  {
    // Setting the flag under the lock keeps the committer from missing it between testing its
    // condition and going to sleep.
    const std::lock_guard lock(FDueLock);
    FIsEnding = true;
    FDueChanged.notify_all();
  }
  FCommitter.join();
  FDispatcher->SetEnabled(false);
  FDispatcher->SetTarget(nullptr);
  FDispatcher->SetChannel(nullptr);
}

Ref<ICZLogArchive> TCZLogReceiver::GetArchive() const {
  const std::lock_guard lock(FLock);
  return FArchive;
}

void TCZLogReceiver::SetArchive(Ref<ICZLogArchive> archive) {
  const std::lock_guard lock(FLock);
  FArchive = std::move(archive);
}

void TCZLogReceiver::WaitForExportReady(const String& actionID) {
  std::unique_lock lock(FExportLock);
  FExportReached.wait(lock, [&] { return FExportFlaggedFor.contains(actionID); });
  // Erasing by iterator takes a single entry. If an action has posted two requests, the set holds
  // its id twice and each wait uses up one; erasing by key would drop both and leave the second
  // wait hanging.
  FExportFlaggedFor.erase(FExportFlaggedFor.find(actionID));
}

// Does nothing, and makes no commit due, without an archive or with saving turned off for this
// build. A record whose write failed is not tried again after the recovery; `FWriteFailed` tells
// of the gap until the next build starts.
template <class Writer>
void TCZLogReceiver::Write(TRecoverFrom recoverFrom, const Writer& write) {
  const std::lock_guard lock(FLock);
  if (!FWriteToLogFile || !FArchive) return;
  try {
    write(*FArchive);
  } catch (const std::exception& error) {
    FWriteFailed = true;
    if (recoverFrom == TRecoverFrom::DatabaseError && !dynamic_cast<const Sql::EDatabaseError*>(&error)) throw;
    FArchive->RecoverFromBrokenLogFile(error);
  }
  ScheduleCommit();
}

void TCZLogReceiver::ScheduleCommit() {
  // `Write` calls this while it holds `FLock`. If the flag is still seen set, the coming
  // `CommitNow` has yet to get that lock, so it takes in this write as well.
  if (FIsCommitDue.load(std::memory_order_relaxed)) return;
  const std::lock_guard lock(FDueLock);
  FIsCommitDue = true;
  FDueChanged.notify_all();
}

void TCZLogReceiver::CommitWhenDue() {
  // A little more than the archive's interval, so that a build that keeps writing has committed by itself. It is real
  // time, which a kill comes in, and so no test clock meets this wait in place of the one that it is waiting for.
  constexpr Os::TMilliSeconds delay{2100};
  std::unique_lock lock(FDueLock);
  while (true) {
    FDueChanged.wait(lock, [this] { return FIsCommitDue || FIsEnding; });
    // Later writes do not restart the delay. With a first write at 0 ms and another at 2000, one
    // commit at about 2100 covers both; a write at 2150 is committed at about 4250. When the
    // receiver ends, the thread returns from here without a commit.
    if (Os::WaitUntil(FDueChanged, lock, Os::TDeadline::InRealTime(delay), [this] { return FIsEnding; })) return;
    // Cleared before the commit, so that a write which comes after it makes a new one due instead
    // of being overlooked.
    FIsCommitDue = false;
    // A writer takes `FLock` and then `FDueLock`. Keeping `FDueLock` while `CommitNow` waits for
    // `FLock` would let the two threads block each other.
    lock.unlock();
    CommitNow();
    lock.lock();
  }
}

void TCZLogReceiver::CommitNow() {
  const std::lock_guard lock(FLock);
  if (!FArchive) return;
  // The outer handler catches what the recovery itself raises. An exception that left this
  // thread's function would end the process.
  try {
    try {
      FArchive->Receiver_CommitLog();
    } catch (const std::exception& error) {
      FArchive->RecoverFromBrokenLogFile(error);
    }
  } catch (const std::exception& error) {
    if (const Ref<IRunnerApplication> application = FApplication.Data())
      application->GetActionMessageChannel()->HandleError(ExceptionMessage(error));
  }
}

// `write` is a plain function pointer, so the lambdas passed in cannot capture anything; all they
// need comes from the record.
template <class Record>
void TCZLogReceiver::Store(TRecoverFrom recoverFrom, void (*write)(ICZLogArchive&, const Record&)) {
  FHandlers.On<Record>(
      [=, this](const Record& record) { Write(recoverFrom, [&](ICZLogArchive& log) { write(log, record); }); });
}

void TCZLogReceiver::AddBuildHandlers() {
  using enum TRecoverFrom;
  FHandlers.On<TCoreBuildStartMessage>([this](const auto& m) {
    FFinished = false;
    FWriteFailed = false;
    const Ref<IRunnerApplication> application = FApplication.Data();
    // Decided once for each build, so a change of the setting during a build counts from the next
    // one.
    FWriteToLogFile = application && !application->GetDisableSaveLogtoArchive();
    Write(DatabaseError, [&](ICZLogArchive& log) {
      log.Receiver_StartBuild(
          {m.ProjectFile, m.MessageDateTime, m.IsRestart, m.ServerProjectID, m.IsAutoStart, m.StartedBy});
    });
  });
  FHandlers.On<TCoreBuildEndMessage>([this](const auto& m) {
    // Runs after the write, even if that throws, so `GetFinished` turns true only once the end of
    // the build has been handled. Export flags that nobody has waited for are dropped.
    const Finally finish([this] {
      const std::lock_guard lock(FExportLock);
      FExportFlaggedFor.clear();
      FFinished = true;
    });
    Write(DatabaseError, [&](ICZLogArchive& log) {
      log.Receiver_EndBuild(
          {m.BuildResult, m.MessageDateTime, m.BuildStopped, {m.ErrorActionID, m.ErrorActionInstance}});
    });
  });
  FHandlers.On<TCoreBuildExportLogMessage>([this](const auto& m) {
    const std::lock_guard lock(FExportLock);
    if (!m.CallingActionID.empty()) FExportFlaggedFor.insert(m.CallingActionID);
    // Waiters for different actions share this condition, so all must wake to check for their own
    // id.
    FExportReached.notify_all();
  });

  Store<TCoreBuildSetLogTitleMessage>(DatabaseError, [](auto& log, auto& m) { log.Receiver_SetLogTitle(m.LogTitle); });
  Store<TCoreActionListStartMessage>(DatabaseError, [](auto& log, auto& m) {
    log.Receiver_StartActionList(TargetOf(m), ParentOf(m), m.ActionListName, m.MessageDateTime);
  });
  Store<TCoreActionListEndMessage>(AnyError, [](auto& log, auto& m) {
    log.Receiver_EndActionList(TargetOf(m), m.MessageDateTime, m.ActionListResult);
  });
  Store<TCoreTargetStatusMessage>(
      DatabaseError, [](auto& log, auto& m) { log.Receiver_LogTargetMessage(ParentOf(m), m.MessageText, m.Status); });
}

void TCZLogReceiver::AddActionHandlers() {
  using enum TRecoverFrom;
  // Among these records, those that end something let the archive recover from any error, and
  // those that start or add something only from a database error.
  Store<TCoreActionStartMessage>(DatabaseError, [](auto& log, auto& m) {
    log.Receiver_StartAction({ActionOf(m), m.OriginalActionID, ParentOf(m), TargetOf(m), m.ActionName,
                              m.ActionClassName, m.ActionLogTitle, m.ActionStatus, m.MessageDateTime, m.ActionHidden});
  });
  Store<TCoreActionEndMessage>(AnyError, [](auto& log, auto& m) {
    log.Receiver_EndAction({ActionOf(m), TargetOf(m), m.ActionResult, m.ActionStatus, m.MessageDateTime});
  });
  Store<TCoreActionChildrenDoneMessage>(AnyError, [](auto& log, auto& m) {
    log.Receiver_ActionChildrenDone(ActionOf(m), TargetOf(m), m.HasChildErrors);
  });
  Store<TCoreActionStatusMessage>(DatabaseError, [](auto& log, auto& m) {
    log.Receiver_LogMessage(ActionOf(m), m.MessageText, m.Status, m.MessageDateTime);
  });
  Store<TCoreActionSetLogTitleMessage>(
      DatabaseError, [](auto& log, auto& m) { log.Receiver_SetActionLogTitle(ActionOf(m), m.LogTitle); });
  Store<TCoreActionStartMessageGroupMessage>(DatabaseError, [](auto& log, auto& m) {
    log.Receiver_StartMessageGroup(ActionOf(m), m.MessageGroupName, m.MessageGroupType, m.Status);
  });
  Store<TCoreActionEndMessageGroupMessage>(
      AnyError, [](auto& log, auto& m) { log.Receiver_EndMessageGroup(ActionOf(m), m.Status); });
}

}  // namespace Norvik::Core
