#include "Core/Scripting/Managed/HostProcess.h"

#include "Platform/Os/LocalSocket.h"
#include "Platform/Os/Pipe.h"
#include "Platform/Os/Spawn.h"
#include "Platform/Rtl/Finally.h"

namespace Norvik::Core {
namespace {

/// One of the child's streams, cut into lines.
struct TLineSource {
  Os::THandle Handle;
  std::function<void(StringView)> OnLine;
  TBytes Pending;

  /// Reads once, and answers the number of bytes.
  size_t Read() {
    if (!Handle) return 0;
    std::array<char, 16384> buffer;
    const std::optional<TBytesView> bytes = Os::ReadAvailable(Handle, buffer);
    if (!bytes) {
      Handle = {};
      return 0;
    }
    TBytesView rest = *bytes;
    for (size_t end; (end = rest.find('\n')) != TBytesView::npos; rest.remove_prefix(end + 1)) {
      Pending += rest.substr(0, end);
      Deliver();
    }
    Pending += rest;
    return bytes->size();
  }

  /// Takes what the child has left. A program that it started may write on for ever, so there is a limit.
  void Drain() {
    constexpr size_t LargestBuffer = 4 << 20;
    for (size_t total = 0, count; total < LargestBuffer && (count = Read()) > 0;) total += count;
    if (!Pending.empty()) Deliver();
  }

  void Deliver() { OnLine(FromUtf8(std::exchange(Pending, {}))); }
};

}  // namespace

std::optional<int> RunHostProcess(StringView program, std::vector<String> arguments, StringView firstMessage,
                                  const THostListener& listener, const Os::TEvent& interrupt) {
  Os::TLocalSocket socket;
  Os::TPipe outputPipe(Os::TPipe::TDirection::FromChild);
  Os::TPipe errorPipe(Os::TPipe::TDirection::FromChild);
  arguments.push_back(socket.Address());
  const Os::TChildProcess child({.Program = String(program),
                                 .Arguments = std::move(arguments),
                                 .Output = outputPipe.ChildsEnd.Get(),
                                 .Error = errorPipe.ChildsEnd.Get()});
  outputPipe.ChildsEnd = {};
  errorPipe.ChildsEnd = {};
  bool hasEnded = false;
  const Finally endGroup([&] {
    if (!hasEnded) child.Terminate();
  });

  TBytes outgoing = ToValidUtf8(firstMessage) + '\n';
  const auto answer = [&](StringView line) {
    if (const std::optional<String> reply = listener.OnMessage(line)) outgoing += ToValidUtf8(*reply) + '\n';
  };
  TLineSource messages{{}, answer, {}};
  TLineSource output{std::move(outputPipe.OurEnd), listener.OnOutput, {}};
  TLineSource errors{std::move(errorPipe.OurEnd), listener.OnErrorOutput, {}};

  while (!hasEnded) {
    const std::array readable{interrupt.Descriptor(), socket.ListeningDescriptor(), child.Descriptor(),
                              output.Handle.Get(),    errors.Handle.Get(),          messages.Handle.Get()};
    constexpr size_t Listening = 1;
    const int writable = outgoing.empty() ? -1 : messages.Handle.Get();
    if (Os::WaitForDescriptors(readable, writable, Os::Infinite) == Listening) messages.Handle = socket.Accept();
    if (interrupt.IsSet()) return std::nullopt;
    hasEnded = child.ExitCode().has_value();
    for (TLineSource* source : {&output, &errors, &messages}) source->Read();
    if (messages.Handle && !outgoing.empty()) outgoing.erase(0, Os::TLocalSocket::Send(messages.Handle, outgoing));
  }
  for (TLineSource* source : {&output, &errors, &messages}) source->Drain();
  for (TLineSource* source : {&output, &errors}) {
    if (source->Handle) Os::DrainInBackground(std::move(source->Handle));
  }
  return child.ExitCode();
}

}  // namespace Norvik::Core
