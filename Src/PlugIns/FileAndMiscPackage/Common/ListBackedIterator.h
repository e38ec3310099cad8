#pragma once

#include "Core/Actions/BaseIterator.h"
#include "PlugIns/FileAndMiscPackage/Package.h"

namespace Norvik::FilePackage {

/// An iterator that knows all its values before the first iteration. A subclass gives them to `SetItems` in
/// `BeforeFirstIteration`.
class TListBackedIterator : public TCZBaseIterator {
  CZ_CLASS(TListBackedIterator, TCZBaseIterator)
 public:
  void ResetBuildStatus() override;

 protected:
  const std::vector<String>& Items() const { return FItems; }
  void SetItems(std::vector<String> items);
  /// One a line, for the log.
  String ItemsText() const { return Join(FItems, LineBreak); }

  Variant GetCurrentValue() override { return FItems[CheckedIndex(GetCurrentIteration() - 1, FItems.size())]; }
  void AfterLastIteration() override { FItems = {}; }

 private:
  std::vector<String> FItems;
};

}  // namespace Norvik::FilePackage
