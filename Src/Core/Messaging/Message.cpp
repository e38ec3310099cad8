/*
 * Finds the handler by the masked id, so 0x11400 reaches the one for 0x1400; unmatched ids reach
 * `DefaultHandler`.
 */
#include "Core/Messaging/Message.h"

namespace Norvik::Core {

void TMessageTarget::Dispatch(const TMessage& message) {
  const uint32_t id = message.MsgID & 0xFFFF;
  const auto handler = id > 0 && id < 0xC000 ? FHandlers.find(id) : FHandlers.end();
  handler == FHandlers.end() ? DefaultHandler(message) : handler->second(message);
}

}  // namespace Norvik::Core
