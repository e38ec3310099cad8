#pragma once

// The fixture of a plug-in package's tests.

#include "Support/TestRun.h"

namespace Norvik::Testing {

/// Loads a plug-in from beside the test programs as `czcmd` does, so without its pages, and makes the test's folder the
/// current one. A package's fixture names its file: `Checkout() : TPlugInTest(u"CZSubversion.bpl") {}`.
class TPlugInTest : public testing::Test {
 protected:
  explicit TPlugInTest(StringView fileName) : FFileName(fileName) {}
  void SetUp() override;

  /// The output of a shell command that must succeed.
  static std::string Sh(std::string_view command);
  /// The paths of all that is below a folder, sorted, with a blank after each.
  static std::string Tree(const std::string& folder = ".");

  /// The log of a build that must succeed, and the errors of one that must fail.
  static std::vector<String> Succeeds(StringView outline);
  static std::vector<String> Fails(StringView outline);

 private:
  String FFileName;
};

}  // namespace Norvik::Testing
