/*
 * Each listener binds a datagram socket under a fresh GUID in a folder of its user, and a sender
 * finds the listeners by listing that folder. Both reach the sockets through the open folder's
 * descriptor, which must therefore stay open while such a path is in use. No registry is kept: the
 * socket files are the list.
 */
#include "Platform/Os/Broadcast.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>

#include "Platform/Files/Path.h"
#include "Platform/Files/PathUtils.h"
#include "Platform/Kernel/Environment.h"
#include "Platform/Kernel/Error.h"
#include "Platform/Kernel/Event.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Guid.h"

namespace Norvik::Os {
namespace {

THandle OpenSocketFolder() {
  String parent = TEnvironment::Inherited().Find(u"XDG_RUNTIME_DIR").value_or(String());
  if (parent.empty()) parent = TPathUtils::GetTemporaryPath();
  const String path = CombinePath(parent, u"corzelle-messages-" + IntToStr(geteuid()));
  const TBytes native = ToNativePath(path);
  // The mode applies only to a new folder. One that exists already is judged by its owner and mode
  // below.
  if (mkdir(native.c_str(), 0700) != 0 && errno != EEXIST) throw EOSError(errno, u"create", path);

  THandle folder(open(native.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat status;
  if (!folder || fstat(folder.Get(), &status) != 0) throw EOSError(errno, u"open", path);
  // The mask covers every right of the group and of others: 0700 passes, while 0750 raises EPERM.
  if (status.st_uid != geteuid() || (status.st_mode & 077)) throw EOSError(EPERM, u"trust", path);
  return folder;
}

/// A short path to the very folder that was checked: a socket's address holds only 107 bytes.
TBytes PathOf(const THandle& folder) { return "/proc/self/fd/" + std::to_string(folder.Get()) + "/"; }

struct TAddress : sockaddr_un {
  // `sun_path` starts zeroed, and copying at most 107 of its 108 bytes keeps a null at the end.
  explicit TAddress(TBytesView path) : sockaddr_un{AF_UNIX, {}} { path.copy(sun_path, sizeof sun_path - 1); }
  const sockaddr* Get() const { return reinterpret_cast<const sockaddr*>(this); }
};

THandle NewSocket() {
  THandle handle(socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!handle) throw EOSError(errno);
  return handle;
}

}  // namespace

void Broadcast(const TBroadcastMessage& message) {
  const THandle folder = OpenSocketFolder();
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(PathOf(folder), ignored)) {
    if (!entry.is_socket(ignored)) continue;
    const TAddress address(entry.path().native());
    const THandle sender = NewSocket();  // one each, since unread messages count against their sender
    // A full listener fails with another error and keeps its file. A refusal means that no open
    // socket is bound to the name any more.
    if (sendto(sender.Get(), &message, sizeof message, MSG_NOSIGNAL, address.Get(), sizeof address) < 0 &&
        errno == ECONNREFUSED) {
      unlink(entry.path().c_str());
    }
  }
}

TBroadcastListener::TBroadcastListener()
    : FFolder(OpenSocketFolder()), FSocket(NewSocket()), FName(ToUtf8(NewGUIDString())) {
  const TAddress address(PathOf(FFolder) + FName);
  if (bind(FSocket.Get(), address.Get(), sizeof address) != 0) throw EOSError(errno);
}

// The name is removed relative to the folder's descriptor, which is still open because members are
// destroyed after this body.
TBroadcastListener::~TBroadcastListener() { unlinkat(FFolder.Get(), FName.c_str(), 0); }

std::optional<TBroadcastMessage> TBroadcastListener::Receive(const TDeadline& deadline) {
  const int descriptors[] = {FSocket.Get()};
  while (WaitForReadable(descriptors, deadline)) {
    TBroadcastMessage message;
    // MSG_TRUNC makes `recv` return the datagram's real length, so one of 25 bytes is dropped and
    // not cut to the 24 of a message. After a misfit or a failure the wait goes on under the same
    // deadline.
    if (recv(FSocket.Get(), &message, sizeof message, MSG_TRUNC) == sizeof message) return message;
  }
  return std::nullopt;
}

}  // namespace Norvik::Os
