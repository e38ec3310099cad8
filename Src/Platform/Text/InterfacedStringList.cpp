#include "Platform/Text/InterfacedStringList.h"

#include <algorithm>

#include "Platform/Rtl/Exception.h"
#include "Platform/Rtl/TextMap.h"

namespace Norvik {

Ref<IInterface> TInterfacedStringList::GetObject(int index) const {
  return FObjects[CheckedIndex(index, FObjects.size())];
}

void TInterfacedStringList::SetObject(int index, Ref<IInterface> object) {
  FObjects[CheckedIndex(index, FObjects.size())] = std::move(object);
}

void TInterfacedStringList::SetText(StringView text) {
  FLines.SetText(text);
  FObjects.assign(FLines.Count(), nullptr);
}

int TInterfacedStringList::AddObject(StringView text, Ref<IInterface> object) {
  InsertObject(GetCount(), text, std::move(object));
  return GetCount() - 1;
}

void TInterfacedStringList::InsertObject(int index, StringView text, Ref<IInterface> object) {
  FLines.Insert(index, text);
  FObjects.insert(FObjects.begin() + index, std::move(object));
}

void TInterfacedStringList::Delete(int index) {
  if (index < 0 || index >= GetCount()) return;
  FLines.Delete(index);
  FObjects.erase(FObjects.begin() + index);
}

void TInterfacedStringList::Exchange(int first, int second) {
  FLines.Exchange(first, second);
  std::swap(FObjects[first], FObjects[second]);
}

void TInterfacedStringList::Move(int from, int to) {
  FLines.Move(from, to);
  Ref<IInterface> object = std::move(FObjects[from]);
  FObjects.erase(FObjects.begin() + from);
  FObjects.insert(FObjects.begin() + to, std::move(object));
}

void TInterfacedStringList::Sort() {
  std::multimap<String, Ref<IInterface>, TTextLess> sorted;
  for (int i = 0; i < GetCount(); ++i) sorted.emplace(FLines[i], FObjects[i]);
  Clear();
  for (const auto& [text, object] : sorted) AddObject(text, object);
}

int TInterfacedStringList::IndexOfObject(const IInterface* object) const {
  const auto found = std::ranges::find(FObjects, object, &Ref<IInterface>::Get);
  return found == FObjects.end() ? -1 : static_cast<int>(found - FObjects.begin());
}

TInterfacedStringList::TPlace TInterfacedStringList::Find(StringView text) const {
  const auto place = std::lower_bound(FLines.begin(), FLines.end(), text, TTextLess());
  return {place != FLines.end() && SameText(*place, text), static_cast<int>(place - FLines.begin())};
}

}  // namespace Norvik
