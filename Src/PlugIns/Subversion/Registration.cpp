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

/// Within a category, this is the order that a toolbox shows. The General Options page of an action shows the
/// switches named in its row.
std::vector<TActionRow> ActionRows() {
  using Shown = std::vector<StringView>;
  return {
      {Subversion,
       AddAction,
       u"Subversion_Add",
       {SubversionTargetsFrame,
        SubversionGeneralOptionsFrame(
            Shown{u"ConfigDir", u"Quiet", u"NoRecurse", u"AutoProperties", u"NoAutoProperties", u"Force"})}},
      {Subversion,
       DeleteAction,
       u"Subversion_Delete",
       {SubversionDeleteFrame, SubversionGeneralOptionsFrame(Shown{u"ConfigDir", u"Quiet"})}},
      {Subversion,
       CheckoutAction,
       u"Subversion_Checkout",
       {SubversionCheckoutFrame,
        SubversionGeneralOptionsFrame(Shown{u"ConfigDir", u"Diff3Command", u"Quiet", u"NoRecurse", u"Force",
                                            u"NoAuthCache", u"NonInteractive"})}},
      {Subversion,
       CleanupAction,
       u"Subversion_Cleanup",
       {SubversionCleanupFrame, SubversionGeneralOptionsFrame(Shown{u"ConfigDir", u"Diff3Command"})}},
      {Subversion,
       CommitAction,
       u"Subversion_Commit",
       {SubversionCommitFrame, SubversionGeneralOptionsFrame(Shown{u"ConfigDir", u"ArgsFile", u"Encoding", u"Quiet",
                                                                   u"NoRecurse", u"NoAuthCache", u"NonInteractive"})}},
      {Subversion,
       CopyAction,
       u"Subversion_Copy",
       {SubversionCopyFrame, SubversionGeneralOptionsFrame(Shown{u"ConfigDir", u"ArgsFile", u"Encoding", u"Quiet",
                                                                 u"NoAuthCache", u"NonInteractive"})}},
      {Subversion,
       ExportAction,
       u"Subversion_Export",
       {SubversionExportFrame,
        SubversionGeneralOptionsFrame(Shown{u"ConfigDir", u"Quiet", u"NoRecurse", u"Force", u"NoAuthCache"})}},
      {Subversion,
       ImportAction,
       u"Subversion_Import",
       {SubversionImportFrame, SubversionGeneralOptionsFrame(Shown{
                                   u"ConfigDir", u"ArgsFile", u"Encoding", u"EditorCommand", u"Quiet", u"NoRecurse",
                                   u"AutoProperties", u"NoAutoProperties", u"NoAuthCache", u"NonInteractive"})}},
      {Subversion,
       InfoAction,
       u"Subversion_Info",
       {SubversionInfoFrame,
        SubversionGeneralOptionsFrame(Shown{u"ConfigDir", u"ArgsFile", u"NoAuthCache", u"NonInteractive"})}},
      {Subversion,
       MkDirAction,
       u"Subversion_MkDir",
       {SubversionMkDirFrame,
        SubversionGeneralOptionsFrame(Shown{u"ConfigDir", u"ArgsFile", u"Encoding", u"EditorCommand", u"Quiet",
                                            u"NoAuthCache", u"NonInteractive"})}},
      {Subversion,
       RevertAction,
       u"Subversion_Revert",
       {SubversionTargetsFrame, SubversionGeneralOptionsFrame(Shown{u"ConfigDir", u"Quiet", u"Recurse"})}},
      {Subversion,
       StatusAction,
       u"Subversion_Status",
       {SubversionStatusFrame,
        SubversionGeneralOptionsFrame(Shown{u"ConfigDir", u"Quiet", u"NoRecurse", u"NoAuthCache", u"NonInteractive"})}},
      {Subversion,
       SwitchAction,
       u"Subversion_Switch",
       {SubversionSwitchFrame, SubversionGeneralOptionsFrame(Shown{u"ConfigDir", u"Diff3Command", u"ArgsFile", u"Quiet",
                                                                   u"NoRecurse", u"NoAuthCache", u"NonInteractive"})}},
      {Subversion,
       UpdateAction,
       u"Subversion_Update",
       {SubversionUpdateFrame, SubversionGeneralOptionsFrame(Shown{u"ConfigDir", u"Diff3Command", u"Quiet",
                                                                   u"NoRecurse", u"NoAuthCache", u"NonInteractive"})}},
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
