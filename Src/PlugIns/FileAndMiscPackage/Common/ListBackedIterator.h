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
  /// Values from outside the project, such as names found on the disk, are data.
  void SetItems(std::vector<String> items);
  /// Pieces of a text of the project keep their records. Each is judged here as an item that a step hands on
  /// (`GuardItems`), once: a refusal raises before the first iteration.
  void SetItems(std::span<const Os::TTracedText> items);
  TValueOrigin ValueOrigin() const override { return FTraces.empty() ? TValueOrigin::Project : TValueOrigin::Judged; }
  /// One a line, for the log.
  String ItemsText() const { return Join(FItems, LineBreak); }

  Variant GetCurrentValue() override { return FItems[CheckedIndex(GetCurrentIteration() - 1, FItems.size())]; }
  Os::TTrace GetCurrentTrace() override {
    return FTraces.empty() ? Os::TTrace{} : FTraces[CheckedIndex(GetCurrentIteration() - 1, FTraces.size())];
  }
  void AfterLastIteration() override {
    FItems = {};
    FTraces = {};
  }

 private:
  std::vector<String> FItems;
  /// The record of each item, or none for data.
  std::vector<Os::TTrace> FTraces;
};

}  // namespace Norvik::FilePackage
