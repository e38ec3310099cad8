/*
 * Defines the action for svn delete, which takes its properties and command line from a row like
 * the plain actions, but also sends the finished command line as a message.
 */
#include "PlugIns/Subversion/Actions/BaseAction.h"

namespace Norvik::SubversionPackage {
namespace {

// The target names the Delete operation itself, so the guard judges Path as something to be
// removed.
const TSVNActionRow DeleteRow{
    u"TCZSubversionDelete",
    u"action.svn.delete",
    u"Subversion Delete",
    TSVNCommand::svcDelete,
    {u"Path", u"Comment", u"ArgsFile", u"Quiet", u"UserName", u"Password", u"Cookie", u"NonInteractive", u"ForceLog"},
    {},
    {{TSVNField::Path, TIfBlank::Fail, TWrites::Yes, Os::TGuardedOperation::Delete}},
    {{TSVNField::Path, u"Path", u"A path to the file to delete must be specified"}},
    {}};

class TCZSubversionDelete final : public TCZSubversionBaseAction {
  CZ_CLASS(TCZSubversionDelete, TCZSubversionBaseAction)
 public:
  TCZSubversionDelete() : TCZSubversionBaseAction(DeleteRow) {}

 protected:
  bool GetCommandLine(ICommandLineBuilder& commandLine) override {
    const bool result = Inherited::GetCommandLine(commandLine);
    // Sent even when result is false, and then shows what had been added before the failure.
    // Masking is needed because the line can hold the password.
    SendMessage(MaskPasswords(commandLine.GetAsLogString()));
    return result;
  }
};

void TCZSubversionDelete::Describe(TClassBuilder<TCZSubversionDelete>& self) {
  DescribeSubversionRows(self, DeleteRow);
}

}  // namespace

const TClassInfo& DeleteAction() { return TCZSubversionDelete::Class(); }

}  // namespace Norvik::SubversionPackage
