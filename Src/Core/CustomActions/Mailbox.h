#pragma once

// Mail between running actions.

#include <mutex>

#include "Platform/Automation/DispatchTable.h"

namespace Norvik::Core {

class TCZCustomActionMessageImpl final : public TInterfacedDispatchWrapper {
  CZ_SCRIPT_OBJECT(TCZCustomActionMessageImpl)
 public:
  explicit TCZCustomActionMessageImpl(StringView name) : Name(name) {}

  String Name;
  /// Free text.
  String Params;
};
using ICustomActionMessage = TCZCustomActionMessageImpl;

/// Receives mail for its opener, and sends mail to the mailboxes that are registered with it. Any thread may use it.
class TCustomActionMailbox final : public TInterfacedDispatchWrapper {
  CZ_SCRIPT_OBJECT(TCustomActionMailbox)
 public:
  using TOpener = std::function<void(ICustomActionMessage&)>;
  explicit TCustomActionMailbox(TOpener opener = {}) : FOpener(std::move(opener)) {}

  /// A recipient is registered once, and is not kept alive.
  void Register(TCustomActionMailbox& recipient);
  void UnRegister(TCustomActionMailbox& recipient);
  /// Delivers at once, on this thread, in the order of registration.
  void SendToAll(ICustomActionMessage& message);
  /// Hands the message to this mailbox's own opener.
  void Deliver(ICustomActionMessage& message);

 private:
  using TRecipients = std::vector<TWeakReference<TCustomActionMailbox>>;

  const TOpener FOpener;
  std::mutex FLock;
  TRecipients FRecipients;
};

}  // namespace Norvik::Core
