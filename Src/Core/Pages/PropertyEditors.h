#pragma once

// What a host's object inspector edits a property with. An editor is a small class, registered for its properties; one
// that is only the texts of a file dialog is a row:
//
//     constexpr TFileDialogTexts ProjectDialog{.Filter = u"Projects|*.czp8", .Title = u"Select Project File"};
//     RegisterPropertyEditor<TFileDialogEdit<ProjectDialog>>(u"string", &TIncludeAction::Class(), u"ProjectFile");

#include "Core/Classes/Persistent.h"
#include "Core/Utils/HostSlot.h"
#include "Platform/Ui/Dialogs.h"

namespace Norvik::Core {

/// What the inspector offers: a drop-down of `GetValues`, the properties of an object, or a button for `Edit`.
CZ_ENUM(TDCDsgnPropertyAttribute, paValueList, paSubProperties, paDialog, paReadOnly);
using TDCDsgnPropertyAttributes = TSet<TDCDsgnPropertyAttribute>;
using TGetStrProc = std::function<void(StringView value)>;

/// Edits one property of one or more objects as text. It shows the first object's value, and sets that of all.
class TDCDsgnPropertyEditor {
 public:
  using enum TDCDsgnPropertyAttribute;

  virtual ~TDCDsgnPropertyEditor() = default;
  void Attach(std::vector<Ref<TPersistent>> components, const TPropertyInfo& property);

  virtual void Edit() {}
  virtual TDCDsgnPropertyAttributes GetAttributes() const { return {}; }
  virtual String GetValue() const { return GetStrValue(); }
  virtual void GetValues(const TGetStrProc& /*add*/) const {}
  virtual void SetValue(StringView value) { SetStrValue(value); }

  TPersistent& GetComponent(int index) const { return *FComponents[CheckedIndex(index, FComponents.size())]; }
  const TPropertyInfo& GetPropInfo() const { return *FProperty; }
  String GetStrValue() const;
  void SetStrValue(StringView value);

 protected:
  const std::vector<Ref<TPersistent>>& Components() const { return FComponents; }

 private:
  std::vector<Ref<TPersistent>> FComponents;
  const TPropertyInfo* FProperty{nullptr};
};

/// For an integer, an enumeration or a set.
class TDCDsgnOrdinalProperty : public TDCDsgnPropertyEditor {
 public:
  int64_t GetOrdValue() const { return GetPropInfo().GetValue(GetComponent(0)).AsInt64(); }
  void SetOrdValue(int64_t value);
};

/// For an object or a string list.
class TDCDsgnClassProperty : public TDCDsgnPropertyEditor {
 public:
  TDCDsgnPropertyAttributes GetAttributes() const override { return {paSubProperties, paReadOnly}; }
  String GetValue() const override { return u"(" + GetPropInfo().Type.Name + u")"; }
  void SetValue(StringView) override {}
};

class TMyClassProperty : public TDCDsgnClassProperty {
 public:
  String GetValue() const override { return {}; }
};

/// What a file dialog shows; what a row leaves out is what `TFileNameEdit` shows.
struct TFileDialogTexts {
  StringView DefaultExtension{u"*.*"};
  StringView Filter{u"All Files(*.*)"};
  StringView Title{u"Select File"};
  Ui::TFileDialog::TKind Kind{Ui::TFileDialog::TKind::Open};
};

class TFileNameEdit : public TDCDsgnPropertyEditor {
 public:
  void Edit() override { Choose(Ui::TFileDialog::TKind::Open); }
  TDCDsgnPropertyAttributes GetAttributes() const override { return {paDialog}; }
  virtual String GetDefaultExtension() const { return String(TFileDialogTexts{}.DefaultExtension); }
  virtual String GetFilter() const { return String(TFileDialogTexts{}.Filter); }
  virtual String GetTitle() const { return String(TFileDialogTexts{}.Title); }

 protected:
  void Choose(Ui::TFileDialog::TKind kind);
};

class TSaveAsEdit : public TFileNameEdit {
 public:
  void Edit() override { Choose(Ui::TFileDialog::TKind::Save); }
};

/// A file editor that is nothing but the texts of its dialog.
template <const TFileDialogTexts& Texts>
class TFileDialogEdit final : public TFileNameEdit {
 public:
  void Edit() override { Choose(Texts.Kind); }
  String GetDefaultExtension() const override { return String(Texts.DefaultExtension); }
  String GetFilter() const override { return String(Texts.Filter); }
  String GetTitle() const override { return String(Texts.Title); }
};

class TSelectDirectoryEditor : public TDCDsgnPropertyEditor {
 public:
  void Edit() override;
  TDCDsgnPropertyAttributes GetAttributes() const override { return {paDialog}; }
  virtual String GetTitle() const { return u"Select Directory"; }
};

using TCZShowActionPropertiesMethod = std::function<void(StringView page)>;
extern THostSlot<TCZShowActionPropertiesMethod> CZShowActionPropertiesMethod;

/// Has the host show a page of the action, and changes nothing itself.
class TShowActionPropertiesEditor : public TDCDsgnPropertyEditor {
 public:
  void Edit() override;
  TDCDsgnPropertyAttributes GetAttributes() const override { return {paDialog}; }
  void SetValue(StringView) override {}
  virtual String GetPage() const { return GetStrValue(); }
};

/// Offers the variables that can be set. A name that is none of them becomes the first.
class TVariablesListPropertyEditor : public TDCDsgnPropertyEditor {
 public:
  TDCDsgnPropertyAttributes GetAttributes() const override { return {paValueList}; }
  void GetValues(const TGetStrProc& add) const override;
  void SetValue(StringView value) override;
};

using TPropertyEditorClass = std::unique_ptr<TDCDsgnPropertyEditor> (*)();

/// For the properties of a declared type ("string", "TStrings"; "TObject" is any object), of a class and its
/// descendants unless that is null, and of a name unless that is empty.
void RegisterPropertyEditor(StringView propertyType, const TClassInfo* componentClass, StringView propertyName,
                            TPropertyEditorClass editorClass);
template <std::derived_from<TDCDsgnPropertyEditor> T>
void RegisterPropertyEditor(StringView propertyType, const TClassInfo* componentClass, StringView propertyName = {}) {
  RegisterPropertyEditor(propertyType, componentClass, propertyName,
                         []() -> std::unique_ptr<TDCDsgnPropertyEditor> { return std::make_unique<T>(); });
}

/// The editor that fits best: one for the name before one for any, then that of the nearest class, then the later.
/// Null when none is registered.
std::unique_ptr<TDCDsgnPropertyEditor> CreatePropertyEditor(TPersistent& component, StringView propertyName);

}  // namespace Norvik::Core
