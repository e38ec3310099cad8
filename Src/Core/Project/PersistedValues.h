#pragma once

#include "Platform/Rtl/StringList.h"
#include "Platform/Rtl/TextMap.h"
#include "Platform/Xml/Xml.h"

namespace Norvik::Core {

/// Named values in sections, one for each action or property set. Both keep the order in which they were added, and
/// their names ignore case. Finding one costs the same in a file of many thousand as in a small one.
class TPersistedValues {
 public:
  /// A file holds each section as an `element`, with its key in `keyAttribute`. Both are literals.
  TPersistedValues(StringView element, StringView keyAttribute) : FElement(element), FKeyAttribute(keyAttribute) {}

  void Set(StringView key, StringView name, StringView value);
  /// Empty when there is none.
  String Get(StringView key, StringView name) const;
  TStringList Names(StringView key) const;
  bool Contains(StringView key) const;
  void Remove(StringView key);

  /// Adds to what is there.
  void ReadFrom(const Xml::TNode& parent);
  /// Raises for a value whose name is no XML name.
  void WriteTo(const Xml::TNode& parent) const;

 private:
  struct TSection {
    String Name;
    std::vector<Xml::TNameValue> Values;
    TTextMap<size_t> Places;
  };

  const TSection* Find(StringView key) const;

  StringView FElement;
  StringView FKeyAttribute;
  std::vector<TSection> FSections;
  TTextMap<size_t> FPlaces;
};

}  // namespace Norvik::Core
