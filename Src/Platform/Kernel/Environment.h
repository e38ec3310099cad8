#pragma once

// The process has one environment block, seeded at its first use. We never call `setenv`; every child is handed a
// block.

#include <optional>

#include "Platform/Rtl/String.h"

namespace Norvik::Os {

/// Environment variables, in the order in which they came. It is a value. A name is matched exactly, else without case.
/// Empty values and bytes that are not UTF-8 are kept.
class TEnvironment {
 public:
  struct TEntry {
    String Name;
    String Value;
  };

  const std::vector<TEntry>& Entries() const { return FEntries; }
  std::optional<String> Find(StringView name) const;
  /// A variable that is replaced keeps its spelling. An empty name, or one with "=", raises `EOSError`.
  void Set(StringView name, StringView value);
  /// Sets the variable of each "name=value" line, and skips any other line.
  void ApplyValues(std::span<const String> lines);
  /// Whether there was such a variable.
  bool Remove(StringView name);

  /// What the process was started with. The user's and the machine's folders follow this and no later change.
  static const TEnvironment& Inherited();
  /// A copy of the process-wide block.
  static TEnvironment Current();

 private:
  std::optional<size_t> PositionOf(StringView name) const;

  std::vector<TEntry> FEntries;
};

// The process-wide block; safe from any thread.

std::optional<String> FindEnvironmentVariable(StringView name);
/// Empty when there is none.
String GetEnvironmentVariable(StringView name);
void SetEnvironmentVariable(StringView name, StringView value);
bool RemoveEnvironmentVariable(StringView name);

}  // namespace Norvik::Os
