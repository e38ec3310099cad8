/*
 * Registers the kinds of property set, creates sets from them and looks up the sets of a project.
 * The registry maps a type name to a class and, for custom kinds, to a definition that Setup turns
 * into properties. The project service and the design service both hand their objects to
 * TCZPropertySetList, which filters them by type name. RegisterPropertySetTypes must run before
 * the registry or the design service is resolved, as it enters both in the container.
 */
#include "Core/ProjectObjects/PropertySets/PropertySetService.h"

#include "Core/IoC/IoC.h"
#include "Core/ProjectObjects/DesignService.h"
#include "Core/ProjectObjects/PropertySets/VersionSets.h"
#include "Core/Serialization/SerializationRegistry.h"

namespace Norvik::Core {

void TCZPropertySetTypeRegistry::RegisterPropertySetType(const TClassInfo& type) {
  // Of raises before anything is stored when the class names no kind. A name that is already taken
  // leaves the serialization registry alone too.
  if (FKinds.Add(TPropertySetKind::Of(type).TypeName, {&type})) TSerializationRegistry::RegisterClass(type);
}

void TCZPropertySetTypeRegistry::RegisterCustomPropertySetType(const TCustomPropertySetKind& kind) {
  const TClassInfo& type = TCZCustomPropertySetObject::Class();
  // All custom kinds share one class, and only the definition tells them apart. It is copied into
  // shared ownership, so the caller's object may go, and a definition that was handed out stays
  // valid by itself.
  if (FKinds.Add(kind.TypeName, {&type, std::make_shared<TCustomPropertySetKind>(kind)})) {
    // This must be the name that GetSerializeName gives for such a set, so both take it from
    // PropertySetStoredName.
    TSerializationRegistry::RegisterClass(type, PropertySetStoredName(kind.TypeName));
  }
}

Ref<IPropertySet> TCZPropertySetTypeRegistry::CreatePropertySet(StringView typeName) const {
  const TKind kind = FKinds.Find(typeName);
  // An unknown name yields an entry without a class.
  if (!kind.Class) return nullptr;
  const Ref<IPropertySet> set = kind.Class->CreateInstance().As<IPropertySet>();
  // A new custom set has an empty store and no type name until Setup has run, so that happens
  // before the caller gets it.
  if (kind.Definition) set.As<TCZCustomPropertySetObject>()->Setup(*kind.Definition);
  return set;
}

std::shared_ptr<const TCustomPropertySetKind> TCZPropertySetTypeRegistry::GetCustomPropertySetDef(
    StringView typeName) const {
  // Null for an unknown name and for a built-in kind alike. SetTypeName relies on this to skip
  // Setup.
  return FKinds.Find(typeName).Definition;
}

void TCZPropertySetList::DescribeMembers(TDispatchBuilder<TCZPropertySetList>& self) {
  using T = TCZPropertySetList;
  self.Property(u"Count", [](T& it) { return static_cast<int>(it.FItems.size()); });
  self.Method(u"FindPropertySetByName",
              [](T& it, StringView name) { return ToScriptValue(it.FindPropertySetByName(name)); });
  self.IndexedProperty(u"PropertySets", [](T& it, int index) {
    // The items do not change after the constructor, so the check and the read need no copy or
    // lock.
    return ToScriptValue(it.FItems[CheckedIndex(index, it.FItems.size())]);
  });
}

TCZPropertySetList::TCZPropertySetList(const TProjectObjects& objects, StringView typeNames)
    : FItems(OfClass<IPropertySet>(objects)) {
  if (typeNames.empty()) return;
  TStringList wanted;
  wanted.SetCommaText(typeNames);
  // With "A,B" only sets of type A or B stay. The list is a snapshot, and a set that the project
  // gains later does not appear in it.
  std::erase_if(FItems, [&](const Ref<IPropertySet>& set) { return !wanted.Contains(set->TypeName()); });
}

Ref<IPropertySet> TCZPropertySetList::FindPropertySetByName(StringView name) const {
  // The first match in list order wins when several sets have the same name.
  const auto found = std::ranges::find_if(FItems, [&](const auto& set) { return SameText(set->GetName(), name); });
  return found == FItems.end() ? nullptr : *found;
}

void TCZPropertySetServiceImpl::DescribeMembers(TDispatchBuilder<TCZPropertySetServiceImpl>& self) {
  using T = TCZPropertySetServiceImpl;
  self.Method(u"GetPropertySetList", &T::GetPropertySetList);
  self.Method(u"GetPropertySetByName",
              [](T& it, StringView name) { return ToScriptValue(it.GetPropertySetByName(name)); });
  self.Method(u"GetPropertySetIndex", &AnswerIndex<T, &T::GetPropertySetIndex>);
  self.Method(u"GetPropertySetByIndex",
              [](T& it, int index) { return ToScriptValue(it.GetPropertySetByIndex(index)); });
}

Ref<IPropertySetList> TCZPropertySetServiceImpl::GetPropertySetList(StringView typeNames) const {
  return New<TCZPropertySetList>(FObjects->OwnObjects()->GetObjects(PropertySetCategory), typeNames);
}

Ref<IPropertySet> TCZPropertySetServiceImpl::GetPropertySetByName(StringView name) const {
  return FObjects->GetRegisteredObject(name, PropertySetCategory).As<IPropertySet>();
}

int TCZPropertySetServiceImpl::GetPropertySetIndex(StringView name) {
  // GetPropertySetByIndex passes the same category, so an index from here is meant for that
  // method.
  return FObjects->GetSearchIndex(name, PropertySetCategory);
}

Ref<IProjectObject> TCZPropertySetServiceImpl::GetPropertySetByIndex(int index) {
  return FObjects->GetSearchItem(index, PropertySetCategory);
}

void TPropertySetDesignService::DescribeMembers(TDispatchBuilder<TPropertySetDesignService>& self) {
  self.Method(u"GetPropertySetList", &TPropertySetDesignService::GetPropertySetList);
}

Ref<IPropertySetList> TPropertySetDesignService::GetPropertySetList(StringView typeNames) const {
  const Ref<IProjectObjectDesignService> service = CZProjectObjectDesignServices();
  // Without a design service the result is an empty list and not null, so callers can go through
  // it without a test.
  return New<TCZPropertySetList>(service ? service->GetObjectList(PropertySetCategory) : TProjectObjects(), typeNames);
}

Ref<IPropertySetDesignService> TPropertySetServices::DesignService() {
  return TCoreIoC::Resolve<IPropertySetDesignService>();
}

Ref<ICZPropertySetTypeRegistry> TPropertySetServices::TypeRegistry() {
  return TCoreIoC::Resolve<ICZPropertySetTypeRegistry>();
}

void RegisterPropertySetTypes() {
  // The registry has to be in the container before the loop below resolves it. As a singleton it
  // is the same object in each pass, so the kinds gather in one table.
  TCoreIoCRegister::RegisterType<ICZPropertySetTypeRegistry>(TLifetime::Singleton);
  TCoreIoCRegister::RegisterType<IPropertySetDesignService>(TLifetime::Singleton);
  // Registers the custom class itself, apart from the stored names that its kinds add later.
  TSerializationRegistry::RegisterClass<TCZCustomPropertySetObject>();
  for (const TClassInfo* type :
       {&TCZWin32VersionNumberPropertySetObject::Class(), &TCZWin32VersionInfoPropertySet::Class(),
        &TCZDotNetVersionNumberPropertySetObject::Class(), &TCZDotNetVersionInfoPropertySetObject::Class()}) {
    TPropertySetServices::TypeRegistry()->RegisterPropertySetType(*type);
  }
}

}  // namespace Norvik::Core
