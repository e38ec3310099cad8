#include "Libraries/Http/UrlEncoding.h"

#include "Platform/Rtl/BinaryText.h"
#include "Platform/Rtl/Convert.h"

namespace Norvik::Http {
namespace {

String Escaped(uint8_t byte) { return u"%" + IntToHex(byte, 2); }

/// The byte that a "%XX" at `position` stands for.
std::optional<TBytes> EscapeAt(TBytesView bytes, size_t position) {
  if (bytes[position] != '%' || bytes.size() - position < 3) return std::nullopt;
  return TryHexToBytes(FromUtf8(bytes.substr(position + 1, 2)));
}

}  // namespace

String UrlEncode(StringView text) {
  String encoded;
  for (const uint8_t byte : ToUtf8(text)) {
    const bool isPlain = IsAsciiLetter(byte) || IsDigit(byte) || StringView(u"-._~").find(byte) != StringView::npos;
    encoded += isPlain ? String(1, byte) : byte == ' ' ? u"+" : Escaped(byte);
  }
  return encoded;
}

String UrlDecode(StringView text) {
  const TBytes bytes = ToUtf8(text);
  TBytes decoded;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (const std::optional<TBytes> byte = EscapeAt(bytes, i)) {
      decoded += *byte;
      i += 2;
    } else {
      decoded += bytes[i] == '+' ? ' ' : bytes[i];
    }
  }
  return FromUtf8(decoded);
}

String UrlEncode(const TNameValueList& parameters) {
  std::vector<String> pairs;
  for (const auto& [name, value] : parameters) pairs.push_back(UrlEncode(name) + u"=" + UrlEncode(value));
  return Join(pairs, u"&");
}

String EscapePath(StringView path) {
  const TBytes bytes = ToUtf8(path);
  String escaped;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const uint8_t byte = bytes[i];
    const bool isPlain = byte > ' ' && byte < 0x7F && byte != '#' && (byte != '%' || EscapeAt(bytes, i));
    escaped += isPlain ? String(1, byte) : Escaped(byte);
  }
  return escaped;
}

}  // namespace Norvik::Http
