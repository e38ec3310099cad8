#pragma once

#include <thread>

#include "Core/Logging/LogArchive.h"
#include "Core/Messaging/Dispatcher.h"
#include "Core/Stepping/RunnerApplication.h"

namespace Norvik::Core {

/// Writes the run messages of an application instance into its log archive, on a thread of its own. Any thread may call
/// it. What it writes is committed within a little more than two seconds, also when the build falls silent.
class TCZLogReceiver final : public TWeakReferencedObject {
 public:
  /// The instance is held weakly.
  explicit TCZLogReceiver(IRunnerApplication& application);
  ~TCZLogReceiver() override;

  /// Without one, nothing is written.
  Ref<ICZLogArchive> GetArchive() const;
  void SetArchive(Ref<ICZLogArchive> archive);
  /// False between the start of a build and its end.
  bool GetFinished() const { return FFinished; }
  /// Whether a write of the latest build failed, so that the archive lacks some or all of that build.
  bool GetWriteFailed() const { return FWriteFailed; }

  /// Returns when all that was posted before the call is written. Call it before closing the archive.
  void WaitUntilDelivered() { FDispatcher->WaitUntilDelivered(); }
  /// Returns when the export request that this action has posted is reached, and with it all that came before.
  void WaitForExportReady(const String& actionID);

 private:
  /// Which failures of a write make the archive check its file. Any other goes to the channel's error handler.
  enum class TRecoverFrom { DatabaseError, AnyError };

  void AddBuildHandlers();
  void AddActionHandlers();
  template <class Record>
  void Store(TRecoverFrom recoverFrom, void (*write)(ICZLogArchive&, const Record&));
  /// `write` is given the archive.
  template <class Writer>
  void Write(TRecoverFrom recoverFrom, const Writer& write);
  /// The archive commits only as it writes, so a long silent action would keep what came before it uncommitted, and a
  /// kill would lose that. This commits it once the archive's own interval has passed.
  void ScheduleCommit();
  void CommitWhenDue();
  void CommitNow();

  const TWeakReference<IRunnerApplication> FApplication;
  TMessageTarget FHandlers;
  const Ref<IMessageDispatcher> FDispatcher{New<TMessageDispatcher>(TMessageDispatcher::TDelivery::OwnThread)};
  std::atomic<bool> FFinished{true};
  std::atomic<bool> FWriteFailed{false};
  /// Only for the dispatcher's thread.
  bool FWriteToLogFile{true};

  /// Held during each write.
  mutable std::recursive_mutex FLock;
  Ref<ICZLogArchive> FArchive;

  std::mutex FExportLock;
  std::condition_variable FExportReached;
  std::unordered_multiset<String> FExportFlaggedFor;

  std::mutex FDueLock;
  std::condition_variable FDueChanged;
  /// Set by a write, cleared as the commit that takes it in begins.
  std::atomic<bool> FIsCommitDue{false};
  bool FIsEnding{false};
  std::thread FCommitter{[this] { CommitWhenDue(); }};
};
using ICZLogReceiver = TCZLogReceiver;

inline Ref<ICZLogReceiver> NewLogReceiver(IRunnerApplication& application) { return New<TCZLogReceiver>(application); }

}  // namespace Norvik::Core
