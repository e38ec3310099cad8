#include "Platform/Rtl/Guid.h"

#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <array>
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

constexpr StringView Digits = u"0123456789ABCDEF";
/// "t" is a digit of the time, "c" of the counter, "r" random, and "y" one of 8 to B.
constexpr StringView Form = u"{tttttttt-tttt-7ccc-yrrr-rrrrrrrrrrrr}";

/// The positions in `Form` of one kind of digit, from the first to the last.
template <char16_t Kind, size_t Count>
constexpr std::array<uint8_t, Count> PositionsOf() {
  std::array<uint8_t, Count> positions{};
  for (size_t position = 0, count = 0; position < Form.size(); ++position) {
    if (Form[position] == Kind) positions[count++] = static_cast<uint8_t>(position);
  }
  return positions;
}
constexpr auto TimeDigits = PositionsOf<u't', 12>();
constexpr auto CounterDigits = PositionsOf<u'c', 3>();
constexpr auto RandomDigits = PositionsOf<u'r', 15>();
constexpr size_t VariantDigit = Form.find(u'y');

/// Writes the lowest 4 * N bits of `bits` into the digits at `positions`, the highest first.
template <size_t N>
void WriteDigits(char16_t* text, const std::array<uint8_t, N>& positions, uint64_t bits) {
  for (size_t digit = N; digit-- > 0; bits >>= 4) text[positions[digit]] = Digits[bits & 15];
}

uint64_t MillisecondsSince1970() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_nsec) / 1'000'000;
}

}  // namespace

String NewGUIDString() {
  // Every stored object takes an id, so this must not cost a system call.
  struct TGenerator {
    unsigned SeededAfter = forks;
    std::mt19937_64 Engine = SeededGenerator();
    uint64_t LastTime = 0;
    uint64_t Counter = 0;
  };
  thread_local TGenerator generator;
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
  WriteDigits(text, TimeDigits, generator.LastTime);
  WriteDigits(text, CounterDigits, generator.Counter);
  const uint64_t bits = generator.Engine();
  WriteDigits(text, RandomDigits, bits);
  text[VariantDigit] = Digits[8 | (bits >> 60 & 3)];
  return id;
}

bool IsGUIDString(StringView text) {
  return std::ranges::equal(text, StringView(u"{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}"), [](char16_t c, char16_t form) {
    return form == u'x' ? StringView(u"0123456789ABCDEFabcdef").find(c) != StringView::npos : c == form;
  });
}

}  // namespace Norvik
