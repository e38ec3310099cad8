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
  return TStringList(std::vector(FItems.begin(), FItems.end()));
}

String TCZListObject::Peek() const {
  const std::lock_guard lock(FItemsLock);
  if (FItems.empty()) throw Exception(u"No items in the list");
  return FItems.front();
}

void TCZListObject::Push(StringView item) {
  if (!item.empty()) Add({String(item)});
}

void TCZListObject::Push(const TStringList& items) {
  std::vector<String> lines = items.Lines();
  std::erase_if(lines, [](const String& line) { return line.empty() || line == LineBreak; });
  Add(std::move(lines));
}

void TCZListObject::Add(std::vector<String> items) {
  const bool isQueue = GetListType() == TCZListType::ltQueue;
  const std::lock_guard lock(FItemsLock);
  for (String& item : items) isQueue ? FItems.push_back(std::move(item)) : FItems.push_front(std::move(item));
  FChanged.notify_all();
}

void TCZListObject::Insert(StringView item, int index) {
  if (item.empty()) return;
  const std::lock_guard lock(FItemsLock);
  FItems.emplace(FItems.begin() + CheckedIndex(index, FItems.size() + 1), item);
  FChanged.notify_all();
}

std::optional<String> TCZListObject::TryPop() {
  const std::lock_guard lock(FItemsLock);
  if (FItems.empty()) return std::nullopt;
  String item = std::move(FItems.front());
  FItems.pop_front();
  return item;
}

String TCZListObject::Pop(int timeoutSeconds, const TStopTest& isStopped) {
  const Os::TDeadline deadline = std::chrono::seconds(std::max(timeoutSeconds, 0));
  do {
    if (std::optional<String> item = TryPop()) return std::move(*item);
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
