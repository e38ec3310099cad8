#pragma once

// Named XML documents that a project holds.

#include <mutex>

#include "Core/Classes/ProjectObject.h"
#include "Core/Serialization/SerializableObject.h"
#include "Platform/Xml/Xml.h"

namespace Norvik::Core {

inline constexpr StringView XMLObjectCategory = u"XMLObject";

/// A class of XML object names its type in its table: `self.With(TXMLObjectType{u"..."})`.
struct TXMLObjectType {
  StringView Name;

  /// The name that the class gives, or else its nearest ancestor. Empty for a class that is no XML object.
  static StringView NameOf(const TClassInfo& type);
};

class TCZXMLObject : public TSerializableObject, public IProjectObject {
  CZ_CLASS(TCZXMLObject, TSerializableObject)
 public:
  String SourceFile;
  /// The document, once it is loaded. It is not stored.
  std::optional<Xml::TDocument> XMLObject;

  StringView TypeName() const { return TXMLObjectType::NameOf(ClassType()); }

  String GetCategory() const override { return String(XMLObjectCategory); }
  String GetName() const override { return FName; }
  void SetName(StringView name) override { FName = name; }
  void Reset() override {}

 private:
  String FName;
};
using ICZXMLObject = TCZXMLObject;

struct TCZXMLObjectList {
  std::vector<Ref<ICZXMLObject>> Items;

  /// Ignores case. Null when there is none.
  Ref<ICZXMLObject> FindXMLObjectByName(StringView name) const;
};

/// The classes of XML object, by type name. It is a singleton of the container, and any thread may use it.
class TCZXMLObjectTypeRegistry : public TWeakReferencedObject {
 public:
  /// The first class to take a type name keeps it.
  void RegisterClass(const TClassInfo& type);
  /// In the order of registration.
  std::vector<const TClassInfo*> GetClassList() const;
  /// Ignores case. Null when there is none.
  const TClassInfo* GetClass(StringView typeName) const;

 private:
  mutable std::recursive_mutex FLock;
  std::vector<const TClassInfo*> FClasses;
};
using ICZXMLObjectTypeRegistry = TCZXMLObjectTypeRegistry;

/// A singleton of the container.
class TCZXMLObjectDesignServices : public TWeakReferencedObject {
 public:
  /// The XML objects of the project that is being edited: those of the comma-separated type names, or without any, all.
  TCZXMLObjectList GetXMLObjectList(StringView types) const;
};
using ICZXMLObjectDesignServices = TCZXMLObjectDesignServices;

/// Registers the two services, and `TCZXMLObject` as a stored class and as a type.
void RegisterXMLObjectTypes();

}  // namespace Norvik::Core
