#pragma once

// How values of C++ types go into a variant and come out of one. Each `TVariantTraits<V>` has `ToVariant(value)` and
// `FromVariant(variant)`.

#include "Platform/Rtl/Enum.h"
#include "Platform/Rtl/StringList.h"
#include "Platform/Rtl/Variant.h"

namespace Norvik {

/// A script object that stands for another object.
class IDispatchWrapper : public virtual IInterface {
 public:
  /// Null once that object is gone.
  virtual Ref<IInterface> GetObject() = 0;
};

template <class Value>
struct TVariantTraits;

template <class Value>
concept PlainValue = std::is_arithmetic_v<Value> || std::same_as<Value, String> || std::same_as<Value, TDateTime>;

template <PlainValue Value>
struct TVariantTraits<Value> {
  static Variant ToVariant(const Value& value) { return value; }
  static Value FromVariant(const Variant& value) {
    if constexpr (std::same_as<Value, bool>) {
      return value.AsBoolean();
    } else if constexpr (std::integral<Value>) {
      // The low bits are kept, so an unsigned property also takes its signed form.
      return static_cast<Value>(value.AsInt64());
    } else if constexpr (std::floating_point<Value>) {
      return static_cast<Value>(value.AsDouble());
    } else if constexpr (std::same_as<Value, TDateTime>) {
      return value.AsDateTime();
    } else {
      return value.AsString();
    }
  }
};

template <>
struct TVariantTraits<StringView> : TVariantTraits<String> {
  static Variant ToVariant(StringView value) { return value; }
};

/// A text of one character. An integer is taken as a character's code.
template <>
struct TVariantTraits<char16_t> {
  static Variant ToVariant(char16_t value) { return String(1, value); }
  static char16_t FromVariant(const Variant& value) {
    return value.Target().IsInteger() ? static_cast<char16_t>(value.AsInt64()) : value.AsString()[0];
  }
};

template <>
struct TVariantTraits<Variant> {
  static Variant ToVariant(const Variant& value) { return value; }
  static Variant FromVariant(const Variant& value) { return value.Target(); }
};

template <>
struct TVariantTraits<TStringList> {
  static Variant ToVariant(const TStringList& value) { return value.GetText(); }
  static TStringList FromVariant(const Variant& value) { return TStringList::FromText(value.AsString()); }
};

template <NamedEnum E>
struct TVariantTraits<E> {
  static Variant ToVariant(E value) { return static_cast<int32_t>(value); }
  static E FromVariant(const Variant& value) { return static_cast<E>(value.AsInteger()); }
};

template <NamedEnum E>
struct TVariantTraits<TSet<E>> {
  static Variant ToVariant(TSet<E> value) { return static_cast<int64_t>(value.Bits()); }
  static TSet<E> FromVariant(const Variant& value) { return TSet<E>::FromBits(value.AsInt64()); }
};

/// A wrapper gives the object that it stands for, or else itself. An object of another class raises.
template <class T>
struct TVariantTraits<Ref<T>> {
  static Variant ToVariant(const Ref<T>& value) { return value; }
  static Ref<T> FromVariant(const Variant& value) {
    const Ref<IInterface> object = value.AsObject();
    if (const Ref<IDispatchWrapper> wrapper = object.As<IDispatchWrapper>()) {
      if (Ref<T> wrapped = wrapper->GetObject().As<T>()) return wrapped;
    }
    Ref<T> result = object.As<T>();
    if (object && !result) throw EVariantTypeCastError(u"The object is not a " + DeclaredName(typeid(T)));
    return result;
  }
};

template <std::derived_from<IInterface> T>
struct TVariantTraits<T*> : TVariantTraits<Ref<T>> {
  static Variant ToVariant(T* value) { return TVariantTraits<Ref<T>>::ToVariant(Ref<T>(value)); }
};

}  // namespace Norvik
