/*
 * Signals through an eventfd counter: a ring adds one and clearing reads it back to zero, so
 * several rings before a clear count as one.
 */
#include "Platform/Os/Doorbell.h"

#include <sys/eventfd.h>

#include "Platform/Kernel/Error.h"
#include "Platform/Kernel/Event.h"

namespace Norvik::Os {

TDoorbell::TDoorbell() : FHandle(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (!FHandle) throw EOSError(errno);
}

void TDoorbell::Ring() const {
  // A handler may interrupt code that has yet to check errno, so the value is put back.
  const int interruptedError = errno;
  eventfd_write(FHandle.Get(), 1);
  errno = interruptedError;
}

void TDoorbell::Wait() const {
  const int descriptors[] = {FHandle.Get()};
  WaitForReadable(descriptors);
}

void TDoorbell::Clear() const {
  eventfd_t rings = 0;
  eventfd_read(FHandle.Get(), &rings);
}

}  // namespace Norvik::Os
