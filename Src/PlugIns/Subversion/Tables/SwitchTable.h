#pragma once

// What the package knows of svn's switches and subcommands: a row for each. A command line holds only the switches of
// its subcommand's row.

#include <array>

#include "Platform/Rtl/Enum.h"

namespace Norvik::SubversionPackage {

CZ_ENUM(TSVNOption, svoAutoprops, svoConfigDir, svoDiffCmd, svoDiff3Cmd, svoDryRun, svoEditorCmd, svoEncoding,
        svoExtensions, svoFile, svoForce, svoForceLog, svoIgnoreAncestry, svoIgnoreExternals, svoIncremental, svoLimit,
        svoMessage, svoNativeEol, svoNew, svoNoAuthCache, svoNoAutoprops, svoNoDiffDeleted, svoNoIgnore, svoNoUnlock,
        svoNonInteractive, svoNonRecursive, svoNoticeAncestry, svoOld, svoPassword, svoQuiet, svoRecursive, svoRevision,
        svoRevprop, svoShowUpdates, svoStopOnCopy, svoStrict, svoTargets, svoUsername, svoVerbose, svoVersion, svoXml);

CZ_ENUM(TSVNCommand, svcAdd, svcBlame, svcCat, svcCheckout, svcCleanup, svcCommit, svcCopy, svcDelete, svcDiff,
        svcExport, svcHelp, svcImport, svcInfo, svcList, svcLock, svcLog, svcMerge, svcMkdir, svcMove, svcPropdel,
        svcPropedit, svcPropget, svcProplist, svcPropset, svcResolved, svcRevert, svcStatus, svcSwitch, svcUnlock,
        svcUpdate);

CZ_ENUM(TSVNAccessMethod, amFile, amHttp, amHttps, amSvn);
CZ_ENUM(TSVNCompressionLevel, cl0, cl1, cl2, cl3, cl4, cl5, cl6, cl7, cl8, cl9);

enum class TSVNOptionKind { svkFlag, svkArgument };
enum class TSVNOptionFlag {
  /// The value names a file that must exist.
  svfIsFileName
};
using TSVNOptionFlags = TSet<TSVNOptionFlag>;
using TSVNOptions = TSet<TSVNOption>;

struct TSVNOptionProperties {
  /// As svn spells it.
  StringView Text;
  TSVNOptionKind Kind;
  StringView CZPropertyHelp;
  /// The action property that holds the value; also its caption in messages.
  StringView CZProperty;
  TSVNOptionFlags Flags;
};

struct TSVNCommandProperties {
  StringView Text;
  /// Empty, and 0, for a subcommand without an action.
  StringView HelpFileName;
  int HelpTopicID = 0;
  TSVNOptions Options;
};

namespace Rows {

using enum TSVNOption;
using enum TSVNOptionKind;
constexpr TSVNOptionFlags FileName{TSVNOptionFlag::svfIsFileName};

inline constexpr TSVNOptionProperties svnOptions[] = {
    {u"--auto-props", svkFlag,
     u"Enables automatic properties, overriding the enable-auto-props directive in the config file", u"AutoProperties"},
    {u"--config-dir", svkArgument, u"Folder for user configuration files", u"ConfigDir"},
    {u"--diff-cmd", svkArgument, u"Specifies an external program to use to diff files", u"DiffCommand", FileName},
    {u"--diff3-cmd", svkArgument, u"Specifies an external program to use to merge files", u"Diff3Command", FileName},
    {u"--dry-run", svkFlag,
     u"Go through all the motions of running a command, but makes no actual changes—either on disk or in the "
     u"repository",
     u"DryRun"},
    {u"--editor-cmd", svkArgument, u"Specifies an external editor program", u"EditorCommand", FileName},
    {u"--encoding", svkArgument,
     u"Tells Subversion that your commit message is encoded in the charset provided. The default is your operating "
     u"system's native locale, encoding should be specified if your commit message is in any other encoding.",
     u"Encoding"},
    {u"--extensions", svkArgument, u"Pass argument as bundled options to GNU diff", u"Extensions"},
    {u"--file", svkArgument,
     u"Name of file containing the list of additional arguments to be used for the repository operation", u"ArgsFile",
     FileName},
    {u"--force", svkFlag, u"Force repository operation to run", u"Force"},
    {u"--force-log", svkFlag, u"Force validity of log message source", u"ForceLog"},
    {u"--ignore-ancestry", svkFlag, u"Ignore ancestry when calculating merges", u"IgnoreAncestry"},
    {u"--ignore-externals", svkFlag, u"Ignore external definitions", u"IgnoreExternals"},
    {u"--incremental", svkFlag, u"Generate output sutiable for concatenation", u"Incremental"},
    {u"--limit", svkArgument, u"Maximum number of log entries", u"Limit"},
    {u"--message", svkArgument, u"Log message relating to the repository operation", u"Comment"},
    {u"--native-eol", svkArgument, u"Use built-in support for normalizing line endings", u"NativeEOL"},
    {u"--new", svkArgument, u"Use argument as the newer target", u"New"},
    {u"--no-auth-cache", svkFlag, u"Do not cache authentication tokens", u"NoAuthCache"},
    {u"--no-auto-props", svkFlag,
     u"Disables automatic properties, overriding the enable-auto-props directive in the config file",
     u"NoAutoProperties"},
    {u"--no-diff-deleted", svkFlag, u"Don't print differences for deleted files", u"NoDiffDeleted"},
    {u"--no-ignore", svkFlag, u"Disregard default ignore and svn:ignore property directives", u"NoIgnore"},
    {u"--no-unlock", svkFlag, u"Don't unlock the targets", u"NoUnlock"},
    {u"--non-interactive", svkFlag, u"No interactive prompting", u"NonInteractive"},
    {u"--non-recursive", svkFlag, u"Operate in work folder only (not in sub-folders)", u"NoRecurse"},
    {u"--notice-ancestry", svkFlag, u"Notice ancestry when calculating differences", u"NoticeAncestry"},
    {u"--old", svkArgument, u"Use argument as the older target", u"Old"},
    {u"--password", svkArgument, u"Password for repository operation", u"Password"},
    {u"--quiet", svkFlag, u"Print as little as possible", u"Quiet"},
    {u"--recursive", svkFlag, u"Operate in work folder and any sub-folders", u"Recurse"},
    {u"--revision", svkArgument, u"Repository revision identifier for the repository operation", u"Revision"},
    {u"--revprop", svkFlag, u"Operate on a revision property (used with Revision)", u"RevProp"},
    {u"--show-updates", svkFlag, u"Output update information", u"ShowUpdates"},
    {u"--stop-on-copy", svkFlag, u"Do not cross copis while traversing history", u"StopOnCopy"},
    {u"--strict", svkFlag, u"Use strict semantics", u"Strict"},
    {u"--targets", svkArgument,
     u"Name of file containing the list of files that you wish to operate on (instead of listing all the files on "
     u"the command line)",
     u"Targets", FileName},
    {u"--username", svkArgument, u"User name for repository operation", u"UserName"},
    {u"--verbose", svkFlag, u"Output extra information", u"Verbose"},
    {u"--version", svkFlag, u"Output svn client version information", u"Version"},
    {u"--xml", svkFlag, u"Format output as XML", u"XML"},
};

inline constexpr TSVNCommandProperties svnCommands[] = {
    {u"add",
     u"Plugins\\Subversion\\SVNAdd.html",
     3660,
     {svoAutoprops, svoConfigDir, svoForce, svoNoAutoprops, svoNonRecursive, svoQuiet, svoTargets}},
    {u"blame",
     {},
     0,
     {svoConfigDir, svoNoAuthCache, svoNonInteractive, svoPassword, svoRevision, svoUsername, svoVerbose}},
    {u"cat", {}, 0, {svoConfigDir, svoNoAuthCache, svoNonInteractive, svoPassword, svoRevision, svoUsername}},
    {u"checkout",
     u"Plugins\\Subversion\\SVNCheckout.html",
     3670,
     {svoConfigDir, svoForce, svoIgnoreExternals, svoNoAuthCache, svoNonInteractive, svoNonRecursive, svoPassword,
      svoQuiet, svoRevision, svoUsername}},
    {u"cleanup", u"Plugins\\Subversion\\SVNCleanup.html", 3680, {svoConfigDir, svoDiff3Cmd}},
    {u"commit",
     u"Plugins\\Subversion\\SVNCommit.html",
     3690,
     {svoConfigDir, svoEditorCmd, svoEncoding, svoFile, svoForceLog, svoMessage, svoNoAuthCache, svoNoUnlock,
      svoNonInteractive, svoNonRecursive, svoPassword, svoQuiet, svoTargets, svoUsername}},
    {u"copy",
     u"Plugins\\Subversion\\SVNCopy.html",
     3700,
     {svoConfigDir, svoEditorCmd, svoEncoding, svoFile, svoForceLog, svoMessage, svoNoAuthCache, svoNonInteractive,
      svoPassword, svoQuiet, svoRevision, svoUsername}},
    {u"delete",
     u"Plugins\\Subversion\\SVNDelete.html",
     7670,
     {svoConfigDir, svoEditorCmd, svoEncoding, svoFile, svoForce, svoForceLog, svoMessage, svoNoAuthCache,
      svoNonInteractive, svoPassword, svoQuiet, svoTargets, svoUsername}},
    {u"diff",
     {},
     0,
     {svoConfigDir, svoDiffCmd, svoExtensions, svoForce, svoNew, svoNoAuthCache, svoNoDiffDeleted, svoNonInteractive,
      svoNonRecursive, svoNoticeAncestry, svoOld, svoPassword, svoRevision, svoUsername}},
    {u"export",
     u"Plugins\\Subversion\\SVNExport.html",
     3710,
     {svoConfigDir, svoForce, svoIgnoreExternals, svoNativeEol, svoNoAuthCache, svoNonInteractive, svoNonRecursive,
      svoPassword, svoQuiet, svoRevision, svoUsername}},
    {u"help", {}, 0, {svoConfigDir, svoQuiet, svoVersion}},
    {u"import",
     u"Plugins\\Subversion\\SVNImport.html",
     3720,
     {svoAutoprops, svoConfigDir, svoEditorCmd, svoEncoding, svoFile, svoForceLog, svoMessage, svoNoAuthCache,
      svoNoAutoprops, svoNonInteractive, svoNonRecursive, svoPassword, svoQuiet, svoUsername}},
    {u"info",
     u"Plugins\\Subversion\\SVNInfo.html",
     7680,
     {svoConfigDir, svoNoAuthCache, svoNonInteractive, svoPassword, svoRecursive, svoRevision, svoTargets,
      svoUsername}},
    {u"list",
     {},
     0,
     {svoConfigDir, svoIncremental, svoNoAuthCache, svoNoAutoprops, svoNonInteractive, svoPassword, svoRecursive,
      svoUsername, svoVerbose, svoXml}},
    {u"lock",
     {},
     0,
     {svoConfigDir, svoEncoding, svoFile, svoForce, svoForceLog, svoMessage, svoNoAuthCache, svoNonInteractive,
      svoPassword, svoTargets, svoUsername}},
    {u"log",
     {},
     0,
     {svoConfigDir, svoIgnoreExternals, svoIncremental, svoNoAuthCache, svoNonInteractive, svoPassword, svoQuiet,
      svoRevision, svoStopOnCopy, svoTargets, svoUsername, svoVerbose, svoXml}},
    {u"merge",
     {},
     0,
     {svoConfigDir, svoDiff3Cmd, svoDryRun, svoForce, svoIgnoreAncestry, svoNoAuthCache, svoNonInteractive,
      svoNonRecursive, svoPassword, svoQuiet, svoRevision, svoUsername}},
    {u"mkdir",
     u"Plugins\\Subversion\\SVNMkDir.html",
     3730,
     {svoConfigDir, svoEditorCmd, svoEncoding, svoFile, svoForceLog, svoMessage, svoNoAuthCache, svoNonInteractive,
      svoPassword, svoQuiet, svoUsername}},
    {u"move",
     {},
     0,
     {svoConfigDir, svoEditorCmd, svoEncoding, svoFile, svoForce, svoForceLog, svoMessage, svoNoAuthCache,
      svoNonInteractive, svoPassword, svoQuiet, svoRevision, svoUsername}},
    {u"propdel",
     {},
     0,
     {svoConfigDir, svoNoAuthCache, svoNonInteractive, svoPassword, svoQuiet, svoRecursive, svoRevision, svoRevprop,
      svoUsername}},
    {u"propedit",
     {},
     0,
     {svoConfigDir, svoEditorCmd, svoEncoding, svoForce, svoNoAuthCache, svoNonInteractive, svoPassword, svoRevision,
      svoRevprop, svoUsername}},
    {u"propget",
     {},
     0,
     {svoConfigDir, svoNoAuthCache, svoNonInteractive, svoPassword, svoRecursive, svoRevision, svoRevprop, svoStrict,
      svoUsername}},
    {u"proplist",
     {},
     0,
     {svoConfigDir, svoNoAuthCache, svoNonInteractive, svoPassword, svoQuiet, svoRecursive, svoRevision, svoRevprop,
      svoUsername, svoVerbose}},
    {u"propset",
     {},
     0,
     {svoConfigDir, svoEncoding, svoFile, svoForce, svoNoAuthCache, svoNonInteractive, svoPassword, svoQuiet,
      svoRecursive, svoRevision, svoRevprop, svoTargets, svoUsername}},
    {u"resolved", {}, 0, {svoConfigDir, svoQuiet, svoRecursive, svoTargets}},
    {u"revert", u"Plugins\\Subversion\\SVNRevert.html", 7690, {svoConfigDir, svoQuiet, svoRecursive, svoTargets}},
    {u"status",
     u"Plugins\\Subversion\\SVNStatus.html",
     3990,
     {svoConfigDir, svoIgnoreExternals, svoNoAuthCache, svoNoIgnore, svoNonInteractive, svoNonRecursive, svoPassword,
      svoQuiet, svoShowUpdates, svoUsername, svoVerbose}},
    {u"switch",
     u"Plugins\\Subversion\\SVNSwitch.html",
     7700,
     {svoConfigDir, svoDiff3Cmd, svoNoAuthCache, svoNonInteractive, svoNonRecursive, svoPassword, svoQuiet, svoRevision,
      svoUsername}},
    {u"unlock",
     {},
     0,
     {svoConfigDir, svoForce, svoNoAuthCache, svoNonInteractive, svoPassword, svoTargets, svoUsername}},
    {u"update",
     u"Plugins\\Subversion\\SVNUpdate.html",
     3740,
     {svoConfigDir, svoDiff3Cmd, svoForce, svoIgnoreAncestry, svoNoAuthCache, svoNonInteractive, svoNonRecursive,
      svoPassword, svoQuiet, svoRevision, svoUsername}},
};

}  // namespace Rows

inline constexpr size_t SwitchCount = std::size(Rows::svnOptions);
static_assert(SwitchCount == static_cast<size_t>(TSVNOption::svoXml) + 1);
static_assert(std::size(Rows::svnCommands) == static_cast<size_t>(TSVNCommand::svcUpdate) + 1);

constexpr const TSVNOptionProperties& SwitchRow(TSVNOption option) {
  return Rows::svnOptions[static_cast<size_t>(option)];
}
constexpr const TSVNCommandProperties& CommandRow(TSVNCommand command) {
  return Rows::svnCommands[static_cast<size_t>(command)];
}

/// "[--quiet] Print as little as possible": a switch's help as the property grid shows it.
StringView SwitchHelp(TSVNOption option);

/// The values of an action's switches: a flag for each switch without a value, a text for each with one. A new store
/// holds false and empty texts. Asking a switch for the other kind of value is a fault of the caller, which raises.
class TOptions {
 public:
  bool& Flag(TSVNOption option);
  String& Argument(TSVNOption option);
  bool Flag(TSVNOption option) const { return const_cast<TOptions&>(*this).Flag(option); }
  const String& Argument(TSVNOption option) const { return const_cast<TOptions&>(*this).Argument(option); }

 private:
  std::array<bool, SwitchCount> FFlags{};
  std::array<String, SwitchCount> FArguments;
};
using ISVNOptions = TOptions;

}  // namespace Norvik::SubversionPackage
