#pragma once

#include <functional>

namespace Norvik::Testing {

/// Runs `work` in a copy of this process, which may change its user or root. The test fails if anything fails in there.
void InChildProcess(const std::function<void()>& work);

/// The same, as an ordinary user who is given the test's folder and the temporary one first.
void AsOrdinaryUser(const std::function<void()>& work);

}  // namespace Norvik::Testing
