#include "Core/Pages/PropertyEditors.h"

#include "Forms/PathEditor.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Languages.h"
#include "PlugIns/DelphiPackage/Compile/CompilerAction.h"
#include "PlugIns/DelphiPackage/Pages/Pages.h"

namespace Norvik::DelphiPackage {
namespace {

constexpr TFileDialogTexts ProjectDialog{
    .DefaultExtension = u"dpr",
    .Filter = u"Delphi Projects (*.dpr)|*.dpr|Delphi Packages (*.dpk)|*.dpk|Delphi Units (*.pas)|*.pas",
    .Title = u"Select Project"};
constexpr TFileDialogTexts IconDialog{
    .DefaultExtension = u"ico", .Filter = u"Icon Files (*.ico)|*.ico", .Title = u"Select Icon"};

/// A drop-down of fixed texts for the values 0, 1 and so on. A text that is none of them, in exact case, gives 0.
class TValueListEditor : public TDCDsgnOrdinalProperty {
 public:
  explicit TValueListEditor(std::initializer_list<StringView> texts) : FTexts(texts) {}

  TDCDsgnPropertyAttributes GetAttributes() const override { return {paValueList}; }
  String GetValue() const override {
    const int64_t value = GetOrdValue();
    return value >= 0 && value < std::ssize(FTexts) ? String(FTexts[value]) : IntToStr(value);
  }
  void GetValues(const TGetStrProc& add) const override {
    for (const StringView text : FTexts) add(text);
  }
  void SetValue(StringView value) override {
    const auto found = std::ranges::find(FTexts, value);
    SetOrdValue(found == FTexts.end() ? 0 : found - FTexts.begin());
  }

 private:
  std::vector<StringView> FTexts;
};

class TDelphiMapFileEditor final : public TValueListEditor {
 public:
  TDelphiMapFileEditor() : TValueListEditor({u"Off", u"Segments", u"Public", u"Detailed"}) {}
};

class TDelphiLinkerOutputEditor final : public TValueListEditor {
 public:
  TDelphiLinkerOutputEditor()
      : TValueListEditor({u"Generate DCUs", u"Generate C Object Files", u"Generate C++ Object Files",
                          u"Generate All C++ Builder files"}) {}
};

/// Every version but C++Builder 7, by its product name. A text that names none gives Delphi 13.
class TDelphiCompilerVersionEditor final : public TDCDsgnOrdinalProperty {
 public:
  TDCDsgnPropertyAttributes GetAttributes() const override { return {paValueList}; }
  String GetValue() const override {
    return String(VersionRow(static_cast<TCompilerVersion>(GetOrdValue())).ProductName);
  }
  void GetValues(const TGetStrProc& add) const override {
    for (const TVersionRow& row : VersionRows()) {
      if (row.Version != TCompilerVersion::BCB7) add(row.ProductName);
    }
  }
  void SetValue(StringView value) override {
    const std::span<const TVersionRow> rows = VersionRows();
    const auto found =
        std::ranges::find_if(rows, [&](const TVersionRow& row) { return SameText(row.ProductName, value); });
    SetOrdValue(static_cast<int64_t>(found == rows.end() ? TCompilerVersion::Delphi13 : found->Version));
  }
};

/// The system's languages as "[$0C09] English (Australia)". A locale that the system lacks shows the first of them.
class TDelphiCompilerLocaleEditor final : public TDCDsgnOrdinalProperty {
 public:
  TDCDsgnPropertyAttributes GetAttributes() const override { return {paValueList}; }
  String GetValue() const override {
    const TLanguage* language = FindLanguage(static_cast<int>(GetOrdValue()));
    if (!language && !SystemLanguages().empty()) language = &SystemLanguages().front();
    return language ? TextOf(*language) : String();
  }
  void GetValues(const TGetStrProc& add) const override {
    for (const TLanguage& language : SystemLanguages()) add(TextOf(language));
  }
  /// The hexadecimal number between "[" and "]".
  void SetValue(StringView value) override {
    const size_t open = value.find(u'['), close = value.find(u']');
    if (open == StringView::npos || close == StringView::npos || close < open) return SetOrdValue(0);
    StringView number = value.substr(open + 1, close - open - 1);
    if (number.starts_with(u'$')) number.remove_prefix(1);
    SetOrdValue(number.empty() ? 0 : TryStrToInt(u"$" + String(number)).value_or(0));
  }

 private:
  static String TextOf(const TLanguage& language) {
    return u"[$" + IntToHex(static_cast<uint32_t>(language.LocaleId), 4) + u"] " + language.Name;
  }
};

/// The paths in the shared editor of path lists; the text changes only on OK.
class TDelphiSearchPathEditor final : public TDCDsgnPropertyEditor {
 public:
  TDCDsgnPropertyAttributes GetAttributes() const override { return {paDialog}; }
  void Edit() override {
    String path = GetStrValue();
    const auto* action = dynamic_cast<const TCZAction*>(&GetComponent(0));
    if (Forms::EditPath(action, path, u"Search Path", u"Search Paths", {}, 650, u';',
                        Forms::TCZPathEditOptions::poSelectDir))
      SetStrValue(path);
  }
};

/// The editor of one property of the compiler action, for the property's declared type.
template <class Editor>
void RegisterEditor(StringView property) {
  const TClassInfo& action = TDelphiCompilerAction::Class();
  RegisterPropertyEditor<Editor>(action.FindProperty(property)->Type.Name, &action, property);
}

}  // namespace

void RegisterCompilerEditors() {
  RegisterEditor<TSelectDirectoryEditor>(u"StartingDir");
  RegisterEditor<TFileDialogEdit<ProjectDialog>>(u"ProjectFile");
  RegisterEditor<TFileDialogEdit<IconDialog>>(u"IconFile");
  RegisterEditor<TDelphiCompilerVersionEditor>(u"DelphiVersion");
  RegisterEditor<TDelphiCompilerLocaleEditor>(u"Locale");
  RegisterEditor<TDelphiSearchPathEditor>(u"LibraryPath");
  RegisterEditor<TDelphiSearchPathEditor>(u"SearchPath");
  RegisterEditor<TSelectDirectoryEditor>(u"DCPOutputDir");
  RegisterEditor<TSelectDirectoryEditor>(u"OutputDir");
  RegisterEditor<TSelectDirectoryEditor>(u"UnitOutputDir");
  RegisterEditor<TSelectDirectoryEditor>(u"BPLOutputDir");
  RegisterEditor<TDelphiMapFileEditor>(u"Mapfile");
  RegisterEditor<TDelphiLinkerOutputEditor>(u"LinkerOutput");
}

}  // namespace Norvik::DelphiPackage
