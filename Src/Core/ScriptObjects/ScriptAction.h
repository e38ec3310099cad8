#pragma once

// What script engines need of the actions and scripts that lie above them.

#include "Core/Classes/RunStatus.h"
#include "Platform/Rtl/Variant.h"

namespace Norvik::Core {

class TVariableNamespace;

/// The action for which a script runs.
class IScriptAction : public virtual IInterface {
 public:
  /// The variables that the action's properties see; null when it has none.
  virtual Ref<TVariableNamespace> GetScriptVariables() = 0;
  virtual void SendScriptMessage(StringView text, TStatusTag tag) = 0;
};

struct TScriptParam {
  String Name;
  /// Passed by reference: `Value` receives what the script leaves in it.
  bool IsVar{false};
  Variant Value;
  String TypeName;
};

enum class TScriptKind { Function, Procedure, Standalone };

/// A named procedure in some language: the script of an action's event, or of a custom action's definition.
class IScriptDefinition : public virtual IInterface {
 public:
  virtual String GetName() const = 0;
  virtual String GetScript() const = 0;
  virtual std::span<TScriptParam> GetScriptParameters() = 0;
  virtual TScriptKind GetScriptKind() const { return TScriptKind::Procedure; }
};

}  // namespace Norvik::Core
