#pragma once

#include <mutex>

#include "Platform/Rtl/StringList.h"

namespace Norvik::Core {

/// What is registered under the names of kinds. Names ignore case and keep their order. Any thread may use it.
template <class Value>
class TKindTable {
 public:
  /// False when the name is taken: the first value stays.
  bool Add(StringView name, Value value) {
    const std::lock_guard lock(FLock);
    if (FNames.Contains(name)) return false;
    FNames.Add(name);
    FValues.push_back(std::move(value));
    return true;
  }

  /// An empty value when there is none.
  Value Find(StringView name) const {
    const std::lock_guard lock(FLock);
    const int index = FNames.IndexOf(name);
    return index < 0 ? Value() : FValues[index];
  }

  TStringList Names() const {
    const std::lock_guard lock(FLock);
    return FNames;
  }

 private:
  mutable std::mutex FLock;
  TStringList FNames;
  std::vector<Value> FValues;
};

}  // namespace Norvik::Core
