#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

namespace Norvik::Core {

/// The base of the message records. The id tells which record it is:
///
///     struct TTickMessage : TMessage {
///       static constexpr uint32_t Id = 0x1400;
///       TTickMessage() : TMessage{Id} {}
///       int Count = 0;
///     };
struct TMessage {
  uint32_t MsgID{0};
};

/// A posted record, which all subscribers share.
using IMessage = std::shared_ptr<const TMessage>;

/// What a dispatcher delivers to. Either give it a handler for each kind of record, or override `DefaultHandler`.
class TMessageTarget {
 public:
  virtual ~TMessageTarget() = default;

  /// Call it before messages flow. It replaces an earlier handler for the id.
  template <std::derived_from<TMessage> Record, class Handler>
  void On(Handler handler, uint32_t id = Record::Id) {
    FHandlers[id] = [handler](const TMessage& message) { handler(static_cast<const Record&>(message)); };
  }

  /// The low 16 bits of the id select the handler. There is none for 0, and none from 0xC000 upward.
  void Dispatch(const TMessage& message);
  /// Called when the dispatcher has run out of messages, so that a target that buffers can flush.
  virtual void QueueEmptied() noexcept {}

 protected:
  virtual void DefaultHandler(const TMessage& /*message*/) {}

 private:
  std::unordered_map<uint32_t, std::function<void(const TMessage&)>> FHandlers;
};

}  // namespace Norvik::Core
