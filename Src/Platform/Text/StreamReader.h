#pragma once

#include <functional>
#include <limits>

#include "Platform/Rtl/Stream.h"

namespace Norvik {

struct TReaderOptions {
  TEncoding Encoding{TEncoding::Utf8};
  /// Whether any byte-order mark selects the encoding. Otherwise only the encoding's own mark is skipped.
  bool DetectBOM{true};
  /// At least 128 bytes are read at a time.
  size_t BufferSize{4096};
  /// The most UTF-16 units of one line that `ReadLine` holds, so that a file of one endless line cannot take all of
  /// memory. A longer line raises what `RefuseLongLine` raises, before the line grows past the bound.
  size_t LineBound{std::numeric_limits<size_t>::max()};
  std::function<void()> RefuseLongLine;
};

/// Reads the text of a stream by characters or lines, without holding it all. `Os::OpenTextReader` reads a file.
class TStreamReader {
 public:
  /// `stream` must outlive the reader.
  explicit TStreamReader(TStream& stream, TReaderOptions options = {}) : FStream(&stream), FOptions(options) {}
  explicit TStreamReader(std::unique_ptr<TStream> stream, TReaderOptions options = {});

  bool EndOfStream() { return !Fill(1); }
  /// The next UTF-16 unit, or -1 at the end.
  int Peek();
  int Read();
  /// Returns the number of units read, which is less than the buffer holds only at the end.
  size_t Read(std::span<char16_t> buffer);
  size_t ReadBlock(std::span<char16_t> buffer) { return Read(buffer); }
  /// Without its CR LF, LF or CR. Empty at the end. Raises for a line beyond the options' `LineBound`.
  String ReadLine();
  String ReadToEnd();

  /// To be called after the stream's position was changed.
  void DiscardBufferedData();
  void Rewind();
  /// Releases the stream. The reader is at its end from then on.
  void Close();

 private:
  /// Reads on until `count` units are buffered. False when the text ends first.
  bool Fill(size_t count);
  void ReadPiece();
  StringView Buffered() const { return StringView(FText).substr(FStart); }
  /// Valid until the next `Fill`.
  StringView Take(size_t count);
  [[noreturn]] void RefuseLongLine() const;

  std::unique_ptr<TStream> FOwnedStream;
  TStream* FStream;
  TReaderOptions FOptions;
  std::optional<TEncoding> FEncoding;  // known once the start has been read
  std::optional<TDecoder> FDecoder;
  String FText;
  size_t FStart{0};
  bool FNoDataInStream{false};
};

}  // namespace Norvik
