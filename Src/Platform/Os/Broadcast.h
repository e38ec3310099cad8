#pragma once

// Small messages to all listening processes of this user: datagrams between Unix sockets in a private folder.
// Failures raise `EOSError`, as does a folder that another user owns or may enter.

#include <optional>

#include "Platform/Kernel/Clock.h"
#include "Platform/Kernel/Handle.h"
#include "Platform/Rtl/String.h"

namespace Norvik::Os {

struct TBroadcastMessage {
  uint64_t Id{0};
  uint64_t First{0};
  uint64_t Second{0};
};

/// Never blocks: a listener whose socket is full misses the message. Sockets of dead processes are removed.
void Broadcast(const TBroadcastMessage& message);

/// Receives what is broadcast while it lives, by this process too.
class TBroadcastListener {
 public:
  TBroadcastListener();
  ~TBroadcastListener();

  /// Nothing when the time ran out.
  std::optional<TBroadcastMessage> Receive(const TDeadline& deadline = Infinite);
  /// For an event loop: readable while a message waits.
  int Descriptor() const { return FSocket.Get(); }

 private:
  THandle FFolder;
  THandle FSocket;
  TBytes FName;
};

}  // namespace Norvik::Os
