#pragma once

// How text becomes bytes and back.

#include <memory>
#include <optional>
#include <vector>

#include "Platform/Rtl/Exception.h"

namespace Norvik {

CZ_EXCEPTION(EEncodingError, Exception);

/// A code page, by its Windows number. It is a value. Using one that is not known raises `EEncodingError`.
class TEncoding {
 public:
  /// `Ansi` is read as UTF-8 when it is valid, else as Windows-1252, and is written as UTF-8 without a mark.
  /// `Unicode` is UTF-16 with the low byte first.
  static const TEncoding Ansi, Ascii, Windows1252, Utf8, Unicode, BigEndianUnicode;

  constexpr TEncoding() = default;
  /// 0 ("ANSI") and 1 ("OEM") both give `Ansi`.
  constexpr explicit TEncoding(int codePage) : FCodePage(codePage == 1 ? 0 : codePage) {}

  constexpr int CodePage() const { return FCodePage; }
  bool IsKnown() const;
  /// The registered name, such as "windows-1252".
  String Name() const;
  /// The byte-order mark; only UTF-8 and UTF-16 have one.
  TBytesView Preamble() const;

  /// Takes a mark for an ordinary character. UTF-8 loses no byte, as in `FromUtf8`.
  String GetString(TBytesView bytes) const;
  /// Writes no mark. A character that the code page cannot hold becomes "?".
  TBytes GetBytes(StringView text) const;
  /// Nothing when the code page cannot hold the whole text.
  std::optional<TBytes> TryGetBytes(StringView text) const;

  constexpr bool operator==(const TEncoding&) const = default;

 private:
  int FCodePage{0};
};

/// The Windows numbers of the code pages that can be used here, in ascending order.
std::vector<int> KnownCodePages();

inline constexpr TEncoding TEncoding::Ansi{0}, TEncoding::Ascii{20127}, TEncoding::Windows1252{1252},
    TEncoding::Utf8{65001}, TEncoding::Unicode{1200}, TEncoding::BigEndianUnicode{1201};

enum class TByteOrderMark { Absent, Present };

/// How a file holds its text.
struct TTextFormat {
  TEncoding Encoding;
  TByteOrderMark Mark{TByteOrderMark::Absent};

  /// The mark's bytes, if there is to be one.
  TBytesView Preamble() const { return Mark == TByteOrderMark::Present ? Encoding.Preamble() : TBytesView(); }
  bool operator==(const TTextFormat&) const = default;
};

struct TDecodedText {
  String Text;
  /// What gives the same bytes again.
  TTextFormat Format;
};

/// The format of a text that starts with `bytes`. A given encoding holds, and only its own mark counts. Without one,
/// a mark decides, else it is `Ansi`.
TTextFormat DetectFormat(TBytesView bytes, std::optional<TEncoding> encoding = {});
/// Decodes a whole text as `DetectFormat` says, without its mark. `Ansi` is reported as what it turned out to be.
TDecodedText DecodeText(TBytesView bytes, std::optional<TEncoding> encoding = {});
/// The reverse. A character that the encoding cannot hold raises `EEncodingError`.
TBytes EncodeText(StringView text, TTextFormat format);

/// Decodes a text that arrives in pieces, which may end within a character.
/// `Ansi` is UTF-8 until a piece is not, and Windows-1252 from then on.
class TDecoder {
 public:
  explicit TDecoder(TEncoding encoding);
  ~TDecoder();

  String Decode(TBytesView bytes);
  /// Ends the text, and returns what stands for an incomplete last character.
  String Finish();

 private:
  struct TConverter;

  TEncoding FEncoding;
  TBytes FPending;
  std::unique_ptr<TConverter> FConverter;
};

}  // namespace Norvik
