#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#include "Platform/Rtl/String.h"

namespace Norvik {

/// An immutable text that its copies share: a copy costs a count, never the characters, and the count and the
/// characters are one allocation. Copies may live on several threads at once. It is meant for the ids that record
/// after record repeats.
class TSharedText {
 public:
  TSharedText() = default;
  explicit TSharedText(StringView text) {
    if (text.empty()) return;
    void* memory = ::operator new(sizeof(TBlock) + text.size() * sizeof(char16_t));
    FBlock = new (memory) TBlock{.Count = 1, .Size = text.size()};
    std::memcpy(FBlock->Chars(), text.data(), text.size() * sizeof(char16_t));
  }
  TSharedText(const TSharedText& other) noexcept : FBlock(other.FBlock) {
    if (FBlock) FBlock->Count.fetch_add(1, std::memory_order_relaxed);
  }
  TSharedText(TSharedText&& other) noexcept : FBlock(std::exchange(other.FBlock, nullptr)) {}
  TSharedText& operator=(TSharedText other) noexcept {
    std::swap(FBlock, other.FBlock);
    return *this;
  }
  ~TSharedText() {
    if (FBlock && FBlock->Count.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      FBlock->~TBlock();
      ::operator delete(FBlock);
    }
  }

  StringView View() const { return FBlock ? StringView(FBlock->Chars(), FBlock->Size) : StringView(); }
  /// It stands for its text wherever a text is read.
  operator StringView() const { return View(); }
  bool empty() const { return !FBlock; }
  size_t size() const { return FBlock ? FBlock->Size : 0; }

  /// The comparison of the standard library goes a character at a time.
  bool Holds(StringView text) const {
    return size() == text.size() &&
           (text.empty() || std::memcmp(FBlock->Chars(), text.data(), text.size() * sizeof(char16_t)) == 0);
  }
  friend bool operator==(const TSharedText& left, StringView right) { return left.Holds(right); }
  friend bool operator==(const TSharedText& left, const TSharedText& right) { return left.Holds(right); }

  /// Answers `slot`, made to hold `text` first unless it already does. Unlike `slot = TSharedText(text)`, this keeps
  /// the characters that `slot` shares when they are still the same.
  static const TSharedText& Reuse(TSharedText& slot, StringView text) {
    if (!slot.Holds(text)) slot = TSharedText(text);
    return slot;
  }

 private:
  struct TBlock {
    std::atomic<uint32_t> Count;
    size_t Size;

    // The characters follow the block.
    char16_t* Chars() { return reinterpret_cast<char16_t*>(this + 1); }
  };

  TBlock* FBlock{nullptr};
};

}  // namespace Norvik
