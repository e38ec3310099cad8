/*
 * Runs svn switch, which points a working copy at another URL, or with Relocate rewrites the URL
 * of its repository. The row gives the switches and targets, and the class adds only what Relocate
 * needs: a check that Source is set, and the extra arguments ahead of the usual targets.
 */
#include "PlugIns/Subversion/Actions/BaseAction.h"

namespace Norvik::SubversionPackage {
namespace {

const TSVNActionRow SwitchRow{
    u"TCZSubversionSwitch",
    u"action.svn.switch",
    u"Subversion Switch",
    TSVNCommand::svcSwitch,
    {u"Revision", u"NoRecurse", u"Quiet", u"Diff3Command", u"UserName", u"Password", u"Cookie", u"NoAuthCache",
     u"NonInteractive", u"Relocate", u"Source", u"Destination", u"Path"},
    {u"Quiet", u"Diff3Command"},
    {{TSVNField::Destination, TIfBlank::Fail}, Written(TSVNField::Path, TIfBlank::Allow)},
    {LocationSet, WorkFolderSet, DestinationSet},
    {}};

class TCZSubversionSwitch final : public TCZSubversionBaseAction {
  CZ_CLASS(TCZSubversionSwitch, TCZSubversionBaseAction)
 public:
  TCZSubversionSwitch() : TCZSubversionBaseAction(SwitchRow) {}

  /// Source is then the old repository URL, and Destination the new one.
  bool Relocate{false};

 protected:
  bool Validate(ICZActionValidationError& error) override {
    bool valid = Inherited::Validate(error);
    // Runs even if the base check failed, so both errors are reported together.
    if (Relocate && Source.empty()) {
      error.AddError(u"Source", u"Source has not been set");
      valid = false;
    }
    return valid;
  }
  bool GetCommandLine(ICommandLineBuilder& commandLine) override {
    if (!AddSubcommandAndSwitches(commandLine)) return false;
    if (Relocate) {
      // The order matters to svn: --relocate, the old URL, the new URL, then the path. Source is
      // added here, and AddRowTargets follows with Destination and Path.
      commandLine.AddArgument(u"--relocate", {}, TQuoted::qtNone);
      if (!AddTarget(commandLine, {TSVNField::Source, TIfBlank::Fail})) return false;
    }
    return AddRowTargets(commandLine);
  }
};

void TCZSubversionSwitch::Describe(TClassBuilder<TCZSubversionSwitch>& self) {
  DescribeSubversionRows(self, SwitchRow, [&](StringView name) {
    // Relocate is the one property that this class holds itself.
    if (name != u"Relocate") return false;
    self.Property(name, &TCZSubversionSwitch::Relocate)
        .Default(false)
        .Caption()
        .Help(u"[--relocate] relocate repository for working copy via URL-rewriting");
    return true;
  });
}

}  // namespace

const TClassInfo& SwitchAction() { return TCZSubversionSwitch::Class(); }

}  // namespace Norvik::SubversionPackage
