#pragma once

// The rows that scripts add to a reflection table: methods and indexed properties.
//
//     self.Row(ScriptMethod(u"AddPattern", &TPatterns::AddPattern, u"Pattern, Exclude"));
//     self.Row(ScriptIndexedProperty(u"Items", &TPatterns::GetItem, &TPatterns::SetItem).Default());
//
// The last text names the parameters, and Handler.h says how their types convert. A row alone shows nothing to scripts:
// the class exposes its methods, or one is registered with the scripting service.

#include "Core/Classes/Persistent.h"
#include "Platform/Automation/Handler.h"

namespace Norvik::Core {

/// How a method takes its arguments: one by one, or all as one `TScriptMethodArgs` without or with a result.
enum class TMemberType { mtRttiMember, mtScriptProc, mtScriptFunc };

struct TMethodSignature {
  struct TParameter {
    TTypeInfo Type;
    bool IsVar{false};
  };

  TMemberType MemberType;
  std::vector<TParameter> Parameters;
  TArity Arity;
  /// Nothing for a procedure.
  std::optional<TTypeInfo> Result;
};

/// A function behind a row.
struct TScriptCallable {
  /// `object` is of the row's class, or null for a class method. The caller has checked the number of arguments.
  std::function<Variant(TPersistent* object, TScriptMethodArgs arguments)> Invoke;
  const TMethodSignature& (*Signature)() = nullptr;
};

enum class TMethodKind { Instance, ClassMethod, Constructor };

struct TMethodInfo {
  StringView Name;
  TMethodKind Kind;
  TScriptCallable Callable;
  /// Separated by commas. "out " before the name of a by-reference parameter says that the method does not read it.
  StringView ParameterNames;

  bool IsPublished{false};
  bool IsHidden{false};
  StringView ScriptAlias;
  /// The description for .NET also lists the method `OverloadName`, under `OverloadAlias`.
  StringView OverloadName;
  StringView OverloadAlias;

  StringView ScriptName() const { return ScriptAlias.empty() ? Name : ScriptAlias; }

  TMethodInfo Published() &&;
  /// Never exposed by its class; it can still be registered.
  TMethodInfo Hidden() &&;
  TMethodInfo Alias(StringView alias) &&;
  TMethodInfo DotNetOverload(StringView methodName, StringView alias) &&;
};

/// A property with one index. Scripts always see it.
struct TIndexedPropertyInfo {
  StringView Name;
  TScriptCallable Getter;
  TScriptCallable Setter;
  bool IsDefault{false};

  TIndexedPropertyInfo Default() &&;
};

/// The nearest method of that name in the class or an ancestor, or null. Ignores case.
const TMethodInfo* FindMethod(const TClassInfo& type, StringView name);

/// A script's string-list object: with a list of its own, or for a list that lives as long as `owner`.
Variant NewScriptStrings(TStringList lines);
Variant WrapMemberStrings(TPersistent& owner, TStringList& lines);

namespace Detail {

template <class Declared, class Value = std::remove_cvref_t<Declared>>
TTypeInfo TypeOf() {
  if constexpr (IsOptional<Value>) {
    return TypeOf<typename Value::value_type>();
  } else if constexpr (std::same_as<Value, TScriptMethodArgs>) {
    return TypeOf<Variant>();
  } else if constexpr (std::derived_from<Value, IInterface>) {
    return TypeOf<Ref<Value>>();
  } else {
    return TValueTraits<Value>::Type();
  }
}

template <class Declared, class Value = std::remove_cvref_t<Declared>>
inline constexpr bool IsVar =
    std::same_as<Declared, Value&> && !std::derived_from<Value, IInterface> && !std::same_as<Value, TStringList>;

template <class Result, class... Parameters>
const TMethodSignature& SignatureOf() {
  static const auto& signature = *[] {
    using TList = THandlerParameters<Parameters...>;
    using enum TMemberType;
    constexpr TMemberType whenTakingAll = std::is_void_v<Result> ? mtScriptProc : mtScriptFunc;
    auto* made = new TMethodSignature{
        TList::TakesAll ? whenTakingAll : mtRttiMember, {{TypeOf<Parameters>(), IsVar<Parameters>}...}, TList::Arity};
    if constexpr (!std::is_void_v<Result>) made->Result = TypeOf<Result>();
    return made;
  }();
  return signature;
}

/// `Self` is void for a function that takes no object.
template <class Self, class Result, class Function, class... Parameters>
TScriptCallable Callable(Function function, THandlerParameters<Parameters...>) {
  const auto invoke = [function]([[maybe_unused]] TPersistent* object, TScriptMethodArgs arguments) {
    const auto call = [&](auto&... values) -> Result {
      if constexpr (std::is_void_v<Self>) {
        return function(values...);
      } else {
        return std::invoke(function, static_cast<Self&>(*object), values...);
      }
    };
    const auto run = [&](auto&&... values) {
      using TValue = std::remove_cvref_t<Result>;
      if constexpr (std::is_void_v<Result>) {
        call(values...);
        return Variant::Null();
      } else if constexpr (std::same_as<Result, TStringList&> && !std::is_void_v<Self>) {
        return WrapMemberStrings(*object, call(values...));
      } else if constexpr (std::same_as<TValue, TStringList>) {
        return NewScriptStrings(call(values...));
      } else {
        return TVariantTraits<TValue>::ToVariant(call(values...));
      }
    };
    return THandlerParameters<Parameters...>::Apply(run, arguments);
  };
  return {invoke, &SignatureOf<Result, Parameters...>};
}

template <class Function, class Signature = THandlerSignature<Function>>
TScriptCallable OnObject(Function function) {
  return Callable<typename Signature::TSelf, typename Signature::TResult>(function, typename Signature::TList());
}

template <class Result, class... Parameters>
TScriptCallable WithoutObject(Result (*function)(Parameters...)) {
  return Callable<void, Result>(function, THandlerParameters<Parameters...>());
}

}  // namespace Detail

/// A method of the class, or a function whose first parameter is the object.
template <class Function>
TMethodInfo ScriptMethod(StringView name, Function function, StringView parameterNames = {}) {
  return {name, TMethodKind::Instance, Detail::OnObject(function), parameterNames};
}

/// Called on an object like any method, but the function does not need it. A global wrapper is made of these.
template <class Function>
TMethodInfo StaticScriptMethod(StringView name, Function function, StringView parameterNames = {}) {
  return {name, TMethodKind::Instance, Detail::WithoutObject(+function), parameterNames};
}

/// These two are called on a registered class. The script owns what a constructor returns.
template <class Function>
TMethodInfo ScriptClassMethod(StringView name, Function function, StringView parameterNames = {}) {
  return {name, TMethodKind::ClassMethod, Detail::WithoutObject(+function), parameterNames};
}

template <class Function>
TMethodInfo ScriptConstructor(StringView name, Function function, StringView parameterNames = {}) {
  return {name, TMethodKind::Constructor, Detail::WithoutObject(+function), parameterNames};
}

/// The getter takes the index; the setter takes it and the value.
template <class Getter, class Setter>
TIndexedPropertyInfo ScriptIndexedProperty(StringView name, Getter getter, Setter setter) {
  static_assert(THandlerSignature<Getter>::TList::Arity.Most == 1 && THandlerSignature<Setter>::TList::Arity.Most == 2);
  return {name, Detail::OnObject(getter), Detail::OnObject(setter)};
}

}  // namespace Norvik::Core
