#include "Platform/Rtl/BinaryText.h"

#include <cstdint>

namespace Norvik {
namespace {

/// A way to write bytes with `Bits` bits in each character.
struct TAlphabet {
  StringView Digits;
  int Bits;
};

constexpr TAlphabet Hex{u"0123456789ABCDEF", 4};
constexpr TAlphabet Base64{u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/", 6};

String Encode(TBytesView bytes, const TAlphabet& alphabet) {
  const size_t mask = alphabet.Digits.size() - 1;
  String text;
  uint32_t held = 0;
  int heldBits = 0;
  for (const char byte : bytes) {
    held = held << 8 | static_cast<uint8_t>(byte);
    for (heldBits += 8; heldBits >= alphabet.Bits;) {
      heldBits -= alphabet.Bits;
      text += alphabet.Digits[held >> heldBits & mask];
    }
  }
  if (heldBits > 0) text += alphabet.Digits[held << (alphabet.Bits - heldBits) & mask];
  return text;
}

std::optional<TBytes> Decode(StringView text, const TAlphabet& alphabet) {
  TBytes bytes;
  uint32_t held = 0;
  int heldBits = 0;
  for (const char16_t c : text) {
    const size_t digit = alphabet.Digits.find(c);
    if (digit == StringView::npos) return std::nullopt;
    held = held << alphabet.Bits | static_cast<uint32_t>(digit);
    heldBits += alphabet.Bits;
    if (heldBits >= 8) {
      heldBits -= 8;
      bytes += static_cast<char>(held >> heldBits);
    }
  }
  if (heldBits >= alphabet.Bits) return std::nullopt;  // a whole character belongs to no byte
  return bytes;
}

}  // namespace

String BytesToHex(TBytesView bytes) { return Encode(bytes, Hex); }

std::optional<TBytes> TryHexToBytes(StringView text) { return Decode(UpperCase(text), Hex); }

String EncodeBase64(TBytesView bytes) {
  String text = Encode(bytes, Base64);
  while (text.size() % 4 != 0) text += u'=';
  return text;
}

std::optional<TBytes> TryDecodeBase64(StringView text) {
  String digits(text);
  std::erase_if(digits, [](char16_t c) { return c <= u' '; });
  digits.erase(digits.find_last_not_of(u'=') + 1);
  return Decode(digits, Base64);
}

}  // namespace Norvik
