/*
 * Marks the three inherited retry properties as hidden on the flow control base.
 */
#include "Core/FlowControlActions/FlowControlAction.h"

namespace Norvik::Core {

void TCZFlowControlAction::Describe(TClassBuilder<TCZFlowControlAction>& self) {
  self.Hidden({u"MaxRetryAttempts", u"RetryCount", u"RetryPauseInterval"});
}

}  // namespace Norvik::Core
