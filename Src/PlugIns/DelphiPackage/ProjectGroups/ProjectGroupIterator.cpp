// Runs its children once for each project of a ".bpg" project group.

#include "Core/Actions/BaseIterator.h"
#include "Platform/Rtl/Exception.h"
#include "PlugIns/DelphiPackage/Package.h"
#include "PlugIns/DelphiPackage/ProjectGroups/ProjectGroup.h"

namespace Norvik::DelphiPackage {
namespace {

/// The loop variable takes each project's source file, or the bare target where no rule names a source.
class TBPGFileIterator final : public TCZBaseIterator {
  CZ_CLASS(TBPGFileIterator, TCZBaseIterator)
 public:
  String BPGFile;

  /// Another name of the loop variable, which files store as `CZVariable`.
  const String& GetLoopVariable() const { return CZVariable; }
  void SetLoopVariable(StringView name) { CZVariable = name; }

 protected:
  bool BeforeFirstIteration() override;
  Variant GetCurrentValue() override { return FItems[CheckedIndex(GetCurrentIteration() - 1, FItems.size())]; }
  /// The names come from a file, which may hold anything.
  TValueOrigin ValueOrigin() const override { return TValueOrigin::Outside; }
  void AfterLastIteration() override { FItems = {}; }

 private:
  std::vector<String> FItems;
};

using T = TBPGFileIterator;

void TBPGFileIterator::Describe(TClassBuilder<TBPGFileIterator>& self) {
  self.StoredAs(u"action.bpg.iterate")
      .Action({.Name = u"BPG File Iterator", .HelpTopic = 7580, .QuickHelp = u"Plugins\\BPGIterator.html"});
  CZ_PROPERTY(self, BPGFile);
  self.Property(u"Variable", &T::GetLoopVariable, &T::SetLoopVariable).NamesVariable().NotStored().Hidden();
}

bool TBPGFileIterator::BeforeFirstIteration() {
  Os::TWrittenPath written;
  try {
    written = ExpandPath(BPGFile);
  } catch (const std::exception& error) {
    throw EIteratorException(u"Error Expanding File Spec : " + ExceptionMessage(error));
  }
  const String file = GuardSource(written).Path();
  try {
    FItems = GetGroupItems(file);
  } catch (const std::exception& error) {
    throw EIteratorException(u"Error while reading BPG File \"" + file + u"\": " + ExceptionMessage(error));
  }
  SetIterationCount(static_cast<int>(FItems.size()));
  return true;
}

}  // namespace

const TClassInfo& BPGFileIterator() { return TBPGFileIterator::Class(); }

}  // namespace Norvik::DelphiPackage
