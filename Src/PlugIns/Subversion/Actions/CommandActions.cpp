#include "PlugIns/Subversion/Actions/BaseAction.h"

namespace Norvik::SubversionPackage {
namespace {

/// An action whose row says all: its class is that of the row.
template <TSvnAction Kind>
class TCZSubversionCommand final : public TCZSubversionBaseAction {
 public:
  using Inherited = TCZSubversionBaseAction;

  TCZSubversionCommand() : TCZSubversionBaseAction(ActionRow(Kind)) {}

  static const TClassInfo& Class() {
    static const auto& info = *new TClassInfo(ActionRow(Kind).ClassName, &Inherited::Class(),
                                              &DescribeClass<TCZSubversionCommand>, FactoryOf<TCZSubversionCommand>());
    return info;
  }
  const TClassInfo& ClassType() const override { return Class(); }
  static void Describe(TClassBuilder<TCZSubversionCommand>& self) { DescribeSubversionRows(self, ActionRow(Kind)); }
};

}  // namespace

const TClassInfo& AddAction() { return TCZSubversionCommand<TSvnAction::Add>::Class(); }
const TClassInfo& CheckoutAction() { return TCZSubversionCommand<TSvnAction::Checkout>::Class(); }
const TClassInfo& CleanupAction() { return TCZSubversionCommand<TSvnAction::Cleanup>::Class(); }
const TClassInfo& CommitAction() { return TCZSubversionCommand<TSvnAction::Commit>::Class(); }
const TClassInfo& CopyAction() { return TCZSubversionCommand<TSvnAction::Copy>::Class(); }
const TClassInfo& ExportAction() { return TCZSubversionCommand<TSvnAction::Export>::Class(); }
const TClassInfo& ImportAction() { return TCZSubversionCommand<TSvnAction::Import>::Class(); }
const TClassInfo& MkDirAction() { return TCZSubversionCommand<TSvnAction::MkDir>::Class(); }
const TClassInfo& RevertAction() { return TCZSubversionCommand<TSvnAction::Revert>::Class(); }

}  // namespace Norvik::SubversionPackage
