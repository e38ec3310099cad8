#pragma once

// The words in which `Describe` writes a class's table. See Persistent.h.

#include "Core/Classes/ClassInfo.h"
#include "Core/Classes/PropertyAccess.h"

namespace Norvik::Core {

/// Refines the row that was just added. The members of `TPropertyInfo` say what each word means.
class TPropertyBuilder {
 public:
  /// `row` is null while only the head of the table is being built.
  explicit TPropertyBuilder(TPropertyInfo* row) : FRow(row) {}

  /// The declared type name, where the C++ type does not give it: "TVariableName", "TScriptProperty".
  TPropertyBuilder& TypeName(StringView name);

  TPropertyBuilder& Default(int64_t ordinal);
  template <NamedEnum E>
  TPropertyBuilder& Default(E value) {
    return Default(static_cast<int64_t>(value));
  }
  template <class E>
  TPropertyBuilder& Default(TSet<E> members) {
    return Default(static_cast<int64_t>(members.Bits()));
  }
  TPropertyBuilder& NoDefault();

  /// Takes a Boolean data member, a method or a function of the object, which must be a `T`.
  template <class T, class Condition>
  TPropertyBuilder& StoredIf(Condition condition) {
    if (FRow) FRow->StoredIf = [=](TPersistent& object) { return std::invoke(condition, static_cast<T&>(object)); };
    return *this;
  }
  template <class T, class Condition>
  TPropertyBuilder& StoredIf(Condition T::*condition) {
    return StoredIf<T, Condition T::*>(condition);
  }
  /// Read from files that hold it, but never written.
  TPropertyBuilder& NotStored();
  TPropertyBuilder& Forced();
  TPropertyBuilder& Encrypted(Crypto::TPassPhrase passPhrase);
  TPropertyBuilder& AcceptsClearText();
  TPropertyBuilder& LandsInChild();

  TPropertyBuilder& ReadOnly();
  TPropertyBuilder& Unpublished();
  TPropertyBuilder& Exposed();
  TPropertyBuilder& ScriptAlias(StringView alias);

  /// Attaches a value of a higher layer's type.
  template <class Attachment>
  TPropertyBuilder& With(Attachment attachment) {
    if (FRow) FRow->Attachments.Add(std::move(attachment));
    return *this;
  }

 private:
  TPropertyInfo* FRow;
};

/// The words that do not depend on the class. The members of `TClassInfo::THead` say what they mean.
class TClassBuilderBase {
 public:
  explicit TClassBuilderBase(const TClassInfo::TDraft& draft) : FDraft(draft) {}

  void StoredAs(StringView typeName);
  void StoredAlias(StringView typeName);
  void OldClassName(StringView className);
  void ExposeMethods(const TExposure& exposure);
  void ExposeProperties(const TExposure& exposure);

  /// Repeats an ancestor's row, to give it another default, say.
  TPropertyBuilder Redeclare(StringView name);

  /// Attaches a value to the head of the table: something that registering the class needs.
  template <class Attachment>
  void With(Attachment attachment) {
    if (FDraft.Head) FDraft.Head->Attachments.Add(std::move(attachment));
  }
  /// Attaches a value to the class's own rows, which are built only when they are first used.
  template <class Attachment>
  void Row(Attachment attachment) {
    if (FDraft.Rows) FDraft.Rows->Attachments.Add(std::move(attachment));
  }

 protected:
  /// A family of classes hides this, to give its rows words of their own.
  static TPropertyBuilder Refine(StringView /*name*/, TPropertyBuilder row) { return row; }
  bool BuildsRows() const { return FDraft.Rows != nullptr; }
  TPropertyBuilder AddProperty(StringView name, TTypeInfo type, std::shared_ptr<const IPropertyAccess> access);

 private:
  TClassInfo::TDraft FDraft;
};

template <class T>
class TClassBuilder : public T::TBuilderBase {
  using TBase = typename T::TBuilderBase;

 public:
  using TBase::TBase;
  /// The class whose table this is.
  using TOwner = T;

  /// A data member.
  template <class Value, std::derived_from<TPersistent> Owner>
  requires std::is_object_v<Value>
  auto Property(StringView name, Value Owner::*member) {
    static_assert(std::derived_from<T, Owner>);
    if (!this->BuildsRows()) return this->Refine(name, TPropertyBuilder(nullptr));
    return this->Refine(name, this->AddProperty(name, TValueTraits<Value>::Type(),
                                                TMemberAccess<Value>::Make(static_cast<Value TPersistent::*>(member))));
  }

  /// A getter and a setter, each a method, a data member or a function of the object. Without a setter the property is
  /// read-only, unless the getter gives a reference to assign to: `[](T& self) -> auto& { return self.Child->Name; }`.
  template <class Getter, class Setter = std::nullptr_t>
  auto Property(StringView name, Getter getter, Setter setter = nullptr) {
    using TAccess = TFunctionAccess<T, Getter, Setter>;
    if (!this->BuildsRows()) return this->Refine(name, TPropertyBuilder(nullptr));
    TPropertyBuilder row = this->AddProperty(name, TValueTraits<typename TAccess::TValue>::Type(),
                                             std::unique_ptr<const IPropertyAccess>(new TAccess(getter, setter)));
    return this->Refine(name, TAccess::HasSetter || TAccess::GivesPlace ? row : row.ReadOnly());
  }
};

}  // namespace Norvik::Core

/// A row for a data member under the member's own name, so that the name is written once and the two cannot part:
/// `CZ_PROPERTY(self, Delay)` is `self.Property(u"Delay", &TCZDelayAction::Delay)`, and is refined as that is.
#define CZ_PROPERTY(builder, member) \
  (builder).Property(u"" #member, &::std::remove_reference_t<decltype(builder)>::TOwner::member)

/// Plain rows for data members, in this order: `CZ_PROPERTIES(self, Source, Destination, Overwrite);`.
/// It takes up to 80: each rescan of `CZ_ROWS_EXPAND` writes one row.
#define CZ_PROPERTIES(builder, ...) __VA_OPT__(CZ_ROWS_EXPAND(CZ_ROWS_NEXT(builder, __VA_ARGS__)))
#define CZ_ROWS_NEXT(builder, member, ...) \
  CZ_PROPERTY(builder, member) __VA_OPT__(; CZ_ROWS_AGAIN CZ_ROWS_PARENS(builder, __VA_ARGS__))
#define CZ_ROWS_AGAIN() CZ_ROWS_NEXT
#define CZ_ROWS_PARENS ()
#define CZ_ROWS_EXPAND(...) CZ_ROWS_EXPAND16(CZ_ROWS_EXPAND16(CZ_ROWS_EXPAND16(CZ_ROWS_EXPAND16(__VA_ARGS__))))
#define CZ_ROWS_EXPAND16(...) CZ_ROWS_EXPAND4(CZ_ROWS_EXPAND4(CZ_ROWS_EXPAND4(CZ_ROWS_EXPAND4(__VA_ARGS__))))
#define CZ_ROWS_EXPAND4(...) CZ_ROWS_EXPAND1(CZ_ROWS_EXPAND1(CZ_ROWS_EXPAND1(CZ_ROWS_EXPAND1(__VA_ARGS__))))
#define CZ_ROWS_EXPAND1(...) __VA_ARGS__
