#include "Core/Messaging/Dispatcher.h"

#include <array>
#include <condition_variable>
#include <deque>
#include <thread>

#include "Core/Messaging/MainThread.h"
#include "Core/Messaging/MessagingControl.h"
#include "Platform/Rtl/Exception.h"

namespace Norvik::Core {
namespace {

constexpr size_t BatchSize = 20;
/// A thread that has run out of messages looks again after this time, before it asks to be woken. Waking it for each
/// message of a steady stream would cost the sender more than the message does.
constexpr std::chrono::milliseconds GatheringTime{2};
/// How often a thread that finds a queue's lock taken tries again before it sleeps.
constexpr int AttemptsBeforeSleeping = 100;

void PauseBriefly() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

/// Serves the main thread's queue once. What a call raises is not the waiting dispatcher's to handle: it is kept.
void PumpOnce(std::vector<std::exception_ptr>& failures) {
  try {
    TMainThread::Pump(TMainThread::TPumpMode::Blocking);
  } catch (...) {
    failures.push_back(std::current_exception());
  }
}

}  // namespace

class TMessageDispatcher::TQueue : public std::enable_shared_from_this<TQueue> {
  using TLock = std::unique_lock<std::mutex>;

 public:
  explicit TQueue(TDelivery delivery) : FDelivery(delivery) {}

  void Start() {
    if (FDelivery == TDelivery::OwnThread) FWorker = std::thread(&TQueue::Work, shared_from_this());
  }

  void Close() {
    std::deque<IMessage> discarded;
    TLock lock(FLock);
    FIsClosed = true;
    FTarget = nullptr;
    discarded.swap(FMessages);
    TMessagingControl::DecrementGlobalQueueDepth(static_cast<int>(discarded.size()));
    FHasWork.notify_one();
    AwaitBatch(lock);
    lock.unlock();
    if (FWorker.joinable()) FWorker.get_id() == std::this_thread::get_id() ? FWorker.detach() : FWorker.join();
  }

  Ref<IMessageChannel> GetChannel() {
    const TLock lock(FLock);
    return FChannel.Data();
  }

  Ref<IMessageChannel> ExchangeChannel(IMessageChannel* channel) {
    const TLock lock(FLock);
    return std::exchange(FChannel, channel).Data();
  }

  TMessageTarget* GetTarget() const { return FTarget; }

  void SetTarget(TMessageTarget* target) {
    TLock lock(FLock);
    const TMessageTarget* former = FTarget.exchange(target);
    if (former && former != target) AwaitBatch(lock);
  }

  bool GetEnabled() const { return FEnabled; }

  void SetEnabled(bool enabled) {
    TLock lock(FLock);
    FEnabled = enabled;
    ReportProgress();
    WakeIfIdle(lock);
  }

  void Post(const IMessage& message) {
    TLock lock = Acquire();
    if (!FEnabled) return;
    FMessages.push_back(message);
    ++FPosted;
    TMessagingControl::IncrementGlobalQueueDepth();
    if (FMessages.size() == BatchSize) FHasWork.notify_one();  // enough has gathered
    WakeIfIdle(lock);
  }

  void WaitUntilDelivered() {
    TLock lock(FLock);
    const uint64_t posted = FPosted;
    FHasWork.notify_one();
    Await(lock, [&] { return FSettled >= posted || (!IsDelivering() && (IsHeldBack() || FIsClosed)); });
  }

 private:
  /// The lock is held for a few instructions at a time, while a message goes in or a batch comes out. A thread that
  /// finds it taken therefore tries again for a moment before it sleeps: to sleep and be woken would cost it, and the
  /// thread that wakes it, far more than the wait, and would leave the builder idle while a dispatcher takes a batch.
  TLock Acquire() {
    TLock lock(FLock, std::defer_lock);
    Reacquire(lock);
    return lock;
  }

  void Reacquire(TLock& lock) {
    for (int attempt = 0; attempt < AttemptsBeforeSleeping; ++attempt) {
      if (lock.try_lock()) return;
      PauseBriefly();
    }
    lock.lock();
  }

  bool IsHeldBack() const { return FDelivery == TDelivery::MainThread && !FEnabled; }
  bool HasWork() const { return !FMessages.empty() && !IsHeldBack(); }
  bool IsDelivering() const { return FDeliverer != std::thread::id(); }

  /// May release the lock.
  void WakeIfIdle(TLock& lock) {
    if (!FIsIdle || !HasWork()) return;
    FIsIdle = false;
    lock.unlock();
    if (FDelivery == TDelivery::OwnThread) {
      FHasWork.notify_one();
    } else {
      TMainThread::Queue([self = shared_from_this()] { self->TakeTurnOnMainThread(); });
    }
  }

  void Work() {
    TMessagingControl::ExemptThisThread();  // a handler that posts would otherwise wait for itself
    TLock lock(FLock);
    for (bool wasBusy = false; !FIsClosed;) {
      FIsIdle = !HasWork() && !wasBusy;
      wasBusy = HasWork();
      if (wasBusy) {
        DeliverBatch(lock);
      } else if (FIsIdle) {
        FHasWork.wait(lock);
      } else {
        FHasWork.wait_for(lock, GatheringTime);
      }
    }
  }

  /// One batch at a time, so that other calls get their turn.
  void TakeTurnOnMainThread() {
    TLock lock(FLock);
    if (HasWork()) DeliverBatch(lock);
    FIsIdle = true;
    WakeIfIdle(lock);
  }

  void DeliverBatch(TLock& lock) {
    std::array<IMessage, BatchSize> batch;
    const size_t count = std::min(FMessages.size(), BatchSize);
    std::move(FMessages.begin(), FMessages.begin() + count, batch.begin());
    FMessages.erase(FMessages.begin(), FMessages.begin() + count);
    FDeliverer = std::this_thread::get_id();
    lock.unlock();

    TMessagingControl::DecrementGlobalQueueDepth(static_cast<int>(count));
    for (size_t i = 0; i < count; ++i) Deliver(std::move(batch[i]));

    Reacquire(lock);
    if (TMessageTarget* target = FTarget; target && FMessages.empty()) {
      lock.unlock();
      target->QueueEmptied();
      lock.lock();
    }
    FDeliverer = {};
    FSettled += count;
    ReportProgress();
  }

  void Deliver(IMessage message) {
    TMessageTarget* target = FTarget;
    if (!target || IsHeldBack()) return;
    try {
      target->Dispatch(*message);
    } catch (const std::exception& error) {
      ReportError(ExceptionMessage(error));
    } catch (...) {
      ReportError(u"Unknown exception");
    }
  }

  void ReportError(StringView message) {
    if (FDelivery == TDelivery::MainThread) return;
    try {
      if (const Ref<IMessageChannel> channel = GetChannel()) channel->HandleError(message);
    } catch (...) {  // there is nobody left to tell, and the queue must still drain
    }
  }

  void ReportProgress() {
    FProgress.notify_all();
    if (FMainThreadWaits > 0) TMainThread::Wake();
  }

  /// Waits for the end of the batch that is being delivered, if any.
  void AwaitBatch(TLock& lock) {
    const uint64_t settled = FSettled;
    Await(lock, [&] { return !IsDelivering() || FSettled != settled; });
  }

  /// A handler does not wait, since it would wait for itself.
  void Await(TLock& lock, const std::function<bool()>& isDone) {
    if (FDeliverer == std::this_thread::get_id()) return;
    if (!TMainThread::IsCurrent()) return FProgress.wait(lock, isDone);

    std::vector<std::exception_ptr> failures;
    for (++FMainThreadWaits; !isDone(); lock.lock()) {
      lock.unlock();
      PumpOnce(failures);
    }
    --FMainThreadWaits;
    for (const std::exception_ptr& failure : failures) TMainThread::Queue([=] { std::rethrow_exception(failure); });
  }

  const TDelivery FDelivery;
  std::thread FWorker;
  // Changed under the lock, and read without it for each message.
  std::atomic<TMessageTarget*> FTarget{nullptr};
  std::atomic<bool> FEnabled{true};

  std::mutex FLock;
  std::condition_variable FHasWork;
  std::condition_variable FProgress;
  std::deque<IMessage> FMessages;
  TWeakReference<IMessageChannel> FChannel;
  uint64_t FPosted{0};
  /// How many were handled or dropped.
  uint64_t FSettled{0};
  /// The thread that is delivering a batch, if any.
  std::thread::id FDeliverer;
  /// Nobody will look at the queue without being woken.
  bool FIsIdle{true};
  bool FIsClosed{false};
  int FMainThreadWaits{0};
};

TMessageDispatcher::TMessageDispatcher(TDelivery delivery) : FQueue(std::make_shared<TQueue>(delivery)) {
  FQueue->Start();
}

TMessageDispatcher::~TMessageDispatcher() { FQueue->Close(); }

Ref<IMessageChannel> TMessageDispatcher::GetChannel() const { return FQueue->GetChannel(); }

void TMessageDispatcher::SetChannel(IMessageChannel* channel) {
  const Ref<TMessageDispatcher> self(this);  // the former channel may hold the last reference
  const Ref<IMessageChannel> former = FQueue->ExchangeChannel(channel);
  if (former.Get() == channel) return;
  if (former) former->UnSubscribe(*this);
  if (channel) channel->Subscribe(*this);
}

TMessageTarget* TMessageDispatcher::GetTarget() const { return FQueue->GetTarget(); }

// While these two wait, a handler may drop the dispatcher: they hold the queue themselves.
void TMessageDispatcher::SetTarget(TMessageTarget* target) { std::shared_ptr(FQueue)->SetTarget(target); }

void TMessageDispatcher::WaitUntilDelivered() { std::shared_ptr(FQueue)->WaitUntilDelivered(); }

bool TMessageDispatcher::GetEnabled() const { return FQueue->GetEnabled(); }

void TMessageDispatcher::SetEnabled(bool enabled) { FQueue->SetEnabled(enabled); }

void TMessageDispatcher::PostMessage(const IMessage& message) { FQueue->Post(message); }

}  // namespace Norvik::Core
