/*
 * Builds the page of compiler switches for the Delphi compiler action and keeps it in step with
 * the chosen version. Most controls are bound by a property path alone, while record alignment and
 * the warning list have bindings written by hand, because what they show differs from what is
 * stored. The state lives in TDelphiCompilerFrame: DelphiCompilerPage prepares it, DelphiEditFrame
 * calls its Describe to create the controls, and the events of the page and its frame then set the
 * version and refresh what depends on it.
 */
#include "Forms/CheckListForm.h"
#include "PlugIns/DelphiPackage/Compile/CompilerAction.h"
#include "PlugIns/DelphiPackage/Compile/CompilerWarnings.h"
#include "PlugIns/DelphiPackage/Pages/CompilerWarningsForm.h"
#include "PlugIns/DelphiPackage/Pages/Pages.h"

namespace Norvik::DelphiPackage {
namespace {

using namespace Ui;
using enum TCompilerVersion;

// Paths with this prefix lead into the options object of the action. Others, such as "KeepCFG",
// belong to the action itself, and ShowSettings passes over them.
constexpr StringView OptionsPrefix = u"Options.";

/// The check boxes of the page, by group: a caption and a property, of the options unless marked.
struct TBox {
  StringView Caption;
  StringView Property;
};
struct TBoxGroup {
  StringView Heading;
  // An initializer_list does not own its elements. They last here because each group is a constant
  // initialised directly with braces; a group copied from a temporary would be left with dangling
  // boxes.
  std::initializer_list<TBox> Boxes;
};
const TBoxGroup SyntaxGroups[] = {
    {u"Syntax options",
     {{u"Strict &var-strings", u"Options.VarStringChecks"},
      {u"Complete &boolean eval", u"Options.BoolEval"},
      {u"E&xtended syntax", u"Options.ExtendedSyntax"},
      {u"&Typed @ operator", u"Options.TypedPointers"},
      {u"Open &parameters", u"Options.OpenStrings"},
      {u"Huge &strings", u"Options.HugeStrings"},
      {u"Assignabl&e typed constants", u"Options.AssignableConst"}}},
    {u"Runtime errors",
     {{u"&Range checking", u"Options.RangeChecking"},
      {u"&I/O checking", u"Options.IOChecking"},
      {u"Overflow checking (&Q)", u"Options.OverflowChecking"}}},
};
const TBoxGroup MessageGroup{u"Messages",
                             {{u"Show hi&nts", u"Options.ShowHints"},
                              {u"Show &warnings", u"Options.ShowWarnings"},
                              {u"Treat warnings as errors", u"WarningsAsError"},
                              {u"Treat hints as errors", u"HintsAsError"},
                              {u"Allow implicit unit import", u"AllowImplicitImport"}}};

/// The versions whose alignment is a number; the others only know whether records are aligned.
bool HasAlignmentList(TCompilerVersion version) {
  return version == Delphi6 || version == Delphi7 || version == BCB6 || version == BCB7 || version >= Delphi2005;
}
// UpdateState shows the list wherever this is false, while the writer in BindAlignment goes by
// HasAlignmentList. The two must stay opposites for each version, so change them together.
bool HasAlignmentBox(TCompilerVersion version) { return version <= Delphi5 || (version >= BCB3 && version <= BCB5); }

/// What the page keeps besides its controls.
struct TDelphiCompilerFrame {
  TPageBuilder* Page{nullptr};
  // The version the page currently works for, which follows the user's choice before anything is
  // saved.
  TCompilerVersion Version{Delphi10_3};
  /// The version of the action when it was read.
  TCompilerVersion ReadVersion{Delphi10_3};
  // The full list with descriptions and defaults, read once when the page is built.
  TStringList AllWarnings;
  /// The warnings whose state differs from their default.
  TStringList Changed;

  // Null until Describe has run; the methods and handlers use these without a check.
  TCheck *Optimization{nullptr}, *AlignBox{nullptr}, *ReferenceInfo{nullptr}, *DefinitionsOnly{nullptr};
  TChoice* AlignList{nullptr};
  TButton* Warnings{nullptr};

  void UpdateState() {
    // The comparison alone would leave out Delphi7, which comes before Delphi2005; Delphi6 and the
    // BCB versions before Delphi2005 have the button disabled.
    Warnings->Enabled = Version == Delphi7 || Version >= Delphi2005;
    AlignBox->Visible = HasAlignmentBox(Version);
    // Exactly one of the two alignment controls is visible at a time.
    AlignList->Visible = !AlignBox->Visible;
  }

  /// The changes, by the names of the full list where it has them.
  TStringList ChangesByListNames() const {
    TStringList changes;
    for (int index = 0; index < Changed.Count(); ++index) {
      // Names match without their first three characters: a change "-w+ABC=0" becomes "-w-ABC=0"
      // if the list spells it "-w-ABC". A name that the list lacks is kept as it is.
      const int found = IndexOfWarning(AllWarnings, Changed.NameAt(index));
      changes.Add((found < 0 ? Changed.NameAt(index) : AllWarnings.NameAt(found)) + u"=" + Changed.ValueAt(index));
    }
    return changes;
  }

  void EditWarnings() {
    // The dialog edits a copy, so cancelling leaves Changed as it was.
    TStringList changes = ChangesByListNames();
    const int helpContext = Page->Action() ? Page->Action()->GetHelpTopicID() : 0;
    // From Delphi2009 on a warning can also be an error, which takes the form with three states.
    const bool confirmed = Version >= Delphi2009
                               ? DisplayCompilerWarningsForm(u"Compiler Warnings", helpContext, changes, AllWarnings)
                               : Forms::DisplayCheckListForm(u"Compiler Warnings", helpContext, changes, AllWarnings);
    if (confirmed) Changed = std::move(changes);
  }

  void BindAlignment() {
    Page->Bind({u"Options.RecordFieldAlign",
                [this](const Variant& stored) {
                  // Both controls are filled whatever the version, so the right one is ready when
                  // a change of version swaps them. The box only tells fa1 from the rest.
                  AlignBox->SetChecked(stored.AsInteger() != static_cast<int>(TFieldAlign::fa1));
                  AlignList->SetValue(stored.AsInteger());
                },
                [this](const Variant& stored) -> std::optional<Variant> {
                  const int align = stored.AsInteger();
                  if (HasAlignmentList(Version)) {
                    // The items carry the values 0 to 4 in order, so the index is the value to
                    // store: "8" is index 3. With nothing selected, the stored value stays.
                    const int index = AlignList->GetIndex();
                    return index < 0 || index == align ? std::nullopt : std::optional<Variant>(index);
                  }
                  // A version of the box stores fa8 or fa1, unless neither the box nor the version was changed.
                  const bool checked = AlignBox->IsChecked();
                  // A stored alignment of 4 shows as a checked box. With box and version untouched
                  // it is kept, but after a change to another version of the box it becomes fa8.
                  if (Version == ReadVersion && checked == (align != static_cast<int>(TFieldAlign::fa1)))
                    return std::nullopt;
                  return static_cast<int>(checked ? TFieldAlign::fa8 : TFieldAlign::fa1);
                },
                [](const Variant& stored) { return (stored.AsInteger() + 1) % 5; }});
    Page->Bind({u"Options.CompilerWarnings",
                [this](const Variant& stored) { Changed = TStringList::FromText(stored.Text()); },
                [this](const Variant& stored) -> std::optional<Variant> {
                  // The stored text takes the same round trip through a string list as Changed
                  // did, so a mere difference in line format does not count as an edit.
                  if (Changed.GetText() == TStringList::FromText(stored.Text()).GetText()) return std::nullopt;
                  return Changed.GetText();
                },
                {}});
  }

  /// Shows the switches of another options object, as reading shows the action's.
  void ShowSettings(TDelphiCompilerOptions& options) {
    for (const TBinding& binding : Page->Bindings()) {
      if (!binding.Path.starts_with(OptionsPrefix)) continue;
      // "Options.DebugInfo" is looked up as "DebugInfo" in the given object. A path without a
      // property there leaves its control alone. Only the display changes; nothing is written to
      // the action here.
      if (const auto property = TBoundProperty::Find(options, binding.Path.substr(OptionsPrefix.size())))
        binding.Show(property->GetValue());
    }
  }

  void Describe();
};

void TDelphiCompilerFrame::Describe() {
  TPageBuilder& page = *Page;
  page.Row([&] {
    page.Group(u"Code generation", [&] {
      Optimization = &page.Check(u"&Optimization", u"Options.Optimisation");
      // The empty property leaves this box and the list below unbound, since both edit
      // Options.RecordFieldAlign through BindAlignment.
      AlignBox = &page.Check(u"&Aligned record fields", {});
      AlignBox->Name = u"RecordAlign";
      AlignList =
          &page.Choice(u"Record field &alignment", {}, {{u"1", 0}, {u"2", 1}, {u"4", 2}, {u"8", 3}, {u"16", 4}});
      AlignList->Name = u"RecordFieldAlign";
      page.Choice(u"Code inlining :", u"Options.Inlining", {u"On", u"Off", u"Auto"});
      page.Check(u"String checks", u"Options.StringChecks");
      page.Check(u"Stac&k frames", u"Options.StackFrames");
      page.Check(u"Pentiu&m-safe FDIV", u"Options.SafeDivide");
    });
    for (const TBoxGroup& group : SyntaxGroups) {
      page.Group(group.Heading, [&] {
        for (const TBox& row : group.Boxes) page.Check(row.Caption, row.Property);
      });
    }
  });
  page.Row([&] {
    page.Group(u"Debugging", [&] {
      page.Check(u"&Debug information", u"Options.DebugInfo");
      page.Check(u"&Local symbols", u"Options.LocalSymbols");
      ReferenceInfo = &page.Check(u"Reference info (&Y)", u"Options.ReferenceInfo");
      DefinitionsOnly = &page.Check(u"De&finitions only", u"Options.DefinitionsOnly");
      page.Check(u"Assertions (&C)", u"Options.Assertions");
      page.Check(u"&Use debug DCUs", u"Options.UseDebugDCU");
    });
    page.Group(MessageGroup.Heading, [&] {
      for (const TBox& row : MessageGroup.Boxes) page.Check(row.Caption, row.Property);
      // The handler keeps `this`, so the frame must stay at its address for as long as the button
      // exists.
      Warnings = &page.Button(u"Warnings", [this] { EditWarnings(); });
    });
    page.Group(u"Other", [&] {
      page.Check(u"Generate documentation", u"Options.GenerateDocumentation");
      page.Check(u"&Keep generated .cfg File", u"KeepCFG");
    });
  });
  BindAlignment();
  // "Definitions only" refines the reference info, so it is available only while that box is
  // checked.
  page.EnabledWhen(*DefinitionsOnly, *ReferenceInfo);
}

}  // namespace

void DelphiCompilerPage(TPageBuilder& page) {
  page.Name(u"Compiler");
  TDelphiCompilerFrame& state = page.State<TDelphiCompilerFrame>();
  // Must be set before DelphiEditFrame is called, since Describe, which runs inside that call,
  // dereferences it.
  state.Page = &page;
  state.AllWarnings = ReadWarningList();
  TCZDelphiEditFrame& frame = DelphiEditFrame(page, {TCZUseProjectSetting::usCompiler}, [&] { state.Describe(); });
  page.OnRead += [&state, &page] {
    // Setting both versions makes the action's version the baseline against which the alignment
    // writer detects a change.
    state.Version = state.ReadVersion = page.Subject<TDelphiCompilerAction>().DelphiVersion;
    state.UpdateState();
  };
  frame.DelphiVersionChange += [&state](TCompilerVersion version, TPlatform, const String&, bool) {
    // ReadVersion stays behind on purpose of the comparison in BindAlignment: the difference makes
    // a box version store its own alignment.
    state.Version = version;
    state.UpdateState();
  };
  frame.DoUpdateState += [&state] { state.UpdateState(); };
  frame.LoadSettingsFromProject +=
      [&state](const String&, TDelphiCompilerOptions& options) { state.ShowSettings(options); };
  page.OnPageActivate += [&state, &frame] {
    // While the settings come from the project file the body is disabled, and a disabled control
    // cannot take the focus.
    if (frame.Body->IsEnabled()) state.Optimization->Focus();
  };
}

}  // namespace Norvik::DelphiPackage
