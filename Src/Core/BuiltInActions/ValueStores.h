#pragma once

// The three places where a property set's values outlive a build.

#include <functional>
#include <memory>

#include "Core/Actions/Action.h"
#include "Core/ProjectObjects/PropertySets/PropertySet.h"

namespace Norvik::Core {

class TValueStore {
 public:
  using TValues = std::vector<std::pair<String, String>>;

  virtual ~TValueStore() = default;

  virtual void Write(const TValues& values) = 0;
  /// The message that says what is missing; nothing when there are values to read.
  virtual std::optional<String> FindMissing() const = 0;
  virtual TValues Read() const = 0;
};

/// Gives `set` each of `values` whose name is one of its properties, but its id and name, in order, and then tells
/// `given` the name. Each name is looked up in an index of the set's, so that a set of many thousand properties loads
/// in linear time.
void ApplyValues(IPropertySet& set, const TValueStore::TValues& values,
                 const std::function<void(const String&)>& given = {});

// The first two expand their texts through the action, and answer null after it has logged a failure.

enum class TStoreUse { Read, Write };

/// A section of an ini file. Writing replaces the section, of a file that the guard judged as a destination.
std::unique_ptr<TValueStore> OpenIniStore(TCZAction& action, StringView fileName, StringView section, TStoreUse use);
/// A registry key. `root` is the number of a root key, signed or unsigned. Writing leaves the key's other values.
std::unique_ptr<TValueStore> OpenRegistryStore(TCZAction& action, int64_t root, StringView key);
/// A section of the information file of the action's project. Writing replaces the section.
std::unique_ptr<TValueStore> OpenProjectInfoStore(TCZAction& action, StringView section, StringView setName);

}  // namespace Norvik::Core
