/*
 * These tests check that reference-counted objects are destroyed exactly once, also while weak
 * references are made, read and dropped on other threads. The probe objects add to a counter that
 * outlives them, and the threads are joined before that counter is read.
 */
#include <latch>

#include "Platform/Rtl/Ref.h"
#include "Support/Test.h"

namespace Norvik {
namespace {

class TProbe final : public TWeakReferencedObject {
 public:
  // The weak reference is taken from this before New has returned, and it must already lead back
  // to the object.
  explicit TProbe(std::atomic<int>& destructions) : Self(this), FDestructions(destructions) {
    EXPECT_EQ(Self.Data(), this);
  }

  TWeakReference<TProbe> Self;

 protected:
  void BeforeDestruction() override {
    // By now the weak references are cut off, so no other thread can get hold of the dying object.
    EXPECT_FALSE(Self.Data());
    // Taking and dropping a strong reference here brings the count to zero again, which must not
    // start a second destruction.
    const Ref<TProbe> passing(this);
    ++FDestructions;
  }

 private:
  std::atomic<int>& FDestructions;
};

TEST(Ref, AnObjectMayHandItselfOutWhileItIsMadeAndDestroyed) {
  std::atomic<int> destructions = 0;
  Ref<IInterface> object = New<TProbe>(destructions);
  const TWeakReference<TProbe> weak = object.As<TProbe>();
  EXPECT_EQ(object->GetRefCount(), 1u);
  EXPECT_TRUE(weak.IsAlive());
  object = nullptr;
  EXPECT_EQ(destructions, 1);
  EXPECT_FALSE(weak.IsAlive());
  EXPECT_FALSE(weak.Data());
}

TEST(Ref, WeakReferencesRaceWithTheLastRelease) {
  for (int round = 0; round < 100; ++round) {
    std::atomic<int> destructions = 0;
    Ref<TProbe> object = New<TProbe>(destructions);
    std::vector<std::jthread> threads;
    for (int i = 0; i < 4; ++i) {
      threads.emplace_back([weak = TWeakReference<TProbe>(object)] {
        // Data gives a strong reference for a moment, so the last release may fall to one of these
        // threads.
        for (int n = 0; n < 200; ++n) TWeakReference<TProbe>(weak).Data();
      });
    }
    object = nullptr;
    // Clearing joins the threads, so a destruction on one of them is counted before the check.
    threads.clear();
    ASSERT_EQ(destructions, 1);
  }
}

class TCounted final : public TWeakReferencedObject {
 public:
  explicit TCounted(std::atomic<int>& destructions) : FDestructions(destructions) {}
  ~TCounted() override { ++FDestructions; }

 private:
  std::atomic<int>& FDestructions;
};

// The first weak reference moves the count out of the object while other threads change it.
TEST(Ref, CountingRacesWithTheFirstWeakReference) {
  for (int round = 0; round < 100; ++round) {
    std::atomic<int> destructions = 0;
    Ref<TCounted> object = New<TCounted>(destructions);
    // Three threads and this one leave the latch together, so that the counting overlaps the first
    // weak reference below.
    std::latch start(4);
    std::vector<std::jthread> threads;
    for (int i = 0; i < 3; ++i) {
      threads.emplace_back([&] {
        start.arrive_and_wait();
        for (int n = 0; n < 500; ++n) Ref<TCounted>(object).As<TCounted>();
      });
    }
    start.arrive_and_wait();
    const TWeakReference<TCounted> weak = object;
    threads.clear();
    ASSERT_EQ(object->GetRefCount(), 1u);
    // The strong reference that Data returns is the second one and lives until the end of this
    // statement.
    ASSERT_EQ(weak.Data()->GetRefCount(), 2u);
    object = nullptr;
    ASSERT_EQ(destructions, 1);
    ASSERT_FALSE(weak.Data());
  }
}

}  // namespace
}  // namespace Norvik
