/*
 * Opens a pipe, assigns its ends by direction and moves bytes through ours without waiting.
 */
#include "Platform/Os/Pipe.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "Platform/Kernel/Error.h"

namespace Norvik::Os {

TPipe::TPipe(TDirection direction) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    // Building the message may change errno, so it is saved first.
    const int error = errno;
    throw EOSError(error, u"Could not create pipe handles for redirect : " + SysErrorMessage(error));
  }
  OurEnd = THandle(ends[0]);
  ChildsEnd = THandle(ends[1]);
  // pipe2 gives the reading end first, which suits FromChild; for ToChild we keep the writing end.
  if (direction == TDirection::ToChild) std::swap(OurEnd, ChildsEnd);
  // Set after the swap and on our end alone, so the child's end still blocks.
  fcntl(OurEnd.Get(), F_SETFL, O_NONBLOCK);
}

size_t TPipe::Write(TBytesView bytes) const {
  return std::max<ssize_t>(0, Uninterrupted([&] { return write(OurEnd.Get(), bytes.data(), bytes.size()); }));
}

size_t TPipe::BytesAvailable() const {
  int count = 0;
  return ioctl(OurEnd.Get(), FIONREAD, &count) == 0 ? count : 0;
}

std::optional<TBytesView> ReadAvailable(const THandle& pipe, std::span<char> buffer) {
  const ssize_t count = Uninterrupted([&] { return read(pipe.Get(), buffer.data(), buffer.size()); });
  if (count > 0) return TBytesView(buffer.data(), count);
  // An empty view means nothing yet; nullopt means the end or another error. The buffer must have
  // room, since a read of 0 bytes would look like the end.
  return count < 0 && errno == EAGAIN ? std::optional(TBytesView()) : std::nullopt;
}

}  // namespace Norvik::Os
