#pragma once

#include "Core/Actions/Custom/Definitions.h"
#include "Core/Actions/DotNet/ManagedCode.h"
#include "Core/Process/Process.h"

namespace Norvik::Core {

/// The base of a plug-in's action whose work is done by a managed class that implements `ICustomAction`.
class TCZDotNetBackedAction : public TCZAction {
  CZ_CLASS(TCZDotNetBackedAction, TCZAction)
 public:
  bool EnableTimeout = false;
  /// In minutes.
  int TimeoutLength = 2;
  bool TerminateOnTimeout = true;

  virtual String GetBackingAssembly() const = 0;
  virtual String GetBackingClassName() const = 0;

  Ref<IPropertyStore> GetPropertyStore() const { return FPropertyStore; }
  /// Null when there is no such class. Raises `EAssemblyLoadException`.
  Ref<TManagedObject> GetActionObject() { return FCode->GetActionObject(); }

  /// False unless a derived class overrides `GetCanTimeout`.
  bool GetEnableTimeout() const { return EnableTimeout && GetCanTimeout(); }
  void SetTimeoutOptions(IProcess& process) const;

  String GetFormattedDescription() const override;
  void Loaded() override;
  void Updated() override;
  void TerminateAction() override;

 protected:
  /// The properties that the managed class finds in its context.
  virtual TPropertyDefs DefineProperties() const { return {}; }
  /// See `FormatActionDescription`.
  String FDescriptionFormat;

  void Create() override;
  void BeforeDestruction() override;
  bool Execute() override;
  bool Validate(ICZActionValidationError& error) override;

 private:
  void SetRunningContext(ICustomActionExecuteContext* context);

  Ref<IPropertyStore> FPropertyStore;
  Ref<TManagedCode> FCode;
  std::mutex FRunLock;
  Ref<ICustomActionExecuteContext> FRunningContext;
};

}  // namespace Norvik::Core
