#include "PlugIns/Subversion/Actions/BaseAction.h"
#include "PlugIns/Subversion/Options/Encodings.h"
#include "PlugIns/Subversion/Pages.h"

namespace Norvik::SubversionPackage {
namespace {

using namespace Ui;
using enum TSVNOption;
using enum TSvnAction;

constexpr StringView AllFilesFilter = u"All Files (*.*)|*.*";
constexpr StringView NonInteractiveWarning =
    u"Turning Non-Interactive off may affect Corzelle's ability to process this action, and could result in Corzelle "
    u"APPEARING to hang when the action in run. It is strongly recommended that you do NOT turn off this option.\r\n"
    u"\r\n"
    u"Click OK to take your chances, or CANCEL to leave the Non-Interactive switch turned on.";

/// The controls of the page, in their order.
constexpr TSVNOption PageSwitches[] = {svoConfigDir,   svoDiff3Cmd,       svoFile,      svoEncoding,    svoEditorCmd,
                                       svoQuiet,       svoNonRecursive,   svoAutoprops, svoNoAutoprops, svoForce,
                                       svoNoAuthCache, svoNonInteractive, svoRecursive};

/// What each action's page shows; the rest is hidden, and keeps its values.
TSVNOptions VisibleSwitches(TSvnAction action) {
  switch (action) {
    case Add: return {svoConfigDir, svoQuiet, svoNonRecursive, svoAutoprops, svoNoAutoprops, svoForce};
    case Checkout:
      return {svoConfigDir, svoDiff3Cmd, svoQuiet, svoNonRecursive, svoForce, svoNoAuthCache, svoNonInteractive};
    case Cleanup: return {svoConfigDir, svoDiff3Cmd};
    case Commit:
      return {svoConfigDir, svoFile, svoEncoding, svoQuiet, svoNonRecursive, svoNoAuthCache, svoNonInteractive};
    case Copy: return {svoConfigDir, svoFile, svoEncoding, svoQuiet, svoNoAuthCache, svoNonInteractive};
    case Delete: return {svoConfigDir, svoQuiet};
    case Export: return {svoConfigDir, svoQuiet, svoNonRecursive, svoForce, svoNoAuthCache};
    case Import:
      return {svoConfigDir,    svoFile,      svoEncoding,    svoEditorCmd,   svoQuiet,
              svoNonRecursive, svoAutoprops, svoNoAutoprops, svoNoAuthCache, svoNonInteractive};
    case Info: return {svoConfigDir, svoFile, svoNoAuthCache, svoNonInteractive};
    case MkDir: return {svoConfigDir, svoFile, svoEncoding, svoEditorCmd, svoQuiet, svoNoAuthCache, svoNonInteractive};
    case Revert: return {svoConfigDir, svoQuiet, svoRecursive};
    case Status: return {svoConfigDir, svoQuiet, svoNonRecursive, svoNoAuthCache, svoNonInteractive};
    case Switch:
      return {svoConfigDir, svoDiff3Cmd, svoFile, svoQuiet, svoNonRecursive, svoNoAuthCache, svoNonInteractive};
    case Update: return {svoConfigDir, svoDiff3Cmd, svoQuiet, svoNonRecursive, svoNoAuthCache, svoNonInteractive};
    case Generic:
    case PinExternals: return {};
  }
  return {};
}

StringView CaptionOf(TSVNOption option) {
  switch (option) {
    case svoConfigDir: return u"Config directory :";
    case svoDiff3Cmd: return u"Path to diff3.exe :";
    case svoFile: return u"Commit message file :";
    case svoEncoding: return u"Encoding :";
    case svoEditorCmd: return u"External editor :";
    case svoQuiet: return u"Output minimum text (--quiet)";
    case svoNonRecursive: return u"Don't recurse into subdirectories (--non-recursive)";
    case svoAutoprops: return u"Set properties automatically (--auto-props)";
    case svoNoAutoprops: return u"Don't set properties automatically (--no-auto-props)";
    case svoForce: return u"Override any warnings (--force)";
    case svoNoAuthCache: return u"Don't cache authentication information locally (--no-auth-cache)";
    case svoNonInteractive: return u"Non interactive (--non-interactive)";
    case svoRecursive: return u"Recursive (--recursive)";
    default: return {};
  }
}

/// The action's property of a switch; Revert calls --recursive Recursive.
String PropertyOf(TPageBuilder& page, TSVNOption option) {
  const String name(SwitchRow(option).CZProperty);
  if (TBoundProperty::Find(page.Subject(), name)) return name;
  if (option == svoRecursive && TBoundProperty::Find(page.Subject(), u"Recursive")) return u"Recursive";
  return {};
}

TControl& SwitchControl(TPageBuilder& page, TSVNOption option, StringView property) {
  switch (option) {
    case svoConfigDir: return page.Folder(CaptionOf(option), property, u"Select SVN Configuration Directory");
    case svoDiff3Cmd:
      return page.File(CaptionOf(option), property, {.Title = u"Select Diff3 Command File", .Filter = AllFilesFilter});
    case svoFile:
      return page.File(CaptionOf(option), property, {.Title = u"Select ArgsFile", .Filter = AllFilesFilter});
    case svoEncoding: return page.Choice(CaptionOf(option), property, EncodingItems());
    case svoEditorCmd:
      return page.File(CaptionOf(option), property,
                       {.Title = u"Select External Editor", .Filter = u"Executable Files (*.exe)|*.exe"});
    default: return page.Check(CaptionOf(option), property);
  }
}

/// A switch that the action does not publish still keeps its slot, through the page.
void BindSlot(TPageBuilder& page, TControl& control, TSVNOption option) {
  const auto options = [&page]() -> TOptions& { return page.Subject<TCZSubversionBaseAction>().Options; };
  page.OnRead += [&control, option, options] {
    if (auto* box = dynamic_cast<TCheck*>(&control)) box->SetChecked(options().Flag(option));
    if (auto* edit = dynamic_cast<TEdit*>(&control)) edit->SetText(options().Argument(option));
    if (auto* choice = dynamic_cast<TChoice*>(&control)) choice->SetText(options().Argument(option));
  };
  page.OnWrite += [&control, option, options] {
    if (auto* box = dynamic_cast<TCheck*>(&control)) options().Flag(option) = box->IsChecked();
    if (auto* edit = dynamic_cast<TEdit*>(&control)) options().Argument(option) = edit->GetText();
    if (auto* choice = dynamic_cast<TChoice*>(&control); choice && choice->GetIndex() >= 0) {
      options().Argument(option) = choice->GetText();
    }
  };
}

}  // namespace

void SubversionBaseOptionFrame(TPageBuilder& page) {
  page.Name(u"General Options");
  const TSVNOptions visible = VisibleSwitches(page.Subject<TCZSubversionBaseAction>().Row.Action);
  for (const TSVNOption option : PageSwitches) {
    const String property = PropertyOf(page, option);
    TControl& control = SwitchControl(page, option, property);
    control.Name = SwitchRow(option).CZProperty;
    control.Visible = visible.Contains(option);
    if (property.empty()) BindSlot(page, control, option);
  }
  // Only what the user does counts, not what the page reads.
  auto& autoProps = page.Find<TCheck>(SwitchRow(svoAutoprops).CZProperty);
  auto& noAutoProps = page.Find<TCheck>(SwitchRow(svoNoAutoprops).CZProperty);
  autoProps.OnClick += [&autoProps, &noAutoProps] {
    if (autoProps.IsChecked()) noAutoProps.SetChecked(false);
  };
  noAutoProps.OnClick += [&autoProps, &noAutoProps] {
    if (noAutoProps.IsChecked()) autoProps.SetChecked(false);
  };
  auto& nonInteractive = page.Find<TCheck>(SwitchRow(svoNonInteractive).CZProperty);
  nonInteractive.OnClick += [&nonInteractive] {
    if (nonInteractive.IsChecked()) return;
    const TModalResult answer = ShowMessage({.Text = String(NonInteractiveWarning),
                                             .Title = u" Usage Warning",
                                             .Kind = TMessageKind::Warning,
                                             .Buttons = {TModalResult::Ok, TModalResult::Cancel},
                                             .DefaultButton = 1});
    if (answer != TModalResult::Ok) nonInteractive.SetChecked(true);
  };
}

}  // namespace Norvik::SubversionPackage
