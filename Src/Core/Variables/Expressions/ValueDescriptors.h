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

/// A property or function. It computes its value anew each time it is asked.
class TMemberDescriptor final : public TValueDescriptor {
 public:
  using TCompute = std::function<Variant(TArguments)>;

  TMemberDescriptor(TMemberKind kind, TValueType type, TCompute compute)
      : TValueDescriptor(type), FKind(kind), FCompute(std::move(compute)) {}

  bool IsFunction() const override { return FKind != TMemberKind::Property; }
  void SetParameters(std::vector<String> arguments) override { FArguments = std::move(arguments); }
  Variant GetValue() override { return FCompute(FArguments); }

 private:
  TMemberKind FKind;
  TCompute FCompute;
  std::vector<String> FArguments;
};

/// A property whose text is already known.
Ref<IDescriptor> TextProperty(String text);

/// A row in the member table of the descriptor class `Owner`.
template <class Owner>
struct TMember {
  StringView Name;
  TMemberKind Kind;
  TValueType Type;
  Variant (*Compute)(Owner& owner, TArguments arguments);
};

/// The descriptor for the row of that name, bound to `owner`; null when there is none.
template <class Owner, class Table>
Ref<IDescriptor> BindMember(Owner& owner, const Table& table, StringView name) {
  for (const auto& row : table) {
    if (!SameText(row.Name, name)) continue;
    return New<TMemberDescriptor>(row.Kind, row.Type, [held = Ref<Owner>(&owner), &row](TArguments arguments) {
      return row.Compute(*held, arguments);
    });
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
