/*
 * Registers implementations with the static TCoreIoC container and checks what resolving them
 * gives: shared or separate objects, the messages of failures, and a single construction when
 * threads compete. Registrations outlive a test's body, so the fixture clears them after each
 * test.
 */
#include <latch>

#include "Core/IoC/IoC.h"
#include "Support/Test.h"

namespace Norvik::Core {
namespace {

class IFoo : public virtual IInterface {};
class TFoo : public TWeakReferencedObject, public IFoo {};
class TOther : public TWeakReferencedObject {};

class IoC : public testing::Test {
  // Drops the registrations along with the instances; otherwise the next test could not register
  // IFoo again.
  void TearDown() override { TCoreIoC::ReleaseSingletons(); }
};

TEST_F(IoC, LifetimeDecidesWhetherResolvesShareAnObject) {
  TCoreIoCRegister::RegisterType<IFoo, TFoo>(TLifetime::Singleton);
  TCoreIoCRegister::RegisterType<IFoo, TFoo>(TLifetime::PerResolve, u"Fresh");
  const Ref<IFoo> first = TCoreIoC::Resolve<IFoo>();
  EXPECT_EQ(TCoreIoC::Resolve<IFoo>().Get(), first.Get());
  // Names ignore case. Both temporaries live until the comparison ends, so different addresses
  // mean different objects.
  EXPECT_NE(TCoreIoC::Resolve<IFoo>(u"fresh").Get(), TCoreIoC::Resolve<IFoo>(u"FRESH").Get());

  // Releases the instance but keeps the registration. Since first is still held, the second object
  // cannot reuse its address.
  TCoreIoC::ReleaseSingleton<IFoo>();
  const TWeakReference<IFoo> second = TCoreIoC::Resolve<IFoo>();
  EXPECT_NE(second.Data().Get(), first.Get());

  TCoreIoC::ReleaseSingletons();
  EXPECT_FALSE(second.IsAlive());
  EXPECT_RAISES(EIoCResolutionException, TCoreIoC::Resolve<IFoo>(), u"No implementation registered for type IFoo");
}

TEST_F(IoC, FailuresNameTheInterface) {
  TCoreIoCRegister::RegisterType<IFoo, TOther>(TLifetime::Singleton);
  EXPECT_RAISES(EIoCException, (TCoreIoCRegister::RegisterType<IFoo, TFoo>(TLifetime::Singleton)),
                u"An implementation for type IFoo with name  is already registered with IoC");
  EXPECT_RAISES(EIoCResolutionException, TCoreIoC::Resolve<IFoo>(),
                u"The Implementation registered for type IFoo does not actually implement IFoo");

  // The activator captures next by reference. While it is null the resolve fails, but that failure
  // is not remembered, and the same registration succeeds once next is set.
  Ref<TFoo> next;
  TCoreIoCRegister::RegisterType<IFoo>(
      TLifetime::Singleton, [&] { return next; }, u"late");
  EXPECT_RAISES(EIoCResolutionException, TCoreIoC::Resolve<IFoo>(u"late"),
                u"The Activator Delegate registered for type IFoo did not instantiate an instance");
  next = New<TFoo>();
  EXPECT_EQ(TCoreIoC::Resolve<IFoo>(u"late").Get(), next.Get());
}

TEST_F(IoC, EightThreadsConstructASingletonOnce) {
  std::atomic<int> constructions = 0;
  TCoreIoCRegister::RegisterType<TOther>(TLifetime::Singleton);
  TCoreIoCRegister::RegisterType<IFoo>(TLifetime::Singleton, [&] {
    ++constructions;
    // Would deadlock if the container held a non-recursive lock around the activator.
    TCoreIoC::Resolve<TOther>();
    std::this_thread::yield();
    return New<TFoo>();
  });

  std::latch start(8);
  std::vector<std::jthread> threads;
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&] {
      start.arrive_and_wait();
      TCoreIoC::Resolve<IFoo>();
    });
  }
  // Destroying a jthread joins it, so the count is final when it is read.
  threads.clear();
  EXPECT_EQ(constructions, 1);
}

}  // namespace
}  // namespace Norvik::Core
