// Usage: WithoutProcessDescriptors PROGRAM [ARGUMENT...]
// Runs the program, and all that it starts, where the system answers that it does not know the calls that hold a
// process by a descriptor (`pidfd_open`, `pidfd_send_signal`), as a kernel before 5.3 does, or a tool that runs a
// program and does not know them. It fails before the program starts if the system would not take the filter.

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>

namespace {

/// For this machine's calls only: a call of another architecture's numbers is refused.
constexpr unsigned Architecture =
#if defined(__x86_64__)
    AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    AUDIT_ARCH_AARCH64;
#else
#error "Name this architecture's audit number."
#endif

bool TakeAwayProcessDescriptors() {
  constexpr unsigned Unknown = SECCOMP_RET_ERRNO | ENOSYS;
  sock_filter program[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, Architecture, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_pidfd_open, 2, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_pidfd_send_signal, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_RET | BPF_K, Unknown),
  };
  const sock_fprog filter = {.len = sizeof program / sizeof program[0], .filter = program};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0 &&
         syscall(SYS_pidfd_open, getpid(), 0) < 0 && errno == ENOSYS;
}

}  // namespace

int main(int count, char** arguments) {
  if (count < 2) {
    std::fputs("Usage: WithoutProcessDescriptors PROGRAM [ARGUMENT...]\n", stderr);
    return 2;
  }
  if (!TakeAwayProcessDescriptors()) {
    std::perror("WithoutProcessDescriptors: the system did not take the filter");
    return 1;
  }
  execvp(arguments[1], arguments + 1);
  std::perror(arguments[1]);
  return 127;
}
