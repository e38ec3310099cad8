/*
 * Presents the hosts file and this machine's name as a small network tree. The root holds one
 * domain, the domain holds the servers, and a server holds nothing, which ends a browser's
 * descent. In the nsContext scope the servers stand directly at the root. A server's data comes
 * from comparing its name with this machine's, not from asking it.
 */
#include "Platform/Os/NetworkProvider.h"

#include <arpa/inet.h>

#include "Platform/Files/File.h"
#include "Platform/Files/ReadBounds.h"
#include "Platform/Os/SystemInfo.h"
#include "Platform/Rtl/StringList.h"

namespace Norvik::Os {
namespace {

constexpr StringView ServerPrefix = u"\\\\";

/// Whether an address of the hosts file is that of another machine.
bool IsRemoteAddress(StringView text) {
  const TBytes address = ToUtf8(text);
  if (in_addr v4; inet_pton(AF_INET, address.c_str(), &v4) == 1) {
    // The first byte decides: 127 is loopback, 0 names no host, and multicast and reserved ranges
    // start at 224, while 192 passes.
    const uint32_t network = ntohl(v4.s_addr) >> 24;
    return network != 0 && network != IN_LOOPBACKNET && network < 224;
  }
  // Debian's file also names the groups under fe00:: and ff00::, which are no machines.
  in6_addr v6;
  // Loopback starts with a 0 byte. FE 00 is refused, but link-local FE 80 passes by its second
  // byte.
  return inet_pton(AF_INET6, address.c_str(), &v6) == 1 && v6.s6_addr[0] != 0 && v6.s6_addr[0] != 0xFF &&
         !(v6.s6_addr[0] == 0xFE && v6.s6_addr[1] == 0);
}

class THostsFileProvider final : public TWeakReferencedObject, public INetworkProvider {
 public:
  explicit THostsFileProvider(StringView hostsFile) : FHostsFile(hostsFile) {}

  TNetworkItems Enumerate(const TNetworkFilter& filter, const TNetworkItem* parent) override {
    const bool wantsContainers = filter.Usage.IsEmpty() || filter.Usage.Contains(TNetUse::nuContainer);
    const bool isNeighbourhood = filter.Scope == TNetScope::nsContext;
    // The connected and remembered scopes have nothing to show here.
    if (!wantsContainers || (filter.Scope != TNetScope::nsGlobal && !isNeighbourhood)) return {};
    if (!parent && !isNeighbourhood) return {Container(filter, TNetDisplay::ndDomain, u"WORKGROUP")};
    if (parent && parent->Display != TNetDisplay::ndDomain) return {};

    TNetworkItems servers;
    for (const String& name : HostNames())
      servers.push_back(Container(filter, TNetDisplay::ndServer, ServerPrefix + name));
    return servers;
  }

  std::optional<TServerData> QueryServer(StringView remoteName) override {
    // Enumerate gives names with the prefix; a bare name works too.
    if (remoteName.starts_with(ServerPrefix)) remoteName.remove_prefix(ServerPrefix.size());
    TServerData server{.Name = String(remoteName), .Connected = SameText(remoteName, TWindowsUtils::MachineName())};
    if (server.Connected) server.ServerType = {TServerRole::stWorkstation, TServerRole::stUnixServer};
    return server;
  }

 private:
  static TNetworkItem Container(const TNetworkFilter& filter, TNetDisplay display, StringView name) {
    return {.Scope = filter.Scope,
            .Display = display,
            .Usage = {TNetUse::nuContainer},
            .RemoteName = String(name),
            .Provider = u"Hosts"};
  }

  TStringList HostNames() const {
    // Starting with this machine also keeps a line that repeats its name from adding it twice.
    TStringList names{TWindowsUtils::MachineName()};
    for (const String& line : HostsLines()) {
      TStringList words;
      // Without a # the whole line is kept, since find gives npos. An address followed by "nas
      // nas.local # disk" becomes three words, and the last two are names.
      words.SetDelimitedText(Trim(line.substr(0, line.find(u'#'))), u' ');
      if (words.IsEmpty() || !IsRemoteAddress(words[0])) continue;
      for (int index = 1; index < words.Count(); ++index) {
        if (!words[index].empty() && !names.Contains(words[index])) names.Add(words[index]);
      }
    }
    return names;
  }

  std::vector<String> HostsLines() const {
    try {
      return SplitLines(FromUtf8(ReadFileBytes(FHostsFile, ReadBounds::SystemFile)));
    } catch (const EOSError&) {
      return {};  // this machine is still known
    }
  }

  // Read again for each listing of servers, so an edit shows at the next refresh.
  String FHostsFile;
};

}  // namespace

Ref<INetworkProvider> NewHostsFileProvider(StringView hostsFile) { return New<THostsFileProvider>(hostsFile); }

}  // namespace Norvik::Os
