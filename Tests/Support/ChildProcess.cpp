/*
 * Runs work in a forked child, so that its changes of user or mounts stay there, and reports its
 * failures in the parent.
 */
#include "Support/ChildProcess.h"

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "Support/Test.h"

namespace Norvik::Testing {

void InChildProcess(const std::function<void()>& work) {
  // Output still buffered at the fork would be written by both processes.
  fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    EXPECT_NO_THROW(work());
    fflush(nullptr);
    // The child must end here, or it would go on with the parent's remaining tests.
    _exit(testing::Test::HasFailure() ? 1 : 0);
  }
  int status = -1;
  waitpid(child, &status, 0);
  EXPECT_EQ(status, 0) << "the child process failed";
}

void WithSecondFileSystem(const std::string& folder, const std::function<void()>& work) {
  if (Shell("unshare --mount true").Status != 0) GTEST_SKIP() << "this user or container may not mount";
  InChildProcess([&] {
    ASSERT_EQ(unshare(CLONE_NEWNS), 0);
    // Mounts are made private first, or the new one could spread to the parent's namespace.
    ASSERT_EQ(Shell("mount --make-rprivate / && mkdir -p " + folder + " && mount -t tmpfs none " + folder).Status, 0);
    work();
  });
}

void AsOrdinaryUser(const std::function<void()>& work) {
  constexpr int Nobody = 65534;
  const bool isRoot = geteuid() == 0;
  if (isRoot) Shell("chown -hR " + std::to_string(Nobody) + " . \"$TMPDIR\"");
  InChildProcess([&] {
    // The group goes first, since setuid gives up the right to change it.
    ASSERT_TRUE(!isRoot || (setgid(Nobody) == 0 && setuid(Nobody) == 0));
    work();
  });
}

}  // namespace Norvik::Testing
