#pragma once

#include <algorithm>
#include <utility>

#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Exception.h"

namespace Norvik::Core {

/// The members of a definition, each of which has a `Name`. Names ignore case. A member is given to the list by
/// reference, and is known by its address. A change of the list ends the life of pointers and references into it.
template <class T>
class TNamedList : public std::vector<T> {
 public:
  /// The first of that name, or null.
  const T* Find(StringView name) const {
    const auto found = std::ranges::find_if(*this, [&](const T& member) { return SameText(member.Name, name); });
    return found == this->end() ? nullptr : &*found;
  }
  T* Find(StringView name) { return const_cast<T*>(std::as_const(*this).Find(name)); }

  /// -1 for one that is not in the list.
  int IndexOf(const T* member) const {
    const auto found = std::ranges::find_if(*this, [&](const T& each) { return &each == member; });
    return found == this->end() ? -1 : static_cast<int>(found - this->begin());
  }

  /// A name that is taken gets the first number that makes it free.
  T& AddUnique(StringView name) {
    String unique(name);
    for (int number = 1; Find(unique); ++number) unique = name + IntToStr(number);
    T& member = this->emplace_back();
    member.Name = unique;
    return member;
  }

  /// In front of `before`, or at the end when that is not in the list. A name that is taken raises, as "<kind> :
  /// <name> - already exists!".
  T& Insert(const T* before, StringView name, StringView kind) {
    if (Find(name)) throw Exception(kind + u" : " + name + u" - already exists!");
    const int index = IndexOf(before);
    T& member = *this->emplace(index < 0 ? this->end() : this->begin() + index);
    member.Name = name;
    return member;
  }

  /// Swaps the places of two members. One that is not in the list raises `EListError`.
  void Exchange(const T& first, const T& second) {
    std::swap((*this)[CheckedIndex(IndexOf(&first), this->size())],
              (*this)[CheckedIndex(IndexOf(&second), this->size())]);
  }

  /// Takes the member out and puts it at `index` of the list that remains. A bad index raises `EListError`, and
  /// leaves the list as it was.
  void Move(const T& member, int index) {
    const size_t from = CheckedIndex(IndexOf(&member), this->size());
    const size_t to = CheckedIndex(index, this->size());
    T moved = std::move((*this)[from]);
    this->erase(this->begin() + static_cast<std::ptrdiff_t>(from));
    this->insert(this->begin() + static_cast<std::ptrdiff_t>(to), std::move(moved));
  }

  /// Does nothing for one that is not in the list.
  void Remove(const T& member) {
    if (const int index = IndexOf(&member); index >= 0) this->erase(this->begin() + index);
  }
};

}  // namespace Norvik::Core
