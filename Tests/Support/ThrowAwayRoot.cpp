#include "Support/ThrowAwayRoot.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Support/Test.h"

namespace Norvik::Testing {
namespace {

constexpr long OverlayMagic = 0x794c7630;
/// The status of a child that found no way to make the root.
constexpr int CannotMount = 77;
/// The upper layer as this process holds it open, reached through /proc, which the root mounts.
std::string UpperLayer;

std::string MountNamespace() {
  char text[64] = {};
  return readlink("/proc/self/ns/mnt", text, sizeof text - 1) > 0 ? text : "";
}

bool Exists(const std::string& path) {
  struct stat status;
  return lstat(path.c_str(), &status) == 0;
}

/// Each step must hold before the next; any that does not ends the child before `work` can run.
void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "no throw-away root: %s\n", what);
  std::fflush(nullptr);
  _exit(1);
}

/// Makes the root in the child, which is already in a namespace of its own, and enters it.
void EnterThrowAwayRoot(const std::string& parentNamespace, const std::string& folder) {
  Require(!parentNamespace.empty() && MountNamespace() != parentNamespace, "the mount namespace is not private");
  Require(mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0, "mounts are still shared");
  Require(mkdir(folder.c_str(), 0700) == 0, "no folder for the overlay");
  if (mount("none", folder.c_str(), "tmpfs", 0, "size=256m") != 0) _exit(CannotMount);
  const std::string upper = folder + "/upper", work = folder + "/work", merged = folder + "/root";
  for (const std::string& each : {upper, work, merged}) Require(mkdir(each.c_str(), 0755) == 0, "no overlay folders");
  const std::string options = "lowerdir=/,upperdir=" + upper + ",workdir=" + work;
  if (mount("overlay", merged.c_str(), "overlay", 0, options.c_str()) != 0) _exit(CannotMount);
  Require(mount("proc", (merged + "/proc").c_str(), "proc", 0, nullptr) == 0, "no /proc");
  Require(mount("/dev", (merged + "/dev").c_str(), nullptr, MS_BIND | MS_REC, nullptr) == 0, "no /dev");

  const std::string marker = "/.throw-away-root-" + std::to_string(getpid());
  Require(!Exists(marker), "a marker is already in the machine's root");
  FILE* file = std::fopen((merged + marker).c_str(), "w");
  Require(file && std::fclose(file) == 0, "cannot write into the overlay");
  Require(!Exists(marker), "what is written into the overlay reaches the machine");
  const int upperLayer = open(upper.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  Require(upperLayer >= 0, "cannot hold the upper layer");
  UpperLayer = "/proc/" + std::to_string(getpid()) + "/fd/" + std::to_string(upperLayer);

  Require(chroot(merged.c_str()) == 0 && chdir("/") == 0, "cannot enter the overlay");
  struct statfs root;
  Require(statfs("/", &root) == 0 && root.f_type == OverlayMagic, "the root is not the overlay");
  Require(Exists(marker), "the root is not the overlay that holds the marker");
  Require(unlink(marker.c_str()) == 0, "cannot remove the marker");
}

std::string ChangesOutside(const std::vector<std::string>& except) {
  std::string entries = "find . -mindepth 1";
  for (const std::string_view folder : except) {
    entries += " -path '." + std::string(folder) + "' -prune -o";
    // The folders above one are in the layer once anything in it changed, which says nothing of them.
    for (size_t slash = folder.find('/', 1); slash != std::string_view::npos; slash = folder.find('/', slash + 1))
      entries += " -path '." + std::string(folder.substr(0, slash)) + "' -type d -o";
  }
  return Shell("cd " + ThrowAwayUpperLayer() + " && { " + entries +
               " \\( -type d -printf '%P/ %m\\n' -o -type l -printf '%P -> %l\\n' -o -type f -printf '%P %m %s %T@\\n' "
               "-o -printf '%P %y %m\\n' \\) ; " +
               entries + " -type f -exec md5sum {} + ; } | LC_ALL=C sort")
      .Output;
}

}  // namespace

std::string ThrowAwayUpperLayer() {
  if (UpperLayer.empty()) throw Exception(u"There is no throw-away root outside InThrowAwayRoot");
  return UpperLayer;
}

std::string ThrowAwayChanges(std::initializer_list<std::string_view> except) {
  return ChangesOutside(std::vector<std::string>(except.begin(), except.end()));
}

std::string ThrowAwayChangesOutsideTheSandbox(std::initializer_list<std::string_view> except) {
  std::vector<std::string> folders(except.begin(), except.end());
  const std::string test = ToUtf8(TestFolder());
  folders.push_back(test.substr(0, test.rfind('/')));
  folders.emplace_back("/run/lock");
  return ChangesOutside(folders);
}

void InThrowAwayRoot(const std::function<void()>& work) {
  if (geteuid() != 0) GTEST_SKIP() << "only root may make a throw-away root";
  const std::string parentNamespace = MountNamespace();
  // Beside the test's folder, so that the overlay does not show it within itself.
  const std::string folder = ToUtf8(TestFolder()) + "-root";
  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (unshare(CLONE_NEWNS) != 0) _exit(CannotMount);
    EnterThrowAwayRoot(parentNamespace, folder);
    EXPECT_NO_THROW(work());
    std::fflush(nullptr);
    _exit(testing::Test::HasFailure() ? 1 : 0);
  }
  int status = -1;
  waitpid(child, &status, 0);
  rmdir(folder.c_str());
  if (WIFEXITED(status) && WEXITSTATUS(status) == CannotMount) GTEST_SKIP() << "this container may not mount";
  EXPECT_EQ(status, 0) << "the child process failed";
}

}  // namespace Norvik::Testing
