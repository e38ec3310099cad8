#pragma once

// A hand-written script object starts with `CZ_SCRIPT_OBJECT` and lists its members, a row each:
//
//     class TBasket final : public TInterfacedDispatchWrapper {
//       CZ_SCRIPT_OBJECT(TBasket)
//      ...
//     };
//
//     void TBasket::DescribeMembers(TDispatchBuilder<TBasket>& self) {
//       self.Property(u"Count", &TBasket::GetCount);
//       self.Property(u"Name", &TBasket::FName, &TBasket::FName);
//       self.IndexedProperty(u"Item", &TBasket::GetItem, &TBasket::SetItem).Default();
//       self.Method(u"Add", [](TBasket& basket, StringView item) { basket.FItems.Add(item); });
//     }
//
// Handler.h says how arguments are converted. A procedure, and a result that is no object, answer Null.

#include "Platform/Automation/Handler.h"
#include "Platform/Rtl/TextMap.h"

namespace Norvik {

class TInterfacedDispatchWrapper;

struct TDispatchRow {
  struct THandler {
    std::function<Variant(TInterfacedDispatchWrapper&, TScriptMethodArgs)> Call;
    TArity Arity;
  };

  TDispID ID;
  TMemberKind Kind;
  THandler Read;
  /// Takes the indexes and then the value. Has no function when the member cannot be written.
  THandler Write;
};

/// The members of one class. It never changes once built, so any thread may read it.
class TDispatchTable {
 public:
  /// The id of the next row; each takes one.
  TDispID NextID{1};
  /// The id of the run-time member with the index 0. It lies above those of the rows.
  TDispID FirstRunTimeID{1000};

  void Add(StringView name, TMemberKind kind, TDispatchRow::THandler read, TDispatchRow::THandler write);
  /// Makes the row that was just added the default member.
  void Default();

  /// Ignores case. Both give null when there is no such row.
  const TDispatchRow* Find(StringView name) const;
  const TDispatchRow* Find(TDispID id) const;

 private:
  std::vector<TDispatchRow> FRows;
  TTextMap<size_t> FByName;
};

/// The base of the hand-written script objects. It finds the row, checks the number of arguments and calls the handler;
/// an unknown id, and a write to a row without a setter, are `E_FAIL`.
class TInterfacedDispatchWrapper : public TWeakReferencedObject, public TDispatchBase {
 public:
  TDispID GetIDOfName(StringView name) override;
  std::optional<TMemberKind> GetMemberKind(TDispID id) override;

 protected:
  virtual const TDispatchTable& Members() const = 0;

  /// Properties whose names are known only at run time. They are asked for when no row has the name, and are told apart
  /// by an index of the class's choosing, from 0.
  virtual std::optional<int> FindRunTimeMember(StringView /*name*/) { return std::nullopt; }
  virtual THResult GetRunTimeMember(int /*index*/, Variant& /*result*/) { return E_FAIL; }
  virtual THResult PutRunTimeMember(int /*index*/, const Variant& /*value*/) { return E_FAIL; }

  THResult InvokeMethodOrGet(TDispID id, TScriptMethodArgs arguments, Variant& result) override;
  THResult InvokePropertyPut(TDispID id, const Variant& value, TScriptMethodArgs indexes) override;
};

/// The words in which `DescribeMembers` writes the table.
template <class T>
class TDispatchBuilder : public TDispatchTable {
 public:
  template <class Function>
  TDispatchTable& Method(StringView name, Function function) {
    Add(name, TMemberKind::Method, Reader(function), {});
    return *this;
  }

  /// Without a setter the property is read-only. A data member can serve as either.
  template <class Getter, class Setter = std::nullptr_t>
  TDispatchTable& Property(StringView name, Getter getter, Setter setter = nullptr) {
    Add(name, TMemberKind::Property, Reader(getter), Writer(setter));
    return *this;
  }

  /// The getter takes the indexes; the setter takes them and the value.
  template <class Getter, class Setter = std::nullptr_t>
  TDispatchTable& IndexedProperty(StringView name, Getter getter, Setter setter = nullptr) {
    Add(name, TMemberKind::IndexedProperty, Reader(getter), Writer(setter));
    return *this;
  }

  static TDispatchTable Build() {
    TDispatchBuilder builder;
    T::DescribeMembers(builder);
    return builder;
  }

 private:
  template <class Function, class List = typename THandlerSignature<Function>::TList>
  static TDispatchRow::THandler Reader(Function function) {
    const auto call = [function](TInterfacedDispatchWrapper& object, TScriptMethodArgs arguments) {
      using TResult = std::remove_cvref_t<typename THandlerSignature<Function>::TResult>;
      const auto run = [&](auto&&... values) {
        if constexpr (std::is_void_v<TResult>) {
          std::invoke(function, static_cast<T&>(object), values...);
          return Variant::Null();
        } else {
          return TVariantTraits<TResult>::ToVariant(std::invoke(function, static_cast<T&>(object), values...));
        }
      };
      return List::Apply(run, arguments);
    };
    return {call, List::Arity};
  }

  template <class Setter>
  static TDispatchRow::THandler Writer([[maybe_unused]] Setter setter) {
    if constexpr (std::is_null_pointer_v<Setter>) {
      return {};
    } else if constexpr (std::is_member_object_pointer_v<Setter>) {
      const auto assign = [setter](TInterfacedDispatchWrapper& object, TScriptMethodArgs arguments) {
        auto& place = static_cast<T&>(object).*setter;
        place = THandlerArgument<std::remove_cvref_t<decltype(place)>>::Convert(arguments[0]);
        return Variant();
      };
      return {assign, {1, 1}};
    } else {
      return Reader(setter);
    }
  }
};

}  // namespace Norvik

/// The table is never destroyed, so objects can still use it while the process ends.
#define CZ_SCRIPT_OBJECT(Self)                                                                           \
 public:                                                                                                 \
  static void DescribeMembers(::Norvik::TDispatchBuilder<Self>& self);                                   \
                                                                                                         \
 protected:                                                                                              \
  const ::Norvik::TDispatchTable& Members() const override {                                             \
    static const auto& table = *new ::Norvik::TDispatchTable(::Norvik::TDispatchBuilder<Self>::Build()); \
    return table;                                                                                        \
  }                                                                                                      \
                                                                                                         \
 private:
