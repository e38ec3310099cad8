#pragma once

#include "Core/Messaging/Message.h"
#include "Core/Variables/VariableTypes.h"
#include "Platform/Rtl/Variant.h"

namespace Norvik::Core {

/// What a namespace posts on its channel when a variable has a new value.
struct TCoreVariableChangeMessage : TMessage {
  static constexpr uint32_t Id = 0x1446;

  TCoreVariableChangeMessage(String name, Variant value, TVariableScope scope, bool isReset, String projectID)
      : TMessage{Id},
        Name(std::move(name)),
        Value(std::move(value)),
        VariableScope(scope),
        IsReset(isReset),
        ProjectID(std::move(projectID)) {}

  String Name;
  /// The value to show: asterisks for a password, and the error for a macro that fails.
  Variant Value;
  TVariableScope VariableScope;
  bool IsReset;
  /// The owner of the channel.
  String ProjectID;
};

}  // namespace Norvik::Core
