/*
 * Builds the table through which scripts reach a class's members by id, and looks up names and ids
 * in it. OfInstances and OfClass choose the candidates, while Add refuses reserved names, settles
 * name clashes and hands out ids. Because Add keeps the first member of a name, the order of the
 * loops is the order of precedence. Rows are held by pointer, so the reflection tables must
 * outlive the lists.
 */
#include "Core/ScriptObjects/MemberList.h"

#include <algorithm>

#include "Core/ScriptObjects/MethodInfo.h"

namespace Norvik::Core {
namespace {

/// A script must not steer an object's life.
constexpr StringView ReservedNames[] = {u"AfterConstruction", u"BeforeDestruction", u"CleanupInstance", u"FreeInstance",
                                        u"Free"};

bool Exposes(const TExposure& exposure, StringView name, bool isPublished) {
  return (isPublished ? exposure.ExposePublished : exposure.ExposePublic) && !exposure.IsExcluded(name);
}

}  // namespace

TMemberList TMemberList::OfInstances(const TClassInfo& type, const TMemberListFilter& filter,
                                     std::span<const TMemberData> registered) {
  TMemberList list;
  bool withMethods = true;
  bool withProperties = true;
  for (const TClassInfo* level = &type; level; level = level->Base()) {
    if (withMethods) list.AddMethods(*level, filter);
    if (withProperties) list.AddProperties(*level, filter);
    // Read after the level's own methods were added, so a class that turns this off still shows
    // its own. Once false it stays false, whatever a class further up says.
    withMethods = withMethods && level->Head().ExposeMethods.value_or(TExposure()).IncludeInherited;
    withProperties = withProperties && level->Head().ExposeProperties.value_or(TExposure()).IncludeInherited;
  }
  for (const TMemberData& method : registered) {
    // Registered methods skip the exposure rules, so even a hidden one gets in here.
    if (method.As<TMethodInfo>()->Kind == TMethodKind::Instance) list.Add(method);
  }
  // The inheritance flags do not apply to indexed properties, hence a separate walk over all
  // levels.
  for (const TClassInfo* level = &type; level; level = level->Base()) {
    for (const auto* row : level->OwnRows().Attachments.All<TIndexedPropertyInfo>()) list.Add({String(row->Name), row});
  }
  return list;
}

TMemberList TMemberList::OfClass(const TClassInfo& type) {
  TMemberList list;
  for (const TClassInfo* level = &type; level; level = level->Base()) {
    for (const auto* method : level->OwnRows().Attachments.All<TMethodInfo>()) {
      if (method->Kind != TMethodKind::Instance) list.Add({String(method->ScriptName()), method});
    }
  }
  return list;
}

TDispID TMemberList::IDOf(StringView name) const {
  const TDispID* id = FindValue(FDispIDs, name);
  return id ? *id : DISPID_UNKNOWN;
}

const TMemberData* TMemberList::Find(TDispID id) const {
  if (id == DISPID_VALUE) return FDefault ? &*FDefault : nullptr;
  // With three numbered members, ids 1 to 3 map to entries 0 to 2; 4 and negative ids such as
  // DISPID_UNKNOWN give null.
  return id > 0 && id <= std::ssize(FNumbered) ? &FNumbered[id - 1] : nullptr;
}

void TMemberList::Add(TMemberData member) {
  const auto* method = member.As<TMethodInfo>();
  // Tests the declared name, so a script alias does not get a reserved method through.
  if (method && std::ranges::count(ReservedNames, method->Name)) return;

  const auto* indexed = member.As<TIndexedPropertyInfo>();
  // A second default property, perhaps from an ancestor, is numbered like any other member.
  const bool isDefault = indexed && indexed->IsDefault && !FDefault;
  const TDispID id = isDefault ? DISPID_VALUE : static_cast<TDispID>(FNumbered.size()) + 1;
  // Must come before the member is stored: a duplicate leaves here without using up its id, which
  // keeps the numbers free of gaps.
  if (!FDispIDs.try_emplace(member.Alias, id).second) return;
  if (isDefault) {
    FDefault = std::move(member);
  } else {
    FNumbered.push_back(std::move(member));
  }
}

void TMemberList::AddMethods(const TClassInfo& type, const TMemberListFilter& filter) {
  // What the class states itself replaces the filter as a whole; the two are not merged.
  const TExposure exposure = type.Head().ExposeMethods.value_or(
      TExposure{.ExposePublic = filter.PublicMethods, .ExposePublished = filter.PublishedMethods});
  for (const auto* method : type.OwnRows().Attachments.All<TMethodInfo>()) {
    if (method->Kind != TMethodKind::Instance || method->IsHidden) continue;
    if (Exposes(exposure, method->Name, method->IsPublished)) Add({String(method->ScriptName()), method});
  }
}

void TMemberList::AddProperties(const TClassInfo& type, const TMemberListFilter& filter) {
  const TExposure exposure = type.Head().ExposeProperties.value_or(
      TExposure{.ExposePublic = filter.PublicProperties, .ExposePublished = filter.PublishedProperties});
  for (const TPropertyInfo& property : type.OwnRows().Properties) {
    // A property marked as exposed passes even if its name is excluded.
    if (!property.IsExposed && !Exposes(exposure, property.Name, property.IsPublished)) continue;
    Add({String(property.ScriptAlias.empty() ? property.Name : property.ScriptAlias), &property});
  }
}

}  // namespace Norvik::Core
