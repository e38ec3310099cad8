#pragma once

#include "Platform/Rtl/String.h"

namespace Norvik::Core {

/// Walks a text that it does not own. Offsets count from 1, and outside the text every character reads as 0. It is a
/// small value: to come back to a place, keep a copy.
class TTextReader {
 public:
  explicit TTextReader(StringView content) : FContent(content) {}

  StringView Content() const { return FContent; }
  int Length() const { return static_cast<int>(FContent.size()); }
  /// Of the next character to be read.
  int Offset() const { return FOffset; }
  void SetOffset(int offset) { FOffset = offset; }
  bool IsAtStart() const { return FOffset <= 1; }
  bool IsAtEnd() const { return FOffset > Length(); }

  /// The character that the `count`th `Read` from here would give.
  char16_t Peek(int count = 1) const { return count > 0 ? At(FOffset + count - 1) : u'\0'; }
  /// The `count`th character before the one that was read last.
  char16_t PeekReverse(int count = 1) const { return At(FOffset - count - 1); }
  char16_t Read() { return IsAtEnd() ? u'\0' : At(FOffset++); }
  char16_t ReadReverse() { return FOffset < 1 ? u'\0' : At(FOffset--); }

  /// Reads on while the next character passes `test`, but not past the end or a character 0.
  template <class Test>
  void ReadWhile(Test test) {
    if (IsAtEnd() || FOffset < 1) return;
    const char16_t* const start = FContent.data();
    const char16_t* const end = start + FContent.size();
    const char16_t* c = start + FOffset - 1;
    while (c != end && *c != u'\0' && test(*c)) ++c;
    FOffset = static_cast<int>(c - start) + 1;
  }

  /// Reads up to and including `wanted`. False when it does not come.
  bool ReadTo(char16_t wanted) {
    ReadWhile([=](char16_t c) { return c != wanted; });
    return Read() == wanted;
  }

  /// At most `count` characters; none for an offset outside the text.
  StringView SubString(int offset, int count) const {
    return offset < 1 || offset > Length() || count < 1 ? StringView() : FContent.substr(offset - 1, count);
  }

 private:
  char16_t At(int offset) const { return offset >= 1 && offset <= Length() ? FContent[offset - 1] : u'\0'; }

  StringView FContent;
  int FOffset{1};
};

}  // namespace Norvik::Core
