#include <numeric>

#include "Core/Messaging/ChannelProxy.h"
#include "Core/Messaging/Dispatcher.h"
#include "Core/Messaging/MainThread.h"
#include "Core/Messaging/MessagingControl.h"
#include "Platform/Kernel/Event.h"
#include "Support/Test.h"
#include "Support/TestClock.h"

namespace Norvik::Core {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

struct TNumberMessage : TMessage {
  static constexpr uint32_t Id = 0x1400;
  int Number{0};
};

class Messaging : public testing::Test {
 protected:
  Messaging() {
    Target.On<TNumberMessage>([this](const TNumberMessage& message) {
      if (Handler) Handler(message.Number);
      Received.push_back(message.Number);
    });
  }

  void TearDown() override {
    Gate.Set();
    Channel = nullptr;
    Dispatcher = nullptr;
    EXPECT_EQ(TMessagingControl::GetGlobalQueueDepth(), 0);
  }

  void Subscribe(Ref<IMessageDispatcher> dispatcher) {
    Dispatcher = std::move(dispatcher);
    Dispatcher->SetTarget(&Target);
    Dispatcher->SetChannel(Channel);
  }

  void Post(int count = 1) {
    while (count-- > 0) Channel->Send(TNumberMessage{{TNumberMessage::Id}, Posted++});
  }

  /// Returns once the poster waits for the consumers.
  std::jthread StartBlockedPoster() {
    std::jthread poster([this] { Post(); });
    Clock.AwaitWaiter();
    return poster;
  }

  void ExpectAllReceivedInOrder() {
    std::vector<int> all(Posted);
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(Received, all);
  }

  Testing::TTestClock Clock;
  Os::TEvent Gate, Entered;
  std::function<void(int)> Handler;
  std::atomic<int> Posted{0};
  std::vector<int> Received;
  TMessageTarget Target;
  Ref<IMessageChannel> Channel{New<TMessageChannel>()};
  Ref<IMessageDispatcher> Dispatcher;
};

TEST_F(Messaging, AWorkersMessagesArriveOnceAndInOrder) {
  for (const auto delivery : {TMessageDispatcher::TDelivery::OwnThread, TMessageDispatcher::TDelivery::MainThread}) {
    Subscribe(New<TMessageDispatcher>(delivery));
    Channel->Subscribe(*Dispatcher);
    std::atomic<bool> isDone = false;
    const std::jthread poster([&] {
      Post(2000);
      Dispatcher->WaitUntilDelivered();
      isDone = true;
      TMainThread::Wake();
    });
    TMainThread::PumpUntil([&] { return isDone.load(); });
    ExpectAllReceivedInOrder();
    Dispatcher->SetChannel(nullptr);
  }
}

TEST_F(Messaging, WhatIsDisabledOrHasNoTargetDropsMessages) {
  Subscribe(New<TMessageDispatcher>(TMessageDispatcher::TDelivery::OwnThread));
  Channel->SetEnabled(false);
  Post();
  Channel->SetEnabled(true);
  Dispatcher->SetEnabled(false);
  Post();
  Dispatcher->SetEnabled(true);
  Post();
  Channel->Send(TMessage{0x1401});
  Dispatcher->WaitUntilDelivered();
  Dispatcher->SetTarget(nullptr);
  Post();
  Dispatcher->WaitUntilDelivered();
  EXPECT_THAT(Received, ElementsAre(2));
}

TEST_F(Messaging, AWorkerBlocksAt100AndGoesOnAt50) {
  Subscribe(New<TMessageDispatcher>(TMessageDispatcher::TDelivery::MainThread));
  std::jthread([this] { Post(100); }).join();
  Post(10);  // the main thread never blocks
  std::jthread poster = StartBlockedPoster();
  TMainThread::Pump();
  TMainThread::Pump();
  EXPECT_EQ(TMessagingControl::GetGlobalQueueDepth(), 70);
  TMainThread::Pump();
  poster.join();
  EXPECT_EQ(TMessagingControl::GetGlobalQueueDepth(), 51);
}

TEST_F(Messaging, AfterTenMinutesAllPostersGoOn) {
  Subscribe(New<TMessageDispatcher>(TMessageDispatcher::TDelivery::MainThread));
  Post(100);
  const std::jthread poster([this] { Post(5); });
  Clock.AdvanceWaiter(10min);
}

TEST_F(Messaging, DestroyingAFullDispatcherFreesThePoster) {
  Handler = [this](int) {
    Entered.Set();
    Gate.WaitFor();
  };
  Subscribe(New<TMessageDispatcher>(TMessageDispatcher::TDelivery::OwnThread));
  Post();
  Entered.WaitFor();
  Post(120);
  std::jthread poster = StartBlockedPoster();
  const std::jthread opener([&] {
    poster.join();
    Gate.Set();
  });
  std::exchange(Dispatcher, nullptr)->SetChannel(nullptr);
  EXPECT_THAT(Received, ElementsAre(0));
}

TEST_F(Messaging, WhatAHandlerRaisesGoesToOnError) {
  std::vector<String> errors;
  Channel->SetOnError([&](StringView message) { errors.emplace_back(message); });
  Handler = [](int number) {
    if (number == 0) throw Exception(u"boom");
    if (number == 2) throw number;
  };
  Subscribe(New<TMessageDispatcher>(TMessageDispatcher::TDelivery::OwnThread));
  Post(4);
  Dispatcher->WaitUntilDelivered();
  EXPECT_THAT(errors, ElementsAre(u"boom", u"Unknown exception"));
  EXPECT_THAT(Received, ElementsAre(1, 3));
}

TEST_F(Messaging, EnablingAUserInterfaceDispatcherWakesIt) {
  Subscribe(New<TMessageDispatcher>(TMessageDispatcher::TDelivery::MainThread));
  Post(30);
  Dispatcher->SetEnabled(false);
  TMainThread::Pump();
  EXPECT_TRUE(Received.empty());
  Dispatcher->SetEnabled(true);
  Dispatcher->WaitUntilDelivered();
  ExpectAllReceivedInOrder();
}

TEST_F(Messaging, AHandlerMayPostPastTheLimitAndDropItsOwnDispatcher) {
  static Os::TEvent& dropped = *new Os::TEvent;  // nobody joins the thread that sets it
  dropped.Reset();
  Target.On<TMessage>(
      [this](const TMessage&) {
        Gate.WaitFor();
        Post(150);
        Dispatcher->WaitUntilDelivered();
        std::exchange(Dispatcher, nullptr)->SetChannel(nullptr);
        dropped.Set();
      },
      1);
  Subscribe(New<TMessageDispatcher>(TMessageDispatcher::TDelivery::OwnThread));
  Channel->Send(TMessage{0x70001});
  Gate.Set();
  dropped.WaitFor();
  EXPECT_TRUE(Received.empty());
}

TEST_F(Messaging, TheMainThreadServesItsQueueWhileItWaits) {
  Handler = [](int) {
    EXPECT_RAISES(Exception,
                  TMainThread::Synchronize([] { throw Exception(TMainThread::IsCurrent() ? u"main" : u""); }), u"main");
  };
  Subscribe(New<TMessageDispatcher>(TMessageDispatcher::TDelivery::OwnThread));
  TMainThread::Queue([] { throw Exception(u"for the host"); });
  Post();
  Dispatcher->WaitUntilDelivered();
  ExpectAllReceivedInOrder();
  EXPECT_RAISES(Exception, TMainThread::Pump(), u"for the host");
}

TEST_F(Messaging, AProxySharesAllButTheOwnerID) {
  const auto proxy = New<TMessageChannelProxy>(Channel);
  Channel->SetOwnerID(u"P");
  proxy->SetOwnerID(u"C");
  EXPECT_EQ(proxy->GetOwnerID(), u"C");
  proxy->SetIncludeParentID(true);
  EXPECT_EQ(proxy->GetOwnerID(), u"P,C");
  proxy->SetEnabled(false);
  EXPECT_FALSE(Channel->GetEnabled());
}

}  // namespace
}  // namespace Norvik::Core
