/*
 * Looks up descriptor members, turns values into text and merges trees of members. A dynamic
 * descriptor holds no value itself but asks its default member each time.
 */
#include "Core/Variables/Expressions/Descriptor.h"

#include <algorithm>

#include "Platform/Rtl/Format.h"

namespace Norvik::Core {

bool TBaseDescriptor::HasMember(StringView name) const {
  return std::ranges::any_of(GetMemberNames(), [=](StringView member) { return SameText(member, name); });
}

String TBaseDescriptor::ToString() {
  const Variant value = GetValue();
  // An empty value still gives a readable text, which names the descriptor's class.
  if (value.IsEmpty()) return Format(u"Empty %s descriptor", DeclaredName(typeid(*this)));
  return value.Type() == TVarType::Date ? DateTimeToStr(value.AsDateTime()) : value.AsString();
}

void TDynamicDescriptor::AddInHierarchy(StringView name, const Ref<IDescriptor>& member) {
  const Ref<IDescriptor> existing = TryGetMember(name);
  if (!existing) return RegisterMember(name, member);
  const Ref<TDynamicDescriptor> branch = existing.As<TDynamicDescriptor>();
  // A name held by a member that is not dynamic stays as it is, and the new member is dropped.
  if (!branch) return;

  for (const String& innerName : member->GetMemberNames()) {
    const Ref<IDescriptor> inner = member->TryGetMember(innerName);
    if (inner.As<TDynamicDescriptor>()) {
      branch->AddInHierarchy(innerName, inner);
    } else {
      // A plain inner member replaces its namesake: merging {X, Y} into a branch holding X renews
      // X and adds Y.
      branch->RegisterMember(innerName, inner);
    }
  }
}

std::vector<String> TDynamicDescriptor::GetMemberNames() const {
  std::vector<String> names;
  for (const auto& [name, member] : FMembers) names.push_back(name);
  return names;
}

Ref<IDescriptor> TDynamicDescriptor::TryGetMember(StringView name) {
  const Ref<IDescriptor>* found = FindValue(FMembers, name);
  return found ? *found : nullptr;
}

Variant TDynamicDescriptor::GetValue() {
  // An unset or unregistered default member gives an empty Variant.
  const Ref<IDescriptor> member = DefaultMember.empty() ? nullptr : TryGetMember(DefaultMember);
  return member ? member->GetValue() : Variant();
}

}  // namespace Norvik::Core
