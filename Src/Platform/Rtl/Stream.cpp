/*
 * Builds bulk reading and copying on the virtual `Read` and `Write`, and implements those over a
 * byte string whose position may lie past its end.
 */
#include "Platform/Rtl/Stream.h"

#include <algorithm>

#include "Platform/Rtl/Format.h"

namespace Norvik {
namespace {

constexpr size_t BlockSize = 64 * 1024;

}  // namespace

TBytes TStream::ReadBytes(size_t count) {
  // The count may come from a damaged file, so memory is taken only as bytes arrive.
  TBytes bytes;
  while (bytes.size() < count) {
    const size_t start = bytes.size();
    // Successive requests are 64, 64, 128 and 256 KiB, doubling what has arrived but never passing
    // `count`.
    const size_t wanted = std::min(count - start, std::max(start, BlockSize));
    bytes.resize(start + wanted);
    bytes.resize(start + Read(std::span(bytes).subspan(start)));
    // A short read means the end, so `Read` is not called again.
    if (bytes.size() < start + wanted) break;
  }
  return bytes;
}

TBytes TStream::ReadToEnd() { return ReadBytes(TBytes::npos); }

void TStream::ForEachBlock(const std::function<void(TBytesView)>& take) {
  TBytes block(BlockSize, '\0');
  while (const size_t count = Read(block)) take({block.data(), count});
}

int64_t TStream::CopyFrom(TStream& source) {
  int64_t total = 0;
  source.ForEachBlock([&](TBytesView block) {
    Write(block);
    total += std::ssize(block);
  });
  return total;
}

int64_t TStream::CheckedOffset(int64_t offset) {
  if (offset < 0) throw EStreamError(Format(u"Invalid stream position %d", offset));
  return offset;
}

size_t TMemoryStream::Read(std::span<char> buffer) {
  // Past the end, `copy` would throw instead of returning 0.
  if (FPosition >= FBytes.size()) return 0;
  const size_t count = FBytes.copy(buffer.data(), buffer.size(), FPosition);
  FPosition += count;
  return count;
}

void TMemoryStream::Write(TBytesView bytes) {
  // `replace` throws when it starts past the end, so the gap is filled first.
  if (FPosition > FBytes.size()) FBytes.resize(FPosition);
  // Overwrites, then extends: four bytes written at position 8 of 10 leave 12.
  FBytes.replace(FPosition, bytes.size(), bytes);
  FPosition += bytes.size();
}

void TMemoryStream::SetSize(int64_t size) {
  FBytes.resize(CheckedOffset(size));
  FPosition = std::min(FPosition, FBytes.size());
}

}  // namespace Norvik
