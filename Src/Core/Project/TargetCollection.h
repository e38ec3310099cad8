#pragma once

#include <mutex>

#include "Core/Project/Target.h"

namespace Norvik::Core {

/// The target with which a plain run starts.
inline constexpr StringView DefaultTargetName = u"Default";

/// The targets of one project, in order. Names and ids ignore case, and a target is always found under its present
/// `TargetID`. Any thread may use the list, since parallel branches push and look up targets.
class TTargetCollection final : public TSerializableObject {
  CZ_CLASS(TTargetCollection, TSerializableObject)
 public:
  int GetCount() const;
  /// The targets as they are now, for a loop.
  std::vector<Ref<ITarget>> ToList() const;
  /// A bad index raises `EListError`; the other look-ups answer null.
  Ref<ITarget> GetListByIndex(int index) const;
  Ref<ITarget> GetListByName(StringView name) const { return Find(&TTarget::Name, name); }
  Ref<ITarget> GetListByTargetID(StringView id) const { return Find(&TTarget::TargetID, id); }
  Ref<ITarget> GetStartActionList() const { return GetListByName(DefaultTargetName); }

  /// Appends a new target. Raises when the name is taken.
  Ref<ITarget> AddNewActionList(StringView name);
  /// An index beyond the end appends.
  void Insert(const Ref<ITarget>& target, int index);
  /// Appends a target that keeps the variables that it sees now.
  void Add(const Ref<ITarget>& target);
  void RemoveActionList(const ITarget& target);
  void Swap(int first, int second);

  /// Removes every target, with its actions.
  void Clear();
  /// Leaves only an empty "Default".
  void Reset();
  /// Puts an empty "Default" first, unless there is one.
  void EnsureDefaultTarget();
  /// Passed on to every target. The project is held weakly, and may be null.
  void SetProject(ICZProject* project);

  /// Lets `target` stand in for the one with its id, until `PopTarget`. What is saved meanwhile is still the other one.
  void PushTarget(const Ref<ITarget>& target);
  void PopTarget(const ITarget& target);

  void GetChildren(const TSerializeChildProc& visit) override;
  /// A "Default" goes first, in place of an earlier one.
  void AddChildObject(const Ref<ISerializable>& child) override;

 private:
  struct TEntry {
    Ref<ITarget> Target;
    /// The target that a pushed one stands in for.
    Ref<ITarget> Replaced;
  };

  Ref<ITarget> Find(String TTarget::*key, StringView value) const;
  /// The caller holds the lock.
  TEntry& EntryOf(const ITarget& target);
  std::vector<TEntry> Entries() const;
  void InsertDefault(const Ref<ITarget>& target);

  mutable std::mutex FLock;
  std::vector<TEntry> FEntries;
  TWeakReference<ICZProject> FProject;
};
using ITargetCollection = TTargetCollection;

/// Registers targets, their collection, parameters and dependencies.
void RegisterTargetTypes();

}  // namespace Norvik::Core
