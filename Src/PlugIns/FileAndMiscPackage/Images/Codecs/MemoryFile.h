/*
 * Acts as a file in memory, with one position that reading and writing share and move on.
 */
#pragma once

#include <algorithm>

#include "Platform/Rtl/String.h"

namespace Norvik::FilePackage {

/// What a library's callbacks read from or write to.
struct TMemoryFile {
  TBytes Bytes;
  size_t Position{0};

  static TMemoryFile& Of(void* userData) { return *static_cast<TMemoryFile*>(userData); }

  size_t Read(void* buffer, size_t size) {
    // Clamped because copy throws for a start beyond the end; the count is then 0.
    const size_t count = Bytes.copy(static_cast<char*>(buffer), size, std::min(Position, Bytes.size()));
    Position += count;
    return count;
  }
  size_t Write(const void* buffer, size_t size) {
    // The gap that a seek left is filled with zeros.
    if (Position > Bytes.size()) Bytes.resize(Position);
    Bytes.replace(Position, size, static_cast<const char*>(buffer), size);
    Position += size;
    return size;
  }
};

}  // namespace Norvik::FilePackage
