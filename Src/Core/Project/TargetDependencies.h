#pragma once

#include "Core/Actions/TargetParamValues.h"

namespace Norvik::Core {

/// A target that must run before another one, with the values for its parameters.
class TTargetDependency final : public TSerializableObject {
  CZ_CLASS(TTargetDependency, TSerializableObject)
 public:
  TTargetDependency() = default;
  /// Shares the items of `params`, which may be null.
  TTargetDependency(StringView targetID, ITargetParamValueList* params);

  String TargetID;
  bool Enabled{true};
  /// Lets the targets that already ran in this chain run again.
  bool ResetDependencyChain{false};

  const Ref<ITargetParamValueList>& GetParams() const { return FParams; }
  /// Shares the other list's items, not the list.
  void SetParams(ITargetParamValueList& params) { FParams->Apply(params); }
  /// Has a list of its own with the same items.
  Ref<TTargetDependency> Clone() const;

  void GetChildren(const TSerializeChildProc& visit) override { FParams->GetChildren(visit); }
  void AddChildObject(const Ref<ISerializable>& child) override;

 private:
  const Ref<ITargetParamValueList> FParams{New<TTargetParamValueList>()};
};
using ITargetDependency = TTargetDependency;

/// The dependencies of one target, in the order in which they run. A bad index raises `EListError`.
class TTargetDependencies final : public TSerializableObject {
  CZ_CLASS(TTargetDependencies, TSerializableObject)
 public:
  std::vector<Ref<ITargetDependency>> Items;

  int GetCount() const { return static_cast<int>(Items.size()); }
  const Ref<ITargetDependency>& GetItem(int index) const { return Items[CheckedIndex(index, Items.size())]; }
  void SetItem(int index, Ref<ITargetDependency> item) { Items[CheckedIndex(index, Items.size())] = std::move(item); }
  /// Ignores case; -1 when there is none.
  int IndexOf(StringView targetID) const;

  /// Appends a dependency that is enabled and leaves the chain alone, and returns it.
  Ref<ITargetDependency> Add(StringView targetID, ITargetParamValueList* params = nullptr);
  void Delete(const ITargetDependency& dependency);
  void Clear() { Items.clear(); }
  /// Shares the other list's dependencies, where `Clone` copies them.
  void Assign(const TTargetDependencies& other) { Items = other.Items; }
  Ref<TTargetDependencies> Clone() const;

  void GetChildren(const TSerializeChildProc& visit) override;
  void AddChildObject(const Ref<ISerializable>& child) override;
};
using ITargetDependencies = TTargetDependencies;

}  // namespace Norvik::Core
