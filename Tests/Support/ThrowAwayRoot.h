#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Norvik::Testing {

/// Runs `work` in a copy of this process whose root is a throw-away one: in a mount namespace of its own, an overlay
/// of the machine's root whose changes go to a tmpfs becomes its root, with /proc and /dev mounted in it. Whatever
/// `work` deletes or writes, also outside the test's folder, is changed only there and gone when it ends. It fails
/// closed: `work` runs only once the namespace is private, "/" is the overlay, and a file written there is missing
/// from the machine. The test is skipped where this process may not mount.
void InThrowAwayRoot(const std::function<void()>& work);

/// Within `work`, the overlay's upper layer of its root, by a name that reaches it from there: it holds what `work`
/// made, changed or removed so far (a removed entry as a character device 0/0), and nothing of what the machine
/// changes meanwhile below it, such as a package installed or a folder made in "/srv".
std::string ThrowAwayUpperLayer();

/// Within `work`, what it changed in its root so far, outside the folders `except` (absolute): a sorted line for each
/// entry of the upper layer with its kind and mode, a file's size, time and digest, and a link's target. Two calls
/// differ where an entry of the root was made, removed or changed between them, whatever the machine did meanwhile.
std::string ThrowAwayChanges(std::initializer_list<std::string_view> except = {});

/// `ThrowAwayChanges` outside the sandbox too, that is the test's folder and the home, settings and temporary folders
/// beside it, and outside "/run/lock", where czcmd holds its lock files while it runs: what a build that the test
/// starts changed of the machine's folders, for a test that starts czcmd, which runs in the same root.
std::string ThrowAwayChangesOutsideTheSandbox(std::initializer_list<std::string_view> except = {});

}  // namespace Norvik::Testing
