#pragma once

#include <functional>
#include <string>

namespace Norvik::Testing {

/// Runs `work` in a copy of this process, which may change its user or root. The test fails if anything fails in there.
void InChildProcess(const std::function<void()>& work);

/// The same, in a mount namespace of its own where `folder`, below the test's folder, is a file system of its own, made
/// where it is missing. The test is skipped where this process may not mount.
void WithSecondFileSystem(const std::string& folder, const std::function<void()>& work);

/// The same, as an ordinary user who is given the test's folder and the temporary one first.
void AsOrdinaryUser(const std::function<void()>& work);

}  // namespace Norvik::Testing
