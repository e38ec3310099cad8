#pragma once

#include <optional>

#include "Platform/Rtl/Stream.h"

namespace Norvik::Yaml {

/// Hands out a text one UTF-16 unit at a time, and knows where it is. Past the end every character is 0.
class TInputReader {
 public:
  static TInputReader CreateFromString(String text) { return {std::move(text), TLineRule::Text}; }
  /// Reads the rest of the stream, without seeking: UTF-8, or UTF-16 with a mark.
  static TInputReader CreateFromStream(TStream& stream) { return FromBytes(stream.ReadToEnd()); }
  static TInputReader CreateFromFile(StringView fileName);

  /// All three count from 1, and are -1 for an empty input.
  int GetPosition() const { return FText.empty() ? -1 : static_cast<int>(FPlace.Index) + 1; }
  int GetLine() const { return FText.empty() ? -1 : FPlace.Line; }
  int GetColumn() const { return FText.empty() ? -1 : FPlace.Column; }

  bool IsEOF() const { return FPlace.Index == FText.size(); }
  char16_t GetCurrent() const { return FText[FPlace.Index]; }
  char16_t GetPrevious() const { return FPlace.Index > 0 ? FText[FPlace.Index - 1] : 0; }
  char16_t Peek() const { return PeekAt(1); }
  char16_t PeekAt(size_t offset) const { return offset < Rest().size() ? Rest()[offset] : 0; }
  /// The text from the current character on.
  StringView Rest() const { return StringView(FText).substr(FPlace.Index); }

  /// Returns the current character and steps over it.
  char16_t Read();
  /// Returns the last character that it stepped over.
  char16_t Skip(int count);

  /// There is one mark, which going back to it drops.
  void SavePosition() { FMark = FPlace; }
  void RestorePosition();
  void ClearSavedPosition() { FMark.reset(); }

 private:
  /// A lone CR starts a line in a stream, but not in a text.
  enum class TLineRule { Text, Stream };
  struct TPlace {
    size_t Index{0};
    int Line{1};
    int Column{1};
  };

  TInputReader(String text, TLineRule lineRule) : FText(std::move(text)), FLineRule(lineRule) {}
  static TInputReader FromBytes(TBytesView bytes);

  String FText;
  TLineRule FLineRule;
  TPlace FPlace;
  std::optional<TPlace> FMark;
};
using IInputReader = TInputReader;

}  // namespace Norvik::Yaml
