#pragma once

#include "Core/Actions/BaseIterator.h"
#include "Core/Actions/Custom/Contexts.h"
#include "Core/Actions/Custom/Service.h"
#include "Core/Project/Target.h"
#include "Core/ScriptObjects/CustomActionInterfaces.h"
#include "Core/ScriptObjects/StringsObject.h"

namespace Norvik::Core {

/// What user code that runs a program may implement, to add "name=value" lines to the program's environment.
class ICustomActionEnvironment : public virtual IInterface {
 public:
  virtual void GetEnvironmentBlock(ICustomActionExecuteContext& context, TStringList& variables) = 0;
};

/// An action whose type a package defines. It stores, loops, decides and runs programs; a subclass for each technique
/// only supplies the user's code, as an object with the interfaces of CustomActionInterfaces.h.
class TCZBaseUserAction : public TCZLoopingAction,
                          public ISerializeAs,
                          public IDecisionAction,
                          public ICZCustomUserAction,
                          public ICustomPropertyObject,
                          public IActionRenameVariableReferences {
  CZ_CLASS(TCZBaseUserAction, TCZLoopingAction)
 public:
  bool EnableTimeout = false;
  /// In minutes.
  int TimeoutLength = 2;
  bool TerminateOnTimeout = true;

  Ref<IPropertyStore> GetPropertyStore() const { return FPropertyStore; }
  /// Both raise while the definition is missing.
  const TCZUserActionDef& GetActionDef() const;
  const TCZUserActionPackageDef& GetPackageDef() const;

  void SetActionTypeID(StringView id) override;
  void ReloadFromActionDef() override;
  void Loaded() override;
  void Updated() override;
  void TerminateAction() override;
  /// Tells the user's code of renamed variables; the techniques whose code can follow them override it.
  void RenameVariableReference(const TStringList&) override {}

  TCZActionType GetActionType() const override;
  bool IsLoopAction() const override { return Is(TCZUserActionBaseType::IteratorAction); }
  bool TestResult() const override { return FDecision; }
  bool GetCanTimeout() const override { return Is(TCZUserActionBaseType::ExecuteProgramAction); }
  bool CanImpersonateUser() const override { return GetCanTimeout(); }
  bool GetTimedOut() const override { return FTimedOut; }

  String InternalGetActionName() const override { return FDefinition ? FDefinition->Name : FActionName; }
  String GetFormattedDescription() const override;
  String GetStatusText() const override;

  String GetSerializeName() const override { return FSerializeAs; }
  bool HasProperty(StringView name) const override { return FPropertyStore->Find(name); }
  void UpdateProperty(StringView name, StringView value) override;
  void WriteProperties(ICustomPropertyWriter& writer) override;

 protected:
  /// Called on first need; the object is kept until the definition changes.
  virtual Ref<IInterface> CreateUserCode() = 0;
  Ref<IInterface> UserCode();

  bool Execute() override;
  bool Validate(ICZActionValidationError& error) override;
  void GetNextActionSource(TCZNextActionSourceState state, TCZNextAction& next) override;
  void BeforeDestruction() override;

 private:
  bool Is(TCZUserActionBaseType baseType) const { return FDefinition && FDefinition->BaseType == baseType; }
  String GetStoredTypeID() const { return FStoredTypeID; }
  void AddEvents();
  template <class Interface>
  Ref<Interface> UserCodeAs();
  void CallDesignTime(void (ICustomActionDesignTime::*hook)(ICustomActionDesignTimeContext&));
  void SetRunningContext(ICustomActionExecuteContext* context);
  bool ExecuteUserCode(ICustomActionExecuteContext& context);
  bool RunProgram(ICustomExecuteAction& code, ICustomActionExecuteContext& context);
  bool BeforeFirstIteration() override;
  Variant GetCurrentValue() override;
  /// Only scripts have that event; a library's or an assembly's iterator goes without.
  bool RunsAfterInitialisation() const override { return FDefinition && FDefinition->IsScripted(); }

  TLoadedPackage FPackage;
  /// Lies in `FPackage`.
  const TCZUserActionDef* FDefinition = nullptr;
  /// These outlive the definition, so that saving loses nothing while a package is away.
  String FStoredTypeID;
  String FSerializeAs;
  String FActionName;
  Ref<IPropertyStore> FPropertyStore = New<TPropertyStore>();

  Ref<TStringsObject> FIteratorList;
  bool FDecision = false;
  bool FTimedOut = false;

  /// Guards the changes of the next two against `TerminateAction`.
  std::mutex FRunLock;
  Ref<IInterface> FUserCode;
  Ref<ICustomActionExecuteContext> FRunningContext;
};

/// For the hooks whose failure must not stop what set them off.
void ReportFailureOf(StringView event, const std::function<void()>& hook);

/// Fills the tags of a description format: "{Name}", "{Action Name}" and "{?Name:if set:if not?}".
String FormatActionDescription(StringView format, StringView actionName, const IPropertyStore& properties);

/// Gives the service the classes of the actions in scripts and in shared libraries.
void InitCustomActionServices();

}  // namespace Norvik::Core
