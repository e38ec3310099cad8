/*
 * Turns the comma-separated names of an enumeration into a table whose positions are the ordinals,
 * and translates between names, ordinals and 64-bit sets. Both ways of reading names, singly or as
 * a set, pass through the list of old names, which a lock guards because it can change after
 * construction.
 */
#include "Platform/Rtl/Enum.h"

#include <algorithm>

#include "Platform/Rtl/Exception.h"

namespace Norvik {
namespace {

constexpr size_t MaxSetMembers = 64;

std::vector<StringView> NamesIn(StringView text) {
  constexpr StringView separators = u" ,[]";
  std::vector<StringView> names;
  // After the last name `end` is `npos`, from which the next search finds nothing, so the loop
  // stops. Empty items vanish: "[a,,b]" gives a and b.
  for (size_t start, end = 0; (start = text.find_first_not_of(separators, end)) != StringView::npos;) {
    end = text.find_first_of(separators, start);
    names.push_back(text.substr(start, end - start));
  }
  return names;
}

}  // namespace

// The names are views into the given text, which must outlive this object.
TEnumInfo::TEnumInfo(StringView typeName, StringView commaSeparatedNames)
    : FTypeName(typeName), FNames(NamesIn(commaSeparatedNames)) {}

StringView TEnumInfo::NameOf(int64_t ordinal) const {
  return ordinal >= 0 && ordinal < std::ssize(FNames) ? FNames[ordinal] : StringView();
}

std::optional<int> TEnumInfo::Find(StringView name) const {
  const String current = CurrentName(name);
  const auto found = std::ranges::find_if(FNames, [&](StringView each) { return SameText(each, current); });
  if (found == FNames.end()) return std::nullopt;
  return static_cast<int>(found - FNames.begin());
}

// An old name has at most one entry, so adding it again replaces the first. An empty `newName`
// only removes it.
void TEnumInfo::AddOldName(StringView oldName, StringView newName) {
  const std::lock_guard lock(FOldNamesLock);
  std::erase_if(FOldNames, [&](const auto& pair) { return SameText(pair.first, oldName); });
  if (!newName.empty()) FOldNames.emplace_back(oldName, newName);
}

// Takes one step: a new name that is itself an old one is not followed further.
String TEnumInfo::CurrentName(StringView name) const {
  const std::lock_guard lock(FOldNamesLock);
  for (const auto& [oldName, newName] : FOldNames) {
    if (SameText(oldName, name)) return newName;
  }
  return String(name);
}

String TEnumInfo::SetToText(uint64_t members) const {
  std::vector<String> names;
  // Stops at 64, since a shift by the full width of the integer is undefined.
  for (size_t ordinal = 0; ordinal < std::min(FNames.size(), MaxSetMembers); ++ordinal) {
    if (members >> ordinal & 1) names.emplace_back(FNames[ordinal]);
  }
  return u"[" + Join(names, u",") + u"]";
}

// With the names a, b, c, the text "[a,c]" sets bits 0 and 2, which is 5. Repeated names change
// nothing.
uint64_t TEnumInfo::TextToSet(StringView text) const {
  uint64_t members = 0;
  for (const StringView name : NamesIn(text)) {
    const std::optional<int> ordinal = Find(name);
    if (!ordinal) throw EConvertError(u"Invalid Enum Value!");
    if (static_cast<size_t>(*ordinal) < MaxSetMembers) members |= uint64_t{1} << *ordinal;
  }
  return members;
}

}  // namespace Norvik
