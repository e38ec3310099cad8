#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <vector>

#include "Platform/Kernel/Handle.h"
#include "Platform/Os/Console.h"
#include "Support/ChildProcess.h"
#include "Support/Test.h"

namespace Norvik::Os {
namespace {

using namespace Testing;

/// How a copy of this process with the console's handlers ends after `work`: its wait status.
int StatusAfter(void (*work)()) {
  const pid_t child = fork();
  if (child == 0) {
    work();
    _exit(WasStopSignalled() ? 8 : 0);
  }
  int status = -1;
  waitpid(child, &status, 0);
  return status;
}

// The handlers are installed in a copy of the test program, which ends with them.
TEST(ConsoleHandlers, WhatTheProgramOrTheSystemSendsItselfIsNoRequestToStop) {
  InChildProcess([] {
    InstallConsoleHandlers([] {});
    // A write past the file-size limit fails, and the program goes on.
    const rlimit limit{.rlim_cur = 4096, .rlim_max = RLIM_INFINITY};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const THandle file(open(ToUtf8(TestPath(u"big")).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    const std::vector<char> bytes(8192);
    ASSERT_EQ(write(file.Get(), bytes.data(), bytes.size()), 4096);
    EXPECT_EQ(write(file.Get(), bytes.data(), bytes.size()), -1);
    EXPECT_EQ(errno, EFBIG);
    raise(SIGXFSZ);
    EXPECT_FALSE(WasStopSignalled());

    // A fault that the program raises itself ends it as it would have.
    for (const auto fault : {+[] { raise(SIGSYS); }, +[] { raise(SIGABRT); }}) {
      const int status = StatusAfter(fault);
      EXPECT_TRUE(WIFSIGNALED(status) && (WTERMSIG(status) == SIGSYS || WTERMSIG(status) == SIGABRT)) << status;
    }
    EXPECT_FALSE(WasStopSignalled());

    // Any other signal asks the build to stop, also one that the program sends itself.
    EXPECT_EQ(WEXITSTATUS(StatusAfter([] { raise(SIGRTMIN + 3); })), 8);
    EXPECT_EQ(WEXITSTATUS(StatusAfter([] { raise(SIGPROF); })), 8);
  });
}

}  // namespace
}  // namespace Norvik::Os
