#include "Platform/Rtl/Ref.h"
#include "Support/Test.h"

namespace Norvik {
namespace {

class TProbe final : public TWeakReferencedObject {
 public:
  explicit TProbe(std::atomic<int>& destructions) : Self(this), FDestructions(destructions) {
    EXPECT_EQ(Self.Data(), this);
  }

  TWeakReference<TProbe> Self;

 protected:
  void BeforeDestruction() override {
    EXPECT_FALSE(Self.Data());
    const Ref<TProbe> passing = this;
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
        for (int n = 0; n < 200; ++n) TWeakReference<TProbe>(weak).Data();
      });
    }
    object = nullptr;
    threads.clear();
    ASSERT_EQ(destructions, 1);
  }
}

}  // namespace
}  // namespace Norvik
