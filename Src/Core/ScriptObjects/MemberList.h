#pragma once

#include <variant>

#include "Core/Classes/ClassInfo.h"
#include "Platform/Automation/Dispatch.h"
#include "Platform/Rtl/TextMap.h"

namespace Norvik::Core {

struct TMethodInfo;
struct TIndexedPropertyInfo;

/// The visibilities to expose of each class that does not say so itself. A method row counts as public and a property
/// row as published, unless it is marked otherwise.
struct TMemberListFilter {
  bool PublicMethods{false};
  bool PublishedMethods{false};
  bool PublicProperties{false};
  bool PublishedProperties{true};
};

/// A row of a reflection table under the name by which scripts know it.
struct TMemberData {
  String Alias;
  std::variant<const TPropertyInfo*, const TMethodInfo*, const TIndexedPropertyInfo*> Row;
  /// For a method that is registered under the name of another: that one, whose parameters code completion shows.
  const TMethodInfo* CodeCompletion{nullptr};

  /// Null when the row is of another kind.
  template <class Info>
  const Info* As() const {
    const auto* row = std::get_if<const Info*>(&Row);
    return row ? *row : nullptr;
  }
};

/// What scripts see of one class. Members are numbered from 1 without a gap, and the default member is 0.
class TMemberList {
 public:
  /// The members of an object: what the class and its ancestors expose, then the `registered` methods, then the indexed
  /// properties. Of two with the same name, the first stays.
  static TMemberList OfInstances(const TClassInfo& type, const TMemberListFilter& filter,
                                 std::span<const TMemberData> registered);
  /// The constructors and class methods, the inherited ones too.
  static TMemberList OfClass(const TClassInfo& type);

  /// Ignores case. `DISPID_UNKNOWN` when there is none.
  TDispID IDOf(StringView name) const;
  /// Null when there is none.
  const TMemberData* Find(TDispID id) const;
  /// All but the default member.
  std::span<const TMemberData> Numbered() const { return FNumbered; }

 private:
  void Add(TMemberData member);
  void AddMethods(const TClassInfo& type, const TMemberListFilter& filter);
  void AddProperties(const TClassInfo& type, const TMemberListFilter& filter);

  std::optional<TMemberData> FDefault;
  std::vector<TMemberData> FNumbered;
  TTextMap<TDispID> FDispIDs;
};

}  // namespace Norvik::Core
