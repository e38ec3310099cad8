#include "Core/Actions/ActionService.h"
#include "Core/Packages/PackageContext.h"
#include "PlugIns/Subversion/Options/SubversionOptions.h"
#include "PlugIns/Subversion/Pages.h"

namespace Norvik::SubversionPackage {
namespace {

constexpr StringView Subversion = u"Subversion";

constexpr TIconResource Icons[] = {
#include "Icons.inc"
};

/// An action of one subcommand: its details, then the general options with the controls of these switches shown.
TActionRow Command(const TClassInfo& (*action)(), StringView icon, TPropertyPageClass details,
                   std::vector<StringView> shown) {
  return {Subversion, action, icon, {std::move(details), SubversionGeneralOptionsFrame(std::move(shown))}};
}

/// Within a category, this is the order that a toolbox shows.
std::vector<TActionRow> ActionRows() {
  return {
      Command(AddAction, u"Subversion_Add", SubversionTargetsFrame,
              {u"ConfigDir", u"Quiet", u"NoRecurse", u"AutoProperties", u"NoAutoProperties", u"Force"}),
      Command(DeleteAction, u"Subversion_Delete", SubversionDeleteFrame, {u"ConfigDir", u"Quiet"}),
      Command(CheckoutAction, u"Subversion_Checkout", SubversionCheckoutFrame,
              {u"ConfigDir", u"Diff3Command", u"Quiet", u"NoRecurse", u"Force", u"NoAuthCache", u"NonInteractive"}),
      Command(CleanupAction, u"Subversion_Cleanup", SubversionCleanupFrame, {u"ConfigDir", u"Diff3Command"}),
      Command(CommitAction, u"Subversion_Commit", SubversionCommitFrame,
              {u"ConfigDir", u"ArgsFile", u"Encoding", u"Quiet", u"NoRecurse", u"NoAuthCache", u"NonInteractive"}),
      Command(CopyAction, u"Subversion_Copy", SubversionCopyFrame,
              {u"ConfigDir", u"ArgsFile", u"Encoding", u"Quiet", u"NoAuthCache", u"NonInteractive"}),
      Command(ExportAction, u"Subversion_Export", SubversionExportFrame,
              {u"ConfigDir", u"Quiet", u"NoRecurse", u"Force", u"NoAuthCache"}),
      Command(ImportAction, u"Subversion_Import", SubversionImportFrame,
              {u"ConfigDir", u"ArgsFile", u"Encoding", u"EditorCommand", u"Quiet", u"NoRecurse", u"AutoProperties",
               u"NoAutoProperties", u"NoAuthCache", u"NonInteractive"}),
      Command(InfoAction, u"Subversion_Info", SubversionInfoFrame,
              {u"ConfigDir", u"ArgsFile", u"NoAuthCache", u"NonInteractive"}),
      Command(MkDirAction, u"Subversion_MkDir", SubversionMkDirFrame,
              {u"ConfigDir", u"ArgsFile", u"Encoding", u"EditorCommand", u"Quiet", u"NoAuthCache", u"NonInteractive"}),
      Command(RevertAction, u"Subversion_Revert", SubversionTargetsFrame, {u"ConfigDir", u"Quiet", u"Recurse"}),
      Command(StatusAction, u"Subversion_Status", SubversionStatusFrame,
              {u"ConfigDir", u"Quiet", u"NoRecurse", u"NoAuthCache", u"NonInteractive"}),
      Command(SwitchAction, u"Subversion_Switch", SubversionSwitchFrame,
              {u"ConfigDir", u"Diff3Command", u"ArgsFile", u"Quiet", u"NoRecurse", u"NoAuthCache", u"NonInteractive"}),
      Command(UpdateAction, u"Subversion_Update", SubversionUpdateFrame,
              {u"ConfigDir", u"Diff3Command", u"Quiet", u"NoRecurse", u"NoAuthCache", u"NonInteractive"}),
      {Subversion, GenericAction, u"Subversion", {SubversionGenericFrame}},
      {Subversion, PinExternalsAction, u"Subversion", {SubversionPinExternalsFrame}},
  };
}

}  // namespace

extern "C" void Initialize() {}

extern "C" void CZRegister(IPackageLoadContext& context) {
  ActionService()->SetPackageIcons(Icons);
  ActionService()->RegisterActions(ActionRows(), context.GetIsIDE() ? TWithPages::Yes : TWithPages::No);
  OptionsService().RegisterOptions(TSubversionOptions::Class(), u"Subversion");
  if (!context.GetIsIDE()) return;
  OptionsService().RegisterOptionPages(
      TSubversionOptions::Class(),
      {SubversionOptionsFrame, SubversionUtilityOptionsFrame, SubversionRepositoryOptionsFrame});
}

}  // namespace Norvik::SubversionPackage
