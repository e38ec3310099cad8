/*
 * Defines property editors for the file actions and registers them with the design-time inspector.
 * The attribute editor maps an enum to three captions, and the touch editor shows a date and time
 * that is changed through a dialog. RegisterFileEditors ties these and the general file name
 * editors to classes and properties; its property names are plain strings that must match the
 * published ones.
 */
#include "Core/Pages/PropertyEditors.h"
#include "Platform/Ui/Form.h"
#include "PlugIns/FileAndMiscPackage/Common/PageParts.h"
#include "PlugIns/FileAndMiscPackage/Files/SetFileAttributesAction.h"
#include "PlugIns/FileAndMiscPackage/Files/TouchFilesAction.h"

namespace Norvik::FilePackage {
namespace {

constexpr TFileDialogTexts AllFilesDialog{.Filter = AllFiles};

class TFileAttributeEditor final : public TDCDsgnOrdinalProperty {
  /// In the order of `TAttributeSetting`.
  static constexpr StringView Names[] = {u"Don't Touch", u"Set", u"Clear"};

  TDCDsgnPropertyAttributes GetAttributes() const override { return {paValueList}; }
  // The ordinal is used directly as an index, so Names needs one entry for each enum value, in the
  // same order.
  String GetValue() const override { return String(Names[GetOrdValue()]); }
  void GetValues(const TGetStrProc& add) const override { std::ranges::for_each(Names, add); }
  void SetValue(StringView value) override {
    // Case is ignored. "set" gives 1 and "CLEAR" gives 2, while other text falls back to 0, Don't
    // Touch.
    SetOrdValue(SameText(value, Names[1]) ? 1 : SameText(value, Names[2]) ? 2 : 0);
  }
};

class TTouchFilesDateEditor final : public TDCDsgnPropertyEditor {
  // Takes the first selected component. The cast throws for another class, so this editor may be
  // registered for the touch action only.
  TTouchFilesAction& Action() const { return dynamic_cast<TTouchFilesAction&>(GetComponent(0)); }

  TDCDsgnPropertyAttributes GetAttributes() const override { return {paDialog}; }
  // Typed text is ignored; changes come in through Edit.
  void SetValue(StringView) override {}

  String GetValue() const override {
    const TTouchFilesAction& action = Action();
    // A part that is switched off adds nothing. The time format begins with a blank to separate it
    // from the date, and Trim removes that blank when the time stands alone. With both parts off
    // the text is empty.
    return Trim((action.TouchDate ? DateToStr(action.DateTime) : u"") +
                (action.TouchTime ? FormatDateTime(u" t", action.DateTime) : u""));
  }

  void Edit() override {
    TTouchFilesAction& action = Action();
    // This table drives both filling the boxes and reading them back. The caption is also the key
    // by which a box is found again, so captions must differ from each other.
    const std::pair<StringView, bool*> options[] = {{u"Touch date", &action.TouchDate},
                                                    {u"Touch time", &action.TouchTime},
                                                    {u"Touch read only files", &action.TouchReadOnly},
                                                    {u"Recurse directories", &action.Recurse},
                                                    {u"Use now for date/time", &action.UseNow}};
    const auto form = New<Ui::TForm>();
    form->Caption = u"Touch File(s) - Date/Time";
    auto& date = form->Add<Ui::TEdit>(u"Date", Ui::TEdit::TStyle::Date);
    auto& time = form->Add<Ui::TEdit>(u"Time", Ui::TEdit::TStyle::Time);
    date.SetText(DateToStr(action.DateTime));
    time.SetText(TimeToStr(action.DateTime));
    for (const auto& [caption, value] : options) form->Add<Ui::TCheck>(caption).SetChecked(*value);
    form->AddDialogButtons(action.GetHelpTopicID());

    // Nothing has been written to the action yet, so cancelling leaves it unchanged.
    if (form->ShowModal() != Ui::TModalResult::Ok) return;
    // Converted before the flags are stored: if the text is no valid date and time and the
    // conversion throws, the action keeps its old settings.
    action.DateTime = StrToDateTime(date.GetText() + u" " + time.GetText());
    for (const auto& [caption, value] : options) *value = form->Find<Ui::TCheck>(caption).IsChecked();
  }
};

}  // namespace

void RegisterFileEditors() {
  RegisterPropertyEditor<TFileNameEdit>(u"string", &FileExistsAction(), u"FileOrDirectory");
  RegisterPropertyEditor<TFileDialogEdit<AllFilesDialog>>(u"string", &DeleteFilesAction(), u"FileSpec");
  for (const TClassInfo* action : {&CopyFilesAction(), &MoveFilesAction()}) {
    RegisterPropertyEditor<TFileDialogEdit<AllFilesDialog>>(u"string", action, u"FileSpec");
    RegisterPropertyEditor<TFileDialogEdit<AllFilesDialog>>(u"string", action, u"Target");
  }
  RegisterPropertyEditor<TFileNameEdit>(u"string", &SetFileAttributesAction(), u"FileSpec");
  // Registered for the enum type without naming a property, unlike the string editors around it.
  RegisterPropertyEditor<TFileAttributeEditor>(EnumInfo<TAttributeSetting>().TypeName(), &SetFileAttributesAction());
  RegisterPropertyEditor<TTouchFilesDateEditor>(u"string", &TouchFilesAction(), u"DateTimeString");
  RegisterPropertyEditor<TFileNameEdit>(u"string", &TouchFilesAction(), u"FileSpec");
}

}  // namespace Norvik::FilePackage
