#pragma once

// A row for each action: what it runs, publishes, takes from the options, adds as targets, checks and counts. It
// drives registration, the tables of the actions and the one class of those that add no code.

#include "PlugIns/Subversion/Package.h"
#include "PlugIns/Subversion/Tables/SwitchTable.h"

namespace Norvik::SubversionPackage {

enum class TSvnAction {
  Add,
  Delete,
  Checkout,
  Cleanup,
  Commit,
  Copy,
  Export,
  Import,
  Info,
  MkDir,
  Revert,
  Status,
  Switch,
  Update,
  Generic,
  PinExternals
};

enum class TSvnField { Location, WorkFolder, Path, Source, Destination };

/// A target that follows the switches; `Fail` makes it required.
struct TTargetRule {
  TSvnField Field;
  TIfBlank IfBlank;
};

/// A check of `Validate`: the field must not be empty.
struct TCheckRule {
  TSvnField Field;
  StringView Caption;
  StringView Message;
  /// Not while ServerSideCopy or ServerSideDir is on.
  bool UnlessServerSide = false;
};

struct TSvnActionRow {
  TSvnAction Action;
  const TClassInfo& (*Class)();
  StringView ClassName;
  StringView StoredName;
  StringView Name;
  TSVNCommand Command;
  /// The published properties, in their order, besides ConfigDir, WorkFolder, ExtraCommandLineArgs and
  /// UseAbsolutePaths.
  std::vector<StringView> Published;
  /// The switches whose values a new action takes from the options.
  TSVNOptions FromOptions;
  std::vector<TTargetRule> Targets;
  std::vector<TCheckRule> Checks;
  /// An output line that starts with one of these counts as a processed file.
  std::vector<StringView> Counted;
  StringView Icon;
};

/// In the order in which they are registered.
std::span<const TSvnActionRow> ActionRows();
const TSvnActionRow& ActionRow(TSvnAction action);

}  // namespace Norvik::SubversionPackage
