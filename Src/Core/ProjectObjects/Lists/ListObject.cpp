#include "Core/ProjectObjects/Lists/ListObject.h"

#include "Platform/Rtl/Convert.h"

namespace Norvik::Core {

const TListKind& TListKind::Of(const TClassInfo& type) {
  const auto* kind = type.Head().Attachments.Find<TListKind>();
  if (!kind) throw EArgumentException(type.ClassName() + u" is not a list class");
  return *kind;
}

void TCZListObject::Describe(TClassBuilder<TCZListObject>& self) {
  self.StoredAs(u"list");
  self.With(TListKind{u"BaseList"});
  GuardedProperty(self, u"ListType", &TCZListObject::FListType);
}

int TCZListObject::GetCount() const {
  const std::lock_guard lock(FItemsLock);
  return static_cast<int>(FItems.size());
}

TStringList TCZListObject::GetListItems() const {
  const std::lock_guard lock(FItemsLock);
  std::vector<String> items;
  items.reserve(FItems.size());
  for (const Os::TTracedText& item : FItems) items.push_back(item.Text());
  return TStringList(std::move(items));
}

Os::TTracedText TCZListObject::Peek() const {
  const std::lock_guard lock(FItemsLock);
  if (FItems.empty()) throw Exception(u"No items in the list");
  return FItems.front();
}

void TCZListObject::Push(const Os::TTracedText& item) {
  if (!item.empty()) Add(std::span(&item, 1));
}

void TCZListObject::Push(std::span<const Os::TTracedText> items) {
  std::vector<Os::TTracedText> lines(items.begin(), items.end());
  std::erase_if(lines, [](const Os::TTracedText& line) { return line.empty() || line.Text() == LineBreak; });
  Add(lines);
}

void TCZListObject::Add(std::span<const Os::TTracedText> items) {
  const bool isQueue = GetListType() == TCZListType::ltQueue;
  const std::lock_guard lock(FItemsLock);
  for (const Os::TTracedText& item : items) isQueue ? FItems.push_back(item) : FItems.push_front(item);
  FChanged.notify_all();
}

void TCZListObject::Insert(const Os::TTracedText& item, int index) {
  if (item.empty()) return;
  const std::lock_guard lock(FItemsLock);
  FItems.insert(FItems.begin() + CheckedIndex(index, FItems.size() + 1), item);
  FChanged.notify_all();
}

std::optional<Os::TTracedText> TCZListObject::TryPop() {
  const std::lock_guard lock(FItemsLock);
  if (FItems.empty()) return std::nullopt;
  Os::TTracedText item = std::move(FItems.front());
  FItems.pop_front();
  return item;
}

Os::TTracedText TCZListObject::Pop(int timeoutSeconds, const TStopTest& isStopped) {
  const Os::TDeadline deadline = std::chrono::seconds(std::max(timeoutSeconds, 0));
  do {
    if (std::optional<Os::TTracedText> item = TryPop()) return std::move(*item);
  } while (WaitForItem(deadline, isStopped));
  if (timeoutSeconds <= 0 || !deadline.HasPassed()) throw Exception(u"No items in the list.");
  throw Exception(u"No items in the list. Timed out after " + IntToStr(timeoutSeconds) + u" seconds.");
}

void TCZListObject::ClearList() {
  const std::lock_guard lock(FItemsLock);
  FItems.clear();
}

bool TCZListObject::WaitForItem(const Os::TDeadline& deadline, const TStopTest& isStopped) {
  const auto mustStop = [&] { return isStopped && isStopped(); };
  std::unique_lock lock(FItemsLock);
  return Os::WaitUntil(FChanged, lock, deadline, [&] { return !FItems.empty() || mustStop(); }) && !mustStop();
}

void TCZListObject::WakeWaiters() {
  const std::lock_guard lock(FItemsLock);
  FChanged.notify_all();
}

StringView GetListTypeText(const ICZList* list) {
  if (!list) return u"List";
  return list->GetListType() == TCZListType::ltQueue ? u"Queue" : u"Stack";
}

}  // namespace Norvik::Core
