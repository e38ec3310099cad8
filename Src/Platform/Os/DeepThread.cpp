/*
 * Runs the body on a POSIX thread with its own stack size; the heap-allocated state is shared with
 * that thread, and the destructor joins before it is freed.
 */
#include "Platform/Os/DeepThread.h"

#include <pthread.h>

#include <string>
#include <system_error>

namespace Norvik::Os {

constexpr size_t StackBytes = 32 << 20;

struct TDeepThread::TState {
  std::string Name;
  std::function<void()> Body;
  pthread_t Thread{};
};

// Linux allows 16 bytes for a thread name with its terminating zero and refuses a longer one.
TDeepThread::TDeepThread(const char* name, std::function<void()> body)
    : FState(new TState{std::string(name).substr(0, 15), std::move(body)}) {
  const auto run = [](void* argument) -> void* {
    const TState& state = *static_cast<TState*>(argument);
    pthread_setname_np(pthread_self(), state.Name.c_str());
    state.Body();
    return nullptr;
  };
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, StackBytes);
  const int error = pthread_create(&FState->Thread, &attributes, run, FState.get());
  pthread_attr_destroy(&attributes);
  // No destructor follows this throw, so a thread that never started is not joined.
  if (error != 0) throw std::system_error(error, std::generic_category(), "A thread could not be started");
}

TDeepThread::~TDeepThread() { pthread_join(FState->Thread, nullptr); }

}  // namespace Norvik::Os
