#pragma once

#include <functional>

#include "Platform/Rtl/Encoding.h"

namespace Norvik::Core {

/// Turns a program's output, in pieces that may end anywhere, into lines. They end at CR LF, LF or CR. A null character
/// becomes a blank, and the other control characters but the tab are dropped. A line longer than `maxLength` comes in
/// pieces of at most that length, so that a program's one endless line is never held whole; a piece does not end
/// inside a character.
class TLineCutter {
 public:
  using TOnLine = std::function<void(StringView line)>;

  /// In characters: a mebibyte of text.
  static constexpr size_t MaxLineLength = 512 * 1024;

  TLineCutter(TEncoding encoding, TOnLine onLine, size_t maxLength = MaxLineLength);

  void Add(TBytesView bytes);
  /// Hands on a last line that has no break.
  void Finish();

 private:
  template <class Char>
  void Cut(std::basic_string_view<Char> piece, std::basic_string<Char>& line);
  /// Adds text without a control character, and hands on each piece that fills the line.
  template <class Char>
  void Append(std::basic_string_view<Char> text, std::basic_string<Char>& line);
  void Emit(TBytes& line);
  void Emit(String& line);

  TOnLine FOnLine;
  const size_t FMaxLength;
  /// Absent for `Ansi`, which is decided for each line, and so is cut before it is decoded.
  std::optional<TDecoder> FDecoder;
  /// The line that has not ended yet: for `Ansi` in one of the two, as text while it is ASCII.
  TBytes FBytes;
  String FText;
  bool FAfterReturn{false};
};

}  // namespace Norvik::Core
