#pragma once

// Reading and writing a whole text file in one call.

#include "Platform/Files/DeletionGuard.h"
#include "Platform/Files/File.h"
#include "Platform/Rtl/Enum.h"
#include "Platform/Rtl/Stream.h"

namespace Norvik::Os {

CZ_ENUM(TEncodingType, ANSI, UTF8, UTF16, UFT16BE);

struct TByteInfo {
  enum class TContent { Ascii, Utf8, Other };
  static TContent DetectUTF8Encoding(TBytesView bytes);
};

/// Without a given encoding a byte-order mark decides; else the text is ASCII, UTF-8 or Windows-1252, whichever fits
/// first. A mark is never part of the text.
struct TFileReader {
  /// A file beyond `bound` raises `EFileTooLarge`.
  static String LoadFromFile(StringView fileName, TReadBound bound, std::optional<TEncoding> encoding = {});
  /// From the position to the end.
  static String LoadFromStream(TStream& stream, std::optional<TEncoding> encoding = {});
  /// The same, and also tell the encoding and whether there was a mark.
  static TDecodedText DecodeFile(StringView fileName, TReadBound bound, std::optional<TEncoding> encoding = {});
  static TDecodedText Decode(TBytesView bytes, std::optional<TEncoding> encoding = {});
};

/// Both forms replace the file safely.
struct TFileWriter {
  static void SaveToFile(const TGuardedPath& fileName, StringView text, TEncoding encoding = TEncoding::Unicode,
                         TByteOrderMark mark = TByteOrderMark::Absent);
  /// Writes the whole stream as it is; `encoding` only supplies the mark.
  static void SaveToFile(const TGuardedPath& fileName, TStream& stream, TEncoding encoding, TByteOrderMark mark);
};

/// A copy of all that another stream holds. That stream keeps its position.
class TStreamCopy final : public TMemoryStream {
 public:
  explicit TStreamCopy(TStream& source);
};

}  // namespace Norvik::Os
