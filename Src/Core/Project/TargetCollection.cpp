#include "Core/Project/TargetCollection.h"

#include <algorithm>

#include "Core/IoC/IoC.h"
#include "Core/Project/Project.h"
#include "Core/Serialization/SerializationRegistry.h"

namespace Norvik::Core {

void TTargetCollection::Describe(TClassBuilder<TTargetCollection>& self) { self.StoredAs(u"targets"); }

std::vector<TTargetCollection::TEntry> TTargetCollection::Entries() const {
  const std::lock_guard lock(FLock);
  return FEntries;
}

int TTargetCollection::GetCount() const {
  const std::lock_guard lock(FLock);
  return static_cast<int>(FEntries.size());
}

std::vector<Ref<ITarget>> TTargetCollection::ToList() const {
  std::vector<Ref<ITarget>> targets;
  for (TEntry& entry : Entries()) targets.push_back(std::move(entry.Target));
  return targets;
}

Ref<ITarget> TTargetCollection::GetListByIndex(int index) const {
  const std::lock_guard lock(FLock);
  return FEntries[CheckedIndex(index, FEntries.size())].Target;
}

Ref<ITarget> TTargetCollection::Find(String TTarget::*key, StringView value) const {
  const std::lock_guard lock(FLock);
  for (const TEntry& entry : FEntries) {
    if (SameText(*entry.Target.*key, value)) return entry.Target;
  }
  return nullptr;
}

Ref<ITarget> TTargetCollection::AddNewActionList(StringView name) {
  if (GetListByName(name)) throw Exception(u"Target : [" + name + u"] already exists");
  auto target = New<TTarget>(name);
  Insert(target, GetCount());
  return target;
}

void TTargetCollection::Insert(const Ref<ITarget>& target, int index) {
  if (const Ref<ICZProject> project = FProject.Data()) target->SetProject(project);
  const std::lock_guard lock(FLock);
  const size_t position = CheckedIndex(std::min<std::ptrdiff_t>(index, std::ssize(FEntries)), FEntries.size() + 1);
  FEntries.insert(FEntries.begin() + position, {target});
}

void TTargetCollection::Add(const Ref<ITarget>& target) {
  if (const Ref<ICZProject> project = FProject.Data()) target->SetRootObject(project);
  const std::lock_guard lock(FLock);
  FEntries.push_back({target});
}

void TTargetCollection::RemoveActionList(const ITarget& target) {
  const std::lock_guard lock(FLock);
  const auto found = std::ranges::find_if(FEntries, [&](const TEntry& entry) { return entry.Target == &target; });
  if (found != FEntries.end()) FEntries.erase(found);
}

void TTargetCollection::Swap(int first, int second) {
  const std::lock_guard lock(FLock);
  std::swap(FEntries[CheckedIndex(first, FEntries.size())], FEntries[CheckedIndex(second, FEntries.size())]);
}

void TTargetCollection::Clear() {
  for (const Ref<ITarget>& target : ToList()) target->Clear();
  const std::lock_guard lock(FLock);
  FEntries.clear();
}

void TTargetCollection::Reset() {
  Clear();
  EnsureDefaultTarget();
}

void TTargetCollection::EnsureDefaultTarget() {
  if (!GetStartActionList()) InsertDefault(New<TTarget>(DefaultTargetName));
}

void TTargetCollection::InsertDefault(const Ref<ITarget>& target) {
  if (const Ref<ITarget> earlier = GetStartActionList()) RemoveActionList(*earlier);
  target->IsMain = true;
  Insert(target, 0);
}

void TTargetCollection::SetProject(ICZProject* project) {
  FProject = project;
  for (const Ref<ITarget>& target : ToList()) target->SetProject(project);
}

TTargetCollection::TEntry& TTargetCollection::EntryOf(const ITarget& target) {
  const auto found = std::ranges::find_if(
      FEntries, [&](const TEntry& entry) { return SameText(entry.Target->TargetID, target.TargetID); });
  Assert(found != FEntries.end(), u"Assertion failure (Norvik.Core.Stepping.Target): the target is not in the project");
  return *found;
}

void TTargetCollection::PushTarget(const Ref<ITarget>& target) {
  const std::lock_guard lock(FLock);
  TEntry& entry = EntryOf(*target);
  if (entry.Replaced) throw EListError(u"Duplicates not allowed");
  entry.Replaced = std::exchange(entry.Target, target);
}

void TTargetCollection::PopTarget(const ITarget& target) {
  const std::lock_guard lock(FLock);
  TEntry& entry = EntryOf(target);
  Assert(entry.Replaced, u"Assertion failure (Norvik.Core.Stepping.Target): the target was not pushed");
  entry.Target = std::move(entry.Replaced);
}

void TTargetCollection::GetChildren(const TSerializeChildProc& visit) {
  for (const TEntry& entry : Entries()) visit(entry.Replaced ? *entry.Replaced : *entry.Target);
}

void TTargetCollection::AddChildObject(const Ref<ISerializable>& child) {
  const auto target = child.As<ITarget>();
  if (!target) throw EChildNotAccepted(u"Attempting to add " + child->ClassName() + u" to ActionListCollection");
  SameText(target->Name, DefaultTargetName) ? InsertDefault(target) : Add(target);
}

void RegisterTargetTypes() {
  TSerializationRegistry::RegisterClasses<TTarget, TTargetCollection, TTargetParameter, TTargetParametersCollection,
                                          TTargetDependencies, TTargetDependency>();
  TSerializationRegistry::RegisterTypeConversion(u"TCZActionListParamType", u"TTargetParamType",
                                                 [](StringView value) { return String(value); });
  TCoreIoCRegister::RegisterType<ITargetCollection>(TLifetime::PerResolve);
  TCoreIoCRegister::RegisterType<ITarget>(TLifetime::PerResolve);
}

}  // namespace Norvik::Core
