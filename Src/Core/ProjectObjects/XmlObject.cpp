/*
 * Keeps the classes of XML object by type name and finds the XML objects of the edited project. A
 * type name is attached to a class and inherited by descendants that give none, and both the
 * registry and the list filter go by it. RegisterXMLObjectTypes has to run before the registry or
 * the design services are resolved from the container.
 */
#include "Core/ProjectObjects/XmlObject.h"

#include <algorithm>

#include "Core/IoC/IoC.h"
#include "Core/ProjectObjects/DesignService.h"
#include "Core/ScriptObjects/MethodInfo.h"
#include "Core/Serialization/SerializationRegistry.h"

namespace Norvik::Core {
namespace {

/// A host either sets its service or registers it in the container.
Ref<IProjectObjectDesignService> FindDesignService() {
  // A service that was set directly wins. The container is asked to resolve one only if it is
  // registered, so having no host gives null.
  if (Ref<IProjectObjectDesignService> service = CZProjectObjectDesignServices()) return service;
  if (!TCoreIoC::IsRegistered<IProjectObjectDesignService>()) return nullptr;
  return TCoreIoC::Resolve<IProjectObjectDesignService>();
}

}  // namespace

// Looks at the class itself before climbing to its base, so the nearest name wins.
StringView TXMLObjectType::NameOf(const TClassInfo& type) {
  if (const auto* own = type.Head().Attachments.Find<TXMLObjectType>()) return own->Name;
  return type.Base() ? NameOf(*type.Base()) : StringView();
}

void TCZXMLObject::Describe(TClassBuilder<TCZXMLObject>& self) {
  self.StoredAs(u"xmlobject");
  self.With(TXMLObjectType{u"BaseXMLObject"});
  self.Property(u"Name", &TCZXMLObject::FName).Exposed();
  CZ_PROPERTY(self, SourceFile);
  self.Property(u"Category", &TCZXMLObject::GetCategory).Exposed();
  self.ExposeMethods({.IncludeInherited = false});
  self.Row(ScriptMethod(u"Reset", &TCZXMLObject::Reset).Published());
}

Ref<ICZXMLObject> TCZXMLObjectList::FindXMLObjectByName(StringView name) const {
  // Takes the first match in list order, and the items must not be null.
  const auto found = std::ranges::find_if(Items, [&](const auto& item) { return SameText(item->GetName(), name); });
  return found == Items.end() ? nullptr : *found;
}

void TCZXMLObjectTypeRegistry::RegisterClass(const TClassInfo& type) {
  if (!type.InheritsFrom(TCZXMLObject::Class())) throw EArgumentException(type.ClassName() + u" is not an XML object");
  const std::lock_guard lock(FLock);
  // GetClass takes FLock again through GetClassList, hence the recursive mutex. Holding it over
  // check and insertion keeps two threads from adding the same name. A class that only inherits
  // its name is not added if its ancestor is already there.
  if (!GetClass(TXMLObjectType::NameOf(type))) FClasses.push_back(&type);
}

std::vector<const TClassInfo*> TCZXMLObjectTypeRegistry::GetClassList() const {
  const std::lock_guard lock(FLock);
  // Returns a copy, so callers can walk it without the lock.
  return FClasses;
}

const TClassInfo* TCZXMLObjectTypeRegistry::GetClass(StringView typeName) const {
  for (const TClassInfo* type : GetClassList()) {
    if (SameText(TXMLObjectType::NameOf(*type), typeName)) return type;
  }
  return nullptr;
}

TCZXMLObjectList TCZXMLObjectDesignServices::GetXMLObjectList(StringView types) const {
  const Ref<IProjectObjectDesignService> service = FindDesignService();
  if (!service) return {};

  TStringList wanted;
  wanted.SetCommaText(types);
  TCZXMLObjectList list;
  for (const Ref<IProjectObject>& object : service->GetObjectList(XMLObjectCategory)) {
    const Ref<ICZXMLObject> xml = object.As<ICZXMLObject>();
    // The cast gives null for an object of another class, which is skipped even when no type names
    // are given.
    if (xml && (wanted.IsEmpty() || wanted.Contains(xml->TypeName()))) list.Items.push_back(xml);
  }
  return list;
}

void RegisterXMLObjectTypes() {
  TCoreIoCRegister::RegisterType<ICZXMLObjectTypeRegistry>(TLifetime::Singleton);
  TCoreIoCRegister::RegisterType<ICZXMLObjectDesignServices>(TLifetime::Singleton);
  TSerializationRegistry::RegisterClass<TCZXMLObject>();
  // Must follow the registration of the registry type above. As that is a singleton, later users
  // get the instance that holds this class.
  TCoreIoC::Resolve<ICZXMLObjectTypeRegistry>()->RegisterClass(TCZXMLObject::Class());
}

}  // namespace Norvik::Core
