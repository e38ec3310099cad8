/*
 * Closes an owned descriptor while keeping an `errno` that is still to be reported.
 */
#include "Platform/Kernel/Handle.h"

#include <unistd.h>

namespace Norvik::Os {

THandle::~THandle() {
  if (FDescriptor < 0) return;
  const int error = errno;
  close(FDescriptor);
  errno = error;
}

}  // namespace Norvik::Os
