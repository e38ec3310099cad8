/*
 * Reads and writes share one block, `FBuffer`, which holds bytes read from the file or, while
 * `FModified` is set, bytes still to be written. `FPosition` is where the caller stands and
 * `FFilePosition` where the descriptor stands, so moving the first costs no system call until a
 * transfer needs it. Whatever replaces the block calls `FlushBuffer` first, so that pending bytes
 * reach the file before it is read or written elsewhere.
 */
#include "Platform/Files/FileStream.h"

#include <algorithm>

#include "Platform/Files/ReadBounds.h"

namespace Norvik::Os {

TBufferedFileStream::TBufferedFileStream(StringView fileName, TOpenMode mode, size_t bufferSize)
    : TBufferedFileStream(TFile(fileName, mode), bufferSize) {}

TBufferedFileStream::TBufferedFileStream(const TGuardedPath& fileName, TWriteMode mode, size_t bufferSize)
    : TBufferedFileStream(TFile(fileName, mode), bufferSize) {
  // With both positions at the end, a first write there needs no seek.
  if (mode == TWriteMode::Append) FPosition = FFilePosition = FFile.GetSize();
}

TBufferedFileStream::TBufferedFileStream(TFile file, size_t bufferSize)
    : FFile(std::move(file)), FBufferSize(bufferSize) {}

TBufferedFileStream::~TBufferedFileStream() {
  try {
    FlushBuffer();
  } catch (const std::exception&) {
    // Whoever must know has called FlushBuffer.
  }
}

void TBufferedFileStream::SeekFile(int64_t position) {
  if (position != FFilePosition) FFile.SetPosition(position);
  FFilePosition = -1;  // unknown, should the transfer fail
}

size_t TBufferedFileStream::ReadAt(int64_t position, std::span<char> buffer) {
  SeekFile(position);
  const size_t count = FFile.Read(buffer);
  FFilePosition = position + static_cast<int64_t>(count);
  return count;
}

void TBufferedFileStream::WriteAt(int64_t position, TBytesView bytes) {
  SeekFile(position);
  FFile.Write(bytes);
  FFilePosition = position + std::ssize(bytes);
  if (MustFlush) FFile.Sync();
}

void TBufferedFileStream::FlushBuffer() {
  // If this raises, the bytes and `FModified` stay as they are, so a later flush writes them again
  // at the same place.
  if (FModified) WriteAt(FBufferStart, FBuffer);
  FModified = false;
  FBuffer.clear();
}

void TBufferedFileStream::Commit() {
  FlushBuffer();
  FFile.Sync();
}

size_t TBufferedFileStream::Read(std::span<char> buffer) {
  size_t total = 0;
  while (total < buffer.size()) {
    const std::span<char> rest = buffer.subspan(total);
    size_t count = 0;
    if (FPosition >= FBufferStart && FPosition < BufferEnd()) {
      count = FBuffer.copy(rest.data(), rest.size(), FPosition - FBufferStart);
    } else if (rest.size() >= FBufferSize) {
      FlushBuffer();
      count = ReadAt(FPosition, rest);
    } else {
      FlushBuffer();
      TBytes block(FBufferSize, '\0');
      // Near the end of the file the block comes back shorter, and `BufferEnd` must count only the
      // bytes that were read.
      block.resize(ReadAt(FPosition, block));
      FBuffer = std::move(block);
      FBufferStart = FPosition;
      count = FBuffer.copy(rest.data(), rest.size());
    }
    if (count == 0) break;
    total += count;
    FPosition += static_cast<int64_t>(count);
  }
  return total;
}

void TBufferedFileStream::Write(TBytesView bytes) {
  if (bytes.empty()) return;
  // A write joins the pending block only if it continues it and fits. With a buffer of 10 and 6
  // bytes pending, 4 more are added, but 5 more send out the 6 and start a new block.
  if (!FModified || FPosition != BufferEnd() || FBuffer.size() + bytes.size() > FBufferSize) {
    FlushBuffer();
    FBufferStart = FPosition;
  }
  if (bytes.size() >= FBufferSize) {
    WriteAt(FPosition, bytes);
  } else {
    FBuffer += bytes;
    FModified = true;
  }
  FPosition += std::ssize(bytes);
}

int64_t TBufferedFileStream::GetSize() const { return std::max(FFile.GetSize(), FModified ? BufferEnd() : 0); }

void TBufferedFileStream::SetSize(int64_t size) {
  // Pending bytes go out before the cut, since writing them afterwards could lengthen the file
  // again.
  FlushBuffer();
  FFile.SetSize(CheckedOffset(size));
  FFilePosition = -1;
  FPosition = std::min(FPosition, size);
}

TStreamReader OpenTextReader(StringView fileName, TReaderOptions options) {
  if (!options.RefuseLongLine) {
    options.LineBound = ReadBounds::TextFile.Bytes;
    options.RefuseLongLine = [path = String(fileName)] { throw EFileTooLarge(path, ReadBounds::TextFile); };
  }
  return TStreamReader(std::make_unique<TFileStream>(fileName, TOpenMode::Read), options);
}

}  // namespace Norvik::Os
