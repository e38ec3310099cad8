#include "PlugIns/FileAndMiscPackage/Common/ListBackedIterator.h"

#include "Core/ScriptObjects/MethodInfo.h"

namespace Norvik::FilePackage {

void TListBackedIterator::Describe(TClassBuilder<TListBackedIterator>& self) {
  self.Row(ScriptMethod(u"Reset", [](TListBackedIterator& iterator) { iterator.Reset(); }));
}

void TListBackedIterator::ResetBuildStatus() {
  Inherited::ResetBuildStatus();
  Reset();
}

void TListBackedIterator::SetItems(std::vector<String> items) {
  FItems = std::move(items);
  FTraces.clear();
  SetIterationCount(static_cast<int>(FItems.size()));
}

void TListBackedIterator::SetItems(std::span<const Os::TTracedText> items) {
  GuardItems(items);
  FItems.clear();
  FTraces.clear();
  for (const Os::TTracedText& item : items) {
    FItems.push_back(item.Text());
    FTraces.push_back(item.Trace());
  }
  SetIterationCount(static_cast<int>(FItems.size()));
}

}  // namespace Norvik::FilePackage
