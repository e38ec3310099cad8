#include "Core/CustomActions/Mailbox.h"

#include <algorithm>

namespace Norvik::Core {

void TCZCustomActionMessageImpl::DescribeMembers(TDispatchBuilder<TCZCustomActionMessageImpl>& self) {
  using T = TCZCustomActionMessageImpl;
  self.NextID = 200;
  self.Method(u"Get_Name", [](T& message) { return message.Name; });
  self.Method(u"Set_Name", [](T& message, StringView name) { message.Name = name; });
  self.Method(u"Get_Params", [](T& message) { return message.Params; });
  self.Method(u"Set_Params", [](T& message, StringView text) { message.Params = text; });
}

void TCustomActionMailbox::DescribeMembers(TDispatchBuilder<TCustomActionMailbox>& self) {
  self.Method(u"Register", &TCustomActionMailbox::Register);
  self.Method(u"UnRegister", &TCustomActionMailbox::UnRegister);
  self.Method(u"SendToAll", &TCustomActionMailbox::SendToAll);
  self.Method(u"Deliver", &TCustomActionMailbox::Deliver);
}

void TCustomActionMailbox::Register(TCustomActionMailbox& recipient) {
  const std::lock_guard guard(FLock);
  if (std::ranges::none_of(FRecipients, [&](const auto& known) { return known.Data().Get() == &recipient; }))
    FRecipients.emplace_back(&recipient);
}

void TCustomActionMailbox::UnRegister(TCustomActionMailbox& recipient) {
  const std::lock_guard guard(FLock);
  std::erase_if(FRecipients, [&](const auto& known) { return !known.IsAlive() || known.Data().Get() == &recipient; });
}

void TCustomActionMailbox::SendToAll(ICustomActionMessage& message) {
  std::unique_lock lock(FLock);
  const TRecipients recipients = FRecipients;
  lock.unlock();  // an opener may register, unregister or send
  for (const auto& known : recipients) {
    if (const auto recipient = known.Data()) recipient->Deliver(message);
  }
}

void TCustomActionMailbox::Deliver(ICustomActionMessage& message) {
  if (FOpener) FOpener(message);
}

}  // namespace Norvik::Core
