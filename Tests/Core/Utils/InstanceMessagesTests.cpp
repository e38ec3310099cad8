/*
 * Sends close and reload requests by broadcast and checks what a listener in another process makes
 * of them. A listener must exist before the message is sent, and Receive then hands over a message
 * for the CZ functions to judge. The listeners live in a folder under XDG_RUNTIME_DIR, which the
 * later tests inspect and open to others.
 */
#include <unistd.h>

#include "Core/Utils/InstanceMessages.h"
#include "Platform/Files/Path.h"
#include "Platform/Kernel/Error.h"
#include "Support/Test.h"

namespace Norvik::Core {
namespace {

using namespace Testing;

static_assert(ElfHash(u"printf") == 0x077905A6);

TEST(InstanceMessages, ACloseRequestReachesAnotherProcess) {
  Os::TBroadcastListener listener;
  // EXPECT_EXIT runs the send in a child process, so the message really crosses a process border.
  EXPECT_EXIT((CZSendBroadcastCloseRequest(TestPath(u"Build.czp8"), TCloseRequest::Force, 7), _exit(0)),
              testing::ExitedWithCode(0), "");
  const Os::TBroadcastMessage message = listener.Receive().value();

  // The relative names below are resolved against this folder. The last number is the receiver's
  // own: 7 is also the sender's, so that request is ignored.
  Os::SetCurrentDir(TestFolder());
  EXPECT_EQ(CZCheckForCloseCorzelleRequest(message, u"x/../BUILD.czp8", 8), TCloseRequest::Force);
  EXPECT_EQ(CZCheckForCloseCorzelleRequest(message, u"Other.czp8", 8), TCloseRequest::None);
  EXPECT_EQ(CZCheckForCloseCorzelleRequest(message, u"Build.czp8", 7), TCloseRequest::None);
  EXPECT_FALSE(CZMessageIsPackageReloadRequest(message));
}

TEST(InstanceMessages, FullAndDeadListenersHoldNobodyUp) {
  // _exit skips the destructor, so this listener leaves its entry behind. After the sends only
  // that of the full listener may remain.
  EXPECT_EXIT((new Os::TBroadcastListener, _exit(0)), testing::ExitedWithCode(0), "");
  const Os::TBroadcastListener full;
  for (int i = 0; i < 2000; ++i) CZSendReloadPackagesMessage();
  EXPECT_EQ(Shell("ls $XDG_RUNTIME_DIR/corzelle-messages-* | wc -l").Output, "1\n");

  Os::TBroadcastListener listener;
  CZSendReloadPackagesMessage();
  EXPECT_TRUE(CZMessageIsPackageReloadRequest(listener.Receive().value()));
}

TEST(InstanceMessages, AFolderThatOthersMayEnterIsRefused) {
  CZSendReloadPackagesMessage();
  Shell("chmod 777 $XDG_RUNTIME_DIR/corzelle-messages-*");
  EXPECT_THROW(Os::TBroadcastListener(), Os::EOSError);
}

}  // namespace
}  // namespace Norvik::Core
