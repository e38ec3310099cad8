#pragma once

#include "Core/Actions/Action.h"

namespace Norvik::Core {

/// A group in an action's log that ends with the scope at the latest.
class [[nodiscard]] TMessageGroup {
 public:
  /// Unless it `isWanted`, there is no group.
  TMessageGroup(TCZAction& action, StringView name, bool isWanted = true) : FAction(isWanted ? &action : nullptr) {
    if (FAction) FAction->StartMessageGroup(name);
  }
  TMessageGroup(const TMessageGroup&) = delete;
  TMessageGroup& operator=(const TMessageGroup&) = delete;
  ~TMessageGroup() { Close(); }

  void Close() {
    if (FAction) std::exchange(FAction, nullptr)->EndMessageGroup();
  }

 private:
  TCZAction* FAction;
};

}  // namespace Norvik::Core
