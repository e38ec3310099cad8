#pragma once

// Producers on any thread post records on a channel. Each subscribed dispatcher queues them and delivers them, in
// order, to its target. Every operation may be called from any thread.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "Core/Messaging/Message.h"
#include "Platform/Rtl/Ref.h"
#include "Platform/Rtl/String.h"

namespace Norvik::Core {

class TMessageDispatcher;
using IMessageDispatcher = TMessageDispatcher;
using TOnErrorMethod = std::function<void(StringView message)>;

class IMessageChannel : public virtual IInterface {
 public:
  /// Posts a record. The caller may have to wait for the consumers: see `TMessagingControl`.
  template <std::derived_from<TMessage> Record>
  void Send(Record record) {
    PostMessage(std::make_shared<const Record>(std::move(record)));
  }
  virtual void PostMessage(const IMessage& message) = 0;

  /// A disabled channel drops what is posted.
  virtual bool GetEnabled() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual String GetOwnerID() const = 0;
  virtual void SetOwnerID(StringView id) = 0;
  /// Only a proxy of another channel acts on it.
  virtual bool GetIncludeParentID() const = 0;
  virtual void SetIncludeParentID(bool include) = 0;

  /// The channel keeps its subscribers alive. `TMessageDispatcher::SetChannel` is the usual way to these.
  virtual void Subscribe(IMessageDispatcher& dispatcher) = 0;
  virtual void UnSubscribe(IMessageDispatcher& dispatcher) = 0;
  /// Lets a producer spare itself a record that nobody would get.
  virtual bool HasSubscribers() const = 0;

  /// Gets the message of what a target raised, on the thread of that target's dispatcher.
  virtual TOnErrorMethod GetOnError() const = 0;
  virtual void SetOnError(TOnErrorMethod onError) = 0;
  void HandleError(StringView message) const;
};

/// The channel itself. Posting takes no lock: the list of subscribers is replaced whole, never changed.
class TMessageChannel final : public TWeakReferencedObject, public IMessageChannel {
 public:
  void PostMessage(const IMessage& message) override;

  bool GetEnabled() const override { return FEnabled; }
  void SetEnabled(bool enabled) override { FEnabled = enabled; }
  String GetOwnerID() const override { return Read(FOwnerID); }
  void SetOwnerID(StringView id) override { Write(FOwnerID, String(id)); }
  bool GetIncludeParentID() const override { return FIncludeParentID; }
  void SetIncludeParentID(bool include) override { FIncludeParentID = include; }
  TOnErrorMethod GetOnError() const override { return Read(FOnError); }
  void SetOnError(TOnErrorMethod onError) override { Write(FOnError, std::move(onError)); }

  void Subscribe(IMessageDispatcher& dispatcher) override;
  void UnSubscribe(IMessageDispatcher& dispatcher) override;
  bool HasSubscribers() const override { return !FSubscribers.load()->empty(); }

 private:
  using TSubscribers = std::vector<Ref<IMessageDispatcher>>;

  template <class Value>
  Value Read(const Value& field) const {
    const std::lock_guard lock(FLock);
    return field;
  }

  template <class Value>
  void Write(Value& field, Value value) {
    const std::lock_guard lock(FLock);
    std::swap(field, value);
  }

  void ChangeSubscribers(const std::function<void(TSubscribers&)>& change);

  std::atomic<bool> FEnabled{true};
  std::atomic<bool> FIncludeParentID{false};
  mutable std::mutex FLock;
  String FOwnerID;
  TOnErrorMethod FOnError;
  /// Replaced under the lock, never changed, so that posting needs neither a copy of it nor the lock.
  std::atomic<std::shared_ptr<const TSubscribers>> FSubscribers{std::make_shared<const TSubscribers>()};
};

}  // namespace Norvik::Core
