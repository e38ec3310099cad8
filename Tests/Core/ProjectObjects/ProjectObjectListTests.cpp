/*
 * Checks that a project object list lends an object to one thread at a time and keeps one object
 * per name and category, in any letter case. A thread may acquire an object again while it holds
 * it, and then owes one release for each hold.
 */
#include <thread>

#include "Core/ProjectObjects/ProjectObjectList.h"
#include "Platform/Kernel/Event.h"
#include "Platform/Rtl/Convert.h"
#include "Support/Dispatch.h"

namespace Norvik::Core {
namespace {

using namespace std::chrono_literals;
using namespace Testing;

class TCounterObject final : public TWeakReferencedObject, public IProjectObject {
 public:
  explicit TCounterObject(StringView name) : FName(name) {}

  /// Guarded only by the list's hold on the object.
  int Count{0};

  String GetCategory() const override { return u"Counter"; }
  String GetName() const override { return FName; }
  void SetName(StringView name) override { FName = name; }
  void Reset() override { Count = 0; }

 private:
  String FName;
};

TEST(ProjectObjectList, OnlyTheHoldersLastReleaseFreesAnObject) {
  const auto list = New<TCZProjectObjectList>();
  list->AddObject(New<TCounterObject>(u"A"));
  const Ref<IProjectObject> object = list->AquireObject(u"a", u"counter");
  ASSERT_EQ(list->AquireObject(u"A", u"Counter"), object);
  EXPECT_EQ(list->AquireObject(u"A", u"Other"), nullptr);

  Os::TEvent acquired;
  std::jthread waiter([&] {
    list->ReleaseObject(*list->AquireObject(u"A", u"Counter"));
    acquired.Set();
  });
  // A release by a thread without a hold must change nothing. If it counted, it and the next line
  // would use up both holds, and the waiter would get the object within the 50 ms.
  std::jthread([&] { list->ReleaseObject(*object); }).join();
  list->ReleaseObject(*object);
  EXPECT_FALSE(acquired.WaitFor(50ms));
  list->ReleaseObject(*object);
  waiter.join();
  EXPECT_TRUE(acquired.IsSet());
}

TEST(ProjectObjectList, ThreadsAddFindAndAcquireAtOnce) {
  const auto list = New<TCZProjectObjectList>();
  const auto work = [&] {
    for (int round = 0; round < 400; ++round) {
      const String name = IntToStr(round % 4);
      // Names run from 0 to 3, so later adds are duplicates that must not replace the object
      // already counting.
      list->AddObject(New<TCounterObject>(name));
      EXPECT_NE(list->FindObjectByName(name), nullptr);
      const auto counter = list->AquireObject(name, u"Counter").As<TCounterObject>();
      ++counter->Count;
      list->ReleaseObject(*counter);
    }
  };
  std::vector<std::jthread> threads;
  while (threads.size() < 8) threads.emplace_back(work);
  threads.clear();

  ASSERT_EQ(list->GetCount(), 4);
  // 8 threads of 400 rounds over 4 names give 800 increments each; a lost update would show as
  // fewer.
  for (const auto& object : list->GetObjects()) EXPECT_EQ(object.As<TCounterObject>()->Count, 800);
  EXPECT_EQ(ResultOf(*list, u"count"), S_OK);
  EXPECT_NE(ResultOf(*list, u"ProjectObjects", {4}), S_OK);
}

}  // namespace
}  // namespace Norvik::Core
