#pragma once

// The version resource of a Windows program or library. No file, however damaged, makes these raise.

#include <array>
#include <cstdint>
#include <optional>

#include "Platform/Rtl/String.h"

namespace Norvik::Os {

class TVersionResource {
 public:
  struct TFixedInfo {
    uint32_t Signature{0};
    /// Major, minor, release and build.
    std::array<uint16_t, 4> FileVersion{};
  };

  /// Nothing unless it is a PE32 or PE32+ file that has one.
  static std::optional<TVersionResource> Find(StringView fileName);

  /// False when the resource is cut short or malformed. Then it holds nothing.
  bool IsReadable() const;
  /// Whether the resource claims to have a fixed part, which may still be too short to read.
  bool HasFixedInfo() const;
  std::optional<TFixedInfo> GetFixedInfo() const;
  /// An entry in the string table of the first translation, or empty text. The name ignores case.
  String GetString(StringView name) const;

 private:
  explicit TVersionResource(TBytes bytes) : FBytes(std::move(bytes)) {}

  TBytes FBytes;
};

}  // namespace Norvik::Os
