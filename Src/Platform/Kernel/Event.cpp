/*
 * An event pairs a flag with an eventfd that mirrors it, and the lock keeps the two in step. A
 * waiter first tries to take each event and only then polls the descriptors. A readable descriptor
 * merely sends it back to try again, because another thread may have taken an automatic event in
 * between.
 */
#include "Platform/Kernel/Event.h"

#include <poll.h>
#include <sys/eventfd.h>

#include <vector>

#include "Platform/Kernel/Error.h"

namespace Norvik::Os {

void TEvent::Set() {
  const std::lock_guard guard(FLock);
  // Only the change from clear to set writes, so the counter never passes 1 and one read empties
  // it.
  if (!FIsSet.exchange(true) && FHandle) eventfd_write(FHandle.Get(), 1);
}

bool TEvent::Clear() const {
  const std::lock_guard guard(FLock);
  const bool wasSet = FIsSet.exchange(false);
  if (eventfd_t count = 0; wasSet && FHandle) eventfd_read(FHandle.Get(), &count);
  return wasSet;
}

bool TEvent::Take() const {
  if (FReset == TReset::Automatic) return Clear();
  // Taking the lock lets `Set` finish, so a waiter may destroy the event as soon as its wait is over.
  const std::lock_guard guard(FLock);
  return FIsSet;
}

bool TEvent::WaitFor(const TDeadline& deadline) const { return WaitForAny({this}, deadline).has_value(); }

int TEvent::Descriptor() const {
  const std::lock_guard guard(FLock);
  // The counter starts at 1 for an event that is already set, or a poll would miss it.
  if (!FHandle) FHandle = THandle(eventfd(FIsSet ? 1 : 0, EFD_CLOEXEC | EFD_NONBLOCK));
  if (!FHandle) throw EOSError(errno);
  return FHandle.Get();
}

std::optional<size_t> WaitForAny(std::span<const TEvent* const> events, const TDeadline& deadline) {
  std::vector<int> descriptors;
  do {
    for (size_t index = 0; index < events.size(); ++index) {
      if (events[index] && events[index]->Take()) return index;
    }
    // This comes after the events were tried, so a timeout of zero still takes one that is set.
    if (deadline.HasPassed()) break;
    descriptors.clear();
    for (const TEvent* event : events) descriptors.push_back(event ? event->Descriptor() : -1);
  } while (WaitForReadable(descriptors, deadline));
  return std::nullopt;
}

std::optional<size_t> WaitForReadable(std::span<const int> descriptors, const TDeadline& deadline) {
  return WaitForDescriptors(descriptors, -1, deadline);
}

std::optional<size_t> WaitForDescriptors(std::span<const int> readable, int writable, const TDeadline& deadline) {
  std::vector<pollfd> requests;
  for (const int descriptor : readable) requests.push_back({.fd = descriptor, .events = POLLIN});
  requests.push_back({.fd = writable, .events = POLLOUT});
  // The first look does not block, so that a test clock moves only for a thread that really has to wait.
  TMilliSeconds time{};
  do {
    // A block lasts at most a day, and its 86,400,000 milliseconds fit an int. An interrupted poll
    // reports no descriptor, so the loop goes on with the time that is left.
    if (poll(requests.data(), requests.size(), static_cast<int>(time.count())) < 0 && errno != EINTR) {
      throw EOSError(errno);
    }
    for (size_t index = 0; index < requests.size(); ++index) {
      // Hang-ups and errors count too, though they were not asked for.
      if (requests[index].revents) return index;
    }
    time = deadline.BlockingTime();
  } while (time > TMilliSeconds::zero());
  return std::nullopt;
}

}  // namespace Norvik::Os
