#include "Core/Utils/InstanceMessages.h"

#include "Platform/Files/Path.h"

namespace Norvik::Core {
namespace {

uint32_t HashOfFileName(StringView fileName) { return ElfHash(AnsiLowerCase(Os::ExpandFileName(fileName))); }

}  // namespace

void CZSendBroadcastCloseRequest(StringView fileName, TCloseRequest request, uint64_t senderID) {
  if (request == TCloseRequest::None) return;
  Os::Broadcast(
      {request == TCloseRequest::Force ? WM_CZFORCECLOSE : WM_CZCLOSENICELY, senderID, HashOfFileName(fileName)});
}

TCloseRequest CZCheckForCloseCorzelleRequest(const Os::TBroadcastMessage& message, StringView fileName,
                                             uint64_t ownID) {
  if (message.First == ownID || message.Second != HashOfFileName(fileName)) return TCloseRequest::None;
  switch (message.Id) {
    case WM_CZCLOSENICELY: return TCloseRequest::Quiet;
    case WM_CZFORCECLOSE: return TCloseRequest::Force;
    default: return TCloseRequest::None;
  }
}

void CZSendReloadPackagesMessage() { Os::Broadcast({WM_CZRELOADPACKAGES}); }

}  // namespace Norvik::Core
