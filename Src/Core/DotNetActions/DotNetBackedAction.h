#pragma once

#include "Core/Actions/ActionInterfaces.h"
#include "Core/CustomActions/Definitions.h"
#include "Core/CustomActions/Mailbox.h"
#include "Core/DotNetActions/ManagedCode.h"
#include "Core/Options/OptionsObject.h"
#include "Core/Process/Process.h"

namespace Norvik::Core {

using EBackingAssemblyLoadException = EAssemblyLoadException;

/// The base of a plug-in's action whose work is done by a managed class that implements `ICustomAction`. Mail between
/// such actions goes through the class's `ICustomActionMailbox`.
class TCZDotNetBackedAction : public TCZAction,
                              public ICZTimeoutAction,
                              public ICZActionValidation,
                              public IActionRenameVariableReferences,
                              public ICZActionNeedsRuntimeReset,
                              public IStdIOCallback {
  CZ_CLASS(TCZDotNetBackedAction, TCZAction)
 public:
  /// Runs on the thread that delivers the mail.
  using TMailHandler = std::function<void(ICustomActionMessage& message, TCZDotNetBackedAction& action)>;

  bool EnableTimeout{false};
  /// In minutes.
  int TimeoutLength{2};
  bool TerminateOnTimeout{true};

  virtual String GetBackingAssembly() const = 0;
  virtual String GetBackingClassName() const = 0;

  Ref<IPropertyStore> GetPropertyStore() const { return FPropertyStore; }
  /// Null when there is no such class. Raises `EBackingAssemblyLoadException`.
  Ref<TManagedObject> GetActionObject() { return FCode->GetActionObject(); }

  /// False unless a derived class overrides `GetCanTimeout`.
  bool GetEnableTimeout() const override { return EnableTimeout && GetCanTimeout(); }
  void SetEnableTimeout(bool enable) override { EnableTimeout = enable; }
  uint32_t GetTimeoutLength() const override { return static_cast<uint32_t>(std::max(TimeoutLength, 0)); }
  void SetTimeoutLength(uint32_t minutes) override;
  bool GetCanTimeout() const override { return false; }
  void SetTimeoutOptions(IProcess& process) const;

  /// Hands the message to the managed class's mailbox; without one nothing is sent. A failure is logged.
  void SendToAll(ICustomActionMessage& message);
  TMailHandler GetOnReceivedActionMail() const;
  /// Also registers this action's mailbox with that of the managed class, where there is one.
  void SetOnReceivedActionMail(TMailHandler handler);

  /// Both count only while `Validate` runs.
  void AddValidationErrorMessage(StringView propertyName, StringView message) override;
  void AddOptionsValidationError(StringView message, const TCZOptionsObject* options) override;

  /// Raises: the managed class is not told of renames.
  void RenameVariableReference(const TStringList& renamings) override;
  void Reset() override {}
  void OnStdOutData(IProcess&, StringView data) override { FOutputLines.Add(data); }
  void OnStdErrData(IProcess&, StringView data) override { FOutputLines.Add(data); }

  String GetFormattedDescription() const override;
  void Loaded() override;
  void Updated() override;
  void TerminateAction() override;

 protected:
  /// The properties that the managed class finds in its context.
  virtual TPropertyDefs DefineProperties() const { return {}; }
  /// See `FormatActionDescription`.
  String FDescriptionFormat;
  /// What a program that ran with this action as its callback wrote, a line for each piece.
  TStringList FOutputLines;

  void Create() override;
  void BeforeDestruction() override;
  bool Execute() override;
  bool Validate(ICZActionValidationError& error) override;

 private:
  void SetRunningContext(ICustomActionExecuteContext* context);
  void OnMailReceived(ICustomActionMessage& message);

  Ref<IPropertyStore> FPropertyStore;
  Ref<TManagedCode> FCode;
  Ref<TCustomActionMailbox> FMailbox;
  std::atomic<bool> FIsMailboxRegistered{false};

  mutable std::mutex FRunLock;
  Ref<ICustomActionExecuteContext> FRunningContext;
  Ref<ICZActionValidationError> FValidationEntry;
  TMailHandler FOnReceivedActionMail;
};

}  // namespace Norvik::Core
