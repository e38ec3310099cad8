#include "Core/Pages/PropertyEditors.h"
#include "Platform/Rtl/Guid.h"
#include "PlugIns/FileAndMiscPackage/Pages.h"
#include "PlugIns/FileAndMiscPackage/Stores/IfCOMClassRegistered.h"
#include "PlugIns/FileAndMiscPackage/Stores/RegAction.h"

namespace Norvik::FilePackage {
namespace {

class TRegRootPropertyEditor final : public TDCDsgnOrdinalProperty {
  TDCDsgnPropertyAttributes GetAttributes() const override { return {paValueList}; }
  void GetValues(const TGetStrProc& add) const override {
    for (const Os::TRootKey root : OfferedRoots) add(Os::RootKeyName(root));
  }
  String GetValue() const override {
    const auto root = std::ranges::find(OfferedRoots, GetOrdValue(), HKeyOf);
    return root == std::end(OfferedRoots) ? String() : String(Os::RootKeyName(*root));
  }
  void SetValue(StringView name) override {
    for (const Os::TRootKey root : OfferedRoots) {
      if (SameText(name, Os::RootKeyName(root))) SetOrdValue(HKeyOf(root));
    }
  }
};

void KeyAndValueName(TPageBuilder& page) {
  page.Name(u"Registry");
  std::vector<Ui::TItem> roots;
  for (const Os::TRootKey root : OfferedRoots) roots.emplace_back(String(Os::RootKeyName(root)), HKeyOf(root));
  page.Choice(u"Registry root:", u"RegRoot", std::move(roots));
  page.Text(u"Registry key:", u"RegKey");
  page.Text(u"Registry value name:", u"RegValueName");
}

void ValueType(TPageBuilder& page) {
  page.Choice(u"Registry value type:", u"RegValType", {u"Integer", u"String", u"DWord", u"Boolean", u"ExpandString"});
}

void Options(TPageBuilder& page) {
  page.Section(u"Options");
  page.Check(u"Use 64-bit registry", u"Read64BitKey");
}

/// Shows up once the user has stopped typing.
void GUIDWarning(TPageBuilder& page, Ui::TEdit& classID) {
  Ui::TLabel& warning = page.Label(u"Warning : This does not appear to be a valid GUID");
  warning.Color = Ui::Red;
  warning.Visible = false;
  Ui::TTimer& timer = page.Controls().AddTimer([&] { warning.Visible = true; });
  classID.OnChange += [&] {
    const String& text = classID.GetText();
    if (text.empty() || Contains(text, u"%") || IsGUIDString(WithBraces(text))) {
      timer.Stop();
      warning.Visible = false;
    } else {
      timer.Start(Os::TMilliSeconds(500));
    }
  };
}

/// Typing into the edit picks its radio button.
Ui::TEdit& IdentifyBy(TPageBuilder& page, Ui::TItem choice, StringView property) {
  Ui::TCheck& radio = page.Radio(u"UseProgID", std::move(choice));
  Ui::TEdit& edit = page.Text({}, property);
  edit.OnChange += [&] {
    if (edit.Edited) radio.SetChecked(true);
  };
  return edit;
}

}  // namespace

void ReadRegistryFrame(TPageBuilder& page) {
  KeyAndValueName(page);
  ValueType(page);
  page.Variable(u"Read into variable:", u"CZVariable");
  Options(page);
}

void SetRegistryFrame(TPageBuilder& page) {
  KeyAndValueName(page);
  ValueType(page);
  page.Text(u"New Value", u"RegValue");
  Options(page);
  page.Check(u"Allow create key", u"AllowCreateKey");
}

void DeleteRegistryFrame(TPageBuilder& page) {
  KeyAndValueName(page);
  Options(page);
  Ui::TCheck& wholeKey = page.Check(u"Delete Key", u"DeleteKey");
  page.EnabledWhen(page.Check(u"Recursive", u"Recursive"), wholeKey);
  page.EnabledWhen(page.Find(u"RegValueName"), [&] { return !wholeKey.IsChecked(); });
}

void IfCOMClassRegFrame(TPageBuilder& page) {
  page.Name(u"COM Class");
  GUIDWarning(page, IdentifyBy(page, {u"Identify by class ID (GUID)", false}, u"CLSID"));
  IdentifyBy(page, {u"Identify by programmatic ID (ie word.document)", true}, u"ProgID");
  page.Section(u"Behaviour");
  Ui::TCheck& invert = page.Check(u"Invert behaviour (ie check if COM class is not registered)", u"Invert");
  Ui::TCheck& fail = page.Check({}, u"FailIfNotRegistered");
  page.OnUpdate([&] {
    fail.Caption =
        invert.IsChecked() ? u"Action fails if COM class registered" : u"Action fails if COM class not registered";
  });
}

void RegisterRegistryEditors() {
  RegisterPropertyEditor<TVariablesListPropertyEditor>(u"TVariableName", &ReadRegValueAction(), u"CZVariable");
  RegisterPropertyEditor<TRegRootPropertyEditor>(u"HKEY", &TCustomRegAction::Class(), u"RegRoot");
}

}  // namespace Norvik::FilePackage
