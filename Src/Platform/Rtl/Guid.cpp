#include "Platform/Rtl/Guid.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <random>

namespace Norvik {
namespace {

/// Goes up in every child that the process forks, which would otherwise repeat the ids of its parent.
std::atomic<unsigned> forks = 0;
[[maybe_unused]] const int forksCounted = pthread_atfork(nullptr, nullptr, [] { ++forks; });

std::mt19937_64 SeededGenerator() {
  std::random_device device;
  std::seed_seq seed{device(), device(), device(), device(), device(), device()};
  return std::mt19937_64(seed);
}

}  // namespace

String NewGUIDString() {
  // Every stored object takes an id, so this must not cost a system call.
  thread_local unsigned seededAfter = forks;
  thread_local std::mt19937_64 generator = SeededGenerator();
  if (seededAfter != forks) {
    seededAfter = forks;
    generator = SeededGenerator();
  }
  constexpr StringView digits = u"0123456789ABCDEF";

  String id = u"{xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx}";
  uint64_t bits = 0;
  int used = 0;
  for (char16_t& c : id) {
    if (c != u'x' && c != u'y') continue;
    bits = used++ % 16 == 0 ? generator() : bits >> 4;
    c = digits[c == u'x' ? bits & 15 : 8 | (bits & 3)];
  }
  return id;
}

bool IsGUIDString(StringView text) {
  return std::ranges::equal(text, StringView(u"{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}"), [](char16_t c, char16_t form) {
    return form == u'x' ? StringView(u"0123456789ABCDEFabcdef").find(c) != StringView::npos : c == form;
  });
}

}  // namespace Norvik
