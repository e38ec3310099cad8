#pragma once

// Requests that one running instance broadcasts to the others of the same user. A host that wants them opens an
// `Os::TBroadcastListener`, and asks these functions what each message is.

#include "Platform/Os/Broadcast.h"
#include "Platform/Rtl/String.h"

namespace Norvik::Core {

/// The hash of the ELF object format, over UTF-16 units.
constexpr uint32_t ElfHash(StringView text) {
  uint32_t hash = 0;
  for (const char16_t unit : text) {
    hash = (hash << 4) + unit;
    const uint32_t top = hash & 0xF0000000;
    hash = (hash ^ top >> 24) & ~top;
  }
  return hash;
}

// The ids come from the names, so that all instances agree on them.
inline constexpr uint32_t WM_CZCLOSENICELY = ElfHash(u"Corzelle8 Quiet Close Message");
inline constexpr uint32_t WM_CZFORCECLOSE = ElfHash(u"Corzelle8 Force Close Message");
inline constexpr uint32_t WM_CZRELOADPACKAGES = ElfHash(u"Corzelle8 Reload Packages Message");

enum class TCloseRequest { None = 0, Quiet = 1, Force = 2 };

/// Asks the instances that have the project open to close it. `senderID` lets the sender know its own broadcast.
void CZSendBroadcastCloseRequest(StringView fileName, TCloseRequest request, uint64_t senderID);
/// What a message asks of the instance `ownID`, which has `fileName` open. The name's case does not matter.
TCloseRequest CZCheckForCloseCorzelleRequest(const Os::TBroadcastMessage& message, StringView fileName, uint64_t ownID);

void CZSendReloadPackagesMessage();
inline bool CZMessageIsPackageReloadRequest(const Os::TBroadcastMessage& message) {
  return message.Id == WM_CZRELOADPACKAGES;
}

}  // namespace Norvik::Core
