#pragma once

// Calls a C++ function with a script's arguments. Its parameter types say how each is converted:
//
//     a type of `TVariantTraits`   converted; a number that does not fit, or an object of another class, raises
//     T& of an object's class      the same, and Nothing raises
//     TStringList, in any form     the list of a script's string-list object
//     any other V&                 what the function leaves there goes back to a by-reference argument
//     std::optional<V>             may be left out, at the end
//     TScriptMethodArgs            as the only parameter: all the arguments, however many

#include <functional>
#include <tuple>

#include "Platform/Automation/Dispatch.h"
#include "Platform/Rtl/VariantTraits.h"

namespace Norvik {

/// Raise unless the value fits `bits` bits, signed or unsigned; is an ordinal of the enumeration; is not Nothing.
void RequireIntegerOfWidth(const Variant& value, int bits);
void RequireOrdinal(const Variant& value, const TEnumInfo& enumeration);
void RequireObject(const Variant& value);

/// A string list, and what keeps it alive.
struct TPinnedStrings {
  Ref<IInterface> Owner;
  TStringList& Lines;
};

/// A script object that stands for a string list.
class IScriptStrings : public virtual IInterface {
 public:
  /// Raises when the list is gone.
  virtual TPinnedStrings Pin() = 0;
};

/// Raises unless the value is such an object.
TPinnedStrings StringsFromVar(const Variant& value);

/// Holds one converted argument during a call. The caller has checked the number of arguments.
template <class Parameter, class Value = std::remove_cvref_t<Parameter>>
class THandlerArgument {
 public:
  THandlerArgument(TScriptMethodArgs arguments, size_t index)
      : FArgument(arguments[index]), FValue(Convert(FArgument)) {}

  auto& Get() { return FValue; }
  void WriteBack() {
    if constexpr (std::same_as<Parameter, Value&>) {
      if (FArgument.Type() == TVarType::Reference) FArgument.Target() = TVariantTraits<Value>::ToVariant(FValue);
    }
  }

  static auto Convert(const Variant& argument) {
    if constexpr (NamedEnum<Value>) {
      RequireOrdinal(argument, EnumInfo<Value>());
    } else if constexpr (std::integral<Value> && !std::same_as<Value, bool> && !std::same_as<Value, char16_t>) {
      RequireIntegerOfWidth(argument, 8 * sizeof(Value));
    }
    return TVariantTraits<Value>::FromVariant(argument);
  }

 private:
  Variant& FArgument;
  decltype(TVariantTraits<Value>::FromVariant({})) FValue;
};

template <class Parameter, std::derived_from<IInterface> Object>
class THandlerArgument<Parameter, Object> {
 public:
  THandlerArgument(TScriptMethodArgs arguments, size_t index)
      : FObject(TVariantTraits<Ref<Object>>::FromVariant(arguments[index])) {
    RequireObject(arguments[index]);
  }

  Object& Get() { return *FObject; }
  void WriteBack() {}

 private:
  Ref<Object> FObject;
};

template <class Parameter>
class THandlerArgument<Parameter, TStringList> {
 public:
  THandlerArgument(TScriptMethodArgs arguments, size_t index) : FList(StringsFromVar(arguments[index])) {}

  TStringList& Get() { return FList.Lines; }
  void WriteBack() {}

 private:
  TPinnedStrings FList;
};

template <class Parameter, class Value>
class THandlerArgument<Parameter, std::optional<Value>> {
 public:
  THandlerArgument(TScriptMethodArgs arguments, size_t index) {
    if (index < arguments.size()) FValue = THandlerArgument<Value>::Convert(arguments[index]);
  }

  auto& Get() { return FValue; }
  void WriteBack() {}

 private:
  std::optional<decltype(TVariantTraits<Value>::FromVariant({}))> FValue;
};

template <class Parameter>
class THandlerArgument<Parameter, TScriptMethodArgs> {
 public:
  THandlerArgument(TScriptMethodArgs arguments, size_t /*index*/) : FArguments(arguments) {}

  TScriptMethodArgs Get() { return FArguments; }
  void WriteBack() {}

 private:
  TScriptMethodArgs FArguments;
};

/// How many arguments a function takes.
struct TArity {
  size_t Least{0};
  size_t Most{0};

  bool Allows(size_t count) const { return count >= Least && count <= Most; }
};

template <class Value>
inline constexpr bool IsOptional = false;
template <class Value>
inline constexpr bool IsOptional<std::optional<Value>> = true;

template <class... Parameters>
struct THandlerParameters {
  static constexpr bool TakesAll = (std::same_as<std::remove_cvref_t<Parameters>, TScriptMethodArgs> || ...);
  static constexpr TArity Arity =
      TakesAll ? TArity{0, SIZE_MAX}
               : TArity{(size_t{!IsOptional<std::remove_cvref_t<Parameters>>} + ... + 0), sizeof...(Parameters)};

  /// Calls `function` with the converted arguments, and gives what it returns.
  template <class Function>
  static Variant Apply(const Function& function, TScriptMethodArgs arguments) {
    return Apply(function, arguments, std::index_sequence_for<Parameters...>());
  }

 private:
  template <class Function, size_t... Index>
  static Variant Apply(const Function& function, [[maybe_unused]] TScriptMethodArgs arguments,
                       std::index_sequence<Index...>) {
    [[maybe_unused]] std::tuple<THandlerArgument<Parameters>...> converted{
        THandlerArgument<Parameters>(arguments, Index)...};
    Variant result = function(std::get<Index>(converted).Get()...);
    (std::get<Index>(converted).WriteBack(), ...);
    return result;
  }
};

/// The parts of a function that works on an object: a method, a data member, or a function or lambda whose first
/// parameter is the object.
template <class Function>
struct THandlerSignature;

template <class Result, class Self, class... Parameters, bool Noexcept>
struct THandlerSignature<Result (*)(Self&, Parameters...) noexcept(Noexcept)> {
  using TSelf = std::remove_const_t<Self>;
  using TResult = Result;
  using TList = THandlerParameters<Parameters...>;
};

template <class Result, class Self, class... Parameters, bool Noexcept>
struct THandlerSignature<Result (Self::*)(Parameters...) noexcept(Noexcept)>
    : THandlerSignature<Result (*)(Self&, Parameters...)> {};

template <class Result, class Self, class... Parameters, bool Noexcept>
struct THandlerSignature<Result (Self::*)(Parameters...) const noexcept(Noexcept)>
    : THandlerSignature<Result (*)(Self&, Parameters...)> {};

/// Stands in for a lambda's call operator, only to be asked for its type.
template <class Result, class Closure, class... Parameters>
auto AsFunction(Result (Closure::*)(Parameters...) const) -> Result (*)(Parameters...);

template <class Closure>
struct THandlerSignature : THandlerSignature<decltype(AsFunction(&Closure::operator()))> {};

template <class Value, class Self>
requires std::is_object_v<Value>
struct THandlerSignature<Value Self::*> : THandlerSignature<Value& (*)(Self&)> {
};

}  // namespace Norvik
