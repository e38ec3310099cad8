#pragma once

// How the C++ types that a table can hold are described, and how their values go into a variant and come out of one.
// Each `TValueTraits<V>` has `Type()`, `ToVariant(value)` and `FromVariant(variant)`.

#include "Core/Classes/PropertyInfo.h"

namespace Norvik::Core {

template <class Value>
struct TValueTraits;

/// The type of a number, Boolean, date or text that a variant holds as it is.
TTypeInfo PlainTypeInfo(TVarType type);

template <class Value>
concept PlainValue = std::is_arithmetic_v<Value> || std::same_as<Value, String> || std::same_as<Value, TDateTime>;

template <PlainValue Value>
struct TValueTraits<Value> {
  static TTypeInfo Type() { return PlainTypeInfo(Variant(Value{}).Type()); }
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
struct TValueTraits<StringView> : TValueTraits<String> {
  static Variant ToVariant(StringView value) { return value; }
};

template <>
struct TValueTraits<char16_t> {
  static TTypeInfo Type() { return {TTypeKind::Character, u"Char", TVarType::Text}; }
  static Variant ToVariant(char16_t value) { return String(1, value); }
  static char16_t FromVariant(const Variant& value) { return value.AsString()[0]; }
};

template <>
struct TValueTraits<Variant> {
  static TTypeInfo Type() { return {TTypeKind::Variant, u"Variant"}; }
  static Variant ToVariant(const Variant& value) { return value; }
  static Variant FromVariant(const Variant& value) { return value.Target(); }
};

template <>
struct TValueTraits<TStringList> {
  static TTypeInfo Type() { return {TTypeKind::Strings, u"TStrings", TVarType::Text}; }
  static Variant ToVariant(const TStringList& value) { return value.GetText(); }
  static TStringList FromVariant(const Variant& value) { return TStringList::FromText(value.AsString()); }
};

template <NamedEnum E>
struct TValueTraits<E> {
  static TTypeInfo Type() {
    return {TTypeKind::Enumeration, String(EnumInfo<E>().TypeName()), TVarType::Integer, &EnumInfo<E>()};
  }
  static Variant ToVariant(E value) { return static_cast<int32_t>(value); }
  static E FromVariant(const Variant& value) { return static_cast<E>(value.AsInteger()); }
};

/// A set's type is named as the plural of its members' type, unless its row says otherwise.
template <NamedEnum E>
struct TValueTraits<TSet<E>> {
  static TTypeInfo Type() { return {TTypeKind::Set, EnumInfo<E>().TypeName() + u"s", TVarType::Int64, &EnumInfo<E>()}; }
  static Variant ToVariant(TSet<E> value) { return static_cast<int64_t>(value.Bits()); }
  static TSet<E> FromVariant(const Variant& value) { return TSet<E>::FromBits(value.AsInt64()); }
};

template <class T>
struct TValueTraits<Ref<T>> {
  static TTypeInfo Type() {
    TTypeInfo type{TTypeKind::Object, DeclaredName(typeid(T)), TVarType::Object};
    if constexpr (requires { T::Class(); }) type.Class = &T::Class;
    return type;
  }
  static Variant ToVariant(const Ref<T>& value) { return value; }
  static Ref<T> FromVariant(const Variant& value) {
    const Ref<IInterface> object = value.AsObject();
    Ref<T> result = object.As<T>();
    if (object && !result) throw EVariantTypeCastError(u"The object is not a " + DeclaredName(typeid(T)));
    return result;
  }
};

template <std::derived_from<IInterface> T>
struct TValueTraits<T*> : TValueTraits<Ref<T>> {};

}  // namespace Norvik::Core
