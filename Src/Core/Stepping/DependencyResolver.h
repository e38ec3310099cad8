#pragma once

#include "Core/Project/TargetCollection.h"

namespace Norvik::Core {

CZ_EXCEPTION(EDependencyCircularReference, Exception);
CZ_EXCEPTION(EDependencyNotFound, Exception);

/// A declared dependency, with the target that it names.
struct TResolvedDependency {
  Ref<ITargetDependency> Dependency;
  Ref<ITarget> Target;
};

/// Follows dependencies through any depth, disabled ones too. A missing target raises `EDependencyNotFound`.
struct TTargetDependencyResolver {
  /// In the order of a run: each after the dependencies of its own target. A target comes once for each declaration
  /// that names it. A circle raises `EDependencyCircularReference`.
  static std::vector<TResolvedDependency> ResolveDependenciesFor(const ITarget& target,
                                                                 const ITargetCollection& targets);
  static bool TargetHasCircularDependencies(const ITarget& target, const ITargetCollection& targets);
  /// Whether `target` is `other`, or among its dependencies.
  static bool TargetIsDependentOf(const ITarget& target, const ITarget& other, const ITargetCollection& targets);
};

}  // namespace Norvik::Core
