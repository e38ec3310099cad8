#include "Core/CustomActions/UserOptions.h"

#include "Core/CustomActions/Service.h"
#include "Core/Utils/Bitmap.h"

namespace Norvik::Core {
namespace {

constexpr StringView StoredLineBreak = u"##_1310_##";

class TCZCustomOptionsObjectWrapper final : public TInterfacedDispatchWrapper {
  CZ_SCRIPT_OBJECT(TCZCustomOptionsObjectWrapper)
 public:
  explicit TCZCustomOptionsObjectWrapper(const TCZUserOptionsObject& options)
      : FProperties(options.GetPropertyStore()),
        FName(options.GetOptionsName()),
        FCategory(options.GetOptionsCategory()),
        FSearchKeywords(options.GetSearchKeyWords()) {}

 private:
  Ref<IPropertyStore> FProperties;
  String FName;
  String FCategory;
  String FSearchKeywords;
};

void TCZCustomOptionsObjectWrapper::DescribeMembers(TDispatchBuilder<TCZCustomOptionsObjectWrapper>& self) {
  self.Property(u"Properties", &TCZCustomOptionsObjectWrapper::FProperties);
  self.Property(u"Name", &TCZCustomOptionsObjectWrapper::FName);
  self.Property(u"Category", &TCZCustomOptionsObjectWrapper::FCategory);
  self.Property(u"SearchKeywords", &TCZCustomOptionsObjectWrapper::FSearchKeywords);
}

}  // namespace

void TCZUserOptionsObject::Describe(TClassBuilder<TCZUserOptionsObject>& self) { self.Options({}); }

void TCZUserOptionsObject::SetOptionTypeID(StringView id) {
  FOptionTypeID = id;
  const TLoadedPackage package = CustomActionServices().FindOptionsPackage(id);
  if (package) Define({package, &package->Options});
}

void TCZUserOptionsObject::Define(std::shared_ptr<const TCZUserOptionsDef> definition) {
  FOptionDef = std::move(definition);
  FName = FOptionDef->OptionTitle;
  FCategory = FOptionDef->Category;
  FPropertyStore = New<TPropertyStore>();
  FIsEncrypted.clear();
  for (const TCZUserActionPropertyDef& property : FOptionDef->Properties) {
    FPropertyStore->AddProperty(property.Name, property.PropertyType, property.DefaultValue);
    FIsEncrypted.try_emplace(property.Name, property.Encrypted);
  }
}

bool TCZUserOptionsObject::IsEncrypted(const IProperty& property) const {
  const bool* isEncrypted = FindValue(FIsEncrypted, property.Name);
  return isEncrypted && *isEncrypted;
}

Variant TCZUserOptionsObject::ReadValue(const ICZOptionsReader& reader, const IProperty& property) const {
  switch (property.PropertyType) {
    case TPropertyTypeCode::Integer: return reader.ReadInteger(property.Name, 0);
    case TPropertyTypeCode::Boolean: return reader.ReadBool(property.Name, true);
    case TPropertyTypeCode::DateTime: return reader.ReadDateTime(property.Name, Now());
    case TPropertyTypeCode::Double: return reader.ReadFloat(property.Name, 0);
    default:
      const String text = reader.ReadString(property.Name);
      return ReplaceAll(IsEncrypted(property) ? DecryptString(text) : text, StoredLineBreak, LineBreak);
  }
}

void TCZUserOptionsObject::LoadOptions(ICZOptionsReader& reader) {
  TCZOptionsObject::LoadOptions(reader);
  for (const Ref<IProperty>& property : *FPropertyStore) {
    try {
      if (reader.ValueExists(property->Name)) property->SetValue(ReadValue(reader, *property));
    } catch (const Exception&) {
      // What does not fit, or does not decipher, leaves the value as it was.
    }
  }
}

void TCZUserOptionsObject::SaveOptions(ICZOptionsWriter& writer) {
  TCZOptionsObject::SaveOptions(writer);
  for (const Ref<IProperty>& property : *FPropertyStore) {
    const Variant value = property->GetValue();
    switch (property->PropertyType) {
      case TPropertyTypeCode::Integer: writer.WriteInteger(property->Name, value.AsInteger()); break;
      case TPropertyTypeCode::Boolean: writer.WriteBool(property->Name, value.AsBoolean()); break;
      case TPropertyTypeCode::DateTime: writer.WriteDateTime(property->Name, value.AsDateTime()); break;
      case TPropertyTypeCode::Double: writer.WriteFloat(property->Name, value.AsDouble()); break;
      default:
        const String text = AdjustLineBreaks(value.AsString(), StoredLineBreak);
        writer.WriteString(property->Name, IsEncrypted(*property) ? EncryptString(text) : text);
    }
  }
}

bool TCZUserOptionsObject::IsModified() const {
  if (FPropertyStore->Count() == 0) return false;
  ICZOptionsReader reader(FCustomOptionType);
  reader.SetKey(GetOptionKey());
  for (const Ref<IProperty>& property : *FPropertyStore) {
    if (!reader.ValueExists(property->Name)) return true;
    try {
      const auto stored = New<IProperty>(property->Name, property->PropertyType, ReadValue(reader, *property));
      if (stored->GetValue() != property->GetValue()) return true;
    } catch (const Exception&) {
      return true;
    }
  }
  return false;
}

Ref<IDispatch> WrapCustomOptions(const TCZUserOptionsObject& options) {
  return New<TCZCustomOptionsObjectWrapper>(options);
}

void RegisterUserOptions(const TCZUserOptionsDef& options) {
  if (options.Properties.empty() && options.OptionPages.empty()) return;
  TBitmap icon;
  try {
    TBitmapUtils::SetBitmapFromString(options.IconString, icon);
  } catch (const EInvalidGraphic&) {
    // The page goes without an icon.
  }
  if (icon.Width() != 16 || icon.Height() != 16) icon = {};
  OptionsService().RegisterCustomOptions({.OptionClass = &TCZUserOptionsObject::Class(),
                                          .Name = options.Category + u"\\" + options.OptionTitle,
                                          .Category = options.Category,
                                          .SearchKeyWords = options.SearchKeyWords,
                                          .OptionTypeID = options.OptionGUID,
                                          .Bitmap = std::move(icon),
                                          .OptionType = options.OptionsLocation == TCZOptionsSaveLocation::olUser
                                                            ? TCZOptionType::ktUser
                                                            : TCZOptionType::ktMachine});
}

}  // namespace Norvik::Core
