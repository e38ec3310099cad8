#include "Core/Project/TargetDependencies.h"

#include <algorithm>

namespace Norvik::Core {

void TTargetDependency::Describe(TClassBuilder<TTargetDependency>& self) {
  self.StoredAs(u"target.dependency");
  CZ_PROPERTY(self, TargetID);
  self.Property(u"Params", &TTargetDependency::GetParams);
  CZ_PROPERTIES(self, Enabled, ResetDependencyChain);
}

TTargetDependency::TTargetDependency(StringView targetID, ITargetParamValueList* params) : TargetID(targetID) {
  if (params) SetParams(*params);
}

Ref<TTargetDependency> TTargetDependency::Clone() const {
  auto copy = New<TTargetDependency>(TargetID, FParams.Get());
  copy->Enabled = Enabled;
  copy->ResetDependencyChain = ResetDependencyChain;
  return copy;
}

void TTargetDependency::AddChildObject(const Ref<ISerializable>& child) {
  if (const auto value = child.As<ITargetParamValue>()) FParams->Add(value);
}

void TTargetDependencies::Describe(TClassBuilder<TTargetDependencies>& self) { self.StoredAs(u"target.dependencies"); }

int TTargetDependencies::IndexOf(StringView targetID) const {
  const auto found = std::ranges::find_if(Items, [&](const auto& item) { return SameText(item->TargetID, targetID); });
  return found == Items.end() ? -1 : static_cast<int>(found - Items.begin());
}

Ref<ITargetDependency> TTargetDependencies::Add(StringView targetID, ITargetParamValueList* params) {
  return Items.emplace_back(New<TTargetDependency>(targetID, params));
}

void TTargetDependencies::Delete(const ITargetDependency& dependency) {
  const auto found = std::ranges::find(Items, &dependency, &Ref<ITargetDependency>::Get);
  if (found != Items.end()) Items.erase(found);
}

Ref<TTargetDependencies> TTargetDependencies::Clone() const {
  auto copy = New<TTargetDependencies>();
  for (const auto& item : Items) copy->Items.push_back(item->Clone());
  return copy;
}

void TTargetDependencies::GetChildren(const TSerializeChildProc& visit) {
  for (const auto& item : Items) visit(*item);
}

void TTargetDependencies::AddChildObject(const Ref<ISerializable>& child) {
  if (auto dependency = child.As<ITargetDependency>()) Items.push_back(std::move(dependency));
}

}  // namespace Norvik::Core
