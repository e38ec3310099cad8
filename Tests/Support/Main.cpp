#include <gmock/gmock.h>

#include <cstdio>

#include "Support/Sandbox.h"

namespace {

/// Names the file of a test whose failure may not: an exception, a crash or the time limit. CTest runs each test in a
/// process of its own and shows its output when it fails, so there the line comes first; in a longer run it follows a
/// failure.
class TLocationPrinter final : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo& test) override {
    if (IsAlone()) Print(test, "");
  }
  void OnTestEnd(const testing::TestInfo& test) override {
    if (!IsAlone() && test.result()->Failed()) Print(test, " failed");
  }

 private:
  static bool IsAlone() { return testing::UnitTest::GetInstance()->test_to_run_count() == 1; }
  static void Print(const testing::TestInfo& test, const char* outcome) {
    std::printf("%s:%d: %s.%s%s\n", test.file(), test.line(), test.test_suite_name(), test.name(), outcome);
    std::fflush(stdout);
  }
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  Norvik::Testing::InstallSandbox();
  testing::UnitTest::GetInstance()->listeners().Append(new TLocationPrinter);
  return RUN_ALL_TESTS();
}
