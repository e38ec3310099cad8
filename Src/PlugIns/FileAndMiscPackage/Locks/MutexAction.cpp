/*
 * Runs its child actions while it holds a file lock or a named mutex. Execute gets the lock from
 * AcquireFile or AcquireMutex, which both poll through KeepTrying until they succeed, time out or
 * are stopped. The lock then moves to a TMutexNotifier, which gives it up when control leaves the
 * action, when the action is reset or destroyed, or when the project's run completes. As that last
 * message may come on another thread, the notifier keeps its state behind a mutex and an atomic.
 */
#include "Core/Actions/ActionInterfaces.h"
#include "Core/Project/ProjectProxy.h"
#include "Core/Stepping/ProjectMessageService.h"
#include "Platform/Files/LockFile.h"
#include "Platform/Files/NamedMutex.h"
#include "Platform/Kernel/Clock.h"
#include "PlugIns/FileAndMiscPackage/Common/Helpers.h"
#include "PlugIns/FileAndMiscPackage/Package.h"

namespace Norvik::FilePackage {
namespace {

// The settings page picks these by number, 0 for mmFileLock and 1 for mmGlobalMutex, so their
// order must stay.
CZ_ENUM(TCZMutexMode, mmFileLock, mmGlobalMutex);

/// Holds its lock for as long as it lives.
using TLock = std::shared_ptr<void>;

/// A target that was called runs in a stand-in for its project.
const IActionProject* RealProject(Ref<IActionProject> project) {
  while (const Ref<TProjectProxy> proxy = project.As<TProjectProxy>()) project = proxy->RootProject();
  return project.Get();
}

/// Keeps a lock until it is released or a project's run completes, which may happen on any thread.
class TMutexNotifier final : public TWeakReferencedObject, public IProjectRunnerMessageSubscriber {
 public:
  bool IsHolding() const {
    const std::lock_guard guard(FGuard);
    return FLock != nullptr;
  }

  // The order matters: the project and the lock are in place before the subscription, so a
  // completion message that comes at once finds both.
  void Hold(TLock lock, const IActionProject* project) {
    FProject = project;
    Exchange(std::move(lock));
    ProjectRunnerMessageService().SubScribe(*this, TProjectCompletedMessage::Id);
  }

  // Can be called repeatedly and from several threads: only the call that takes the lock out gets
  // a non-null result and unsubscribes.
  void Release() {
    if (Exchange(nullptr)) ProjectRunnerMessageService().UnSubScribe(*this);
  }

  void Dispatch(const TMessage& message) override {
    if (message.MsgID != TProjectCompletedMessage::Id) return;
    if (RealProject(static_cast<const TProjectCompletedMessage&>(message).Project) == FProject) Release();
  }

 private:
  // Hands the old lock back instead of destroying it here, so that it is freed in the caller,
  // after FGuard is open again.
  TLock Exchange(TLock lock) {
    const std::lock_guard guard(FGuard);
    return std::exchange(FLock, std::move(lock));
  }

  mutable std::mutex FGuard;
  // Holds either kind of lock. A shared_ptr to void still runs the deleter of the real type when
  // the last reference goes.
  TLock FLock;
  std::atomic<const IActionProject*> FProject{nullptr};  // only ever compared
};

/// Makes its children a critical section, across the builds of one machine.
class TCZMutexAction final : public TCZAction, public ICZTimeoutAction, public ICZActionNeedsRuntimeReset {
  CZ_CLASS(TCZMutexAction, TCZAction)
 public:
  TCZMutexAction() { SetCanTerminate(true); }
  // The notifier is reference counted, so its lock is released explicitly and does not wait for
  // the last reference to go.
  ~TCZMutexAction() override { Reset(); }

  TCZMutexMode Mode{TCZMutexMode::mmFileLock};
  String FileName;
  String MutexName;
  bool CreateNewFile{true};
  bool DeleteOnUnlock{false};
  bool CreateNewMutex{true};
  uint32_t TimeoutLength{0};  // minutes
  bool EnableTimeout{false};

  bool GetEnableTimeout() const override { return EnableTimeout; }
  void SetEnableTimeout(bool enable) override { EnableTimeout = enable; }
  uint32_t GetTimeoutLength() const override { return TimeoutLength; }
  void SetTimeoutLength(uint32_t minutes) override { TimeoutLength = minutes; }
  bool GetCanTimeout() const override { return true; }
  // False until Execute has set the start time. The limit itself is still in time: with 2 minutes,
  // 120000 ms have not timed out, but 120001 ms have.
  bool GetTimedOut() const override {
    return EnableTimeout && FStartTime && Os::TickCount() - *FStartTime > std::chrono::minutes(TimeoutLength);
  }

  String GetFormattedDescription() const override;
  void Reset() override { FNotifier->Release(); }

 protected:
  bool Execute() override;
  // The lock stays while control moves among the children, and goes once the next step leads to
  // the parent or to the parent's next sibling.
  void GetNextActionSource(TCZNextActionSourceState, TCZNextAction& next) override {
    if (next == TCZNextAction::naDelegateToParent || next == TCZNextAction::naParentNextSibling) Reset();
  }

 private:
  // These give null when the wait was ended early.
  TLock AcquireFile();
  TLock AcquireMutex();
  TLock KeepTrying(const std::function<TLock()>& attempt);

  const Ref<TMutexNotifier> FNotifier{New<TMutexNotifier>()};
  std::optional<Os::TMilliSeconds> FStartTime;
};

void TCZMutexAction::Describe(TClassBuilder<TCZMutexAction>& self) {
  self.StoredAs(u"action.mutex.acquire")
      .Action({.Name = u"Mutex/Lock File Action",
               .HelpTopic = 1565,
               .QuickHelp = u"Plugins\\Mutex.html",
               .Keywords = u"critical section"});
  CZ_PROPERTIES(self, Mode, FileName, MutexName, CreateNewFile, DeleteOnUnlock, CreateNewMutex, TimeoutLength,
                EnableTimeout);
}

String TCZMutexAction::GetFormattedDescription() const {
  const bool isFile = Mode == TCZMutexMode::mmFileLock;
  const String& name = isFile ? FileName : MutexName;
  if (name.empty()) return Inherited::GetFormattedDescription();
  return Format(isFile ? u"Lock File [ %s ]" : u"Acquire Mutex [ %s ]", name);
}

bool TCZMutexAction::Execute() {
  FStartTime = Os::TickCount();
  SendMessage(u"Mutex action running...");
  // Hold would replace a lock that is still held, so a second run before the release is refused.
  if (FNotifier->IsHolding()) throw EFailAction(u"Internal error: the action already holds the lock.");

  TLock lock = Mode == TCZMutexMode::mmFileLock ? AcquireFile() : AcquireMutex();
  if (!lock) throw EFailAction(u"Action Timed out.");
  // Without a child to run there is nothing to protect: the local lock ends with this method, and
  // the action has only waited for its turn.
  if (GetFirstExecutableChildAction()) FNotifier->Hold(std::move(lock), RealProject(GetProject()));
  return true;
}

/// The system cannot wait for a file's lock and for a stop request at once.
TLock TCZMutexAction::KeepTrying(const std::function<TLock()>& attempt) {
  constexpr uint32_t PauseBetweenAttempts = 50;
  for (;;) {
    TLock lock = attempt();
    // The attempt comes before the time check, so a free lock is gained even with a limit of 0. On
    // a timeout the lock returned here is null.
    if (lock || GetTimedOut()) return lock;
    if (Wait(PauseBetweenAttempts) != TWaitOutcome::Elapsed) {
      SendMessage(u"Stopped.", Error);
      return nullptr;
    }
  }
}

TLock TCZMutexAction::AcquireFile() {
  const std::optional<Os::TWrittenPath> written = TryExpandPath(u"File Path", FileName);
  if (!written) throw EFailAction(u"Failed to expand file path.");
  // The lock makes the file and, with DeleteOnUnlock, removes it again.
  std::optional<Os::TGuardedPath> path;
  try {
    path = DeleteOnUnlock ? Os::GuardPath(*written, Os::TGuardedOperation::Delete)
                          : Os::GuardDestination(*written, Os::TGuardedOperation::Write);
  } catch (const Os::EGuardedPath& refusal) {
    throw EFailAction(refusal.Message());
  }
  SendMessage(u"Using file : " + path->Path());
  try {
    const Os::TLockFileOptions options{CreateNewFile, DeleteOnUnlock, Os::TLinks::Follow};
    // Only a null result leads to another attempt. An EOSError leaves the loop at once and is
    // turned into a message below.
    return KeepTrying([&] { return Os::TLockFile::TryAcquire(*path, options); });
  } catch (const Os::EOSError& error) {
    // If creation is allowed, the same code has another cause, such as a missing folder, and gets
    // the general message with the path.
    if (!CreateNewFile && error.Code() == ENOENT)
      throw EFailAction(u"File not found and \"Create New File\" not enabled.");
    throw EFailAction(SystemText(Format(u"Failed to open lock file %s : ", path->Path()), error));
  }
}

TLock TCZMutexAction::AcquireMutex() {
  const std::optional<String> expanded = TryExpandExpression(u"Mutex Name", MutexName);
  if (!expanded) throw EFailAction(u"Failed to expand mutex name.");
  // "Build" becomes "Global\Build". In Windows naming, this prefix makes the object visible to all
  // sessions.
  const String name = u"Global\\" + *expanded;
  SendMessage(u"Accessing mutex " + name);

  std::shared_ptr<Os::TNamedMutex> mutex;
  try {
    // TryAcquire is given nothing but the name, so the ban on creating a mutex has to be applied
    // before the first attempt.
    if (!CreateNewMutex && !Os::TNamedMutex::Exists(name))
      throw EFailAction(u"Mutex object not found. Create new mutex option is disabled.");
    SendMessage(u"Acquiring mutex lock...");
    // The attempt also stores its result in the typed pointer, since the TLock that KeepTrying
    // returns could not answer WasAbandoned.
    KeepTrying([&] { return mutex = Os::TNamedMutex::TryAcquire(name); });
  } catch (const Os::EOSError& error) {
    throw EFailAction((CreateNewMutex ? u"Failed to create new mutex object : " : u"Failed to open mutex object : ") +
                      error.SystemMessage());
  }
  if (mutex) {
    // An abandoned mutex is still acquired, but its last owner ended without releasing it, so what
    // it protects may be half changed.
    SendMessage(mutex->WasAbandoned() ? u"Mutex acquired...was abandoned by previous owner." : u"Mutex acquired...");
  } else if (GetTimedOut()) {
    throw EFailAction(Format(u"Timed out after %u minutes.", TimeoutLength));
  }
  // Null here means that the wait was stopped, and Execute turns it into a failure.
  return mutex;
}

}  // namespace

const TClassInfo& MutexAction() { return TCZMutexAction::Class(); }

}  // namespace Norvik::FilePackage
