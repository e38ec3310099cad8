#include "Core/Actions/StatusMessage.h"

namespace Norvik::Core {

void TActionStatusMessageScriptImpl::Describe(TClassBuilder<TActionStatusMessageScriptImpl>& self) {
  using T = TActionStatusMessageScriptImpl;
  self.Property(u"Lines", &T::Lines).ReadOnly();
  self.Property(u"MessageText", &T::GetMessageText, &T::SetMessageText);
  self.Property(u"MessageTitle", &T::MessageTitle);
  self.Property(u"StatusTag", &T::StatusTag);
}

}  // namespace Norvik::Core
