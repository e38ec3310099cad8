#include "Core/Stepping/DependencyResolver.h"

#include <algorithm>

#include "Platform/Rtl/Format.h"

namespace Norvik::Core {
namespace {

/// A depth-first walk that expands each target once, so that stacked diamonds cost no more than their edges.
struct TWalk {
  enum class TProgress { New, Open, Done };

  const ITargetCollection& Targets;
  TTextMap<TProgress> Progress;
  std::vector<TResolvedDependency> Order;

  void Expand(const ITarget& target) {
    Progress[target.TargetID] = TProgress::Open;
    for (const Ref<ITargetDependency>& dependency : target.GetDependencies()->Items) {
      const Ref<ITarget> needed = Targets.GetListByTargetID(dependency->TargetID);
      if (!needed)
        throw EDependencyNotFound(Format(u"Target [%s] not found in Target Collection provided (a dependency of [%s])",
                                         dependency->TargetID, target.Name));
      const TProgress progress = Progress[needed->TargetID];
      if (progress == TProgress::Open) {
        throw EDependencyCircularReference(
            Format(u"Item [%s] and [%s] reference each other.", target.Name, needed->Name));
      }
      if (progress == TProgress::New) Expand(*needed);
      Order.push_back({dependency, needed});
    }
    Progress[target.TargetID] = TProgress::Done;
  }
};

}  // namespace

std::vector<TResolvedDependency> TTargetDependencyResolver::ResolveDependenciesFor(const ITarget& target,
                                                                                   const ITargetCollection& targets) {
  TWalk walk{targets};
  walk.Expand(target);
  return std::move(walk.Order);
}

bool TTargetDependencyResolver::TargetHasCircularDependencies(const ITarget& target, const ITargetCollection& targets) {
  try {
    ResolveDependenciesFor(target, targets);
    return false;
  } catch (const EDependencyCircularReference&) {
    return true;
  }
}

bool TTargetDependencyResolver::TargetIsDependentOf(const ITarget& target, const ITarget& other,
                                                    const ITargetCollection& targets) {
  const auto isTarget = [&](const TResolvedDependency& each) {
    return SameText(each.Target->TargetID, target.TargetID);
  };
  return std::ranges::any_of(ResolveDependenciesFor(other, targets), isTarget) ||
         SameText(target.TargetID, other.TargetID);
}

}  // namespace Norvik::Core
