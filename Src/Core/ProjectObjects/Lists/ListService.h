#pragma once

// What a designer asks about lists: their kinds, and those of the project that is being edited.

#include "Core/ProjectObjects/KindTable.h"
#include "Core/ProjectObjects/Lists/ListObject.h"

namespace Norvik::Core {

class TCZListList {
 public:
  void AddList(Ref<ICZList> list) { FLists.push_back(std::move(list)); }
  int GetCount() const { return static_cast<int>(FLists.size()); }
  const Ref<ICZList>& GetList(int index) const { return FLists[CheckedIndex(index, FLists.size())]; }
  /// Ignores case. Null when there is none.
  Ref<ICZList> FindListByName(StringView name) const;

 private:
  std::vector<Ref<ICZList>> FLists;
};
using ICZListList = TCZListList;

/// The classes of list by their type names. The first of a name stays.
class ICZListTypeRegistry {
 public:
  void RegisterListType(const TClassInfo& type) { FKinds.Add(TListKind::Of(type).TypeName, &type); }
  TStringList GetListTypes() const { return FKinds.Names(); }
  /// Null when there is none.
  const TClassInfo* FindListType(StringView typeName) const { return FKinds.Find(typeName); }

 private:
  TKindTable<const TClassInfo*> FKinds;
};
ICZListTypeRegistry& CZListTypeRegistry();

struct ICZListDesignServices {
  /// The lists whose type name is in the comma text, or all when that is empty.
  ICZListList GetListList(StringView typeNames) const;
};
inline ICZListDesignServices CZListDesignServices() { return {}; }

/// Registers the built-in class as a kind and for project files.
void RegisterListTypes();

}  // namespace Norvik::Core
