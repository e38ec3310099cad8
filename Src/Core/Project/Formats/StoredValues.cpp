#include "Core/Project/Formats/StoredValues.h"

#include <cstdio>

#include "Core/Classes/PropertyText.h"
#include "Core/Classes/ScriptProperty.h"
#include "Core/Serialization/SerializationRegistry.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::Core {
namespace {

using Crypto::TCryptoAlgorithm;
using Crypto::TCryptoUtils;
using TVisit = std::function<void(const TStoredValue&)>;

constexpr StringView CustomPrefix = u"as.";

TStoredValue::TKind KindOf(const TTypeInfo& type) {
  using enum TStoredValue::TKind;
  if (type.Kind == TTypeKind::Text) return type.Name == ScriptPropertyTypeName ? Script : Text;
  return type.Kind == TTypeKind::Strings ? Lines : Other;
}

bool IsEnciphered(const TPropertyInfo& property) {
  return property.PassPhrase && property.Type.Kind == TTypeKind::Text;
}

class TCustomValueVisitor final : public ICustomPropertyWriter {
 public:
  explicit TCustomValueVisitor(const TVisit& visit) : FVisit(visit) {}

  void WriteProperty(StringView name, TCustomPropType type, StringView value) override {
    if (type == TCustomPropType::ptString && value.empty()) return;
    FVisit({CustomPrefix + LowerCase(name), TStoredValue::TKind::Custom, value});
  }

 private:
  const TVisit& FVisit;
};

String Decipher(StringView text, const TPropertyInfo& property, TCryptoAlgorithm algorithm) {
  return TCryptoUtils::DecryptString(algorithm, text, *property.PassPhrase);
}

String DecipherOrEmpty(StringView text, const TPropertyInfo& property, TCryptoAlgorithm algorithm) {
  try {
    return Decipher(text, property, algorithm);
  } catch (const Exception&) {
    // The project's algorithm may have been changed by hand since the value was written.
    return algorithm == TCryptoAlgorithm::Blowfish ? String()
                                                   : DecipherOrEmpty(text, property, TCryptoAlgorithm::Blowfish);
  }
}

/// Nothing unless `text` is what enciphering some typed text gives: a person types no control character, and the bytes
/// of a wrong guess are mostly no UTF-8.
std::optional<String> DecipherCipherText(StringView text, const TPropertyInfo& property, TCryptoAlgorithm algorithm) {
  try {
    String plain = Decipher(text, property, algorithm);
    const bool typed = std::ranges::none_of(plain, [](char16_t c) { return c < u' ' || (c >= 0xDC80 && c <= 0xDCFF); });
    if (typed && TCryptoUtils::EncryptString(algorithm, plain, *property.PassPhrase) == text) return plain;
  } catch (const Exception&) {
  }
  return std::nullopt;
}

String DecipherOrClearText(StringView text, const TPropertyInfo& property, TCryptoAlgorithm algorithm) {
  if (std::optional<String> plain = DecipherCipherText(text, property, algorithm)) return *plain;
  if (algorithm == TCryptoAlgorithm::Blowfish) return String(text);
  return DecipherOrClearText(text, property, TCryptoAlgorithm::Blowfish);
}

template <class Work>
void ReportingFailure(Work work) {
  try {
    work();
  } catch (const std::exception& error) {
    std::puts(ToUtf8(ExceptionMessage(error)).c_str());
    std::fflush(stdout);
  }
}

}  // namespace

void CheckObjectDepth(int depth) {
  if (depth > MaxObjectDepth) throw Exception(Format(u"The project is nested more than %d deep", MaxObjectDepth));
}

const TClassInfo* TStoredNames::FindClass(StringView typeName) {
  if (FLastClassName && TEqual()(typeName, FLastClassName->first)) return FLastClassName->second;
  auto found = FClasses.find(typeName);
  if (found == FClasses.end()) {
    found = FClasses.emplace(typeName, TSerializationRegistry::FindClass(typeName).ClassType).first;
  }
  FLastClassName = &*found;
  return found->second;
}

const TPropertyInfo* TStoredNames::FindProperty(const TClassInfo& type, StringView name) {
  if (FLastClass != &type) {
    FLastClass = &type;
    FLastProperties = &FProperties[&type];
    FRecentProperties.fill(nullptr);
  }
  for (const auto* recent : FRecentProperties) {
    if (recent && TEqual()(name, recent->first)) return recent->second;
  }
  TExactMap<const TPropertyInfo*>& properties = *FLastProperties;
  auto found = properties.find(name);
  if (found == properties.end()) found = properties.emplace(name, type.FindProperty(name)).first;
  FRecentProperties[FNextRecent++ % FRecentProperties.size()] = &*found;
  return found->second;
}

Ref<ISerializable> CreateStoredObject(StringView typeName, ISerializable* parent, ISerializable* root,
                                      TStoredNames& names) {
  const TClassInfo* type = names.FindClass(typeName);
  if (!type) return nullptr;
  if (!type->CanCreate() || !type->InheritsFrom(TSerializableObject::Class())) {
    throw Exception(u"Invalid Implememtation Class : " + type->ClassName());
  }
  Ref<ISerializable> object = TSerializationRegistry::CreateObject(*type, parent, typeName);
  object->SetRootObject(root);
  return object;
}

void ForEachStoredValue(ISerializable& object, TCryptoAlgorithm algorithm, const TVisit& visit) {
  for (const TPropertyInfo* property : object.ClassType().PropertiesByName()) {
    if (property->Type.Kind == TTypeKind::Variant || !property->IsStored(object)) continue;
    const Variant value = property->GetValue(object);
    if (property->IsOmitted(value)) continue;

    String text = ValueToString(property->Type, value);
    if (property->Type.Kind == TTypeKind::Boolean) text = LowerCase(text);
    if (IsEnciphered(*property)) text = TCryptoUtils::EncryptString(algorithm, text, *property->PassPhrase);
    visit({LowerCase(property->Name), KindOf(property->Type), text});
  }
  if (auto* custom = dynamic_cast<ICustomPropertyObject*>(&object)) {
    TCustomValueVisitor visitor(visit);
    custom->WriteProperties(visitor);
  }
}

std::optional<StringView> CustomPropertyName(StringView storedName) {
  // Only "." itself reads as "." in any case, and that test spares most names the comparison.
  if (storedName.size() < CustomPrefix.size() || storedName[CustomPrefix.size() - 1] != u'.') return std::nullopt;
  if (!StartsWithText(storedName, CustomPrefix)) return std::nullopt;
  return storedName.substr(CustomPrefix.size());
}

std::optional<TValueTarget> TValueTarget::Find(ISerializable& object, StringView storedName, TStoredNames& names) {
  if (const std::optional<StringView> name = CustomPropertyName(storedName)) {
    auto* custom = dynamic_cast<ICustomPropertyObject*>(&object);
    if (custom && custom->HasProperty(LowerCase(*name))) return TValueTarget(*custom, LowerCase(*name));
    storedName = *name;
  }
  const TPropertyInfo* property = names.FindProperty(object.ClassType(), storedName);
  if (!property || !property->IsStorable()) return std::nullopt;
  return TValueTarget(object, *property);
}

void TValueTarget::Set(StringView text, TCryptoAlgorithm algorithm, TUndecipherable undecipherable) const {
  if (IsCustom()) {
    FCustomObject->UpdateProperty(FCustomName, text);
  } else if (!IsEnciphered(*FProperty)) {
    SetVerbatim(text);
  } else if (FProperty->AcceptsClearText) {
    SetVerbatim(DecipherOrClearText(text, *FProperty, algorithm));
  } else if (undecipherable == TUndecipherable::TryBlowfishElseEmpty) {
    SetVerbatim(DecipherOrEmpty(text, *FProperty, algorithm));
  } else {
    ReportingFailure([&] { SetVerbatim(Decipher(text, *FProperty, algorithm)); });
  }
}

void TValueTarget::SetVerbatim(StringView text) const {
  // A name that the enumeration does not know leaves the property as it is. That is said, since a value that was
  // meant, such as "Password" for "btPassword", would otherwise be lost without a word, and with it a secret's mask.
  if (const TEnumInfo* values = FProperty->Type.Kind == TTypeKind::Enumeration ? FProperty->Type.Enum : nullptr;
      values && !values->Find(text)) {
    String known;
    for (const StringView name : values->Names()) known.append(known.empty() ? u"" : u", ").append(name);
    std::puts(ToUtf8(Format(u"\"%s\" is no value of %s, which keeps its value. Its values are %s.", String(text),
                            String(FProperty->Name), known))
                  .c_str());
    std::fflush(stdout);
    return;
  }
  ReportingFailure([&] { SetPropAsString(*FObject, *FProperty, text); });
}

}  // namespace Norvik::Core
