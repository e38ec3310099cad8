#pragma once

#include <mutex>
#include <unordered_set>

#include "Platform/Rtl/Ref.h"
#include "Platform/Rtl/String.h"

namespace Norvik::Core {

/// Counts how often each target is running in one run. All its threads share the list. Ids are compared exactly.
class TTargetsRunning final : public TWeakReferencedObject {
 public:
  /// Whether the target was running already.
  bool EnterTarget(const String& targetID) {
    const std::lock_guard guard(FLock);
    const bool wasRunning = FRunning.contains(targetID);
    FRunning.insert(targetID);
    return wasRunning;
  }

  void LeaveTarget(const String& targetID) {
    const std::lock_guard guard(FLock);
    if (const auto entry = FRunning.find(targetID); entry != FRunning.end()) FRunning.erase(entry);
  }

 private:
  std::mutex FLock;
  std::unordered_multiset<String> FRunning;
};
using ITargetsRunning = TTargetsRunning;

}  // namespace Norvik::Core
