#pragma once

#include <cstdint>
#include <optional>

#include "Platform/Rtl/DateTime.h"
#include "Platform/Rtl/Exception.h"
#include "Platform/Rtl/Ref.h"

namespace Norvik {

CZ_EXCEPTION(EVariantError, Exception);
CZ_EXCEPTION(EVariantTypeCastError, EVariantError);
CZ_EXCEPTION(EVariantOverflowError, EVariantError);

/// The numbers are the type codes that scripts see.
enum class TVarType : uint16_t {
  Empty = 0,
  Null = 1,
  SmallInt = 2,
  Integer = 3,
  Single = 4,
  Double = 5,
  Currency = 6,
  Date = 7,
  Text = 8,
  Object = 9,
  Error = 10,
  Boolean = 11,
  ShortInt = 16,
  Byte = 17,
  Word = 18,
  Cardinal = 19,
  Int64 = 20,
  Array = 0x200C,
  Reference = 0x400C,
};

/// Money, exact to four decimals.
struct TCurrency {
  static constexpr int64_t Scale = 10'000;
  int64_t TenThousandths{0};
};

struct TVarArray;

/// The value of a variable or of a script: a number, text, date, object or array, which converts on request. Copies are
/// independent, except that they share an object. A conversion that is not possible raises `EVariantError`.
class Variant {
 public:
  /// Empty.
  Variant() = default;
  Variant(bool value) : FType(TVarType::Boolean), FInteger(value ? -1 : 0) {}
  Variant(int8_t value) : FType(TVarType::ShortInt), FInteger(value) {}
  Variant(uint8_t value) : FType(TVarType::Byte), FInteger(value) {}
  Variant(int16_t value) : FType(TVarType::SmallInt), FInteger(value) {}
  Variant(uint16_t value) : FType(TVarType::Word), FInteger(value) {}
  Variant(int32_t value) : FType(TVarType::Integer), FInteger(value) {}
  Variant(uint32_t value) : FType(TVarType::Cardinal), FInteger(value) {}
  Variant(int64_t value) : FType(TVarType::Int64), FInteger(value) {}
  Variant(float value) : FType(TVarType::Single), FFloat(value) {}
  Variant(double value) : FType(TVarType::Double), FFloat(value) {}
  Variant(TCurrency value) : FType(TVarType::Currency), FInteger(value.TenThousandths) {}
  Variant(TDateTime value) : FType(TVarType::Date), FFloat(value.Days) {}
  Variant(String value) : FType(TVarType::Text), FText(std::move(value)) {}
  Variant(StringView value) : Variant(String(value)) {}
  Variant(const char16_t* value) : Variant(String(value)) {}
  /// An object; a null reference is a script's "Nothing".
  template <class T>
  Variant(Ref<T> object) : FType(TVarType::Object), FObject(std::move(object)) {}
  Variant(TVarArray array);
  /// Any other pointer would silently become a Boolean.
  Variant(const void*) = delete;

  static Variant Null() { return Variant(TVarType::Null, 0); }
  static Variant Error(int32_t code) { return Variant(TVarType::Error, code); }
  /// An argument that is passed by reference. `target` must outlive it; conversions read through it.
  static Variant ReferenceTo(Variant& target);

  TVarType Type() const { return FType; }
  bool IsEmpty() const { return FType == TVarType::Empty; }
  bool IsNull() const { return FType == TVarType::Null; }
  bool IsText() const { return FType == TVarType::Text; }
  bool IsObject() const { return FType == TVarType::Object; }
  bool IsArray() const { return FType == TVarType::Array; }
  /// Of any width; a Boolean is none.
  bool IsInteger() const;
  /// Single, Double or Currency.
  bool IsFloat() const;

  /// What a reference refers to; any other variant is its own target.
  const Variant& Target() const { return FType == TVarType::Reference ? *FTarget : *this; }
  Variant& Target() { return FType == TVarType::Reference ? *FTarget : *this; }

  /// Empty and Null give empty text, and Booleans "True" and "False".
  String AsString() const;
  /// Empty is 0 and True is -1. A half is rounded to the even neighbour. Null does not convert.
  int32_t AsInteger() const;
  int64_t AsInt64() const;
  double AsDouble() const;
  TCurrency AsCurrency() const;
  bool AsBoolean() const;
  TDateTime AsDateTime() const;
  /// Null for Empty, Null and "Nothing".
  Ref<IInterface> AsObject() const;
  /// This value as another number, text, date or Boolean type.
  Variant ConvertTo(TVarType type) const;

  /// The characters of a text, without a copy. Empty for any other type.
  const String& Text() const { return Target().FText; }
  /// For appending in place. It must be a text.
  String& MutableText() { return Target().FText; }
  const TVarArray& Array() const;
  /// Copies the elements first when another variant shares them.
  TVarArray& MutableArray();

  /// Of the same type and value; objects must be the same object.
  bool operator==(const Variant& other) const;

 private:
  Variant(TVarType type, int64_t value) : FType(type), FInteger(value) {}

  /// What a conversion to `wanted` starts from when this is a reference or an object.
  Variant PlainValue(TVarType wanted) const;

  TVarType FType{TVarType::Empty};
  union {
    int64_t FInteger{0};
    double FFloat;
    Variant* FTarget;
  };
  String FText;
  Ref<IInterface> FObject;  // also holds the elements of an array
};

/// The elements of an array, counted from 0, with the first index running fastest.
struct TVarArray {
  TVarArray() = default;
  /// One dimension.
  explicit TVarArray(std::vector<Variant> items) : Lengths{static_cast<int>(items.size())}, Items(std::move(items)) {}

  /// One for each dimension.
  std::vector<int> Lengths;
  std::vector<Variant> Items;
};

/// An object in a variant whose members can be read by name, as a script's can.
class ICallByName : public virtual IInterface {
 public:
  /// Reads a property or calls a method without arguments; the empty name is the default member, which conversions of
  /// the variant use. Nothing when there is no such member or the call fails.
  virtual std::optional<Variant> CallByName(StringView name) = 0;
};

}  // namespace Norvik
