#pragma once

#include <functional>

namespace Norvik::Testing {

/// Runs `work` in a copy of this process whose root is a throw-away one: in a mount namespace of its own, an overlay
/// of the machine's root whose changes go to a tmpfs becomes its root, with /proc and /dev mounted in it. Whatever
/// `work` deletes or writes, also outside the test's folder, is changed only there and gone when it ends. It fails
/// closed: `work` runs only once the namespace is private, "/" is the overlay, and a file written there is missing
/// from the machine. The test is skipped where this process may not mount.
void InThrowAwayRoot(const std::function<void()>& work);

}  // namespace Norvik::Testing
