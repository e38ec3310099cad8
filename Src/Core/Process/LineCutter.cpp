#include "Core/Process/LineCutter.h"

#include <algorithm>
#include <cstring>

namespace Norvik::Core {

namespace {

/// Where a full line must end for its piece to hold only whole characters, when `next` follows: before a character
/// that `next` would finish. A piece that is only the start of a character is parted all the same.
size_t PieceEnd(std::u16string_view line, char16_t next) {
  const auto isHigh = [](char16_t c) { return c >= 0xD800 && c < 0xDC00; };
  const auto isLow = [](char16_t c) { return c >= 0xDC00 && c < 0xE000; };
  return line.size() > 1 && isHigh(line.back()) && isLow(next) ? line.size() - 1 : line.size();
}

/// The bytes of `Ansi` output are UTF-8 when they can be.
size_t PieceEnd(std::string_view line, char next) {
  const auto bits = [](char c) { return static_cast<unsigned char>(c) & 0xC0; };
  if (bits(next) != 0x80) return line.size();
  for (size_t back = 1; back <= std::min<size_t>(3, line.size() - 1); ++back) {
    const int leading = bits(line[line.size() - back]);
    if (leading == 0xC0) return line.size() - back;
    if (leading != 0x80) break;
  }
  return line.size();
}

template <class Char>
bool IsControl(Char c) {
  return static_cast<std::make_unsigned_t<Char>>(c) < ' ' && c != '\t';
}

/// Where the first control character but the tab stands, or the end. Output is mostly text between breaks, so a word of
/// characters is looked at at once: a lane below 32 borrows into its high bit, which it did not have, and no lane
/// borrows while none is below.
template <class Char>
size_t FindControl(std::basic_string_view<Char> text) {
  constexpr size_t PerWord = sizeof(uint64_t) / sizeof(Char);
  constexpr uint64_t Lanes = sizeof(Char) == 1 ? 0x0101'0101'0101'0101 : 0x0001'0001'0001'0001;
  constexpr uint64_t HighBits = Lanes << (8 * sizeof(Char) - 1);
  const auto isPlain = [&](size_t at) {
    uint64_t word = 0;
    std::memcpy(&word, text.data() + at, sizeof word);
    return ((word - ' ' * Lanes) & ~word & HighBits) == 0;
  };
  for (size_t at = 0; at < text.size();) {
    if (at + 2 * PerWord <= text.size() && isPlain(at) && isPlain(at + PerWord)) {
      at += 2 * PerWord;
      continue;
    }
    if (at + PerWord <= text.size() && isPlain(at)) {
      at += PerWord;
      continue;
    }
    if (IsControl(text[at])) return at;
    ++at;
  }
  return text.size();
}

/// Eight bytes at a time.
bool IsAscii(TBytesView bytes) {
  constexpr uint64_t HighBits = 0x8080'8080'8080'8080;
  size_t at = 0;
  for (uint64_t word = 0; at + sizeof word <= bytes.size(); at += sizeof word) {
    std::memcpy(&word, bytes.data() + at, sizeof word);
    if ((word & HighBits) != 0) return false;
  }
  return std::ranges::all_of(bytes.substr(at), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

TLineCutter::TLineCutter(TEncoding encoding, TOnLine onLine, size_t maxLength)
    : FOnLine(std::move(onLine)), FMaxLength(std::max<size_t>(maxLength, 1)) {
  if (encoding != TEncoding::Ansi) FDecoder.emplace(encoding);
}

template <class Char>
void TLineCutter::Append(std::basic_string_view<Char> text, std::basic_string<Char>& line) {
  while (line.size() + text.size() > FMaxLength) {
    const size_t room = FMaxLength - line.size();
    line.append(text.substr(0, room));
    text.remove_prefix(room);
    // The start of a character that goes on in `text` goes on with it.
    std::basic_string<Char> rest = line.substr(PieceEnd(line, text.front()));
    line.resize(line.size() - rest.size());
    Emit(line);
    line = std::move(rest);
  }
  line.append(text);
}

template <class Char>
void TLineCutter::Cut(std::basic_string_view<Char> piece, std::basic_string<Char>& line) {
  while (!piece.empty()) {
    const size_t length = FindControl(piece);
    Append(piece.substr(0, length), line);
    if (length > 0) FAfterReturn = false;
    if (length == piece.size()) return;

    const Char control = piece[length];
    piece.remove_prefix(length + 1);
    const bool afterReturn = std::exchange(FAfterReturn, control == '\r');
    if (control == '\r' || (control == '\n' && !afterReturn)) Emit(line);
    if (constexpr Char blank = ' '; control == '\0') Append(std::basic_string_view<Char>(&blank, 1), line);
  }
}

void TLineCutter::Add(TBytesView bytes) {
  if (FDecoder) return Cut<char16_t>(FDecoder->Decode(bytes), FText);
  // ASCII reads the same whichever way `Ansi` reads a line, so a piece that is all ASCII becomes text at once, and its
  // lines need no look of their own. The line that it leaves unfinished waits as text, and goes back to bytes when
  // bytes of another kind follow.
  if (FBytes.empty() && IsAscii(bytes)) return Cut<char16_t>(FromUtf8(bytes), FText);
  if (!FText.empty()) {
    FBytes.assign(FText.begin(), FText.end());
    FText.clear();
  }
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
