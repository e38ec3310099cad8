/*
 * Builds the options page of the resource compiler action and the editors that a property grid
 * uses for two of its properties. Both work on the action's properties by name, so renaming one
 * there means changing the strings here. The version is held as an ordinal but shown as a product
 * name, and the page and the editor take their choices from the same version list.
 */
#include "PlugIns/DelphiPackage/Pages/Pages.h"

#include "Core/Pages/PropertyEditors.h"
#include "Platform/Rtl/Convert.h"

namespace Norvik::DelphiPackage {
namespace {

constexpr StringView ScriptFilter = u"Resource Scripts (*.rc)|*.rc";
/// The first version that offers a choice of resource compilers.
constexpr int Delphi2010Ordinal = static_cast<int>(TCompilerVersion::Delphi2010);

// Has to stay constexpr, because it is a template argument of TFileDialogEdit below.
constexpr TFileDialogTexts ScriptDialog{
    .DefaultExtension = u"*.rc", .Filter = ScriptFilter, .Title = u"Select Resource Script"};

/// Shows and offers the versions by name, as the page does.
class TResourceCompilerVersionEditor final : public TDCDsgnOrdinalProperty {
 public:
  TDCDsgnPropertyAttributes GetAttributes() const override { return {paValueList}; }

  String GetValue() const override {
    const int64_t ordinal = GetOrdValue();
    // A stored number outside the enumeration is shown as digits, since it has no row to look up:
    // -1 appears as "-1".
    if (ordinal < 0 || ordinal >= CompilerVersionCount) return IntToStr(ordinal);
    return String(VersionRow(static_cast<TCompilerVersion>(ordinal)).ProductName);
  }

  void GetValues(const TGetStrProc& add) const override {
    for (const Ui::TItem& item : VersionItems(TVersionChoice::DelphiThenBCB)) add(item.Text);
  }

  /// Raises for a name that the list does not offer.
  void SetValue(StringView value) override {
    for (const Ui::TItem& item : VersionItems(TVersionChoice::DelphiThenBCB)) {
      // The ordinal comes from the item's value, not from its place in the list, so the list may
      // be ordered differently from the enumeration.
      if (SameText(item.Text, value)) return SetOrdValue(item.Value.AsInt64());
    }
    throw EArgumentException(u"\"" + value + u"\" is no compiler version");
  }
};

}  // namespace

void ResourceCompilerFrame(TPageBuilder& page) {
  page.Name(u"Options");
  page.File(u"Resource script file", u"ScriptFile",
            {.Title = u"Select REsource Script", .Filter = ScriptFilter, .DefaultExt = u"*.rc"});
  page.Text(u"Output file :", u"OutputFileName");
  page.Text(u"Include path :", u"IncludePath");
  page.Text(u"Extra parameters :", u"ExtraParams");
  Ui::TChoice& versions =
      page.Choice(u"Compiler version", u"CompilerVersion", VersionItems(TVersionChoice::DelphiThenBCB));
  page.Check(u"Verbose output", u"VerboseOutput");
  page.Check(u"Enable multi-byte character support", u"EnableMBCS");
  // The group has no caption; it lets the update handler show or hide the choice as a unit.
  Ui::TGroup& compilers = page.Group({}, [&] {
    page.Choice(u"Resource compiler :", u"ResCompiler", {u"brcc32.exe", u"cgrc.exe", u"rc.exe", u"resinator.exe"});
  });
  // A version that the list does not offer stays as it was stored.
  page.OnUpdate([&page, &versions, &compilers] {
    // Without a chosen item, the stored property decides, so a version that is not in the list
    // still shows or hides the group correctly.
    const std::optional<Variant> chosen = versions.GetValue();
    const Variant version =
        chosen ? *chosen : page.Subject().ClassType().GetProperty(u"CompilerVersion").GetValue(page.Subject());
    // Delphi 2009 has ordinal 13 and hides the group, Delphi 2010 has 14 and shows it. Hiding
    // leaves ResCompiler as it is; the action ignores it for the older versions and runs brcc32.
    compilers.Visible = version.AsInt64() >= Delphi2010Ordinal;
  });
}

void RegisterResourceCompilerEditors() {
  RegisterPropertyEditor<TFileDialogEdit<ScriptDialog>>(u"string", &BorlandResourceCompilerAction(), u"ScriptFile");
  RegisterPropertyEditor<TResourceCompilerVersionEditor>(u"Integer", &BorlandResourceCompilerAction(),
                                                         u"CompilerVersion");
}

}  // namespace Norvik::DelphiPackage
