#include "Core/Actions/StatusMessage.h"

namespace Norvik::Core {

void TActionStatusMessageScriptImpl::Describe(TClassBuilder<TActionStatusMessageScriptImpl>& self) {
  using T = TActionStatusMessageScriptImpl;
  CZ_PROPERTY(self, Lines).ReadOnly();
  self.Property(u"MessageText", &T::GetMessageText, &T::SetMessageText);
  CZ_PROPERTIES(self, MessageTitle, StatusTag);
}

}  // namespace Norvik::Core
