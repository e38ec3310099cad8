#include "Platform/Stores/IniNames.h"

namespace Norvik::Os {

size_t TIniNameIndex::THash::operator()(StringView name) const {
  return Case == TCase::Ignore ? HashText(name) : std::hash<StringView>{}(name);
}

bool TIniNameIndex::TEqual::operator()(StringView left, StringView right) const {
  return Case == TCase::Ignore ? SameText(left, right) : left == right;
}

std::optional<size_t> TIniNameIndex::Find(StringView name) const {
  const auto found = FPlaces.find(name);
  return found == FPlaces.end() ? std::nullopt : std::optional<size_t>(found->second);
}

}  // namespace Norvik::Os
