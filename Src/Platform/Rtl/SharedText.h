#pragma once

#include <cstring>
#include <memory>

#include "Platform/Rtl/String.h"

namespace Norvik {

/// An immutable text that its copies share: a copy costs a count, never the characters. Copies may live on several
/// threads at once. It is meant for the ids that record after record repeats.
class TSharedText {
 public:
  TSharedText() = default;
  explicit TSharedText(StringView text) : FText(text.empty() ? nullptr : std::make_shared<const String>(text)) {}

  const String& Text() const { return FText ? *FText : Empty(); }
  // It stands for its text wherever a text is read.
  operator const String&() const { return Text(); }
  operator StringView() const { return Text(); }
  bool empty() const { return !FText; }
  size_t size() const { return Text().size(); }

  friend bool operator==(const TSharedText& left, StringView right) { return left.Holds(right); }

  /// Answers `slot`, made to hold `text` first unless it already does. Unlike `slot = TSharedText(text)`, this keeps
  /// the characters that `slot` shares when they are still the same.
  static const TSharedText& Reuse(TSharedText& slot, StringView text) {
    if (!slot.Holds(text)) slot = TSharedText(text);
    return slot;
  }

 private:
  /// The comparison of the standard library goes a character at a time.
  bool Holds(StringView text) const {
    const StringView own = Text();
    return own.size() == text.size() && std::memcmp(own.data(), text.data(), text.size() * sizeof(char16_t)) == 0;
  }

  static const String& Empty() {
    static const String empty;
    return empty;
  }

  std::shared_ptr<const String> FText;
};

}  // namespace Norvik
