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
  SetIterationCount(static_cast<int>(FItems.size()));
}

}  // namespace Norvik::FilePackage
