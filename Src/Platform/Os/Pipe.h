#pragma once

#include <optional>
#include <span>

#include "Platform/Kernel/Handle.h"
#include "Platform/Rtl/String.h"

namespace Norvik::Os {

/// A pipe between us and a child. Our end never blocks.
struct TPipe {
  enum class TDirection { FromChild, ToChild };

  /// Raises `EOSError`.
  explicit TPipe(TDirection direction);

  /// The number of bytes that could be written now.
  size_t Write(TBytesView bytes) const;
  /// The number of bytes that wait to be read.
  size_t BytesAvailable() const;

  THandle OurEnd;
  THandle ChildsEnd;
};

/// What a pipe holds now, as a view of `buffer`. Nothing at its end.
std::optional<TBytesView> ReadAvailable(const THandle& pipe, std::span<char> buffer);

}  // namespace Norvik::Os
