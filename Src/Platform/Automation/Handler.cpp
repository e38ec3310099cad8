#include "Platform/Automation/Handler.h"

#include "Platform/Rtl/Format.h"

namespace Norvik {

void RequireIntegerOfWidth(const Variant& value, int bits) {
  if (bits >= 64) return;
  const int64_t number = value.AsInt64();
  const int64_t limit = int64_t{1} << bits;
  if (number < -limit / 2 || number >= limit) {
    throw EVariantOverflowError(Format(u"%d does not fit into an integer of %d bits", number, bits));
  }
}

void RequireOrdinal(const Variant& value, const TEnumInfo& enumeration) {
  if (enumeration.NameOf(value.AsInt64()).empty()) {
    throw EVariantTypeCastError(Format(u"'%s' is not a valid %s value", value.AsString(), enumeration.TypeName()));
  }
}

void RequireObject(const Variant& value) {
  if (!value.AsObject()) throw EVariantTypeCastError(u"Object required");
}

TPinnedStrings StringsFromVar(const Variant& value) {
  const Ref<IScriptStrings> strings = value.AsObject().As<IScriptStrings>();
  if (!strings) throw EVariantTypeCastError(u"The object is not a TStrings");
  return strings->Pin();
}

}  // namespace Norvik
