#pragma once

#include "Core/CustomActions/Definitions.h"
#include "Core/Options/OptionsService.h"
#include "Core/ScriptObjects/ScriptingService.h"
#include "Platform/Rtl/TextMap.h"

namespace Norvik::Core {

/// The options that a package brings, one value for each option property. Their section is their title, texts keep
/// their line breaks as "##_1310_##", and the definition decides which are enciphered. Scripts that are given the
/// object reach its property store.
class TCZUserOptionsObject final : public TCZOptionsObject,
                                   public ICustomOptionsObjectConfigure,
                                   public IHasScriptObject {
  CZ_CLASS(TCZUserOptionsObject, TCZOptionsObject)
 public:
  Ref<IPropertyStore> GetPropertyStore() const { return FPropertyStore; }
  const String& GetOptionTypeID() const { return FOptionTypeID; }
  Ref<IDispatch> GetDispatchObject() override { return FPropertyStore; }

  /// Without a definition, the object holds no properties.
  void SetOptionTypeID(StringView id) override;
  /// Takes the title, category and properties of `definition`, which the object keeps.
  void Define(std::shared_ptr<const TCZUserOptionsDef> definition);
  void SetOptionType(TCZOptionType type) override { FCustomOptionType = type; }

  String GetOptionsName() const override { return FName; }
  String GetOptionsCategory() const override { return FCategory; }
  String GetOptionKey() const override { return FName; }
  TCZOptionType GetOptionType() const override { return FCustomOptionType; }

  /// A value that the section lacks, or that does not fit, leaves the property as it is.
  void LoadOptions(ICZOptionsReader& reader) override;
  void SaveOptions(ICZOptionsWriter& writer) override;
  /// Whether a value differs from what the file holds now, or the file lacks it.
  bool IsModified() const override;

 private:
  bool IsEncrypted(const IProperty& property) const;
  /// As stored, and then as it would be loaded.
  Variant ReadValue(const ICZOptionsReader& reader, const IProperty& property) const;

  /// Kept, so that a package that is loaded again does not change an object made before.
  std::shared_ptr<const TCZUserOptionsDef> FOptionDef;
  /// By the name of each property of the definition, so that many thousand options cost each the same.
  TTextMap<bool> FIsEncrypted;
  Ref<IPropertyStore> FPropertyStore{New<TPropertyStore>()};
  String FOptionTypeID;
  String FName;
  String FCategory;
  TCZOptionType FCustomOptionType{TCZOptionType::ktMachine};
};

/// What a custom action's code is given for a package's options: `Properties`, `Name`, `Category` and
/// `SearchKeywords`.
Ref<IDispatch> WrapCustomOptions(const TCZUserOptionsObject& options);

/// Does nothing for a definition with neither properties nor pages.
void RegisterUserOptions(const TCZUserOptionsDef& options);

}  // namespace Norvik::Core
