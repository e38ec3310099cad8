#pragma once

#include <memory>

#include "Platform/Rtl/String.h"

namespace Norvik::Os {

/// One hold on a lock that all users of the machine share by name. The holding thread may take it again, and any thread
/// may let go of it, by destroying the object. Failures raise `EOSError`.
class TNamedMutex {
 public:
  /// Never waits: null when another thread or process holds it.
  static std::unique_ptr<TNamedMutex> TryAcquire(StringView name);
  /// A mutex exists while somebody holds it.
  static bool Exists(StringView name);

  TNamedMutex(const TNamedMutex&) = delete;
  TNamedMutex& operator=(const TNamedMutex&) = delete;
  ~TNamedMutex();

  /// Whether the process that held it before ended without letting go.
  bool WasAbandoned() const { return FWasAbandoned; }

 private:
  TNamedMutex(StringView name, bool wasAbandoned) : FName(name), FWasAbandoned(wasAbandoned) {}

  const String FName;
  const bool FWasAbandoned;
};

}  // namespace Norvik::Os
