#pragma once

#include "Core/Utils/ValidationErrors.h"
#include "PlugIns/DotNetFrameWork/Package.h"

namespace Norvik::DotNetFrameWork {

/// What an action's `Validate` finds: each fault is reported, and any one of them makes the action invalid, so that a
/// check goes on after the first fault and the user sees them all.
class TValidationFaults {
 public:
  explicit TValidationFaults(ICZActionValidationError& error) : FError(error) {}

  /// Reports `message` for the property of `caption`; `options` names the options page that would mend it.
  void Report(StringView caption, StringView message, StringView options = {}) {
    FError.AddError(caption, message, options);
    FValid = false;
  }
  /// True while nothing has been reported.
  bool Valid() const { return FValid; }

 private:
  ICZActionValidationError& FError;
  bool FValid{true};
};

}  // namespace Norvik::DotNetFrameWork
