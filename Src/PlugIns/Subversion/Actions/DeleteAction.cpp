#include "PlugIns/Subversion/Actions/BaseAction.h"

namespace Norvik::SubversionPackage {
namespace {

class TCZSubversionDelete final : public TCZSubversionBaseAction {
  CZ_CLASS(TCZSubversionDelete, TCZSubversionBaseAction)
 public:
  TCZSubversionDelete() : TCZSubversionBaseAction(ActionRow(TSvnAction::Delete)) {}

 protected:
  bool GetCommandLine(ICommandLineBuilder& commandLine) override {
    const bool result = Inherited::GetCommandLine(commandLine);
    SendMessage(MaskPasswords(commandLine.GetAsLogString()));
    return result;
  }
};

void TCZSubversionDelete::Describe(TClassBuilder<TCZSubversionDelete>& self) {
  DescribeSubversionRows(self, ActionRow(TSvnAction::Delete));
}

}  // namespace

const TClassInfo& DeleteAction() { return TCZSubversionDelete::Class(); }

}  // namespace Norvik::SubversionPackage
