#include "Core/Classes/PropertyText.h"

#include "Platform/Rtl/Convert.h"

namespace Norvik::Core {
namespace {

/// Nothing when the text leaves the property as it is.
std::optional<Variant> TextToValue(const TTypeInfo& type, StringView text) {
  switch (type.Kind) {
    case TTypeKind::Integer:
    case TTypeKind::Int64: {
      const int64_t number = TryStrToInt64(text).value_or(0);
      const bool fits =
          type.Kind == TTypeKind::Int64 || std::in_range<int32_t>(number) || std::in_range<uint32_t>(number);
      return Variant(fits ? number : 0);
    }
    case TTypeKind::Boolean: return TryStrToBool(text);
    case TTypeKind::Enumeration: return type.Enum->Find(text);
    case TTypeKind::Set: return Variant(static_cast<int64_t>(type.Enum->TextToSet(text)));
    case TTypeKind::Float: {
      const bool isNoNumber = SameText(text, u"NAN") || SameText(text, u"INF") || SameText(text, u"-INF");
      return Variant(isNoNumber ? 0.0 : StrToFloat(text));
    }
    case TTypeKind::Character:
    case TTypeKind::Text:
    case TTypeKind::Strings:
    case TTypeKind::Variant: return Variant(text);
    case TTypeKind::Object: break;
  }
  return std::nullopt;
}

}  // namespace

String ValueToString(const TTypeInfo& type, const Variant& value) {
  switch (type.Kind) {
    case TTypeKind::Enumeration: return String(type.Enum->NameOf(value.AsInt64()));
    case TTypeKind::Set: return type.Enum->SetToText(value.AsInt64());
    case TTypeKind::Float: return FloatToStr(value.AsDouble());
    case TTypeKind::Object: return {};
    default: try { return value.AsString();
      } catch (const EVariantError&) {
        return {};
      }
  }
}

String GetPropAsString(TPersistent& object, const TPropertyInfo& property) {
  try {
    return ValueToString(property.Type, property.GetValue(object));
  } catch (const Exception&) {
    return {};
  }
}

void SetPropAsString(TPersistent& object, const TPropertyInfo& property, StringView text) {
  if (property.Type.Kind == TTypeKind::Text) return property.SetText(object, text);
  if (const std::optional<Variant> value = TextToValue(property.Type, text)) property.SetValue(object, *value);
}

std::vector<const TPropertyInfo*> GetPropertyList(const TPersistent& object, TPropertyOrder order) {
  const TClassInfo& type = object.ClassType();
  std::vector<const TPropertyInfo*> published;
  for (const TPropertyInfo* property : order == TPropertyOrder::ByName ? type.PropertiesByName() : type.Properties()) {
    if (property->IsPublished) published.push_back(property);
  }
  return published;
}

}  // namespace Norvik::Core
