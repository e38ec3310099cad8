#pragma once

// How the C++ types that a table can hold are described. `TValueTraits<V>` adds `Type()` to `TVariantTraits<V>`.

#include "Core/Classes/PropertyInfo.h"
#include "Platform/Rtl/VariantTraits.h"

namespace Norvik::Core {

template <class Value>
struct TValueTraits;

/// The type of a number, Boolean, date or text that a variant holds as it is.
TTypeInfo PlainTypeInfo(TVarType type);
/// The least and the most value of an integer type, and the whole of Int64 for any other type.
std::pair<int64_t, int64_t> IntegerRange(TVarType type);

template <PlainValue Value>
struct TValueTraits<Value> : TVariantTraits<Value> {
  static TTypeInfo Type() { return PlainTypeInfo(Variant(Value{}).Type()); }
};

template <>
struct TValueTraits<StringView> : TVariantTraits<StringView> {
  static TTypeInfo Type() { return PlainTypeInfo(TVarType::Text); }
};

template <>
struct TValueTraits<char16_t> : TVariantTraits<char16_t> {
  static TTypeInfo Type() { return {TTypeKind::Character, u"Char", TVarType::Text}; }
};

template <>
struct TValueTraits<Variant> : TVariantTraits<Variant> {
  static TTypeInfo Type() { return {TTypeKind::Variant, u"Variant"}; }
};

template <>
struct TValueTraits<TStringList> : TVariantTraits<TStringList> {
  static TTypeInfo Type() { return {TTypeKind::Strings, u"TStrings", TVarType::Text}; }
};

template <NamedEnum E>
struct TValueTraits<E> : TVariantTraits<E> {
  static TTypeInfo Type() {
    return {TTypeKind::Enumeration, String(EnumInfo<E>().TypeName()), TVarType::Integer, &EnumInfo<E>()};
  }
};

/// A set's type is named as the plural of its members' type, unless its row says otherwise.
template <NamedEnum E>
struct TValueTraits<TSet<E>> : TVariantTraits<TSet<E>> {
  static TTypeInfo Type() { return {TTypeKind::Set, EnumInfo<E>().TypeName() + u"s", TVarType::Int64, &EnumInfo<E>()}; }
};

template <class T>
struct TValueTraits<Ref<T>> : TVariantTraits<Ref<T>> {
  static TTypeInfo Type() {
    TTypeInfo type{TTypeKind::Object, DeclaredName(typeid(T)), TVarType::Object};
    if constexpr (requires { T::Class(); }) type.Class = &T::Class;
    return type;
  }
};

template <std::derived_from<IInterface> T>
struct TValueTraits<T*> : TValueTraits<Ref<T>> {};

}  // namespace Norvik::Core
