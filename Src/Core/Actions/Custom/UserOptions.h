#pragma once

#include "Core/Actions/Custom/Definitions.h"
#include "Core/Options/OptionsService.h"
#include "Core/ScriptObjects/ScriptingService.h"

namespace Norvik::Core {

/// The options that a package brings. Their section is their title, and scripts find the values under `Properties`.
class TCZUserOptionsObject final : public TCZOptionsObject,
                                   public ICustomOptionsObjectConfigure,
                                   public IHasScriptObject {
  CZ_CLASS(TCZUserOptionsObject, TCZOptionsObject)
 public:
  Ref<IPropertyStore> GetPropertyStore() const { return FStore; }
  Ref<IDispatch> GetDispatchObject() override;

  /// Without a definition, the object holds no properties.
  void SetOptionTypeID(StringView id) override;
  void SetOptionType(TCZOptionType type) override { FType = type; }

  String GetOptionsName() const override { return FName; }
  String GetOptionsCategory() const override { return FCategory; }
  String GetOptionKey() const override { return FName; }
  TCZOptionType GetOptionType() const override { return FType; }

  void LoadOptions(ICZOptionsReader& reader) override;
  void SaveOptions(ICZOptionsWriter& writer) override;
  bool IsModified() const override { return Texts() != FUnmodifiedTexts; }

 private:
  std::vector<String> Texts() const;

  String FName;
  String FCategory;
  TCZOptionType FType = TCZOptionType::ktMachine;
  Ref<IPropertyStore> FStore = New<TPropertyStore>();
  std::vector<String> FUnmodifiedTexts;
};

/// Does nothing for a definition with neither properties nor pages.
void RegisterUserOptions(const TCZUserOptionsDef& options);

}  // namespace Norvik::Core
