/*
 * Builds the property page on which Subversion actions set their common svn switches. The factory
 * at the end takes the switches to show and returns a function that lays the page out for one
 * action. That function makes a control for each known switch, hides those not asked for, and ties
 * each one either to a property of the action or straight to its slot in the action's Switches.
 * Click handlers then keep two opposed boxes apart and ask before Non-Interactive goes off.
 */
#include "PlugIns/Subversion/Actions/BaseAction.h"
#include "PlugIns/Subversion/Options/Encodings.h"
#include "PlugIns/Subversion/Pages.h"

namespace Norvik::SubversionPackage {
namespace {

using namespace Ui;

constexpr StringView AllFilesFilter = u"All Files (*.*)|*.*";
constexpr StringView NonInteractiveWarning =
    u"Turning Non-Interactive off may affect Corzelle's ability to process this action, and could result in Corzelle "
    u"APPEARING to hang when the action in run. It is strongly recommended that you do NOT turn off this option.\r\n"
    u"\r\n"
    u"Click OK to take your chances, or CANCEL to leave the Non-Interactive switch turned on.";

/// The controls of the page, in their order, by the properties of their switches.
constexpr StringView PageSwitches[] = {
    u"ConfigDir",      u"Diff3Command",     u"ArgsFile", u"Encoding",    u"EditorCommand",  u"Quiet",  u"NoRecurse",
    u"AutoProperties", u"NoAutoProperties", u"Force",    u"NoAuthCache", u"NonInteractive", u"Recurse"};

// Expects a name from PageSwitches. The search result is used without a test for the end, so a
// switch added to that table needs a caption here too.
StringView CaptionOf(StringView property) {
  constexpr std::pair<StringView, StringView> captions[] = {
      {u"ConfigDir", u"Config directory :"},
      {u"Diff3Command", u"Path to diff3.exe :"},
      {u"ArgsFile", u"Commit message file :"},
      {u"Encoding", u"Encoding :"},
      {u"EditorCommand", u"External editor :"},
      {u"Quiet", u"Output minimum text (--quiet)"},
      {u"NoRecurse", u"Don't recurse into subdirectories (--non-recursive)"},
      {u"AutoProperties", u"Set properties automatically (--auto-props)"},
      {u"NoAutoProperties", u"Don't set properties automatically (--no-auto-props)"},
      {u"Force", u"Override any warnings (--force)"},
      {u"NoAuthCache", u"Don't cache authentication information locally (--no-auth-cache)"},
      {u"NonInteractive", u"Non interactive (--non-interactive)"},
      {u"Recurse", u"Recursive (--recursive)"},
  };
  return std::ranges::find(captions, property, &std::pair<StringView, StringView>::first)->second;
}

/// The action's property of a switch; Revert calls --recursive Recursive.
String PropertyOf(TPageBuilder& page, StringView held) {
  if (TBoundProperty::Find(page.Subject(), held)) return String(held);
  if (held == u"Recurse" && TBoundProperty::Find(page.Subject(), u"Recursive")) return u"Recursive";
  // An empty name tells GeneralOptions that the action publishes no such property and that
  // BindSlot must tie the control instead.
  return {};
}

// The kind of control has to fit the kind of switch: BindSlot treats a check box as a flag and an
// edit or a choice as a text, and TSwitchValues raises on the wrong kind. A switch with a value
// therefore needs a line of its own here, or it falls through to the check box.
TControl& SwitchControl(TPageBuilder& page, StringView held, StringView property) {
  const StringView caption = CaptionOf(held);
  if (held == u"ConfigDir") return page.Folder(caption, property, u"Select SVN Configuration Directory");
  if (held == u"Diff3Command")
    return page.File(caption, property, {.Title = u"Select Diff3 Command File", .Filter = AllFilesFilter});
  if (held == u"ArgsFile") return page.File(caption, property, {.Title = u"Select ArgsFile", .Filter = AllFilesFilter});
  if (held == u"Encoding") return page.Choice(caption, property, EncodingItems());
  if (held == u"EditorCommand") {
    return page.File(caption, property,
                     {.Title = u"Select External Editor", .Filter = u"Executable Files (*.exe)|*.exe"});
  }
  return page.Check(caption, property);
}

/// A switch that the action does not publish still keeps its slot, through the page.
void BindSlot(TPageBuilder& page, TControl& control, StringView option) {
  // The subject is asked for when the page reads or writes, not when the handlers are attached.
  const auto options = [&page]() -> TSwitchValues& { return page.Subject<TCZSubversionBaseAction>().Switches; };
  page.OnRead += [&control, option, options] {
    if (auto* box = dynamic_cast<TCheck*>(&control)) box->SetChecked(options().Flag(option));
    if (auto* edit = dynamic_cast<TEdit*>(&control)) edit->SetText(options().Text(option));
    if (auto* choice = dynamic_cast<TChoice*>(&control)) choice->SetText(options().Text(option));
  };
  page.OnWrite += [&control, option, options] {
    if (auto* box = dynamic_cast<TCheck*>(&control)) options().Flag(option) = box->IsChecked();
    if (auto* edit = dynamic_cast<TEdit*>(&control)) options().Text(option) = edit->GetText();
    // With nothing chosen the index is negative, and the slot keeps the text it had.
    if (auto* choice = dynamic_cast<TChoice*>(&control); choice && choice->GetIndex() >= 0) {
      options().Text(option) = choice->GetText();
    }
  };
}

void GeneralOptions(TPageBuilder& page, std::span<const StringView> shown) {
  page.Name(u"General Options");
  for (const StringView held : PageSwitches) {
    const String property = PropertyOf(page, held);
    // A hidden switch gets its control as well, because the searches by name below count on
    // AutoProperties, NoAutoProperties and NonInteractive being on the page.
    TControl& control = SwitchControl(page, held, property);
    // Takes the name of the switch, not of the property: for Revert the box is called Recurse
    // although it is bound to Recursive.
    control.Name = held;
    control.Visible = std::ranges::find(shown, held) != shown.end();
    if (property.empty()) BindSlot(page, control, held);
  }
  // Only what the user does counts, not what the page reads.
  auto& autoProps = page.Find<TCheck>(u"AutoProperties");
  auto& noAutoProps = page.Find<TCheck>(u"NoAutoProperties");
  // Ticking one box clears the other, so a click cannot leave both on. Both may be off.
  autoProps.OnClick += [&autoProps, &noAutoProps] {
    if (autoProps.IsChecked()) noAutoProps.SetChecked(false);
  };
  noAutoProps.OnClick += [&autoProps, &noAutoProps] {
    if (noAutoProps.IsChecked()) autoProps.SetChecked(false);
  };
  auto& nonInteractive = page.Find<TCheck>(u"NonInteractive");
  nonInteractive.OnClick += [&nonInteractive] {
    if (nonInteractive.IsChecked()) return;
    const TModalResult answer = ShowMessage({.Text = String(NonInteractiveWarning),
                                             .Title = u" Usage Warning",
                                             .Kind = TMessageKind::Warning,
                                             .Buttons = {TModalResult::Ok, TModalResult::Cancel},
                                             .DefaultButton = 1});
    // An answer other than OK puts the tick back.
    if (answer != TModalResult::Ok) nonInteractive.SetChecked(true);
  };
}

}  // namespace

TPropertyPageClass SubversionGeneralOptionsFrame(std::vector<StringView> shown) {
  for (const StringView held : shown)
    Assert(std::ranges::find(PageSwitches, held) != std::end(PageSwitches), u"the page has no control of this switch");
  // The list moves into the returned function, since GeneralOptions gets only a span over it. The
  // vector holds views, so the names must be texts that outlive the function, such as literals.
  return [shown = std::move(shown)](TPageBuilder& page) { GeneralOptions(page, shown); };
}

}  // namespace Norvik::SubversionPackage
