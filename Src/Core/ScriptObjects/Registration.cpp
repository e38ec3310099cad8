#include "Core/ScriptObjects/Registration.h"

#include "Core/IoC/IoC.h"
#include "Core/ScriptObjects/ClassDescription.h"
#include "Core/ScriptObjects/DispatchWrapperData.h"
#include "Core/ScriptObjects/MethodInfo.h"
#include "Core/ScriptObjects/ScriptEngineProvider.h"
#include "Core/ScriptObjects/ScriptingService.h"
#include "Core/ScriptObjects/StringsObject.h"
#include "Core/ScriptObjects/VariablesScriptObject.h"
#include "Core/Variables/Expressions/TriggerFiles.h"

namespace Norvik::Core {
namespace {

template <class Service>
void RegisterSingleton(Service& service) {
  TCoreIoCRegister::RegisterType<Service>(TLifetime::Singleton, [&service] { return Ref<IInterface>(&service); });
}

/// The list lies below this folder, so its own table cannot hold a method row.
void RegisterTriggerFileItems() {
  static const auto& item = *new TMethodInfo(ScriptMethod(u"Item", &TCZTriggerFiles::GetItem, u"Index"));
  TDispatchWrapperData::RegisterMethod(TCZTriggerFiles::Class(), {String(item.Name), &item});
}

}  // namespace

void RegisterScriptObjectTypes() {
  RegisterSingleton(CoreScriptingService());
  RegisterSingleton(ClassInfoCache());
  RegisterSingleton(TCoreScripting::Provider());
  RegisterSingleton(TCoreScripting::Helper());
  TCoreIoCRegister::RegisterType<IVariablesScriptObject>(TLifetime::PerResolve);
  RegisterWrappers();
  RegisterTriggerFileItems();
}

void ShutDownScriptObjects() {
  TCoreScripting::Provider().Clear();
  CoreScriptingService().Cleanup();
}

}  // namespace Norvik::Core
