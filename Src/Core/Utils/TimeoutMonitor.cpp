/*
 * Runs one thread per monitor that sleeps on a cancellation token for the target's limit, and
 * calls the target only if the token was not cancelled first.
 */
#include "Core/Utils/TimeoutMonitor.h"

#include "Core/Utils/Diagnostics.h"
#include "Platform/Rtl/Exception.h"

namespace Norvik::Core {
namespace {

void Monitor(const Ref<ICZTimeoutTarget>& target, const Ref<Os::TCancellationToken>& cancelled) {
  try {
    // A negative limit counts as zero minutes.
    const std::chrono::minutes limit(std::max(target->GetTimeoutMinutes(), 0));
    if (!cancelled->WaitFor(limit)) target->TimeoutExpired();
  } catch (const std::exception& error) {
    // An exception that left the thread's function would end the process.
    TDiagnostics::Log()->Log(ILogger::TLevel::Error, ExceptionMessage(error));
  }
}

}  // namespace

TTimeoutMonitorThread::TTimeoutMonitorThread(Ref<ICZTimeoutTarget> target)
    : FThread(Monitor, std::move(target), FCancelled) {}

TTimeoutMonitorThread::~TTimeoutMonitorThread() {
  FCancelled->Cancel();
  // When the target destroys its monitor from within `TimeoutExpired`, this runs on the monitor's
  // own thread, which cannot join itself.
  FThread.get_id() == std::this_thread::get_id() ? FThread.detach() : FThread.join();
}

}  // namespace Norvik::Core
