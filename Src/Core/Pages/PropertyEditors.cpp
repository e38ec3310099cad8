#include "Core/Pages/PropertyEditors.h"

#include "Core/Classes/PropertyText.h"
#include "Core/Variables/Expressions/StringExpand.h"
#include "Platform/Files/Path.h"

namespace Norvik::Core {
namespace {

constexpr StringView AnyObject = u"TObject";

struct TEditorRegistration {
  String Type;
  const TClassInfo* Class;
  String Name;
  TPropertyEditorClass Create;

  bool Fits(const TClassInfo& componentClass, const TPropertyInfo& property) const {
    const bool typeFits =
        SameText(Type, property.Type.Name) || (Type == AnyObject && property.Type.Kind == TTypeKind::Object);
    return typeFits && (!Class || componentClass.InheritsFrom(*Class)) &&
           (Name.empty() || SameText(Name, property.Name));
  }

  std::tuple<bool, int, bool> Rank() const {
    int depth = 0;
    for (const TClassInfo* type = Class; type; type = type->Base()) ++depth;
    return {!Name.empty(), depth, Type != AnyObject};
  }
};

/// Used on the host's main thread only.
std::vector<TEditorRegistration>& Registrations() {
  constexpr TPropertyEditorClass classEditor = []() -> std::unique_ptr<TDCDsgnPropertyEditor> {
    return std::make_unique<TMyClassProperty>();
  };
  static std::vector<TEditorRegistration> registrations = {{String(AnyObject), nullptr, {}, classEditor},
                                                           {u"TStrings", nullptr, {}, classEditor}};
  return registrations;
}

}  // namespace

void TDCDsgnPropertyEditor::Attach(std::vector<Ref<TPersistent>> components, const TPropertyInfo& property) {
  FComponents = std::move(components);
  FProperty = &property;
}

String TDCDsgnPropertyEditor::GetStrValue() const { return GetPropAsString(GetComponent(0), *FProperty); }

void TDCDsgnPropertyEditor::SetStrValue(StringView value) {
  for (const Ref<TPersistent>& component : FComponents) SetPropAsString(*component, *FProperty, value);
}

void TDCDsgnOrdinalProperty::SetOrdValue(int64_t value) {
  for (const Ref<TPersistent>& component : Components()) GetPropInfo().SetValue(*component, value);
}

void TFileNameEdit::Choose(Ui::TFileDialog::TKind kind) {
  const String current = GetValue();
  const auto name =
      Ui::ChooseFile({kind, GetTitle(), GetFilter(), GetDefaultExtension(), Os::ExtractFilePath(current), current});
  if (name) SetStrValue(*name);
}

void TSelectDirectoryEditor::Edit() {
  if (const auto folder = Ui::ChooseFolder(GetTitle(), GetValue())) SetValue(*folder);
}

THostSlot<TCZShowActionPropertiesMethod> CZShowActionPropertiesMethod;

void TShowActionPropertiesEditor::Edit() {
  if (const auto show = CZShowActionPropertiesMethod.Get()) show(GetPage());
}

void TVariablesListPropertyEditor::GetValues(const TGetStrProc& add) const {
  const auto* expander = dynamic_cast<const IStringExpand*>(&GetComponent(0));
  if (!expander) return;
  for (const TListedVariable& variable : expander->GetVariablesList({.EditableOnly = true})) add(variable.Name);
}

void TVariablesListPropertyEditor::SetValue(StringView value) {
  TStringList names;
  GetValues([&](StringView name) { names.Add(name); });
  if (names.Contains(value)) return SetStrValue(value);
  SetStrValue(names.IsEmpty() ? String() : names[0]);
}

void RegisterPropertyEditor(StringView propertyType, const TClassInfo* componentClass, StringView propertyName,
                            TPropertyEditorClass editorClass) {
  Registrations().push_back({String(propertyType), componentClass, String(propertyName), editorClass});
}

std::unique_ptr<TDCDsgnPropertyEditor> CreatePropertyEditor(TPersistent& component, StringView propertyName) {
  const TPropertyInfo& property = component.ClassType().GetProperty(propertyName);
  const TEditorRegistration* best = nullptr;
  for (const TEditorRegistration& candidate : Registrations()) {
    if (candidate.Fits(component.ClassType(), property) && (!best || candidate.Rank() >= best->Rank()))
      best = &candidate;
  }
  if (!best) return nullptr;
  std::unique_ptr<TDCDsgnPropertyEditor> editor = best->Create();
  editor->Attach({Ref(&component)}, property);
  return editor;
}

}  // namespace Norvik::Core
