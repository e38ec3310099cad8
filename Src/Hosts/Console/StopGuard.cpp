#include "Hosts/Console/StopGuard.h"

#include <atomic>
#include <cstdlib>

#include "Core/Logging/LogArchive.h"
#include "Core/Stepping/LogReceiver.h"
#include "Core/Utils/ReturnCodes.h"
#include "Hosts/Console/Failure.h"
#include "Platform/Os/Console.h"
#include "Platform/Os/Descendants.h"

namespace Norvik::Console {
namespace {

/// What a child gets between SIGTERM and SIGKILL.
constexpr Os::TMilliSeconds Grace{2000};

std::atomic<const Os::TDoorbell*> current = nullptr;

}  // namespace

TStopGuard::TStopGuard() {
  current = &FSignalled;
  if (Os::WasStopSignalled()) FSignalled.Ring();
  FThread = std::thread([this] { Guard(); });
}

TStopGuard::~TStopGuard() {
  current = nullptr;
  FEnding.Set();
  FThread.join();
}

void TStopGuard::Notify() {
  if (const Os::TDoorbell* bell = current) bell->Ring();
}

void TStopGuard::Watch(Ref<Core::ICZApplicationInstance> application) {
  const std::lock_guard lock(FLock);
  FApplication = std::move(application);
}

void TStopGuard::Guard() {
  const int signalled[] = {FSignalled.Descriptor(), FEnding.Descriptor()};
  if (Os::WaitForReadable(signalled) != 0 || FEnding.WaitFor(Os::TDeadline::InRealTime(Grace))) return;
  Os::EndDescendants();
  const std::lock_guard lock(FLock);
  if (FEnding.IsSet()) return;  // the program has come to its end meanwhile
  try {
    CloseLog();
  } catch (const std::exception& error) {
    PrintError(u"The log could not be closed: " + ExceptionMessage(error));
  }
  PrintError(u"The build did not stop within 2 s of the signal, so czcmd ended it and closed its log.");
  // The threads that still run cannot be waited for, and nothing that the program holds needs more than the system
  // gives back.
  std::_Exit(static_cast<int>(Core::TReturnCode::RunAborted));
}

void TStopGuard::CloseLog() {
  if (!FApplication) return;
  const Ref<Core::ICZLogArchive> archive = FApplication->GetLogFile();
  if (!archive || !archive->GetIsOpen()) return;
  if (const Ref<Core::ICZLogReceiver>& receiver = FApplication->GetLogReceiver()) receiver->WaitUntilDelivered();
  archive->Receiver_TerminateBuildNOW();
  archive->Close();
}

}  // namespace Norvik::Console
