/*
 * These tests drive a network browser and a computer list through providers with fixed answers, so
 * no real network is read. The browser asks its provider for the root and then for the items
 * within a container, and the provider counts these calls.
 */
#include "Platform/Os/NetworkBrowser.h"
#include "Platform/Os/SystemInfo.h"
#include "Support/Test.h"

namespace Norvik::Os {
namespace {

using namespace Testing;

/// Two containers of one name at the root, each with one item.
class TTwinProvider final : public TWeakReferencedObject, public INetworkProvider {
 public:
  int Enumerations{0};

  TNetworkItems Enumerate(const TNetworkFilter&, const TNetworkItem* parent) override {
    ++Enumerations;
    return parent ? TNetworkItems(1) : TNetworkItems(2, {.Usage = {TNetUse::nuContainer}});
  }
  std::optional<TServerData> QueryServer(StringView) override { return std::nullopt; }
};

TEST(NetworkBrowser, DropsDuplicatesAndReadsAgainOnlyAfterAChange) {
  const auto provider = New<TTwinProvider>();
  TNetworkBrowser browser(provider);
  browser.Open();
  browser.SetScope(TNetScope::nsGlobal);
  // One read is for the root and one for the container left of the twins; reading the second twin
  // too would make three.
  EXPECT_EQ(provider->Enumerations, 2);
  ASSERT_EQ(browser.Items().size(), 1u);
  EXPECT_EQ(browser.Items()[0].SubItems.size(), 1u);

  browser.OnItemError = [](const TNetworkItem&) { return true; };
  browser.SetScope(TNetScope::nsContext);
  // In this scope both twins stay, and the first is not read for items of its own.
  ASSERT_EQ(browser.Items().size(), 2u);
  EXPECT_TRUE(browser.Items()[0].SubItems.empty());
  browser.Close();
  EXPECT_TRUE(browser.Items().empty());
}

TEST(ComputerList, HoldsThisMachineAndTheOtherHostsUntilStopped) {
  TComputerList list(NewHostsFileProvider(WriteTestFile(
      u"hosts", "127.0.1.1 me\n::1 six\nff02::1 all\n# 10.0.0.9 old\n10.0.0.1\tcz-a  cz-b # c\nfd00::1 CZ-A cz-d\n")));
  list.Read();
  std::vector<String> names;
  for (int index = 0; index < list.GetCount(); ++index) names.push_back(list.GetItem(index).Name);
  // The loopback and multicast addresses and the commented line give no computer, and CZ-A repeats
  // cz-a in another case.
  EXPECT_THAT(names, testing::ElementsAre(TWindowsUtils::MachineName(), u"cz-a", u"cz-b", u"cz-d"));

  list.OnNewServer = [](const TServerData& server, bool& stop) { stop = server.Name == u"cz-b"; };
  list.Read();
  // The server at which the handler stops is itself left out, so this machine and cz-a remain.
  EXPECT_EQ(list.GetCount(), 2);
}

}  // namespace
}  // namespace Norvik::Os
