#pragma once

#include "Core/Application.h"
#include "Core/Stepping/Stepper.h"

namespace Norvik::Core {

/// A project that is loaded for one execution of an action of another. Its targets and actions have fresh ids
/// meanwhile, so that the log tells two inclusions of one file apart.
class TIncludedProject {
 public:
  /// `caller` is executing in `host`. Raises when the file does not load.
  TIncludedProject(ICZAction& caller, TCZApplication& host, StringView fileName, TParentVariables parentVariables);

  TCZApplication& Instance() const { return *FInstance; }
  ICZProject& Project() const { return *FInstance->GetProject(); }
  IVariableNameSpace& Variables() const { return *FInstance->GetVariableNamespace(); }
  /// Whether the user steps into it, so that the host shows it.
  bool IsShown() const { return FIsShown; }

  /// Hands over the error counters and, when they are shared, the caller's variables.
  void LendVariables();
  /// Says who runs the project, and in what kind of build.
  void SetStateVariables();
  /// The reverse of `LendVariables`. It also saves the persistent variables.
  void ReturnVariables();
  /// Closes it, unless the host keeps it open.
  void Release();

 private:
  using TIDMap = TTextMap<String>;

  void GiveNewIDs();
  void RestoreIDs();
  void MapTargetReferences(const TIDMap& ids) const;
  void HandOverRuntimeVariables();

  ICZAction& FCaller;
  TCZApplication& FHost;
  const Ref<TStepper> FStepper;
  const bool FIsShared;
  const bool FIsShown;
  Ref<TCZApplication> FInstance;
  /// By the new ones.
  TIDMap FOldIDs;
  /// The counters that were lent, as they stood then.
  std::vector<std::pair<StringView, int>> FCounters;
  /// The project's own variables that the caller's hide.
  std::vector<Ref<IVariable>> FHidden;
};

}  // namespace Norvik::Core
