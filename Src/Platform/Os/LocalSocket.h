#pragma once

#include "Platform/Kernel/Handle.h"
#include "Platform/Rtl/String.h"

namespace Norvik::Os {

/// A Unix socket for one peer, in a temporary folder that only this user can enter. Nothing here blocks, and nothing is
/// left on the disk once the peer is accepted or the object is gone.
class TLocalSocket {
 public:
  /// Starts to listen, or raises `EOSError`.
  TLocalSocket();
  ~TLocalSocket() { StopListening(); }

  /// What the peer connects to.
  const String& Address() const { return FAddress; }
  /// Readable when the peer waits to be accepted; negative afterwards.
  int ListeningDescriptor() const { return FListener.Get(); }
  THandle Accept();

  /// The number of bytes that could be sent now; all of them once the peer is gone.
  static size_t Send(const THandle& connection, TBytesView bytes);

 private:
  void Listen();
  void StopListening();

  TBytes FFolder;
  THandle FOpenFolder;
  THandle FListener;
  String FAddress;
};

}  // namespace Norvik::Os
