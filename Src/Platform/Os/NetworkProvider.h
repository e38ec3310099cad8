#pragma once

// Where the network browser gets its knowledge from.

#include "Platform/Rtl/Enum.h"
#include "Platform/Rtl/Ref.h"

namespace Norvik::Os {

CZ_ENUM(TNetScope, nsConnected, nsGlobal, nsRemembered, nsContext);
CZ_ENUM(TNetResourceType, nrAny, nrDisk, nrPrint);
CZ_ENUM(TNetDisplay, ndDomain, ndGeneric, ndServer, ndShare, ndFile, ndGroup, ndNetwork, ndRoot, ndShareAdmin,
        ndDirectory, ndTree, ndNDSContainer);
CZ_ENUM(TNetUse, nuConnectable, nuContainer);
using TNetUsage = TSet<TNetUse>;

CZ_ENUM(TServerRole, stWorkstation, stServer, stSQLServer, stDomainCtrl, stDomainBakCtrl, stTimeSource, stAFP, stNovell,
        stDomainMember, stPrintQServer, stDialinServer, stUnixServer, stNT, stWFW, stMFPN, stNTServer,
        stPotentialBrowser, stBackupBrowser, stMasterBrowser, stDomainMaster, stOSFServer, stVMSServer, stWindows,
        stDFS, stAlternateXport, stLocalListOnly, stDomainEnum);
using TServerType = TSet<TServerRole>;

struct TNetworkItem;
using TNetworkItems = std::vector<TNetworkItem>;

struct TNetworkItem {
  TNetScope Scope{TNetScope::nsGlobal};
  TNetResourceType ResourceType{TNetResourceType::nrAny};
  TNetDisplay Display{TNetDisplay::ndGeneric};
  TNetUsage Usage;
  String LocalName;
  String RemoteName;
  String Comment;
  String Provider;
  TNetworkItems SubItems;
};

struct TServerData {
  String Name;
  String Comment;
  int VerMajor{0};
  int VerMinor{0};
  TServerType ServerType;
  /// False when there is no way to the server.
  bool Connected{false};
};

struct TNetworkFilter {
  TNetScope Scope{TNetScope::nsGlobal};
  TNetResourceType ResourceType{TNetResourceType::nrAny};
  /// Empty lets everything pass.
  TNetUsage Usage;

  bool operator==(const TNetworkFilter&) const = default;
};

class INetworkProvider : public virtual IInterface {
 public:
  /// The items directly below `parent`, or below the root for null. A level that cannot be read is empty.
  virtual TNetworkItems Enumerate(const TNetworkFilter& filter, const TNetworkItem* parent) = 0;
  /// What is known of a server; for one that does not answer, only its name. Nothing when no server can be asked.
  virtual std::optional<TServerData> QueryServer(StringView remoteName) = 0;
};

/// The default provider: one domain, with this machine and the hosts that are not loopback ones. It sends no packet.
Ref<INetworkProvider> NewHostsFileProvider(StringView hostsFile = u"/etc/hosts");

}  // namespace Norvik::Os
