#include "Platform/Rtl/Guid.h"

#include <pthread.h>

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
constexpr StringView Form = u"{xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx}";
/// The "y" is one of 8 to B.
constexpr size_t VariantDigit = Form.find(u'y');

/// Where `Form` has an "x".
constexpr auto RandomDigits = [] {
  std::array<uint8_t, 30> positions{};
  for (size_t position = 0, count = 0; position < Form.size(); ++position) {
    if (Form[position] == u'x') positions[count++] = static_cast<uint8_t>(position);
  }
  return positions;
}();

}  // namespace

String NewGUIDString() {
  // Every stored object takes an id, so this must not cost a system call.
  struct TGenerator {
    unsigned SeededAfter = forks;
    std::mt19937_64 Engine = SeededGenerator();
  };
  thread_local TGenerator generator;
  if (generator.SeededAfter != forks) generator = TGenerator();

  // 122 random bits: the "4" says that they are random.
  String id(Form);
  char16_t* const text = id.data();
  uint64_t bits = generator.Engine();
  for (size_t digit = 0; digit < 16; ++digit, bits >>= 4) text[RandomDigits[digit]] = Digits[bits & 15];
  bits = generator.Engine();
  for (size_t digit = 16; digit < RandomDigits.size(); ++digit, bits >>= 4)
    text[RandomDigits[digit]] = Digits[bits & 15];
  text[VariantDigit] = Digits[8 | (bits & 3)];
  return id;
}

bool IsGUIDString(StringView text) {
  return std::ranges::equal(text, StringView(u"{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}"), [](char16_t c, char16_t form) {
    return form == u'x' ? StringView(u"0123456789ABCDEFabcdef").find(c) != StringView::npos : c == form;
  });
}

}  // namespace Norvik
