#include "Platform/Os/WorkerThread.h"

#include <pthread.h>

#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <thread>

namespace Norvik::Os {

struct TWorkerThread::TState {
  const std::string Name;
  std::mutex Lock;
  std::condition_variable Changed;
  std::function<void()> Work;
  bool IsBusy{false};
  bool IsEnding{false};
  std::exception_ptr Failure;
  std::thread Thread;

  void Serve() {
    pthread_setname_np(pthread_self(), Name.c_str());
    std::unique_lock lock(Lock);
    for (;;) {
      Changed.wait(lock, [&] { return IsBusy || IsEnding; });
      if (!IsBusy) return;
      std::function<void()> work = std::move(Work);
      lock.unlock();
      std::exception_ptr failure;
      try {
        work();
      } catch (...) {
        failure = std::current_exception();
      }
      work = nullptr;  // what it holds goes before the owner may reuse it
      lock.lock();
      Failure = failure;
      IsBusy = false;
      Changed.notify_all();
    }
  }

  void AwaitIdle(std::unique_lock<std::mutex>& lock) {
    Changed.wait(lock, [&] { return !IsBusy; });
  }
};

TWorkerThread::TWorkerThread(const char* name) : FState(new TState{.Name = std::string(name).substr(0, 15)}) {}

TWorkerThread::~TWorkerThread() {
  {
    std::unique_lock lock(FState->Lock);
    FState->AwaitIdle(lock);
    FState->IsEnding = true;
    FState->Changed.notify_all();
  }
  if (FState->Thread.joinable()) FState->Thread.join();
}

void TWorkerThread::Run(std::function<void()> work) {
  Wait();
  const std::lock_guard lock(FState->Lock);
  FState->Work = std::move(work);
  FState->IsBusy = true;
  if (!FState->Thread.joinable()) FState->Thread = std::thread(&TState::Serve, FState.get());
  FState->Changed.notify_all();
}

void TWorkerThread::Wait() {
  std::unique_lock lock(FState->Lock);
  FState->AwaitIdle(lock);
  if (FState->Failure) std::rethrow_exception(std::exchange(FState->Failure, nullptr));
}

}  // namespace Norvik::Os
