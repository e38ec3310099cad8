#pragma once

// Tells any part of the process, plug-ins too, that a project's run has started or completed.

#include "Core/Messaging/Message.h"
#include "Core/Project/Project.h"

namespace Norvik::Core {

enum class TProjectStartMode {
  smRun,
  smRunSelectedAction,
  smRunSelectedActionAndChildren,
  smStartFromAction,
  smContinue
};

/// What every message of the service tells: the project whose run it is about.
struct TProjectMessage : TMessage {
  Ref<ICZProject> Project;
  bool IsIncludedProject{false};

 protected:
  TProjectMessage(uint32_t id, Ref<ICZProject> project) : TMessage{id}, Project(std::move(project)) {}
};

struct TProjectStartedMessage : TProjectMessage {
  static constexpr uint32_t Id = 0x501;
  TProjectStartedMessage(Ref<ICZProject> project, TProjectStartMode mode)
      : TProjectMessage(Id, std::move(project)), StartMode(mode) {}

  TProjectStartMode StartMode;
};

struct TProjectCompletedMessage : TProjectMessage {
  static constexpr uint32_t Id = 0x502;
  TProjectCompletedMessage(Ref<ICZProject> project, bool result)
      : TProjectMessage(Id, std::move(project)), Result(result) {}

  bool Result;
};

class IProjectRunnerMessageSubscriber : public virtual IInterface {
 public:
  /// On the sender's thread. It may change subscriptions, its own too.
  virtual void Dispatch(const TMessage& message) = 0;
};

/// Delivers at once, in the order of subscription. Any thread may use it.
class TProjectMessageService {
 public:
  /// The subscriber gets the messages whose id has no bit outside `mask`, or with 0 all. It is held until it
  /// unsubscribes. False when it is subscribed already; its mask then stays.
  bool SubScribe(IProjectRunnerMessageSubscriber& subscriber, uint32_t mask);
  void UnSubScribe(const IProjectRunnerMessageSubscriber& subscriber);
  /// What a subscriber raises ends the delivery.
  void SendProjectMessage(const TMessage& message);

 private:
  struct TSubscription {
    Ref<IProjectRunnerMessageSubscriber> Subscriber;
    uint32_t Mask;
  };

  std::recursive_mutex FLock;
  std::vector<TSubscription> FSubscriptions;
};
using IProjectRunnerMessageService = TProjectMessageService;

IProjectRunnerMessageService& ProjectRunnerMessageService();

}  // namespace Norvik::Core
