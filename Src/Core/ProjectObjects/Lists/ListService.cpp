#include "Core/ProjectObjects/Lists/ListService.h"

#include "Core/ProjectObjects/DesignService.h"
#include "Core/ProjectObjects/ObjectService.h"
#include "Core/Serialization/SerializationRegistry.h"

namespace Norvik::Core {

Ref<ICZList> TCZListList::FindListByName(StringView name) const {
  const auto found = std::ranges::find_if(FLists, [&](const auto& list) { return SameText(list->GetName(), name); });
  return found == FLists.end() ? nullptr : *found;
}

ICZListTypeRegistry& CZListTypeRegistry() {
  static ICZListTypeRegistry registry;
  return registry;
}

ICZListList ICZListDesignServices::GetListList(StringView typeNames) const {
  TStringList wanted;
  wanted.SetCommaText(typeNames);
  ICZListList lists;
  if (const Ref<IProjectObjectDesignService> service = CZProjectObjectDesignServices()) {
    for (const Ref<ICZList>& list : OfClass<ICZList>(service->GetObjectList(ListCategory))) {
      if (wanted.IsEmpty() || wanted.Contains(list->TypeName())) lists.AddList(list);
    }
  }
  return lists;
}

void RegisterListTypes() {
  CZListTypeRegistry().RegisterListType(TCZListObject::Class());
  TSerializationRegistry::RegisterClass<TCZListObject>();
}

}  // namespace Norvik::Core
