#pragma once

#include <functional>

#include "Platform/Rtl/Encoding.h"

namespace Norvik::Core {

/// Turns a program's output, in pieces that may end anywhere, into lines. They end at CR LF, LF or CR. A null character
/// becomes a blank, and the other control characters but the tab are dropped.
class TLineCutter {
 public:
  using TOnLine = std::function<void(StringView line)>;

  TLineCutter(TEncoding encoding, TOnLine onLine);

  void Add(TBytesView bytes);
  /// Hands on a last line that has no break.
  void Finish();

 private:
  template <class Char>
  void Cut(std::basic_string_view<Char> piece, std::basic_string<Char>& line);
  void Emit(TBytes& line);
  void Emit(String& line);

  TOnLine FOnLine;
  /// Absent for `Ansi`, which is decided for each line, and so is cut before it is decoded.
  std::optional<TDecoder> FDecoder;
  TBytes FBytes;
  String FText;
  bool FAfterReturn = false;
};

}  // namespace Norvik::Core
