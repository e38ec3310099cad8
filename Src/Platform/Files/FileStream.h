#pragma once

#include "Platform/Files/File.h"
#include "Platform/Rtl/Stream.h"
#include "Platform/Text/StreamReader.h"

namespace Norvik::Os {

/// A stream over a file, with one buffer that serves reading and writing in turn. Failures raise `EOSError`.
/// The destructor writes what is buffered but cannot report a failure, so a writer ends with `FlushBuffer`.
class TBufferedFileStream final : public TStream {
 public:
  static constexpr size_t DefaultBufferSize = 32 * 1024;

  TBufferedFileStream(StringView fileName, TOpenMode mode, size_t bufferSize = DefaultBufferSize);
  TBufferedFileStream(const TGuardedPath& fileName, TWriteMode mode, size_t bufferSize = DefaultBufferSize);
  /// `file` is at its start.
  explicit TBufferedFileStream(TFile file, size_t bufferSize = DefaultBufferSize);
  ~TBufferedFileStream() override;

  /// Whether every write to the file waits for the disk.
  bool MustFlush{false};

  const String& FileName() const { return FFile.Path(); }
  void FlushBuffer();
  /// Also waits until the data is on the disk.
  void Commit();

  size_t Read(std::span<char> buffer) override;
  void Write(TBytesView bytes) override;
  int64_t GetPosition() const override { return FPosition; }
  void SetPosition(int64_t position) override { FPosition = CheckedOffset(position); }
  int64_t GetSize() const override;
  void SetSize(int64_t size) override;

 private:
  int64_t BufferEnd() const { return FBufferStart + std::ssize(FBuffer); }
  /// Seeks only when it must, so that a pipe can be read or written in order.
  void SeekFile(int64_t position);
  size_t ReadAt(int64_t position, std::span<char> buffer);
  void WriteAt(int64_t position, TBytesView bytes);

  TFile FFile;
  const size_t FBufferSize;
  TBytes FBuffer;
  int64_t FBufferStart{0};
  bool FModified{false};
  int64_t FPosition{0};
  int64_t FFilePosition{0};
};

using TFileStream = TBufferedFileStream;
using TpsBufferedFileStream = TBufferedFileStream;
using TpsBufferedHandleStream = TBufferedFileStream;

/// Reads a text file by characters or lines. Unless the options bound a line otherwise, one line is bounded as a text
/// file that is read whole is (`ReadBounds::TextFile`), with the same message.
TStreamReader OpenTextReader(StringView fileName, TReaderOptions options = {});

}  // namespace Norvik::Os
