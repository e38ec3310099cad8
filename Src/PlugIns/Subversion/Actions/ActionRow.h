#pragma once

// What an action of svn is: what it runs, publishes, takes from the options, adds as targets, checks and counts. Each
// class holds its row, and the base action does what the row says.

#include "Core/Actions/Action.h"
#include "Platform/Files/DeletionGuard.h"
#include "PlugIns/Subversion/Actions/Switches.h"

namespace Norvik::SubversionPackage {

enum class TSVNField { Location, WorkFolder, Path, Source, Destination };

/// A target that follows the switches; `Fail` makes it required. A target that svn writes, replaces or removes on
/// disk (`Writes`) is judged before svn starts, each of its paths as written, and svn gets the judged paths; so is the
/// work folder of the action, in which svn resolves them.
struct TTargetRule {
  TSVNField Field;
  TIfBlank IfBlank;
  TWrites Writes{TWrites::No};
  /// What svn does to it: `Delete` is judged by every rule of the guard, the others as a destination.
  Os::TGuardedOperation Operation{Os::TGuardedOperation::Write};
};

/// A target that svn writes: a working copy that it checks out, updates, switches or reverts, an export, a copy.
constexpr TTargetRule Written(TSVNField field, TIfBlank ifBlank) {
  return {field, ifBlank, TWrites::Yes, Os::TGuardedOperation::Write};
}

/// A check of `Validate`: the field must not be empty.
struct TCheckRule {
  TSVNField Field;
  StringView Caption;
  StringView Message;
  /// Not while ServerSideCopy or ServerSideDir is on.
  bool UnlessServerSide{false};
};

inline constexpr TCheckRule LocationSet{
    TSVNField::Location, u"Subversion Location",
    u"Subversion location has not been set, please check location in Tools->Options"};
inline constexpr TCheckRule WorkFolderSet{TSVNField::WorkFolder, u"Work Folder", u"Work Folder has not been set"};
inline constexpr TCheckRule WorkFolderUnlessServerSide{TSVNField::WorkFolder, u"Work Folder",
                                                       u"Work Folder has not been set", true};
inline constexpr TCheckRule PathSet{TSVNField::Path, u"Path", u"Path has not been set"};
inline constexpr TCheckRule SourceSet{TSVNField::Source, u"Source", u"Source has not been set"};
inline constexpr TCheckRule DestinationSet{TSVNField::Destination, u"Destination", u"Destination has not been set"};

struct TSVNActionRow {
  StringView ClassName;
  StringView StoredName;
  StringView Name;
  TSVNCommand Command;
  /// The published properties, in their order, besides ConfigDir, WorkFolder, ExtraCommandLineArgs and
  /// UseAbsolutePaths.
  std::vector<StringView> Published;
  /// The switches, by their properties, whose values a new action takes from the options.
  std::vector<StringView> FromOptions;
  std::vector<TTargetRule> Targets;
  std::vector<TCheckRule> Checks;
  /// An output line that starts with one of these counts as a processed file.
  std::vector<StringView> Counted;

  /// Whether svn writes what a target names, and so in the work folder.
  bool Writes() const {
    return std::ranges::any_of(Targets, [](const TTargetRule& rule) { return rule.Writes == TWrites::Yes; });
  }
};

}  // namespace Norvik::SubversionPackage
