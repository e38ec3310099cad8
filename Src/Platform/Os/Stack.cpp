#include "Platform/Os/Stack.h"

#include <pthread.h>

#include <algorithm>

namespace Norvik::Os {
namespace {

constexpr size_t Reserve = 512 * 1024;
/// For a stack without a limit, which would grow until the memory is gone.
constexpr size_t LargestStack = 16 * 1024 * 1024;

uintptr_t FindLowestAddress() {
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) {
    return reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) - Reserve;
  }
  void* bottom = nullptr;
  size_t size = 0;
  pthread_attr_getstack(&attributes, &bottom, &size);
  pthread_attr_destroy(&attributes);
  return reinterpret_cast<uintptr_t>(bottom) + size - std::min(size, LargestStack) + std::min(Reserve, size / 2);
}

}  // namespace

TStackLimit::TStackLimit() {
  thread_local const uintptr_t lowestAddress = FindLowestAddress();
  FLowestAddress = lowestAddress;
}

}  // namespace Norvik::Os
