#pragma once

// Every test runs in a sandbox: a fresh folder of its own, with the home, configuration, run-time and temporary folders
// redirected beside it and emptied between tests. These functions use the C++ library only, so they can serve as an
// oracle for our own file layer.

#include <string>
#include <string_view>

#include "Platform/Rtl/String.h"

namespace Norvik::Testing {

/// The running test's own folder, without a trailing separator.
String TestFolder();
/// `name` below the test's folder. An absolute name is returned as it is.
String TestPath(StringView name);
/// `name` below the root of the checkout.
String SourcePath(StringView name);
/// `name` in the folder of the built programs, libraries and plug-ins.
String BinaryPath(StringView name);

/// Writes `bytes` to `TestPath(name)`, making its folders, and returns that path.
String WriteTestFile(StringView name, std::string_view bytes = {});
/// The bytes of `TestPath(name)`. Raises when there is no such file.
std::string ReadTestFile(StringView name);
/// Whether there is an entry at `TestPath(name)`; a dangling link counts.
bool TestPathExists(StringView name);

struct TShellResult {
  int Status{0};
  std::string Output;  // standard output and standard error
};

/// Runs `command` with sh in the test's folder.
TShellResult Shell(std::string_view command);

/// Makes the sandbox and has GoogleTest renew it for each test. Call it before anything reads the environment.
void InstallSandbox();

}  // namespace Norvik::Testing
