#include "Core/Classes/ClassInfo.h"

#include <algorithm>

#include "Core/Classes/Persistent.h"
#include "Platform/Rtl/TextMap.h"

namespace Norvik::Core {
namespace {

std::atomic<int> classCount = 0;

}  // namespace

struct TClassInfo::TRows {
  TOwnRows Own;
  std::vector<const TPropertyInfo*> InOrder;
  std::vector<const TPropertyInfo*> ByName;
  /// The position in `InOrder`.
  std::unordered_map<StringView, size_t, TTextHash, TTextEqual> Positions;

  void Add(const TPropertyInfo& property) {
    const auto [entry, isNew] = Positions.try_emplace(property.Name, InOrder.size());
    if (isNew) InOrder.emplace_back();
    InOrder[entry->second] = &property;
  }
};

TClassInfo::TClassInfo(StringView className, const TClassInfo* base, TDescribe describe, TFactory factory)
    : FClassName(className), FBase(base), FDescribe(describe), FFactory(factory), FIndex(++classCount) {
  FDescribe({.Class = *this, .Head = &FHead});
}

TClassInfo::~TClassInfo() = default;

bool TClassInfo::InheritsFrom(const TClassInfo& ancestor) const {
  return this == &ancestor || (FBase && FBase->InheritsFrom(ancestor));
}

Ref<TPersistent> TClassInfo::CreateInstance() const {
  if (!FFactory) throw EInvalidOperation(u"An object of class " + FClassName + u" cannot be created");
  return FFactory();
}

const TClassInfo::TOwnRows& TClassInfo::OwnRows() const { return Rows().Own; }

std::span<const TPropertyInfo* const> TClassInfo::Properties() const { return Rows().InOrder; }

std::span<const TPropertyInfo* const> TClassInfo::PropertiesByName() const { return Rows().ByName; }

const TPropertyInfo* TClassInfo::FindProperty(StringView name) const {
  const TRows& rows = Rows();
  const size_t* position = FindValue(rows.Positions, name);
  return position ? rows.InOrder[*position] : nullptr;
}

const TPropertyInfo& TClassInfo::GetProperty(StringView name) const {
  const TPropertyInfo* property = FindProperty(name);
  if (!property) throw EArgumentException(u"Property " + name + u" does not exist in " + FClassName);
  return *property;
}

const TClassInfo::TRows& TClassInfo::Rows() const {
  std::call_once(FRowsBuilt, [this] {
    auto rows = std::make_unique<TRows>();
    FDescribe({.Class = *this, .Rows = &rows->Own});
    if (FBase) {
      for (const TPropertyInfo* inherited : FBase->Properties()) rows->Add(*inherited);
    }
    for (const TPropertyInfo& own : rows->Own.Properties) rows->Add(own);
    rows->ByName = rows->InOrder;
    std::ranges::sort(rows->ByName, TTextLess(), &TPropertyInfo::Name);
    FRows = std::move(rows);
  });
  return *FRows;
}

}  // namespace Norvik::Core
