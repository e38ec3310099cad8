#pragma once

#include "Core/Variables/Expressions/Descriptor.h"
#include "Core/Variables/Expressions/ExpressionObjects.h"

namespace Norvik::Core {

/// The names that can start an object reference: "CZ", the project's property sets, its file sets and "CZTriggerFiles".
/// Where two share a name, the earlier in that list wins. They are looked up on demand; without a project there is
/// none.
class TRootDescriptor final : public TDynamicDescriptor {
 public:
  explicit TRootDescriptor(IExpressionProject* project) : TDynamicDescriptor(u"name"), FProject(project) {}

  std::vector<String> GetMemberNames() const override;
  Ref<IDescriptor> TryGetMember(StringView name) override;

 private:
  Ref<IExpressionProject> FProject;
};

}  // namespace Norvik::Core
