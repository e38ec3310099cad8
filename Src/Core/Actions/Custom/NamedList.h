#pragma once

#include <algorithm>

#include "Platform/Rtl/Convert.h"

namespace Norvik::Core {

/// The members of a definition, each of which has a `Name`. Names ignore case. A change of the list ends the life of
/// pointers and references into it.
template <class T>
class TNamedList : public std::vector<T> {
 public:
  /// The first of that name, or null.
  const T* Find(StringView name) const {
    const auto found = std::ranges::find_if(*this, [&](const T& member) { return SameText(member.Name, name); });
    return found == this->end() ? nullptr : &*found;
  }
  T* Find(StringView name) { return const_cast<T*>(std::as_const(*this).Find(name)); }

  /// A name that is taken gets the first number that makes it free.
  T& AddUnique(StringView name) {
    String unique(name);
    for (int number = 1; Find(unique); ++number) unique = name + IntToStr(number);
    T& member = this->emplace_back();
    member.Name = unique;
    return member;
  }
};

}  // namespace Norvik::Core
