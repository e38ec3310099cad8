#include "Core/Process/LineCutter.h"

namespace Norvik::Core {

TLineCutter::TLineCutter(TEncoding encoding, TOnLine onLine) : FOnLine(std::move(onLine)) {
  if (encoding != TEncoding::Ansi) FDecoder.emplace(encoding);
}

template <class Char>
void TLineCutter::Cut(std::basic_string_view<Char> piece, std::basic_string<Char>& line) {
  constexpr auto isControl = [](Char c) { return static_cast<std::make_unsigned_t<Char>>(c) < ' ' && c != '\t'; };
  while (!piece.empty()) {
    const size_t length = std::ranges::find_if(piece, isControl) - piece.begin();
    line.append(piece.substr(0, length));
    if (length > 0) FAfterReturn = false;
    if (length == piece.size()) return;

    const Char control = piece[length];
    piece.remove_prefix(length + 1);
    const bool afterReturn = std::exchange(FAfterReturn, control == '\r');
    if (control == '\r' || (control == '\n' && !afterReturn)) Emit(line);
    if (control == '\0') line += ' ';
  }
}

void TLineCutter::Add(TBytesView bytes) {
  if (FDecoder) return Cut<char16_t>(FDecoder->Decode(bytes), FText);
  Cut(bytes, FBytes);
}

void TLineCutter::Finish() {
  if (FDecoder) FText += FDecoder->Finish();
  if (!FText.empty()) Emit(FText);
  if (!FBytes.empty()) Emit(FBytes);
}

void TLineCutter::Emit(TBytes& line) {
  FOnLine(TEncoding::Ansi.GetString(line));
  line.clear();
}

void TLineCutter::Emit(String& line) {
  FOnLine(line);
  line.clear();
}

}  // namespace Norvik::Core
