/*
 * Creates a private folder, binds a socket in it and takes one connection. The constructor does
 * the setup; Accept hands over the connection and removes the listener, the socket file and the
 * folder. A non-empty folder name marks that this cleanup is still due, so the destructor's later
 * call does nothing.
 */
#include "Platform/Os/LocalSocket.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "Platform/Files/Path.h"
#include "Platform/Files/PathUtils.h"
#include "Platform/Kernel/Error.h"

namespace Norvik::Os {

TLocalSocket::TLocalSocket() : FFolder(ToNativePath(CombinePath(TPathUtils::GetTemporaryPath(), u"czsocket-XXXXXX"))) {
  if (!mkdtemp(FFolder.data())) throw EOSError(errno, u"create", FromNativePath(FFolder));
  try {
    Listen();
  } catch (...) {
    // A constructor that throws gets no destructor call, so the folder is removed here.
    StopListening();
    throw;
  }
}

void TLocalSocket::Listen() {
  sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
  TBytes path = FFolder + "/socket";
  // Equal length is too long as well, since the terminating zero needs a byte.
  if (path.size() >= sizeof address.sun_path) {
    // An address is short, so a deep folder is reached through our descriptor of it.
    FOpenFolder = THandle(open(FFolder.c_str(), O_PATH | O_CLOEXEC));
    path = "/proc/" + std::to_string(getpid()) + "/fd/" + std::to_string(FOpenFolder.Get()) + "/socket";
  }
  path.copy(address.sun_path, path.size());
  FAddress = FromUtf8(path);
  FListener = THandle(socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!FListener || bind(FListener.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(FListener.Get(), 1) != 0) {
    throw EOSError(errno, u"listen at", FAddress);
  }
}

THandle TLocalSocket::Accept() {
  THandle connection(
      Uninterrupted([&] { return accept4(FListener.Get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC); }));
  if (!connection) throw EOSError(errno, u"accept at", FAddress);
  StopListening();
  return connection;
}

size_t TLocalSocket::Send(const THandle& connection, TBytesView bytes) {
  const ssize_t count = Uninterrupted([&] { return send(connection.Get(), bytes.data(), bytes.size(), MSG_NOSIGNAL); });
  if (count >= 0) return count;
  // A full buffer gives 0, to be tried again; another error counts all as sent, so the caller
  // keeps nothing for a lost peer.
  return errno == EAGAIN ? 0 : bytes.size();
}

void TLocalSocket::StopListening() {
  if (FFolder.empty()) return;
  FListener = {};
  // rmdir takes only an empty folder, so the socket file goes first.
  unlink((FFolder + "/socket").c_str());
  rmdir(std::exchange(FFolder, {}).c_str());
}

}  // namespace Norvik::Os
