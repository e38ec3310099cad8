#pragma once

// The plain values of the language, and the tables in which values and objects list their members.

#include "Core/Variables/Expressions/Descriptor.h"

namespace Norvik::Core {

/// Decides which members a value has. The text that a function returns has its own, slightly shorter, list.
enum class TValueType { Text, TextResult, Float, Integer, Boolean, DateTime };

/// A value whose members follow from its declared type.
class TValueDescriptor : public TBaseDescriptor {
 public:
  StringView GetObjectTypeName() const override;
  std::vector<String> GetMemberNames() const override;
  Ref<IDescriptor> TryGetMember(StringView name) override;

 protected:
  explicit TValueDescriptor(TValueType type) : FType(type) {}
  TValueType ValueType() const { return FType; }

 private:
  TValueType FType;
};

using TArguments = std::span<const String>;

enum class TMemberKind {
  Property,
  Function,
  /// Works, but is not offered.
  UnlistedFunction,
};

/// A property or function. It computes its value anew each time it is asked; one whose value is a piece of its
/// parent's text, or that text changed in place, computes it with the record of where it came from.
class TMemberDescriptor final : public TValueDescriptor {
 public:
  using TCompute = std::function<Variant(TArguments)>;
  using TComputeTraced = std::function<Os::TTracedText(TArguments)>;

  TMemberDescriptor(TMemberKind kind, TValueType type, TCompute compute, TComputeTraced traced = {})
      : TValueDescriptor(type), FKind(kind), FCompute(std::move(compute)), FTraced(std::move(traced)) {}

  bool IsFunction() const override { return FKind != TMemberKind::Property; }
  void SetParameters(std::vector<String> arguments) override { FArguments = std::move(arguments); }
  Variant GetValue() override { return FTraced ? Variant(FTraced(FArguments).Text()) : FCompute(FArguments); }
  Os::TTracedText ToTraced() override { return FTraced ? FTraced(FArguments) : TValueDescriptor::ToTraced(); }

 private:
  TMemberKind FKind;
  TCompute FCompute;
  TComputeTraced FTraced;
  std::vector<String> FArguments;
};

/// A property whose text is already known, with its record.
Ref<IDescriptor> TextProperty(Os::TTracedText text);

/// A row in the member table of the descriptor class `Owner`.
template <class Owner>
struct TMember {
  StringView Name;
  TMemberKind Kind;
  TValueType Type;
  Variant (*Compute)(Owner& owner, TArguments arguments);
  /// For a member whose text is made of its owner's: computes it with its record, in place of `Compute`.
  Os::TTracedText (*Traced)(Owner& owner, TArguments arguments){nullptr};
};

/// The descriptor for the row of that name, bound to `owner`; null when there is none.
template <class Owner, class Table>
Ref<IDescriptor> BindMember(Owner& owner, const Table& table, StringView name) {
  for (const auto& row : table) {
    if (!SameText(row.Name, name)) continue;
    const Ref<Owner> held(&owner);
    TMemberDescriptor::TComputeTraced traced;
    if (row.Traced) traced = [held, &row](TArguments arguments) { return row.Traced(*held, arguments); };
    return New<TMemberDescriptor>(
        row.Kind, row.Type, [held, &row](TArguments arguments) { return row.Compute(*held, arguments); },
        std::move(traced));
  }
  return nullptr;
}

template <class Table>
std::vector<String> MemberNames(const Table& table) {
  std::vector<String> names;
  for (const auto& row : table) {
    if (row.Kind != TMemberKind::UnlistedFunction) names.emplace_back(row.Name);
  }
  return names;
}

}  // namespace Norvik::Core
