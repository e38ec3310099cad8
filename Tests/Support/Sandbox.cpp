#include "Support/Sandbox.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

#include "Platform/Kernel/Environment.h"
#include "Platform/Rtl/Exception.h"

namespace Norvik::Testing {
namespace {

namespace fs = std::filesystem;

constexpr std::pair<const char*, const char*> RedirectedFolders[] = {
    {"HOME", "home"},           {"XDG_CONFIG_HOME", "user"}, {"XDG_CONFIG_DIRS", "machine"},
    {"XDG_RUNTIME_DIR", "run"}, {"TMPDIR", "tmp"},
};

/// All that a test's children see of what the caller had set: the search path, the settings of the sanitizers (the
/// thread sanitizer's tests of Mono set its collector's mode before `main`), and `CZ_UPDATE_DOCS`, by which
/// Tools/update-docs asks the reference's test to write Docs/Actions.md. Anything else would make a test answer
/// differently from one caller to the next: OMP_NUM_THREADS changes what nproc says, LC_ALL the tools' messages,
/// NO_COLOR the console's colours, UseSharedCompilation what xbuild does. A test that needs a variable sets it.
constexpr std::string_view KeptVariables[] = {"PATH",          "ASAN_OPTIONS",         "LSAN_OPTIONS",  "TSAN_OPTIONS",
                                              "UBSAN_OPTIONS", "MONO_THREADS_SUSPEND", "CZ_UPDATE_DOCS"};

fs::path sandboxRoot;

void KeepOnlyTheTestsEnvironment() {
  std::vector<std::string> dropped;
  for (char** entry = environ; *entry; ++entry) {
    const std::string_view variable = *entry;
    const std::string_view name = variable.substr(0, variable.find('='));
    if (std::ranges::find(KeptVariables, name) == std::end(KeptVariables)) dropped.emplace_back(name);
  }
  for (const std::string& name : dropped) unsetenv(name.c_str());
  // The one locale of the tools' messages and of their sorting.
  setenv("LANG", "C.UTF-8", 1);
}

fs::path NativePath(StringView name) { return sandboxRoot / "test" / ToUtf8(name); }

void RenewFolder(const fs::path& folder) {
  fs::remove_all(folder);
  fs::create_directory(folder);
}

class TSandboxKeeper final : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo&) override {
    RenewFolder(sandboxRoot / "test");
    for (const auto& [variable, folder] : RedirectedFolders) RenewFolder(sandboxRoot / folder);
    RestoreEnvironment();
  }

 private:
  /// A test that sets or removes a variable of the process-wide block does so for itself alone.
  static void RestoreEnvironment() {
    const Os::TEnvironment& inherited = Os::TEnvironment::Inherited();
    const Os::TEnvironment current = Os::TEnvironment::Current();
    for (const Os::TEnvironment::TEntry& entry : current.Entries()) {
      if (!inherited.Find(entry.Name)) Os::RemoveEnvironmentVariable(entry.Name);
    }
    for (const Os::TEnvironment::TEntry& entry : inherited.Entries()) {
      if (Os::FindEnvironmentVariable(entry.Name) != entry.Value) Os::SetEnvironmentVariable(entry.Name, entry.Value);
    }
  }
};

}  // namespace

String TestFolder() { return FromUtf8((sandboxRoot / "test").native()); }

String TestPath(StringView name) { return FromUtf8(NativePath(name).native()); }

String SourcePath(StringView name) { return FromUtf8(CZ_SOURCE_FOLDER "/") + name; }

String BinaryPath(StringView name) {
  return FromUtf8((fs::read_symlink("/proc/self/exe").parent_path() / ToUtf8(name)).native());
}

String WriteTestFile(StringView name, std::string_view bytes) {
  const fs::path path = NativePath(name);
  fs::create_directories(path.parent_path());
  if (!(std::ofstream(path, std::ios::binary) << bytes)) throw Exception(u"Cannot write " + name);
  return TestPath(name);
}

std::string ReadTestFile(StringView name) {
  std::ifstream file(NativePath(name), std::ios::binary);
  if (!file) throw Exception(u"Cannot read " + name);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

bool TestPathExists(StringView name) { return fs::exists(fs::symlink_status(NativePath(name))); }

TShellResult Shell(std::string_view command) {
  const std::string script = "exec 2>&1; cd '" + ToUtf8(TestFolder()) + "' || exit\n" + std::string(command);
  FILE* pipe = popen(script.c_str(), "re");
  if (!pipe) throw Exception(u"Cannot start the shell");
  TShellResult result;
  char buffer[4096];
  while (const size_t count = fread(buffer, 1, sizeof buffer, pipe)) result.Output.append(buffer, count);
  const int status = pclose(pipe);
  result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

void InstallSandbox() {
  std::string root = fs::canonical(fs::temp_directory_path()) / "cztest-XXXXXX";
  if (!mkdtemp(root.data())) throw Exception(u"Cannot create " + FromUtf8(root));
  sandboxRoot = root;
  // Some tests run a program as an ordinary user, who must be able to reach the sandbox.
  fs::permissions(sandboxRoot, fs::perms::group_exec | fs::perms::others_exec, fs::perm_options::add);
  std::atexit([] {
    std::error_code ignored;
    fs::remove_all(sandboxRoot, ignored);
  });

  KeepOnlyTheTestsEnvironment();
  for (const auto& [variable, folder] : RedirectedFolders) setenv(variable, (sandboxRoot / folder).c_str(), 1);
  const char* path = getenv("PATH");
  setenv("PATH", ("/usr/bin:" + std::string(path ? path : "/bin")).c_str(), 1);
  testing::UnitTest::GetInstance()->listeners().Append(new TSandboxKeeper);
}

}  // namespace Norvik::Testing
