#pragma once

#include <condition_variable>
#include <deque>

#include "Core/ProjectObjects/GuardedObject.h"
#include "Platform/Files/TracedText.h"
#include "Platform/Kernel/Clock.h"

namespace Norvik::Core {

inline constexpr StringView ListCategory = u"ListObject";

CZ_ENUM(TCZListType, ltQueue, ltStack);

/// A class of list names its kind in its table: `self.With(TListKind{...})`.
struct TListKind {
  StringView TypeName;

  /// Raises for a class that is no list.
  static const TListKind& Of(const TClassInfo& type);
};

/// A queue or a stack of texts, which are never stored. Items leave at the front, index 0; a queue adds them at the
/// end and a stack at the front. Each item keeps its record (Platform/Files/TracedText.h), so that a path that it leads
/// after it is taken off is judged by what it was written with. Each operation is atomic, from any thread.
class TCZListObject : public TGuardedProjectObject {
  CZ_CLASS(TCZListObject, TGuardedProjectObject)
 public:
  using TStopTest = std::function<bool()>;

  StringView TypeName() const { return TListKind::Of(ClassType()).TypeName; }
  String GetCategory() const final { return String(ListCategory); }
  TCZListType GetListType() const { return Read(FListType); }
  void SetListType(TCZListType type) { Write(FListType, type); }

  int GetCount() const;
  bool IsEmpty() const { return GetCount() == 0; }
  TStringList GetListItems() const;
  /// Raises for an empty list.
  Os::TTracedText Peek() const;

  /// These three ignore an empty item. An index outside 0 to the count raises.
  void Push(const Os::TTracedText& item);
  void Push(std::span<const Os::TTracedText> items);
  void Insert(const Os::TTracedText& item, int index);

  /// Nothing for an empty list.
  std::optional<Os::TTracedText> TryPop();
  /// Raises when no item has come within the time, or before `isStopped` holds.
  Os::TTracedText Pop(int timeoutSeconds = 0, const TStopTest& isStopped = {});
  void ClearList();
  void Reset() override { ClearList(); }

  /// Waits until there is an item, which another thread may still take first. False when the time is up or `isStopped`
  /// holds; whoever makes it hold calls `WakeWaiters`.
  bool WaitForItem(const Os::TDeadline& deadline, const TStopTest& isStopped);
  void WakeWaiters();

 private:
  void Add(std::span<const Os::TTracedText> items);

  TCZListType FListType{TCZListType::ltQueue};
  mutable std::mutex FItemsLock;
  std::condition_variable FChanged;
  std::deque<Os::TTracedText> FItems;
};
using ICZList = TCZListObject;

/// "Queue" or "Stack", and "List" for null.
StringView GetListTypeText(const ICZList* list);

}  // namespace Norvik::Core
