#include "Core/Classes/PropertyInfo.h"

namespace Norvik::Core {

void TPropertyInfo::SetValue(TPersistent& object, const Variant& value) const {
  if (!IsWritable) throw EInvalidOperation(u"Property " + Name + u" is read-only");
  if (Type.Kind == TTypeKind::Enumeration && Type.Enum->NameOf(value.AsInt64()).empty()) {
    throw EConvertError(u"'" + value.AsString() + u"' is not a valid " + Type.Name + u" value");
  }
  Access->Set(object, value.Target());
}

void TPropertyInfo::SetText(TPersistent& object, StringView text) const {
  if (!IsWritable) throw EInvalidOperation(u"Property " + Name + u" is read-only");
  Access->SetText(object, text);
}

bool TPropertyInfo::IsStored(TPersistent& object) const {
  return IsStorable() && (IsForced || !StoredIf || StoredIf(object));
}

bool TPropertyInfo::IsOmitted(const Variant& value) const {
  if (Type.Kind == TTypeKind::Text || Type.Kind == TTypeKind::Strings) return value.Text().empty();
  if (!Default || IsForced) return false;
  switch (Type.Kind) {
    case TTypeKind::Boolean: return value.AsBoolean() == (*Default != 0);
    case TTypeKind::Character: return value.Text()[0] == *Default;
    case TTypeKind::Integer:
    case TTypeKind::Int64:
    case TTypeKind::Enumeration:
    case TTypeKind::Set: return value.AsInt64() == *Default;
    default: return false;
  }
}

}  // namespace Norvik::Core
