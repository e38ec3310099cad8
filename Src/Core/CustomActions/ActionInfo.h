#pragma once

// What the user's code sees of its action. None of these objects keeps the action alive: once it is gone, every call
// raises.

#include "Core/Actions/Action.h"
#include "Core/CustomActions/EnvironmentBlock.h"
#include "Core/ScriptObjects/PropertyStore.h"

namespace Norvik::Core {

class TCZActionValidationError;

/// The requests that a context forwards to its action: log, expand, read and set variables, run an event script,
/// report a validation error. Two subclasses give it a name table for scripts.
class TActionInfoBase : public TInterfacedDispatchWrapper {
 public:
  TActionInfoBase(TCZAction& action, Ref<IPropertyStore> properties)
      : FAction(&action), FProperties(std::move(properties)) {}

  Ref<TCZAction> Action() const;
  const Ref<IPropertyStore>& Properties() const { return FProperties; }
  /// Where validation messages go. Without it they are dropped.
  void SetValidationErrors(TCZActionValidationError* errors) { FValidationErrors = Ref(errors); }

  /// Made on first need and kept, so that a program that the action runs can be given it.
  Ref<TCustomEnvironmentBlock> GetEnvironmentBlock();
  /// Null unless it was asked for.
  const Ref<TCustomEnvironmentBlock>& GetKeptEnvironmentBlock() const { return FEnvironmentBlock; }

  void PrivateSendLogMessage(StringView text, TStatusTag tag);
  void PrivateSendProgressMessage(StringView text, int percent);
  /// Runs one of the action's own events with "Action" and "ActionProperties" set. False when there is no such event;
  /// true for a blank one.
  bool PrivateExecuteScriptEvent(StringView name);
  String PrivateExpandExpression(StringView text, bool raises);
  /// Nothing when it fails; the failure is logged.
  std::optional<String> PrivateTryExpandExpression(StringView propertyName, StringView text, bool failIfEmpty);
  /// Null for an action that adds no events.
  Variant GetScriptEvents();
  void PrivateSendValidationErrorMessage(StringView caption, StringView message);
  Variant PrivateGetVariablesList(bool editableOnly);
  void PrivateSetVariable(StringView name, const Variant& value);
  /// Null unless a package defines those options.
  Variant PrivateGetOptionsObject(StringView category, StringView name);
  /// Nothing when it fails; the failure is a validation error about `propertyName`.
  std::optional<String> PrivateTryExpandExpressionValidate(StringView propertyName, StringView text, bool failIfEmpty);
  String DecryptString(StringView text);
  String EncryptString(StringView text);
  Variant PrivateGetVariable(StringView name);
  bool GetIsStopSignalled();
  void PrivateStartMessageGroup(StringView title);
  void PrivateEndMessageGroup();
  /// Names the options of the action's package.
  void PrivateSendOptionsValidationError(StringView message);
  void PrivateSendStringMetric(StringView category, StringView metric, StringView value, TMetricKind kind);
  void PrivateSendIntegerMetric(StringView category, StringView metric, int value, TMetricKind kind);
  void PrivateSetLogTitle(StringView title);

 private:
  const TWeakReference<TCZAction> FAction;
  const Ref<IPropertyStore> FProperties;
  Ref<TCZActionValidationError> FValidationErrors;
  Ref<TCustomEnvironmentBlock> FEnvironmentBlock;
};

/// For any action: each setting as "Get_" and "Set_" methods and each request by its own name, with the ids from 200;
/// then each setting as a property.
class TCZActionInfo final : public TActionInfoBase {
  CZ_SCRIPT_OBJECT(TCZActionInfo)
 public:
  using TActionInfoBase::TActionInfoBase;
};

/// For an action whose type a package defines: "Enabled", "IgnoreFailure" and "Description" (997 to 999), and under any
/// other name the value of that name in the property store; failing that, the action's setting of that name.
class TCZUserActionInfo final : public TActionInfoBase {
  CZ_SCRIPT_OBJECT(TCZUserActionInfo)
 public:
  using TActionInfoBase::TActionInfoBase;
  TDispID GetIDOfName(StringView name) override;

 private:
  std::optional<int> FindRunTimeMember(StringView name) override;
  THResult GetRunTimeMember(int index, Variant& result) override;
  THResult PutRunTimeMember(int index, const Variant& value) override;
};

}  // namespace Norvik::Core
