#pragma once

// Small actions with which the runner is tested apart from the real ones. Loops, Exit Loop, parallel groups and the
// scripts (in JavaScript, the outlines' default) are the real ones.
//
//     fail Times=N               fails the first N times that it executes
//     hold                       waits until it is stopped or terminated, after logging "holding"
//     inc Variable=N             adds 1
//     block Name=x               a group; as the run leaves it before its end, `BlocksLeft` gets its name
//     secret Value=x             a group with the password variable "Secret"

#include "Support/TestRun.h"

namespace Norvik::Core {

class TRunnerTest : public testing::Test {
 public:
  static inline String BlocksLeft;

 protected:
  struct TCase {
    String Outline;
    StringView Trace;
    bool Result{true};
  };

  static void SetUpTestSuite();
  /// Builds each twice, since nothing of one build may reach the next.
  static void Check(std::initializer_list<TCase> cases);
};

}  // namespace Norvik::Core
