#pragma once

// What a class offers to scripts, in the type names of .NET: "Int32", "Double", "String", "Object", or a class's name.

#include <unordered_map>

#include "Core/Classes/ClassInfo.h"

namespace Norvik::Core {

struct TTypeDescription {
  String Name;
  /// Null unless the type is a class with a reflection table.
  const TClassInfo* Class{nullptr};

  /// The number that stands for the class; 0 for any other type.
  int32_t ClassAddress() const { return Class ? Class->Index() : 0; }
};

struct TParameterDescription {
  String Name;
  TTypeDescription Type;
  bool InParam{true};
  bool OutParam{false};

  String ToString() const;
};

struct TMethodDescription {
  String Name;
  std::vector<TParameterDescription> Parameters;
  /// Nothing for a procedure.
  std::optional<TTypeDescription> ReturnType;

  String ToString() const;
};

struct TPropertyDescription {
  String Name;
  TTypeDescription Type;
  bool CanSet{false};
  /// Whether it declares a default other than 0.
  bool IsDefault{false};

  String ToString() const;
};

struct TClassDescription {
  /// The wrapper class, if one is registered.
  const TClassInfo* Class{nullptr};
  /// The registered ones.
  std::vector<TMethodDescription> Methods;
  std::vector<TPropertyDescription> Properties;
  /// The last property that declares a default.
  String DefaultPropName;

  String ToString() const;
};
using IClassInfo = TClassDescription;

/// Builds each description once. Any thread may use it.
class TClassInfoCache : public TWeakReferencedObject {
 public:
  /// Null for no class.
  std::shared_ptr<const IClassInfo> GetClassInfo(const TClassInfo* type);
  /// Also drops the descriptions that repeat the class's members: those of descendants and of the classes it wraps.
  void RemoveClassInfo(const TClassInfo& type);

 private:
  std::mutex FLock;
  std::unordered_map<const TClassInfo*, std::shared_ptr<const IClassInfo>> FCache;
};
using IClassInfoCache = TClassInfoCache;

/// The one cache of the process.
IClassInfoCache& ClassInfoCache();

}  // namespace Norvik::Core
