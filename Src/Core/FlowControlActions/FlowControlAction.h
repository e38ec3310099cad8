#pragma once

#include "Core/Actions/Action.h"

namespace Norvik::Core {

/// The base of the actions that only steer the run. One fails only when the project is malformed, so its failure cannot
/// be ignored, retried or caught.
class TCZFlowControlAction : public TCZAction {
  CZ_CLASS(TCZFlowControlAction, TCZAction)
 public:
  bool GetCanHaveScripts() const override { return false; }
  bool GetCanIgnoreFailure() const override { return false; }
  bool GetIsErrorFatal() const override { return true; }
};

}  // namespace Norvik::Core
