// The checks of `TCZProject`: unique ids, and what the actions say about themselves.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#include "Core/Classes/PropertyText.h"
#include "Core/Project/Project.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::Core {
namespace {

using TSeenIDs = std::unordered_set<String>;
/// From the old id to the new one.
using TRenamedIDs = TTextMap<String>;

// The actions that refer to a target lie above this folder, so they are known by the names in their tables.

bool InheritsFrom(const ICZAction& action, StringView className) {
  const TClassInfo* type = &action.ClassType();
  while (type && type->ClassName() != className) type = type->Base();
  return type != nullptr;
}

bool RefersToTarget(ICZAction& action) {
  if (InheritsFrom(action, u"TRunActionListAction")) return true;
  return InheritsFrom(action, u"TExportLogAction") &&
         GetPropAsString(action, action.ClassType().GetProperty(u"ExportFragment")) == u"expActionList";
}

void RedirectTargetReferences(ICZProject& project, const TRenamedIDs& renamed) {
  for (const Ref<ITarget>& target : project.GetActionLists()->ToList()) {
    for (const Ref<ITargetDependency>& dependency : target->GetDependencies()->Items) {
      if (const String* id = FindValue(renamed, dependency->TargetID)) dependency->TargetID = *id;
    }
  }
  project.ForEachAction([&](ICZAction& action) {
    if (!RefersToTarget(action)) return;
    const TPropertyInfo& reference = action.ClassType().GetProperty(u"ActionListID");
    if (const String* id = FindValue(renamed, GetPropAsString(action, reference))) reference.SetValue(action, *id);
  });
}

void MakeTargetIDsUnique(ICZProject& project, TStringList& messages) {
  TSeenIDs seen;
  TRenamedIDs renamed;
  for (const Ref<ITarget>& target : project.GetActionLists()->ToList()) {
    const String id = target->TargetID;
    if (seen.insert(id).second) continue;
    target->GenerateNewID();
    renamed.try_emplace(id, target->TargetID);
    messages.Add(
        Format(u"Duplicate target id [%s] found. Updated to [%s] so that it is unique.", id, target->TargetID));
  }
  if (!renamed.empty()) RedirectTargetReferences(project, renamed);
}

/// A hash of an id, eight bytes at a time: ids are mostly of one length, and equal ones only need equal hashes.
uint64_t HashOfID(StringView id) {
  const char* const bytes = reinterpret_cast<const char*>(id.data());
  const size_t size = id.size() * sizeof(char16_t);
  const auto mix = [](uint64_t hash, uint64_t word) { return (std::rotl(hash, 29) ^ word) * 0x9E3779B97F4A7C15; };
  uint64_t hash = size;
  size_t at = 0;
  for (uint64_t word; at + sizeof word <= size; at += sizeof word)
    hash = mix(hash, (std::memcpy(&word, bytes + at, sizeof word), word));
  for (; at < size; ++at) hash = mix(hash, static_cast<unsigned char>(bytes[at]));
  return hash ^ hash >> 32;
}

/// Whether two objects below `root` may share an id. When no two hashes of the ids agree, no two ids do, and hashes
/// cost far less to compare than a set of all the ids costs to build.
bool MayRepeatIDs(ISerializable& root) {
  std::vector<uint64_t> hashes;
  const TSerializeChildProc collect = [&](ISerializable& object) {
    hashes.push_back(HashOfID(object.GetObjectID()));
    object.GetChildren(collect);
  };
  collect(root);
  // A table of open slots, at least twice as many as the hashes, costs less than sorting them. The hash 0 marks a free
  // slot, so it is counted apart.
  std::vector<uint64_t> slots(std::bit_ceil(std::max<size_t>(hashes.size() * 2, 16)));
  const size_t mask = slots.size() - 1;
  const int shift = std::countl_zero(mask);
  bool hasZero = false;
  for (const uint64_t hash : hashes) {
    if (hash == 0) {
      if (std::exchange(hasZero, true)) return true;
      continue;
    }
    // The high bits of a product, since the low bits of the hash are the weakest.
    for (size_t at = (hash * 0x9E3779B97F4A7C15) >> shift;; at = (at + 1) & mask) {
      if (slots[at] == hash) return true;
      if (slots[at] == 0) {
        slots[at] = hash;
        break;
      }
    }
  }
  return false;
}

void MakeObjectIDsUnique(ISerializable& object, TSeenIDs& seen, TStringList& messages) {
  if (const auto [seenID, isNew] = seen.insert(object.GetObjectID()); !isNew) {
    object.ResetID();
    const String newID = object.GetObjectID();
    messages.Add(Format(u"Duplicate action id [%s] found. Updated to [%s] so that it is unique.", *seenID, newID));
    seen.insert(newID);
  }
  object.GetChildren([&](ISerializable& child) { MakeObjectIDsUnique(child, seen, messages); });
}

void CheckObjectNames(ICZProject& project, ICZActionValidateErrorList& errors) {
  for (const Ref<IProjectObject>& object : project.GetProjObjListPriv()->GetObjects()) {
    if (!project.GetVariables()->IsVariableDefined(object->GetName())) continue;
    const Ref<ICZAction> root = project.GetActionLists()->GetListByIndex(0)->GetRootAction();
    const String name = u"\"" + object->GetName() + u"\"";
    errors.AddActionValidationError(root->GetObjectID(), root->GetDescription(), root->GetImageIndex())
        ->AddError(name, object->GetCategory() + u" " + name + u"  has the same name as a Corzelle variable.");
  }
}

}  // namespace

TStringList TCZProject::ValidateProjectIDs() {
  TStringList messages;
  MakeTargetIDsUnique(*this, messages);
  if (MayRepeatIDs(*this)) {
    TSeenIDs seen;
    MakeObjectIDsUnique(*this, seen, messages);
  }
  return messages;
}

Ref<ICZActionValidateErrorList> TCZProject::ValidateProject(IActionApplication* application) {
  auto errors = New<TCZActionValidateErrorList>();
  CheckObjectNames(*this, *errors);
  for (const Ref<ITarget>& target : GetActionLists()->ToList()) {
    errors->SetActionList(target->TargetID, target->Name);
    target->ValidateActionList(application, *errors);
  }
  return errors;
}

Ref<ICZActionValidateErrorList> TCZProject::ValidateSelectedActions(IActionApplication* application,
                                                                    std::span<const Ref<ICZAction>> actions,
                                                                    TChildActions children) {
  auto errors = New<TCZActionValidateErrorList>();
  for (const Ref<ICZAction>& action : actions) action->InternalValidate(application, *errors, children);
  return errors;
}

}  // namespace Norvik::Core
