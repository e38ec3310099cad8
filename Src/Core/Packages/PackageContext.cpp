/*
 * Lets a registering plug-in define and look up system variables: both methods ask the global
 * namespace manager for the system namespace on each call and keep no copy of it here.
 */
#include "Core/Packages/PackageContext.h"

#include "Core/Variables/GlobalNamespaceManager.h"

namespace Norvik::Core {
namespace {

Ref<IVariableNameSpace> SystemVariables() {
  return TCoreGlobalVariableNamespaceManager::Service()->GetSystemVariableNamespace();
}

}  // namespace

void TPackageLoadContext::AddSystemVariable(StringView name, StringView value, StringView description) {
  SystemVariables()->AddSystemVariable(name, u"System", TVariableType::btVariant, value, description);
}

bool TPackageLoadContext::IsSystemVariableDefined(StringView name) const {
  return SystemVariables()->IsVariableDefined(name);
}

}  // namespace Norvik::Core
