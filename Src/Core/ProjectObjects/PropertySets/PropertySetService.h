#pragma once

// How property sets are made, and how scripts, custom actions and pages reach those of a project.

#include "Core/ProjectObjects/KindTable.h"
#include "Core/ProjectObjects/ObjectService.h"
#include "Core/ProjectObjects/PropertySets/CustomPropertySet.h"

namespace Norvik::Core {

/// The kinds of property set. It is a singleton of the container. The first registration of a name stays, and an
/// unknown name gives null.
class TCZPropertySetTypeRegistry : public TWeakReferencedObject {
 public:
  /// Both also register the kind's stored name.
  void RegisterPropertySetType(const TClassInfo& type);
  void RegisterCustomPropertySetType(const TCustomPropertySetKind& kind);

  TStringList GetPropertySetTypes() const { return FKinds.Names(); }
  Ref<IPropertySet> CreatePropertySet(StringView typeName) const;
  std::shared_ptr<const TCustomPropertySetKind> GetCustomPropertySetDef(StringView typeName) const;

 private:
  struct TKind {
    const TClassInfo* Class{nullptr};
    std::shared_ptr<const TCustomPropertySetKind> Definition;
  };

  TKindTable<TKind> FKinds;
};
using ICZPropertySetTypeRegistry = TCZPropertySetTypeRegistry;

class TCZPropertySetList final : public TInterfacedDispatchWrapper {
  CZ_SCRIPT_OBJECT(TCZPropertySetList)
 public:
  /// Takes the sets whose kind is in the comma text `typeNames`, or all when that is empty.
  TCZPropertySetList(const TProjectObjects& objects, StringView typeNames);

  const std::vector<Ref<IPropertySet>>& Items() const { return FItems; }
  /// Ignores case. Null when there is none.
  Ref<IPropertySet> FindPropertySetByName(StringView name) const;

 private:
  std::vector<Ref<IPropertySet>> FItems;
};
using IPropertySetList = TCZPropertySetList;

/// Finds the project's own property sets and then its root's. What is not there gives null or -1.
class TCZPropertySetServiceImpl final : public TInterfacedDispatchWrapper, public IPropertySetService {
  CZ_SCRIPT_OBJECT(TCZPropertySetServiceImpl)
 public:
  explicit TCZPropertySetServiceImpl(Ref<TCZProjectObjectServiceImpl> objects) : FObjects(std::move(objects)) {}

  /// Only the project's own.
  Ref<IPropertySetList> GetPropertySetList(StringView typeNames) const;
  Ref<IPropertySet> GetPropertySetByName(StringView name) const;
  int GetPropertySetIndex(StringView name) override;
  Ref<IProjectObject> GetPropertySetByIndex(int index) override;

 private:
  const Ref<TCZProjectObjectServiceImpl> FObjects;
};

/// A singleton of the container.
class TPropertySetDesignService final : public TInterfacedDispatchWrapper {
  CZ_SCRIPT_OBJECT(TPropertySetDesignService)
 public:
  /// The property sets of the project that is being edited.
  Ref<IPropertySetList> GetPropertySetList(StringView typeNames) const;
};
using IPropertySetDesignService = TPropertySetDesignService;

struct TPropertySetServices {
  static Ref<IPropertySetDesignService> DesignService();
  static Ref<ICZPropertySetTypeRegistry> TypeRegistry();
};

/// Registers the two singletons and the built-in kinds.
void RegisterPropertySetTypes();

}  // namespace Norvik::Core
