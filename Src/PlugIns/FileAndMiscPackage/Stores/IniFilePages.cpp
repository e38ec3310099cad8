#include "Core/Pages/PropertyEditors.h"
#include "Platform/Rtl/Convert.h"
#include "PlugIns/FileAndMiscPackage/Pages.h"
#include "PlugIns/FileAndMiscPackage/Stores/IniFileAction.h"

namespace Norvik::FilePackage {
namespace {

using enum TIniValueType;

constexpr TBrowseOptions IniFiles{
    .Title = u"Select Ini File", .Filter = u"Configuration Files(*.ini)|*.ini|All Files|*.*", .DefaultExt = u"*.ini"};

constexpr TFileDialogTexts IniFileDialog{
    .DefaultExtension = IniFiles.DefaultExt, .Filter = u"Configuration files(*.ini)|*.ini", .Title = IniFiles.Title};

class TIniVariableEditor final : public TDCDsgnPropertyEditor {
  TDCDsgnPropertyAttributes GetAttributes() const override { return {paValueList}; }
  void GetValues(const TGetStrProc& add) const override {
    for (const TListedVariable& variable : dynamic_cast<IStringExpand&>(GetComponent(0)).GetVariablesList())
      add(variable.Name);
  }
};

/// The choice of a type, and a value in the control that suits that type.
class TTypedValue {
 public:
  void AddTo(TPageBuilder& page, StringView caption, StringView property) {
    page.Group(u"Value type:", [&] {
      for (const auto& [name, type] : {std::pair{u"String", vtString}, {u"Boolean", vtBool}, {u"Integer", vtInteger}}) {
        Ui::TCheck& radio = page.Radio(u"ValueType", {name, type});
        radio.OnChange += [this, &radio, type] {
          if (radio.IsChecked()) SwitchTo(type);
        };
      }
    });
    page.Group(caption, [&] {
      FText = &page.Text({}, {});
      FFlag = &page.Check({}, {});
      FNumber = &page.Number({}, {}, INT32_MIN, INT32_MAX);
    });
    FText->Name = FFlag->Name = FNumber->Name = property;
    page.OnUpdate([this] { Update(); });
    page.Bind({String(property), [this](const Variant& stored) { Read(stored.AsString()); },
               [this](const Variant& stored) { return Take(stored); }, [](const Variant&) { return u"%Sample%"; }});
  }

  TIniValueType Type() const { return FType; }

 private:
  String Text() const {
    if (FType == vtString) return FText->GetText();
    return FType == vtBool ? BoolToStr(FFlag->IsChecked()) : IntToStr(FNumber->GetValue());
  }

  void Show(StringView text) {
    FText->SetText(text);
    FFlag->SetChecked(SameText(Trim(text), u"true"));
    FNumber->SetValue(TryStrToInt(text).value_or(0));
  }

  void Read(StringView text) {
    Show(text);
    FTextAsRead = Text();
  }

  /// A reference to a variable, which a box or a number cannot show, stays until the user gives another value.
  Variant Take(const Variant& stored) const {
    const bool isUntouched = Text() == FTextAsRead && !FFlag->Edited && !FNumber->Edited;
    return isUntouched && !stored.AsString().empty() ? stored : Text();
  }

  void SwitchTo(TIniValueType type) {
    Show(Text());
    if (FType == vtInteger) FFlag->SetChecked(FNumber->GetValue() != 0);
    if (FType == vtBool) FNumber->SetValue(FFlag->IsChecked());
    FType = type;
  }

  void Update() {
    FText->Visible = FType == vtString;
    FFlag->Visible = FType == vtBool;
    FNumber->Visible = FType == vtInteger;
    FFlag->Caption = BoolToStr(FFlag->IsChecked());
  }

  TIniValueType FType{vtString};
  String FTextAsRead;
  Ui::TEdit* FText{nullptr};
  Ui::TCheck* FFlag{nullptr};
  Ui::TNumber* FNumber{nullptr};
};

}  // namespace

void ReadIniFrame(TPageBuilder& page) {
  page.Name(u"Details");
  page.File(u"Ini file:", u"IniFile", IniFiles);
  page.Text(u"Section:", u"Section");
  page.Text(u"Value name:", u"ValueName");
  page.Variable(u"Variable:", u"VariableName");
  auto& value = page.State<TTypedValue>();
  value.AddTo(page, u"Default value:", u"DefaultValue");
  page.EnabledWhen(page.Check(u"Expand variables in value", u"ExpandVariablesInValue"),
                   [&value] { return value.Type() == vtString; });
}

void WriteIniFrame(TPageBuilder& page) {
  page.Name(u"Details");
  page.File(u"INI file:", u"IniFile", IniFiles);
  page.Text(u"Section :", u"Section");
  if (!page.SubjectAs<TCustomIniValueAction>()) return;
  page.Text(u"Value name:", u"ValueName");
  page.State<TTypedValue>().AddTo(page, u"New value:", u"NewValue");
  page.Check(u"Allow file creation", u"AllowCreate");
  page.Check(u"Delete entry if blank", u"DeleteIfBlank");
}

void RegisterIniEditors() {
  RegisterPropertyEditor<TFileDialogEdit<IniFileDialog>>(u"string", &ReadIniFileAction(), u"IniFile");
  RegisterPropertyEditor<TFileDialogEdit<IniFileDialog>>(u"string", &WriteIniFileAction(), u"IniFile");
  RegisterPropertyEditor<TIniVariableEditor>(u"TVariableName", &ReadIniFileAction(), u"VariableName");
}

}  // namespace Norvik::FilePackage
