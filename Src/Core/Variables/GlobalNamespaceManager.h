#pragma once

#include "Core/Variables/VariableNamespace.h"
#include "Platform/Kernel/Environment.h"

namespace Norvik::Core {

/// Keeps the two namespaces at the root of every chain: the environment as it was when the manager was made, and the
/// built-in system variables. An application instance works on clones, so what a build changes stays in that build.
class TGlobalVariablesNamespaceManager final : public TWeakReferencedObject {
 public:
  TGlobalVariablesNamespaceManager();

  const Ref<IVariableNameSpace>& GetSystemVariableNamespace() const { return FSystemVariables; }
  const Ref<IVariableNameSpace>& GetEnvironmentVariableNamespace() const { return FEnvironmentVariables; }

  /// Puts the start values back into the environment, and refills `target` with clones of their variables.
  void ReloadEnvironmentVariables(IVariableNameSpace& target);
  /// Takes the process-wide block as it is now for the start values, as though the manager were made now: for a host
  /// that changes the environment between builds, as the tests do.
  void TakeEnvironment();
  /// Refills `target` with clones of the system variables.
  void ReloadSystemVariables(IVariableNameSpace& target);

  /// Holds the manager's lock, to make several calls one step.
  [[nodiscard]] std::unique_lock<std::recursive_mutex> Lock() { return std::unique_lock(FLock); }

 private:
  void FillEnvironment();

  std::recursive_mutex FLock;
  Os::TEnvironment FEnvironmentStartValues{Os::TEnvironment::Current()};
  const Ref<IVariableNameSpace> FEnvironmentVariables;
  const Ref<IVariableNameSpace> FSystemVariables;
};

using IGlobalVariableNameSpaceManager = TGlobalVariablesNamespaceManager;

class TCoreGlobalVariableNamespaceManager {
 public:
  /// The container's singleton, which `RegisterVariableTypes` registers.
  static Ref<IGlobalVariableNameSpaceManager> Service();
};

/// For editors: a system variable that a project must not set, and the name of a namespace.
bool IsProtectedVariable(StringView name);
bool IsReservedWord(StringView name);

}  // namespace Norvik::Core
