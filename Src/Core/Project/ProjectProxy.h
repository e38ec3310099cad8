#pragma once

#include "Core/Project/Project.h"

namespace Norvik::Core {

/// Stands in for a project where a run needs project objects of its own. It shares the root project's targets,
/// variables, settings and side files, keeps the root alive, and finds the root's objects behind its own.
class TProjectProxy final : public TCZProject {
 public:
  explicit TProjectProxy(Ref<ICZProject> root) : TCZProject(*root), FRoot(std::move(root)) {}

  const Ref<ICZProject>& RootProject() const { return FRoot; }

  void ResetProjectObjects() override {
    FRoot->ResetProjectObjects();
    TCZProject::ResetProjectObjects();
  }

  /// The root's indexes follow those of the visible objects.
  Ref<TCZFileSetObject> GetFileSetByIndex(int index) const override {
    const int count = GetProjectObjectList()->GetCount();
    return index < count ? TCZProject::GetFileSetByIndex(index) : FRoot->GetFileSetByIndex(index - count);
  }

 private:
  const Ref<ICZProject> FRoot;
};
using ICZProjectProxy = TProjectProxy;

}  // namespace Norvik::Core
