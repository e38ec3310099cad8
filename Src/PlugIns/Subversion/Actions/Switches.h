#pragma once

// What the package knows of svn: a row for each switch, which names the subcommands that take it, and a row for each
// subcommand. A command line holds only the switches that its subcommand takes.

#include "Core/Process/SwitchTable.h"
#include "Platform/Rtl/Enum.h"

namespace Norvik::SubversionPackage {

using namespace Core;

CZ_ENUM(TSVNCommand, svcAdd, svcBlame, svcCat, svcCheckout, svcCleanup, svcCommit, svcCopy, svcDelete, svcDiff,
        svcExport, svcHelp, svcImport, svcInfo, svcList, svcLock, svcLog, svcMerge, svcMkdir, svcMove, svcPropdel,
        svcPropedit, svcPropget, svcProplist, svcPropset, svcResolved, svcRevert, svcStatus, svcSwitch, svcUnlock,
        svcUpdate);
using TSVNCommands = TSet<TSVNCommand>;

struct TSVNCommandRow {
  StringView Text;
  /// Empty, and 0, for a subcommand without an action.
  StringView HelpFileName;
  int HelpTopicID{0};
};
const TSVNCommandRow& CommandRow(TSVNCommand command);

/// The values of an action's switches, by the name of the property that holds each: a flag for a switch without a
/// value, a text for one with a value. A new store holds false and empty texts. Asking a switch for the other kind of
/// value, or a name that no switch has, is a fault of the caller, which raises.
class TSwitchValues {
 public:
  TSwitchValues();

  bool& Flag(StringView property);
  String& Text(StringView property);
  bool Flag(StringView property) const { return const_cast<TSwitchValues&>(*this).Flag(property); }
  const String& Text(StringView property) const { return const_cast<TSwitchValues&>(*this).Text(property); }

 private:
  struct TValue {
    bool Flag{false};
    String Text;
  };
  TValue& ValueOf(StringView property, bool isFlag);

  std::vector<TValue> FValues;
};

/// What the switches read while one command line is built.
struct TSVNRun {
  TSVNCommand Command;
  const TSwitchValues& Values;
  /// Where a file that a switch names is looked for.
  StringView WorkFolder;
  /// What an empty user name or password gives way to.
  String DefaultUser;
  String DefaultPassword;
  /// Says why a value cannot be passed; answers false.
  std::function<bool(const String& reason)> Refuse;
};

using TSVNSwitch = TSwitch<TSVNRun>;

/// In the order in which a command line holds them.
std::span<const TSVNSwitch> SwitchRows();
/// The row of the switch that this property holds; nothing for a property that holds none.
const TSVNSwitch* FindSwitch(StringView property);
/// Whether the switch takes no value.
inline bool IsFlag(const TSVNSwitch& row) { return !row.Value; }
/// "[--quiet] Print as little as possible": a switch's help as the property grid shows it.
StringView SwitchHelp(StringView property);

/// Adds the switches of the run's subcommand that are set, and answers false at the first that cannot be passed.
bool AddSwitches(ICommandLineBuilder& commandLine, const TSVNRun& run, const TSwitchExpander& expand);

}  // namespace Norvik::SubversionPackage
