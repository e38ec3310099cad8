/*
 * Converts between bytes and UTF-16 text. UTF-8 and UTF-16 have their own paths, and the other
 * code pages go through an ICU converter. `TEncoding::Ansi` is written as UTF-8, but when read it
 * is settled by `Resolve` from the bytes themselves. `DecodeText` and `EncodeText` handle whole
 * texts with their byte order mark. `TDecoder` takes bytes in pieces: call `Decode` for each piece
 * and `Finish` once at the end, since a character may be split between two pieces.
 */
#include "Platform/Rtl/Encoding.h"

#include <unicode/ucnv.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <utility>

#include "Platform/Rtl/Format.h"

namespace Norvik {
namespace {

using THandle = icu::LocalUConverterPointer;

/// The code pages that ICU does not know by their Windows number.
constexpr std::pair<int, const char*> ConverterNames[] = {
    {0, "UTF-8"},           {1200, "UTF-16LE"},     {1201, "UTF-16BE"},    {10000, "macintosh"},
    {12000, "UTF-32LE"},    {12001, "UTF-32BE"},    {20127, "US-ASCII"},   {20866, "KOI8-R"},
    {20932, "EUC-JP"},      {21866, "KOI8-U"},      {28591, "ISO-8859-1"}, {28592, "ISO-8859-2"},
    {28593, "ISO-8859-3"},  {28594, "ISO-8859-4"},  {28595, "ISO-8859-5"}, {28596, "ISO-8859-6"},
    {28597, "ISO-8859-7"},  {28598, "ISO-8859-8"},  {28599, "ISO-8859-9"}, {28603, "ISO-8859-13"},
    {28605, "ISO-8859-15"}, {50220, "ISO-2022-JP"}, {51932, "EUC-JP"},     {65000, "UTF-7"},
    {65001, "UTF-8"}};

// Tries the table, then "windows-" and then "cp" before the number. The handle is null if ICU
// knows none of them, and it closes its converter when destroyed.
THandle TryOpen(int codePage) {
  const auto open = [](const std::string& name) {
    UErrorCode status = U_ZERO_ERROR;
    return THandle(ucnv_open(name.c_str(), &status));
  };
  for (const auto& [number, name] : ConverterNames) {
    if (number == codePage) return open(name);
  }
  THandle converter = open("windows-" + std::to_string(codePage));
  return converter.isValid() ? std::move(converter) : open("cp" + std::to_string(codePage));
}

THandle Open(int codePage) {
  THandle converter = TryOpen(codePage);
  if (converter.isNull()) throw EEncodingError(Format(u"Invalid code page %d", codePage));
  return converter;
}

// True for `Ansi` as well, which suits writing. Code that reads must call `Resolve` first, or
// Windows-1252 bytes would be taken for UTF-8.
bool IsUtf8(TEncoding encoding) { return encoding == TEncoding::Utf8 || encoding == TEncoding::Ansi; }
bool IsUtf16(TEncoding encoding) { return encoding == TEncoding::Unicode || encoding == TEncoding::BigEndianUnicode; }

// UTF-16 is copied rather than converted, so that a lone surrogate survives.

String FromUtf16(TBytesView bytes, TEncoding encoding) {
  // The place of the high byte within each pair: second in `Unicode`, which is little-endian, so
  // 41 00 is "A"; first in big-endian.
  const size_t high = encoding == TEncoding::Unicode ? 1 : 0;
  String text(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i) {
    // `char` may be signed, so without the casts a byte such as E9 would be extended and overwrite
    // the high byte with ones.
    text[i] = static_cast<uint8_t>(bytes[2 * i + high]) << 8 | static_cast<uint8_t>(bytes[2 * i + 1 - high]);
  }
  // An odd byte at the end cannot form a unit and is shown as one replacement character.
  if (bytes.size() % 2 != 0) text += u'\uFFFD';
  return text;
}

TBytes ToUtf16(StringView text, TEncoding encoding) {
  const size_t high = encoding == TEncoding::Unicode ? 1 : 0;
  TBytes bytes(text.size() * 2, '\0');
  for (size_t i = 0; i < text.size(); ++i) {
    bytes[2 * i + high] = static_cast<char>(text[i] >> 8);
    bytes[2 * i + 1 - high] = static_cast<char>(text[i]);
  }
  return bytes;
}

enum class TPiece { Inner, Last };

// With `TPiece::Inner` the converter keeps an incomplete character for the next call, so the same
// one must be used for all pieces of a text. `TPiece::Last` tells it that nothing follows and
// flushes what it holds.
String ToText(const THandle& converter, TBytesView bytes, TPiece piece) {
  String text;
  // An empty view may hold a null pointer; the literal gives ICU a real address.
  const char* source = bytes.empty() ? "" : bytes.data();
  const char* const end = source + bytes.size();
  std::array<char16_t, 4096> buffer;
  UErrorCode status;
  do {
    // Reset on each round, because ICU does nothing when called with a failed status. An overflow
    // merely means that the buffer is full; `source` has moved on and the loop continues from
    // there.
    status = U_ZERO_ERROR;
    char16_t* target = buffer.data();
    ucnv_toUnicode(converter.getAlias(), &target, target + buffer.size(), &source, end, nullptr, piece == TPiece::Last,
                   &status);
    text.append(buffer.data(), target);
  } while (status == U_BUFFER_OVERFLOW_ERROR);
  // Malformed bytes do not end here, as ICU's default callback replaces them with U+FFFD.
  if (U_FAILURE(status)) throw EEncodingError(FromUtf8(u_errorName(status)));
  return text;
}

enum class TMissingCharacter { Substitute, Fail };

// Nothing is returned when the conversion fails, which with `Fail` includes a character that the
// code page lacks. UTF-8 and UTF-16 are finished before any converter is opened.
std::optional<TBytes> ToBytes(TEncoding encoding, StringView text, TMissingCharacter missing) {
  if (IsUtf8(encoding)) return ToUtf8(text);
  if (IsUtf16(encoding)) return ToUtf16(text, encoding);

  const THandle converter = Open(encoding.CodePage());
  UErrorCode status = U_ZERO_ERROR;
  if (missing == TMissingCharacter::Fail) {
    // The stock callback silently drops invisible characters.
    const UConverterFromUCallback stop = [](const void*, UConverterFromUnicodeArgs*, const UChar*, int32_t, UChar32,
                                            UConverterCallbackReason, UErrorCode*) {};
    ucnv_setFromUCallBack(converter.getAlias(), stop, nullptr, nullptr, nullptr, &status);
  } else {
    // Puts "?" in place of a missing character instead of the converter's own substitute.
    ucnv_setSubstString(converter.getAlias(), u"?", 1, &status);
  }

  TBytes bytes;
  const char16_t* source = text.empty() ? u"" : text.data();
  const char16_t* const end = source + text.size();
  std::array<char, 8192> buffer;
  do {
    status = U_ZERO_ERROR;
    char* target = buffer.data();
    // The flush flag is set in every round because `end` is already the end of the whole text.
    ucnv_fromUnicode(converter.getAlias(), &target, target + buffer.size(), &source, end, nullptr, true, &status);
    bytes.append(buffer.data(), target);
  } while (status == U_BUFFER_OVERFLOW_ERROR);
  return U_SUCCESS(status) ? std::optional(std::move(bytes)) : std::nullopt;
}

// Settles `Ansi` by content: C3 A9 is valid UTF-8 and read as one character, while a lone E9 is
// not and makes it Windows-1252. Other encodings pass unchanged.
TEncoding Resolve(TEncoding encoding, TBytesView bytes) {
  if (encoding != TEncoding::Ansi) return encoding;
  return IsValidUtf8(bytes) ? TEncoding::Utf8 : TEncoding::Windows1252;
}

/// The length of `bytes` without an incomplete character at their end.
size_t CompleteLength(TBytesView bytes, TEncoding encoding) {
  // Clears the lowest bit, so 5 bytes count as 4. A surrogate pair may still be split between
  // pieces, which does no harm as units are copied one by one.
  if (IsUtf16(encoding)) return bytes.size() & ~size_t{1};
  size_t length = bytes.size();
  // Looks at the end of the bytes and nowhere else: 61 E2 82 is cut to length 1, because E2 starts
  // a character of three bytes.
  U8_TRUNCATE_IF_INCOMPLETE(reinterpret_cast<const uint8_t*>(bytes.data()), 0, length);
  return length;
}

}  // namespace

bool TEncoding::IsKnown() const { return TryOpen(FCodePage).isValid(); }

std::vector<int> KnownCodePages() {
  // The Windows code pages that a converter may exist for; those that ICU lacks are left out.
  static const std::vector<int> known = [] {
    std::vector<int> candidates = {37,   437,  500,  708,  720,  737,  775,  850,  852,  855,  857,  858,  860,
                                   861,  862,  863,  864,  865,  866,  869,  870,  874,  875,  932,  936,  949,
                                   950,  1026, 1047, 1140, 1141, 1142, 1143, 1144, 1145, 1146, 1147, 1148, 1149,
                                   1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 1361, 54936};
    for (const auto& [number, name] : ConverterNames)
      if (number != 0) candidates.push_back(number);
    std::ranges::sort(candidates);
    // `unique` removes equal neighbours, so the list must be sorted first.
    candidates.erase(std::ranges::unique(candidates).begin(), candidates.end());
    std::erase_if(candidates, [](int codePage) { return !TryOpen(codePage).isValid(); });
    return candidates;
  }();
  return known;
}

String TEncoding::Name() const {
  UErrorCode status = U_ZERO_ERROR;
  // Raises `EEncodingError` for an unknown code page. The converter stays open to the end because
  // `own` was obtained from it.
  const THandle converter = Open(FCodePage);
  const char* own = ucnv_getName(converter.getAlias(), &status);
  // The first standard that has a name for the converter wins; without any, ICU's own name is
  // used.
  for (const char* standard : {"MIME", "IANA", "WINDOWS"}) {
    if (const char* name = ucnv_getStandardName(own, standard, &status)) return FromUtf8(name);
  }
  return FromUtf8(own);
}

// Other encodings have no mark here, and that includes `Ansi`, although it is written as UTF-8.
TBytesView TEncoding::Preamble() const {
  if (*this == Utf8) return "\xEF\xBB\xBF";
  if (*this == Unicode) return "\xFF\xFE";
  if (*this == BigEndianUnicode) return "\xFE\xFF";
  return {};
}

String TEncoding::GetString(TBytesView bytes) const {
  const TEncoding actual = Resolve(*this, bytes);
  if (actual == Utf8) return FromUtf8(bytes);
  if (IsUtf16(actual)) return FromUtf16(bytes, actual);
  return ToText(Open(actual.FCodePage), bytes, TPiece::Last);
}

TBytes TEncoding::GetBytes(StringView text) const {
  return ToBytes(*this, text, TMissingCharacter::Substitute).value();
}

std::optional<TBytes> TEncoding::TryGetBytes(StringView text) const {
  return ToBytes(*this, text, TMissingCharacter::Fail);
}

// Without a given encoding, any of the three marks decides. With one, just its own mark counts:
// for Windows-1252, a leading EF BB BF is left in place as text.
TTextFormat DetectFormat(TBytesView bytes, std::optional<TEncoding> encoding) {
  for (const TEncoding marked : {TEncoding::Utf8, TEncoding::Unicode, TEncoding::BigEndianUnicode}) {
    if (encoding.value_or(marked) == marked && bytes.starts_with(marked.Preamble())) {
      return {marked, TByteOrderMark::Present};
    }
  }
  return {encoding.value_or(TEncoding::Ansi)};
}

TDecodedText DecodeText(TBytesView bytes, std::optional<TEncoding> encoding) {
  TTextFormat format = DetectFormat(bytes, encoding);
  // The mark goes before `Resolve` and `GetString` see the bytes, so it does not end up in the
  // text.
  bytes.remove_prefix(format.Preamble().size());
  // Stores what `Ansi` turned out to be, so that passing this format to `EncodeText` writes the
  // same encoding again.
  format.Encoding = Resolve(format.Encoding, bytes);
  return {format.Encoding.GetString(bytes), format};
}

// Raises `EEncodingError` when a character does not fit, where `GetBytes` would put a "?".
TBytes EncodeText(StringView text, TTextFormat format) {
  std::optional<TBytes> bytes = format.Encoding.TryGetBytes(text);
  if (!bytes) {
    throw EEncodingError(Format(u"The text has a character that %s cannot hold", format.Encoding.Name()));
  }
  // `insert` returns a reference, so without the move the bytes would be copied.
  return std::move(bytes->insert(0, format.Preamble()));
}

struct TDecoder::TConverter {
  THandle Handle;
};

TDecoder::TDecoder(TEncoding encoding) : FEncoding(encoding) {
  // A null `FConverter` means that `Decode` collects the bytes in `FPending` itself; this holds
  // for UTF-8, UTF-16 and an `Ansi` not yet settled.
  if (!IsUtf8(encoding) && !IsUtf16(encoding)) FConverter = std::make_unique<TConverter>(Open(encoding.CodePage()));
}

// Defined here because destroying the `unique_ptr` needs the complete `TConverter`.
TDecoder::~TDecoder() = default;

String TDecoder::Decode(TBytesView bytes) {
  if (FConverter) return ToText(FConverter->Handle, bytes, TPiece::Inner);

  FPending += bytes;
  // A view into `FPending`, which must not change until the text has been made from it.
  const TBytesView complete = TBytesView(FPending).substr(0, CompleteLength(FPending, FEncoding));
  // An `Ansi` text counts as UTF-8 until the first invalid byte. From then on it is Windows-1252
  // to the end, but text already handed out is not decoded again.
  if (Resolve(FEncoding, complete) == TEncoding::Windows1252) {
    FConverter = std::make_unique<TConverter>(Open(TEncoding::Windows1252.CodePage()));
    // `FConverter` is now set, so this call takes the first branch. It passes all held bytes,
    // including the incomplete end, and leaves `FPending` empty.
    return Decode(std::exchange(FPending, {}));
  }
  String text = FEncoding.GetString(complete);
  FPending.erase(0, complete.size());
  return text;
}

String TDecoder::Finish() {
  // Bytes still held are an incomplete character and are decoded as they are. For `Ansi`, a
  // leftover E2 82 is not valid UTF-8 and comes out as two Windows-1252 characters; for UTF-16, an
  // odd byte gives U+FFFD.
  return FConverter ? ToText(FConverter->Handle, {}, TPiece::Last) : FEncoding.GetString(std::exchange(FPending, {}));
}

}  // namespace Norvik
