#include "Platform/Rtl/Guid.h"

#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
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

constexpr StringView Digits = u"0123456789ABCDEF";
/// "t" is a digit of the time, "c" of the counter, "r" random, and "y" one of 8 to B.
constexpr StringView Form = u"{tttttttt-tttt-7ccc-yrrr-rrrrrrrrrrrr}";
static_assert(Form.substr(1, 8) == u"tttttttt" && Form.substr(10, 4) == u"tttt" && Form.substr(16, 3) == u"ccc");
static_assert(Form[20] == u'y' && Form.substr(21, 3) == u"rrr" && Form.substr(25, 12) == u"rrrrrrrrrrrr");

/// The two digits of each byte, so that a byte costs one step.
constexpr auto DigitPairs = [] {
  std::array<std::array<char16_t, 2>, 256> pairs{};
  for (size_t byte = 0; byte < pairs.size(); ++byte) pairs[byte] = {Digits[byte >> 4], Digits[byte & 15]};
  return pairs;
}();

/// Writes the lowest 4 * `count` bits of `bits` as that many digits from `text` on, the highest first, and returns
/// the bits above them.
uint64_t WriteDigits(char16_t* text, size_t count, uint64_t bits) {
  for (; count >= 2; count -= 2, bits >>= 8) std::memcpy(text + count - 2, DigitPairs[bits & 255].data(), 4);
  if (count == 0) return bits;
  text[0] = Digits[bits & 15];
  return bits >> 4;
}

/// As of the system's last tick, a few milliseconds at most ago: that costs a tenth of reading the clock itself, which
/// a project of many thousand objects would do for each of them. The counter keeps the ids in order within a tick.
uint64_t MillisecondsSince1970() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME_COARSE, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_nsec) / 1'000'000;
}

}  // namespace

String NewGUIDString() {
  // Every stored object takes an id, so this must not cost a system call.
  struct TGenerator {
    unsigned SeededAfter{forks};
    std::mt19937_64 Engine{SeededGenerator()};
    uint64_t LastTime{0};
    uint64_t Counter{0};
  };
  // Once: every use of a thread's variable in a shared library costs a call.
  thread_local TGenerator threadGenerator;
  TGenerator& generator = threadGenerator;
  if (generator.SeededAfter != forks) generator = TGenerator();

  // The time in milliseconds comes first and a counter next, so the ids that one thread makes follow each other in
  // order, as text too. An index of them then grows at its end, as it does for numbers, instead of splitting pages
  // anywhere. Within a millisecond the counter goes up from a random start below half its range; when it runs out,
  // the time is taken one millisecond ahead. The other 62 bits are random.
  const uint64_t now = MillisecondsSince1970();
  if (now > generator.LastTime) {
    generator.LastTime = now;
    generator.Counter = generator.Engine() & 0x7FF;
  } else if (++generator.Counter > 0xFFF) {
    ++generator.LastTime;
    generator.Counter = generator.Engine() & 0x7FF;
  }
  String id(Form);
  char16_t* const text = id.data();
  WriteDigits(text + 1, 8, WriteDigits(text + 10, 4, generator.LastTime));
  WriteDigits(text + 16, 3, generator.Counter);
  const uint64_t bits = generator.Engine();
  WriteDigits(text + 21, 3, WriteDigits(text + 25, 12, bits));
  text[20] = Digits[8 | (bits >> 60 & 3)];
  return id;
}

bool IsGUIDString(StringView text) {
  return std::ranges::equal(text, StringView(u"{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}"), [](char16_t c, char16_t form) {
    return form == u'x' ? StringView(u"0123456789ABCDEFabcdef").find(c) != StringView::npos : c == form;
  });
}

}  // namespace Norvik
