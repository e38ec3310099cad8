#include "Platform/Rtl/Variant.h"

#include <cmath>
#include <limits>

#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Format.h"

namespace Norvik {
namespace {

using enum TVarType;

class TSharedArray final : public TWeakReferencedObject {
 public:
  explicit TSharedArray(TVarArray elements) : Elements(std::move(elements)) {}

  /// A script can nest arrays without limit, so the outermost one frees all that are within it in a loop.
  ~TSharedArray() override {
    thread_local std::vector<std::vector<Variant>>* toFree = nullptr;
    if (toFree) {
      toFree->push_back(std::move(Elements.Items));
      return;
    }
    std::vector<std::vector<Variant>> inner;
    toFree = &inner;
    Elements.Items.clear();
    while (!inner.empty()) {
      const std::vector<Variant> items = std::move(inner.back());
      inner.pop_back();
    }
    toFree = nullptr;
  }

  TVarArray Elements;
};

StringView NameOf(TVarType type) {
  switch (type) {
    case Empty: return u"Empty";
    case Null: return u"Null";
    case SmallInt: return u"SmallInt";
    case Integer: return u"Integer";
    case Single: return u"Single";
    case Double: return u"Double";
    case Currency: return u"Currency";
    case Date: return u"Date";
    case Text: return u"String";
    case Object: return u"Object";
    case Error: return u"Error";
    case Boolean: return u"Boolean";
    case ShortInt: return u"ShortInt";
    case Byte: return u"Byte";
    case Word: return u"Word";
    case Cardinal: return u"Cardinal";
    case Int64: return u"Int64";
    case Array: return u"Array";
    case Reference: return u"Reference";
  }
  return u"Unknown";
}

[[noreturn]] void RaiseMismatch(TVarType from, TVarType to) {
  throw EVariantTypeCastError(
      Format(u"Could not convert variant of type (%s) into type (%s)", NameOf(from), NameOf(to)));
}

[[noreturn]] void RaiseOverflow(TVarType from, TVarType to) {
  throw EVariantOverflowError(
      Format(u"Overflow while converting variant of type (%s) into type (%s)", NameOf(from), NameOf(to)));
}

int64_t RoundToEven(double value, TVarType from, TVarType to) {
  const double rounded = std::nearbyint(value);
  if (!(rounded >= -0x1p63 && rounded < 0x1p63)) RaiseOverflow(from, to);
  return static_cast<int64_t>(rounded);
}

template <class Narrow>
Narrow Narrowed(const Variant& value, TVarType to) {
  const int64_t wide = value.AsInt64();
  if (!std::in_range<Narrow>(wide)) RaiseOverflow(value.Type(), to);
  return static_cast<Narrow>(wide);
}

String CurrencyText(int64_t tenThousandths) {
  String text = Format(u"%.5d", tenThousandths);
  text.insert(text.size() - 4, 1, u'.');
  text.erase(text.find_last_not_of(u'0') + 1);
  if (text.ends_with(u'.')) text.pop_back();
  return text;
}

}  // namespace

Variant::Variant(TVarArray array) : FType(TVarType::Array), FObject(New<TSharedArray>(std::move(array))) {}

Variant Variant::ReferenceTo(Variant& target) {
  Variant reference(Reference, 0);
  reference.FTarget = &target.Target();
  return reference;
}

bool Variant::IsInteger() const {
  return FType == SmallInt || FType == Integer || (FType >= ShortInt && FType <= Int64);
}

bool Variant::IsFloat() const { return FType >= Single && FType <= Currency; }

Variant Variant::PlainValue(TVarType wanted) const {
  if (FType == Reference) return *FTarget;
  if (const Ref<ICallByName> object = FObject.As<ICallByName>()) {
    if (const std::optional<Variant> value = object->CallByName(u""); value && !value->Target().IsObject()) {
      return *value;
    }
  }
  RaiseMismatch(FType, wanted);
}

String Variant::AsString() const {
  if (IsInteger()) return IntToStr(FInteger);
  switch (FType) {
    case Empty:
    case TVarType::Null: return {};
    case TVarType::Text: return FText;
    case Boolean: return BoolToStr(FInteger != 0);
    case Single: return FloatToStr(FFloat, 7);
    case Double: return FloatToStr(FFloat);
    case Currency: return CurrencyText(FInteger);
    case Date: return std::abs(FFloat) < 1 ? TimeToStr({FFloat}) : DateTimeToStr({FFloat});
    default: return PlainValue(TVarType::Text).AsString();
  }
}

int32_t Variant::AsInteger() const { return Narrowed<int32_t>(*this, Integer); }

int64_t Variant::AsInt64() const {
  if (IsInteger() || FType == Boolean || FType == Empty || FType == TVarType::Error) return FInteger;
  if (IsFloat() || FType == Date) return RoundToEven(AsDouble(), FType, Int64);
  if (!IsText()) return PlainValue(Integer).AsInt64();

  if (const auto integer = TryStrToInt64(TrimmedView(FText))) return *integer;
  if (const auto number = TryStrToFloat(FText)) return RoundToEven(*number, FType, Int64);
  if (const auto truth = TryStrToBool(FText)) return *truth ? -1 : 0;
  RaiseMismatch(FType, Integer);
}

double Variant::AsDouble() const {
  if (IsInteger() || FType == Boolean || FType == Empty) return static_cast<double>(FInteger);
  if (FType == Currency) return static_cast<double>(FInteger) / TCurrency::Scale;
  if (IsFloat() || FType == Date) return FFloat;
  if (!IsText()) return PlainValue(Double).AsDouble();

  if (const auto number = TryStrToFloat(FText)) return *number;
  RaiseMismatch(FType, Double);
}

TCurrency Variant::AsCurrency() const {
  if (Target().FType == Currency) return {Target().FInteger};
  return {RoundToEven(AsDouble() * TCurrency::Scale, FType, Currency)};
}

bool Variant::AsBoolean() const {
  if (IsInteger() || IsFloat() || FType == Boolean || FType == Empty || FType == Date) return AsDouble() != 0;
  if (!IsText()) return PlainValue(Boolean).AsBoolean();

  if (const auto truth = TryStrToBool(FText)) return *truth;
  RaiseMismatch(FType, Boolean);
}

TDateTime Variant::AsDateTime() const {
  if (IsInteger() || IsFloat() || FType == Boolean || FType == Empty || FType == Date) return {AsDouble()};
  if (!IsText()) return PlainValue(Date).AsDateTime();

  if (const auto date = TryStrToDateTime(FText)) return *date;
  if (const auto days = TryStrToFloat(FText)) return {*days};
  RaiseMismatch(FType, Date);
}

Ref<IInterface> Variant::AsObject() const {
  const Variant& value = Target();
  if (!value.IsObject() && !value.IsEmpty() && !value.IsNull()) RaiseMismatch(value.FType, Object);
  return value.FObject;
}

Variant Variant::ConvertTo(TVarType type) const {
  if (Target().FType == type) return Target();
  switch (type) {
    case ShortInt: return Narrowed<int8_t>(*this, type);
    case Byte: return Narrowed<uint8_t>(*this, type);
    case SmallInt: return Narrowed<int16_t>(*this, type);
    case Word: return Narrowed<uint16_t>(*this, type);
    case Integer: return Narrowed<int32_t>(*this, type);
    case Cardinal: return Narrowed<uint32_t>(*this, type);
    case Int64: return AsInt64();
    case Single: {
      const double value = AsDouble();
      if (std::abs(value) > std::numeric_limits<float>::max()) RaiseOverflow(FType, type);
      return static_cast<float>(value);
    }
    case Double: return AsDouble();
    case Currency: return AsCurrency();
    case Date: return AsDateTime();
    case Boolean: return AsBoolean();
    case TVarType::Text: return AsString();
    default: RaiseMismatch(FType, type);
  }
}

const TVarArray& Variant::Array() const {
  const Variant& value = Target();
  if (!value.IsArray()) RaiseMismatch(value.FType, TVarType::Array);
  return dynamic_cast<const TSharedArray&>(*value.FObject).Elements;
}

TVarArray& Variant::MutableArray() {
  Variant& value = Target();
  if (!value.IsArray() || value.FObject->GetRefCount() > 1) value = Variant(value.Array());
  return dynamic_cast<TSharedArray&>(*value.FObject).Elements;
}

bool Variant::operator==(const Variant& other) const {
  if (FType != other.FType) return false;
  switch (FType) {
    case Single:
    case Double:
    case Date: return FFloat == other.FFloat;
    case TVarType::Text: return FText == other.FText;
    case Object: return FObject == other.FObject;
    case TVarType::Array: return Array().Lengths == other.Array().Lengths && Array().Items == other.Array().Items;
    case Reference: return FTarget == other.FTarget;
    default: return FInteger == other.FInteger;
  }
}

}  // namespace Norvik
