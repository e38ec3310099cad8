#pragma once

#include "Core/Actions/ActionTypes.h"
#include "Core/ProjectObjects/FileSets/StoredList.h"

namespace Norvik::Core {

enum class TPatternRole { Include, Exclude };

/// An optional folder part and a mask; both separators do. A folder part that starts with a separator is anchored
/// under the base directory, and any other matches at any depth. A pattern that ends with a separator names folders.
class TCZFileSetPattern final : public TSerializableObject {
  CZ_CLASS(TCZFileSetPattern, TSerializableObject)
 public:
  String Item;
  /// When set, messages name the pattern by it.
  String Comment;
  bool Recurse{false};
  TIncludedAttributes IncludedAttributes{TIncludedAttributes::FilesAndDirectories};

  /// Expands `Item` through the action, which logs a failure. Without an action the text is taken as it is.
  bool Prepare(ICZAction* action, TPatternRole role);
  /// Nothing until the pattern has been prepared.
  const std::optional<String>& GetExpandedItem() const { return FExpandedItem; }

 private:
  std::optional<String> FExpandedItem;
};
using ICZFileSetPattern = TCZFileSetPattern;

class TCZFileSetPatternList final : public TStoredList<ICZFileSetPattern> {
  CZ_CLASS(TCZFileSetPatternList, TSerializableObject)
 public:
  /// Tells a file set's two lists apart in a file.
  String Name;

  Ref<ICZFileSetPattern> AddFileSetPattern(StringView item = {});
};
using ICZFileSetPatternList = TCZFileSetPatternList;

}  // namespace Norvik::Core
