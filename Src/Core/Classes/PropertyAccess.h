#pragma once

// The two ways in which a row reaches its value. Only ClassBuilder.h uses them.

#include <functional>

#include "Core/Classes/ValueTraits.h"

namespace Norvik::Core {

/// A data member. Its pointer is rebased to `TPersistent`, so all classes share one instantiation for each type.
template <class Value>
class TMemberAccess final : public IPropertyAccess {
 public:
  explicit TMemberAccess(Value TPersistent::*member) : FMember(member) {}

  Variant Get(TPersistent& object) const override { return TValueTraits<Value>::ToVariant(object.*FMember); }

  void Set(TPersistent& object, const Variant& value) const override {
    if constexpr (std::same_as<Value, TStringList>) {
      (object.*FMember).SetText(value.AsString());
    } else {
      object.*FMember = TValueTraits<Value>::FromVariant(value);
    }
  }

  void SetText(TPersistent& object, StringView text) const override {
    if constexpr (std::same_as<Value, String>) {
      object.*FMember = text;
    } else {
      Set(object, Variant(text));
    }
  }

  TStringList* Strings([[maybe_unused]] TPersistent& object) const override {
    if constexpr (std::same_as<Value, TStringList>) return &(object.*FMember);
    return nullptr;
  }

  const String* Text([[maybe_unused]] TPersistent& object) const override {
    if constexpr (std::same_as<Value, String>) return &(object.*FMember);
    return nullptr;
  }

  static std::shared_ptr<const IPropertyAccess> Make(Value TPersistent::*member);

 private:
  Value TPersistent::*FMember;
};

template <class Value>
std::shared_ptr<const IPropertyAccess> TMemberAccess<Value>::Make(Value TPersistent::*member) {
  return std::unique_ptr<const IPropertyAccess>(new TMemberAccess(member));
}

extern template class TMemberAccess<bool>;
extern template class TMemberAccess<int32_t>;
extern template class TMemberAccess<uint32_t>;
extern template class TMemberAccess<String>;
extern template class TMemberAccess<TStringList>;

/// A getter and a setter. `Setter` is `nullptr_t` when there is none; a getter that returns a reference which is not
/// const is then assigned through.
template <class T, class Getter, class Setter>
class TFunctionAccess final : public IPropertyAccess {
  using TResult = std::invoke_result_t<const Getter&, T&>;

 public:
  using TValue = std::remove_cvref_t<TResult>;
  static constexpr bool HasSetter = !std::is_null_pointer_v<Setter>;
  static constexpr bool GivesPlace = std::same_as<TResult, TValue&>;

  TFunctionAccess(Getter getter, Setter setter) : FGetter(std::move(getter)), FSetter(std::move(setter)) {}

  Variant Get(TPersistent& object) const override { return TValueTraits<TValue>::ToVariant(Read(object)); }

  void Set([[maybe_unused]] TPersistent& object, [[maybe_unused]] const Variant& value) const override {
    if constexpr (HasSetter) {
      std::invoke(FSetter, static_cast<T&>(object), TValueTraits<TValue>::FromVariant(value));
    } else if constexpr (GivesPlace) {
      Read(object) = TValueTraits<TValue>::FromVariant(value);
    }
  }

  TStringList* Strings([[maybe_unused]] TPersistent& object) const override {
    if constexpr (std::same_as<TResult, TStringList&>) return &Read(object);
    return nullptr;
  }

  const String* Text([[maybe_unused]] TPersistent& object) const override {
    if constexpr (std::same_as<TResult, String&> || std::same_as<TResult, const String&>) return &Read(object);
    return nullptr;
  }

 private:
  TResult Read(TPersistent& object) const { return std::invoke(FGetter, static_cast<T&>(object)); }

  Getter FGetter;
  Setter FSetter;
};

}  // namespace Norvik::Core
