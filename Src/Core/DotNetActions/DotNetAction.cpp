/*
 * Runs package-defined actions whose code is a class in an assembly. The base class asks
 * CreateUserCode for the wrapper, which then carries renames and script calls to the managed
 * object. Registration makes this class the one used for .NET definitions and exposes
 * InvokeAssemblyMethod to scripts.
 */
#include "Core/DotNetActions/DotNetAction.h"

#include "Core/CustomActions/UserAction.h"
#include "Core/DotNetActions/ManagedCode.h"
#include "Core/ScriptObjects/MethodInfo.h"
#include "Core/ScriptObjects/ScriptingService.h"

namespace Norvik::Core {

class TCZDotNetCustomAction final : public TCZBaseUserAction {
  CZ_CLASS(TCZDotNetCustomAction, TCZBaseUserAction)
 public:
  void ReloadFromActionDef() override {
    // First, so that the instance is cleaned up before it is dropped.
    CoreAssemblyCache().UnloadDomain();
    Inherited::ReloadFromActionDef();
  }

  void RenameVariableReference(const TStringList& renamings) override {
    // An action without a type has no managed code to tell, so this returns quietly where
    // InvokeAssemblyMethod raises.
    if (GetActionTypeID().empty()) return;
    const Ref<TManagedCode> code = UserCode().As<TManagedCode>();
    const auto renames = New<TStringsObject>();
    renames->Lines = renamings;
    ReportFailureOf(u"OnRenameVariables", [&] {
      code->RenameVariables(*TContextScope<ICustomActionDesignTimeContext>(*this, GetPropertyStore()), *renames);
    });
  }

 private:
  Ref<IInterface> CreateUserCode() override {
    const TCZUserActionDef& definition = GetActionDef();
    // The program test comes first, so a program action that also loops still gets the Program
    // contract.
    const bool isProgram = definition.BaseType == TCZUserActionBaseType::ExecuteProgramAction;
    const auto contract = isProgram        ? TManagedCode::Program
                          : IsLoopAction() ? TManagedCode::Iterator
                                           : TManagedCode::Standard;
    return New<TManagedCode>(*this, GetPropertyStore(), definition.Assembly, definition.ProgID, contract);
  }

  Variant InvokeAssemblyMethod(StringView methodName, const Variant& parameter) {
    if (GetActionTypeID().empty()) throw Exception(u"Could not find ActionDef for this action.");
    const Ref<TManagedObject> object = UserCode().As<TManagedCode>()->GetActionObject();
    if (!object) throw Exception(u"Unable to create an instance of " + GetActionDef().ProgID);
    // No interface is named here, unlike the calls through a contract. The first element of the
    // answer is the method's own result.
    return object->Invoke({}, methodName, {parameter})[0];
  }
};

void TCZDotNetCustomAction::Describe(TClassBuilder<TCZDotNetCustomAction>& self) {
  self.Row(
      ScriptMethod(u"InvokeAssemblyMethod", &TCZDotNetCustomAction::InvokeAssemblyMethod, u"MethodName, Parameter"));
}

void RegisterDotNetCustomAction() {
  CoreScriptingService().RegisterMethod(TCZDotNetCustomAction::Class(), u"InvokeAssemblyMethod");
  CustomActionServices().CustomActionClasses[TCZUserActionImplType::atDotNet] = &TCZDotNetCustomAction::Class();
}

}  // namespace Norvik::Core
