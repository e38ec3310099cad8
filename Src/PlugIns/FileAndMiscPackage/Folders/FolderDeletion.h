#pragma once

#include "Platform/Files/FileOperations.h"
#include "PlugIns/FileAndMiscPackage/Package.h"

namespace Norvik::FilePackage {

/// Removes folders patiently: a program that has just ended may still be writing into one.
class TPatientDeletion : public Os::TDeletionObserver {
 public:
  /// Milliseconds: before each removal with `EnableDelay`, and before the second try of a folder in a tree.
  static constexpr uint32_t DelayBeforeRemoval = 100;
  static constexpr uint32_t PauseBeforeRetry = 1000;

  TPatientDeletion(TCZAction& action, bool delays) : FAction(action), FDelays(delays) {}

  /// Tries `remove` a second time after `pause` milliseconds. Both answer the `errno` value, or 0.
  int Retrying(const std::function<int()>& remove, uint32_t pause) {
    if (FDelays) FAction.Wait(DelayBeforeRemoval);
    const int code = remove();
    if (code == 0) return 0;
    FAction.SendMessage(Os::SysErrorMessage(code) + u" : Retrying..", TStatusTag::Warning);
    FAction.Wait(pause);
    return remove();
  }

  int RemoveFolder(StringView /*folder*/, const std::function<int()>& remove) override {
    return Retrying(remove, PauseBeforeRetry);
  }

 private:
  TCZAction& FAction;
  const bool FDelays;
};

}  // namespace Norvik::FilePackage
