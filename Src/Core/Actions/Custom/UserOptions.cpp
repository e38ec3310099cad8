#include "Core/Actions/Custom/UserOptions.h"

#include "Core/Actions/Custom/Service.h"

namespace Norvik::Core {
namespace {

constexpr StringView StoredLineBreak = u"##_1310_##";

class TOptionsWrapper final : public TCZInterfacedDispatchWrapper {
  CZ_SCRIPT_OBJECT(TOptionsWrapper)
 public:
  explicit TOptionsWrapper(const TCZUserOptionsObject& options)
      : FStore(options.GetPropertyStore()), FName(options.GetOptionsName()), FCategory(options.GetOptionsCategory()) {}

 private:
  Ref<IPropertyStore> FStore;
  String FName;
  String FCategory;
};

void TOptionsWrapper::DescribeMembers(TDispatchBuilder<TOptionsWrapper>& self) {
  self.Property(u"Properties", &TOptionsWrapper::FStore);
  self.Property(u"Name", &TOptionsWrapper::FName);
  self.Property(u"Category", &TOptionsWrapper::FCategory);
}

Variant ReadValue(const ICZOptionsReader& reader, const IProperty& property) {
  const Variant old = property.GetValue();
  switch (property.PropertyType) {
    case TPropertyTypeCode::Integer: return reader.ReadInteger(property.Name, old.AsInteger());
    case TPropertyTypeCode::Boolean: return reader.ReadBool(property.Name, old.AsBoolean());
    case TPropertyTypeCode::DateTime: return reader.ReadDateTime(property.Name, old.AsDateTime());
    case TPropertyTypeCode::Double: return reader.ReadFloat(property.Name, old.AsDouble());
    default:
      const String text = reader.ReadString(property.Name);
      return ReplaceAll(property.Encrypted ? TCZOptionsObject::DecryptString(text) : text, StoredLineBreak, LineBreak);
  }
}

void WriteValue(ICZOptionsWriter& writer, const IProperty& property) {
  const Variant value = property.GetValue();
  switch (property.PropertyType) {
    case TPropertyTypeCode::Integer: return writer.WriteInteger(property.Name, value.AsInteger());
    case TPropertyTypeCode::Boolean: return writer.WriteBool(property.Name, value.AsBoolean());
    case TPropertyTypeCode::DateTime: return writer.WriteDateTime(property.Name, value.AsDateTime());
    case TPropertyTypeCode::Double: return writer.WriteFloat(property.Name, value.AsDouble());
    default:
      const String text = AdjustLineBreaks(value.AsString(), StoredLineBreak);
      writer.WriteString(property.Name, property.Encrypted ? TCZOptionsObject::EncryptString(text) : text);
  }
}

}  // namespace

void TCZUserOptionsObject::Describe(TClassBuilder<TCZUserOptionsObject>& self) { self.Options({}); }

Ref<IDispatch> TCZUserOptionsObject::GetDispatchObject() { return New<TOptionsWrapper>(*this); }

void TCZUserOptionsObject::SetOptionTypeID(StringView id) {
  const TLoadedPackage package = CustomActionServices().FindOptionsPackage(id);
  if (!package) return;
  FName = package->Options.OptionTitle;
  FCategory = package->Options.Category;
  FStore = BuildStore(package->Options.Properties);
  FUnmodifiedTexts = Texts();
}

std::vector<String> TCZUserOptionsObject::Texts() const {
  std::vector<String> texts;
  for (const Ref<IProperty>& property : *FStore) texts.push_back(property->GetAsString());
  return texts;
}

void TCZUserOptionsObject::LoadOptions(ICZOptionsReader& reader) {
  for (const Ref<IProperty>& property : *FStore) {
    try {
      if (reader.ValueExists(property->Name)) property->SetValue(ReadValue(reader, *property));
    } catch (const Exception&) {
      // What does not decipher leaves the default.
    }
  }
  FUnmodifiedTexts = Texts();
}

void TCZUserOptionsObject::SaveOptions(ICZOptionsWriter& writer) {
  for (const Ref<IProperty>& property : *FStore) WriteValue(writer, *property);
  FUnmodifiedTexts = Texts();
}

void RegisterUserOptions(const TCZUserOptionsDef& options) {
  if (options.Properties.empty() && options.OptionPages.empty()) return;
  OptionsService().RegisterCustomOptions(
      {.OptionClass = &TCZUserOptionsObject::Class(),
       .Name = options.Category + u"\\" + options.OptionTitle,
       .Category = options.Category,
       .SearchKeyWords = options.SearchKeyWords,
       .OptionTypeID = options.OptionGUID,
       .OptionType = options.IsPerUser ? TCZOptionType::ktUser : TCZOptionType::ktMachine});
}

}  // namespace Norvik::Core
