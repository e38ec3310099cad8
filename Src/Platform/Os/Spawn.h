#pragma once

// The one way to start a program: without a shell, in a session of its own, with default signal handling and no
// descriptors but its three streams.

#include <functional>

#include "Platform/Kernel/Environment.h"
#include "Platform/Kernel/Error.h"
#include "Platform/Kernel/Event.h"
#include "Platform/Os/ProcessHandle.h"
#include "Platform/Os/UserAccount.h"

namespace Norvik::Os {

/// In place of a stream's descriptor.
inline constexpr int NullDevice = -1;

struct TSpawnOptions {
  /// A path, which starts from our current folder and not from `StartFolder`, or a bare name to look for in PATH.
  String Program;
  /// Without the program's own name.
  std::vector<String> Arguments;
  /// The current folder when empty.
  String StartFolder;
  TEnvironment Environment{TEnvironment::Current()};
  /// The descriptors of ours that become the child's streams.
  int Input{NullDevice};
  int Output{NullDevice};
  int Error{NullDevice};
  /// A value that we have no right to give is ignored.
  std::optional<int> Nice;
  /// A bit for each processor that it may use; 0 leaves it ours.
  uint32_t Processors{0};
  std::optional<TUserAccount> User;

  /// Sets `User`, and the variables that name the user.
  void RunAs(TUserAccount user);
};

/// The absolute path that `TSpawnOptions::Program` stands for. A name ending in ".exe" is also tried without.
std::optional<String> FindProgram(StringView program, const TEnvironment& environment);
/// How a program that did not start is reported: "Failed to execute program. Error : " and the reason.
String FailedToExecute(const EOSError& reason);

/// `FindProgram`, or raises `EOSError` whose message names the program and, for a bare name, the PATH that was
/// searched.
String LocateProgram(StringView program, const TEnvironment& environment);

/// A program that we started. It is reaped only after this object is gone and its end has shown, so its id is never
/// reused while we may signal it. One that still runs then is left running, and reaped in the background.
class TChildProcess {
 public:
  /// Starts it, or raises `EOSError` with the system's reason.
  explicit TChildProcess(const TSpawnOptions& options);
  TChildProcess(const TChildProcess&) = delete;
  TChildProcess& operator=(const TChildProcess&) = delete;
  ~TChildProcess();

  int Id() const { return FId; }
  /// Readable once the child has ended.
  int Descriptor() const { return FHandle.Descriptor(); }
  const TProcessHandle& Handle() const { return FHandle; }
  /// Nothing while it runs. Death by signal n is 128 + n.
  std::optional<int> ExitCode() const;
  bool EndedBySignal() const;
  /// The exit code, or nothing when the time ran out or `abort`, a manual event that is tested first, was set.
  std::optional<int> WaitFor(const TDeadline& deadline = Infinite, const TEvent* abort = nullptr) const;
  /// Ends the child and its group: SIGTERM, and SIGKILL once the child has gone or two seconds have. Safe from any
  /// thread.
  void Terminate() const;

 private:
  int FId;
  TProcessHandle FHandle;
};

/// Hears each program that is about to start, found or not, on the thread that starts it: the one place that every
/// start passes, so that a test can record what the code under test hands to programs. An empty one stops it.
void ListenToStarts(std::function<void(const TSpawnOptions&)> listener);

/// Throws away what comes through the pipe, which must not block, until its end. So a daemon can go on writing.
void DrainInBackground(THandle pipe);

}  // namespace Norvik::Os
