/*
 * Holds the tables of svn switches and subcommands, and the values that an action gives to the
 * switches. Small builders turn a name, a property and a set of subcommands into a row, whose
 * functions read a TSVNRun while a command line is built. AddSwitches hands the whole table to the
 * shared code, and each row decides by the run's subcommand whether it applies. TSwitchValues
 * keeps one value for each row at the same index, so the property name leads to both.
 */
#include "PlugIns/Subversion/Actions/Switches.h"

#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Rtl/Exception.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::SubversionPackage {
namespace {

using enum TSVNCommand;

/// What a value of a switch is, beyond a text.
enum class TValueKind {
  Text,
  /// Names a file that must exist.
  File,
  /// svn takes a quote in it as the end of the argument unless a backslash precedes it.
  Message,
  /// Empty, it gives way to the options' default user.
  User,
  /// Empty, it gives way to the options' default password; never logged.
  Password,
};

// Sets one bit for each subcommand: svcUpdate is the last, with value 29, so 1 shifted by 30 less
// 1 fills bits 0 to 29. A subcommand added after svcUpdate would fall outside until this line
// names it instead.
constexpr TSVNCommands Everything = TSVNCommands::FromBits((uint64_t{1} << (static_cast<int>(svcUpdate) + 1)) - 1);
/// The subcommands that may reach a repository, and so take its login.
constexpr TSVNCommands Remote = Everything - TSVNCommands{svcAdd, svcCleanup, svcHelp, svcResolved, svcRevert};

// Turns say "hi" into say \"hi\", so that the quotes stay part of the message.
String EscapeQuotes(StringView message) { return ReplaceAll(message, u"\"", u"\\\""); }

// Makes a row for a switch that is either there or not. It is on when the subcommand takes it and
// the property is true, so a flag left on for another subcommand does no harm. The null Value is
// what IsFlag tests.
TSVNSwitch Flag(StringView name, StringView property, TSVNCommands commands, StringView help) {
  return {.Name = name,
          .IsOn = [=](const TSVNRun& run) { return commands.Contains(run.Command) && run.Values.Flag(property); },
          .Value = nullptr,
          .Caption = {property, TWrites::No},
          .Quoted = TQuoted::qtNone,
          .Help = help};
}

// Gives the check that a value passes before it goes on the command line. The check gets the value
// by reference and may replace it, as the login kinds do; an answer of false means that the value
// cannot be passed.
std::function<bool(const TSVNRun&, String&)> AcceptOf(TValueKind kind, StringView property) {
  switch (kind) {
    case TValueKind::File:
      return [property](const TSVNRun& run, String& value) {
        // An empty value passes, as the switch is optional. A relative name is looked for in the
        // run's work folder, so "tools\diff3.exe" with the folder "C:\work" means
        // "C:\work\tools\diff3.exe".
        if (value.empty() || Os::FileExists(Os::CombinePath(run.WorkFolder, value))) return true;
        // Refuse reports the reason and answers false, which becomes the answer of the check.
        return run.Refuse(Format(u"Error: %s file (%s) does not exist", String(property), value));
      };
    case TValueKind::User:
      return [](const TSVNRun& run, String& value) {
        // Changes only the copy that Value returned, so the action's own property stays empty and
        // follows a later change of the default.
        if (value.empty()) value = run.DefaultUser;
        return true;
      };
    case TValueKind::Password:
      return [](const TSVNRun& run, String& value) {
        // Works like the user name. The row that Text makes for this kind is marked secret, which
        // covers the default password as well.
        if (value.empty()) value = run.DefaultPassword;
        return true;
      };
    // Plain texts and messages need no check; a message is only reshaped, through EscapeQuotes.
    default: return nullptr;
  }
}

// Makes a row for a switch with a value. Unlike Flag, IsOn looks at the subcommand alone, and the
// text comes from Value. The kind settles the three extras: a message gets its quotes escaped, a
// password is marked secret, and files and logins get a check from AcceptOf.
TSVNSwitch Text(StringView name, StringView property, TSVNCommands commands, StringView help,
                TValueKind kind = TValueKind::Text) {
  return {.Name = name,
          .IsOn = [=](const TSVNRun& run) { return commands.Contains(run.Command); },
          .Value = [=](const TSVNRun& run) { return run.Values.Text(property); },
          .Caption = {property, TWrites::No},
          .Shape = kind == TValueKind::Message ? &EscapeQuotes : nullptr,
          .Secret = kind == TValueKind::Password ? TSecret::Yes : TSecret::No,
          .Accept = AcceptOf(kind, property),
          .Help = help};
}

/// A folder or file that svn writes: judged as a destination before svn starts, and passed as judged.
TSVNSwitch Output(StringView name, StringView property, TSVNCommands commands, StringView help) {
  // Starts from a plain text row, so there is no test that the file exists: svn may be the one to
  // create it. Only the mark for writing differs.
  TSVNSwitch row = Text(name, property, commands, help);
  row.Caption.Writes = TWrites::Yes;
  return row;
}

// The order of the rows is the order on the command line and also the index into TSwitchValues.
// Property names must be unique, because the searches stop at the first match. The set in a row
// decides alone where a switch may appear: NoIgnore lists svcStatus, so it is passed to svn status
// and left out for svn update even when its flag is true.
const TSVNSwitch Switches[] = {
    Flag(u"--auto-props", u"AutoProperties", {svcAdd, svcImport},
         u"Enables automatic properties, overriding the enable-auto-props directive in the config file"),
    // svn makes its configuration files there, and keeps the logins that it caches.
    Output(u"--config-dir", u"ConfigDir", Everything, u"Folder for user configuration files"),
    Text(u"--diff-cmd", u"DiffCommand", {svcDiff}, u"Specifies an external program to use to diff files",
         TValueKind::File),
    Text(u"--diff3-cmd", u"Diff3Command", {svcCleanup, svcMerge, svcSwitch, svcUpdate},
         u"Specifies an external program to use to merge files", TValueKind::File),
    Flag(u"--dry-run", u"DryRun", {svcMerge},
         u"Go through all the motions of running a command, but makes no actual changes—either on disk or in the "
         u"repository"),
    Text(u"--editor-cmd", u"EditorCommand", {svcCommit, svcCopy, svcDelete, svcImport, svcMkdir, svcMove, svcPropedit},
         u"Specifies an external editor program", TValueKind::File),
    Text(u"--encoding", u"Encoding",
         {svcCommit, svcCopy, svcDelete, svcImport, svcLock, svcMkdir, svcMove, svcPropedit, svcPropset},
         u"Tells Subversion that your commit message is encoded in the charset provided. The default is your operating "
         u"system's native locale, encoding should be specified if your commit message is in any other encoding."),
    Text(u"--extensions", u"Extensions", {svcDiff}, u"Pass argument as bundled options to GNU diff"),
    Text(u"--file", u"ArgsFile", {svcCommit, svcCopy, svcDelete, svcImport, svcLock, svcMkdir, svcMove, svcPropset},
         u"Name of file containing the list of additional arguments to be used for the repository operation",
         TValueKind::File),
    Flag(u"--force", u"Force",
         {svcAdd, svcCheckout, svcDelete, svcDiff, svcExport, svcLock, svcMerge, svcMove, svcPropedit, svcPropset,
          svcUnlock, svcUpdate},
         u"Force repository operation to run"),
    Flag(u"--force-log", u"ForceLog", {svcCommit, svcCopy, svcDelete, svcImport, svcLock, svcMkdir, svcMove},
         u"Force validity of log message source"),
    Flag(u"--ignore-ancestry", u"IgnoreAncestry", {svcMerge, svcUpdate}, u"Ignore ancestry when calculating merges"),
    Flag(u"--ignore-externals", u"IgnoreExternals", {svcCheckout, svcExport, svcLog, svcStatus},
         u"Ignore external definitions"),
    Flag(u"--incremental", u"Incremental", {svcList, svcLog}, u"Generate output sutiable for concatenation"),
    Text(u"--limit", u"Limit", {}, u"Maximum number of log entries"),
    Text(u"--message", u"Comment", {svcCommit, svcCopy, svcDelete, svcImport, svcLock, svcMkdir, svcMove},
         u"Log message relating to the repository operation", TValueKind::Message),
    Text(u"--native-eol", u"NativeEOL", {svcExport}, u"Use built-in support for normalizing line endings"),
    Text(u"--new", u"New", {svcDiff}, u"Use argument as the newer target"),
    Flag(u"--no-auth-cache", u"NoAuthCache", Remote, u"Do not cache authentication tokens"),
    Flag(u"--no-auto-props", u"NoAutoProperties", {svcAdd, svcImport, svcList},
         u"Disables automatic properties, overriding the enable-auto-props directive in the config file"),
    Flag(u"--no-diff-deleted", u"NoDiffDeleted", {svcDiff}, u"Don't print differences for deleted files"),
    Flag(u"--no-ignore", u"NoIgnore", {svcStatus}, u"Disregard default ignore and svn:ignore property directives"),
    Flag(u"--no-unlock", u"NoUnlock", {svcCommit}, u"Don't unlock the targets"),
    Flag(u"--non-interactive", u"NonInteractive", Remote, u"No interactive prompting"),
    Flag(u"--non-recursive", u"NoRecurse",
         {svcAdd, svcCheckout, svcCommit, svcDiff, svcExport, svcImport, svcMerge, svcStatus, svcSwitch, svcUpdate},
         u"Operate in work folder only (not in sub-folders)"),
    Flag(u"--notice-ancestry", u"NoticeAncestry", {svcDiff}, u"Notice ancestry when calculating differences"),
    Text(u"--old", u"Old", {svcDiff}, u"Use argument as the older target"),
    Text(u"--password", u"Password", Remote, u"Password for repository operation", TValueKind::Password),
    Flag(u"--quiet", u"Quiet", {svcAdd,     svcCheckout, svcCommit, svcCopy,   svcDelete, svcExport,  svcHelp,
                                svcImport,  svcLog,      svcMerge,  svcMkdir,  svcMove,   svcPropdel, svcProplist,
                                svcPropset, svcResolved, svcRevert, svcStatus, svcSwitch, svcUpdate},
         u"Print as little as possible"),
    Flag(u"--recursive", u"Recurse",
         {svcInfo, svcList, svcPropdel, svcPropget, svcProplist, svcPropset, svcResolved, svcRevert},
         u"Operate in work folder and any sub-folders"),
    Text(u"--revision", u"Revision",
         {svcBlame, svcCat, svcCheckout, svcCopy, svcDiff, svcExport, svcInfo, svcLog, svcMerge, svcMove, svcPropdel,
          svcPropedit, svcPropget, svcProplist, svcPropset, svcSwitch, svcUpdate},
         u"Repository revision identifier for the repository operation"),
    Flag(u"--revprop", u"RevProp", {svcPropdel, svcPropedit, svcPropget, svcProplist, svcPropset},
         u"Operate on a revision property (used with Revision)"),
    Flag(u"--show-updates", u"ShowUpdates", {svcStatus}, u"Output update information"),
    Flag(u"--stop-on-copy", u"StopOnCopy", {svcLog}, u"Do not cross copis while traversing history"),
    Flag(u"--strict", u"Strict", {svcPropget}, u"Use strict semantics"),
    Text(u"--targets", u"Targets",
         {svcAdd, svcCommit, svcDelete, svcInfo, svcLock, svcLog, svcPropset, svcResolved, svcRevert, svcUnlock},
         u"Name of file containing the list of files that you wish to operate on (instead of listing all the files on "
         u"the command line)",
         TValueKind::File),
    Text(u"--username", u"UserName", Remote, u"User name for repository operation", TValueKind::User),
    Flag(u"--verbose", u"Verbose", {svcBlame, svcList, svcLog, svcProplist, svcStatus}, u"Output extra information"),
    Flag(u"--version", u"Version", {svcHelp}, u"Output svn client version information"),
    Flag(u"--xml", u"XML", {svcList, svcLog}, u"Format output as XML"),
};

// Indexed by the value of TSVNCommand, so the rows must keep the order of that enum. The first
// text is the word that svn expects.
constexpr TSVNCommandRow Commands[] = {
    {u"add", u"Plugins\\Subversion\\SVNAdd.html", 3660},
    {u"blame", {}, 0},
    {u"cat", {}, 0},
    {u"checkout", u"Plugins\\Subversion\\SVNCheckout.html", 3670},
    {u"cleanup", u"Plugins\\Subversion\\SVNCleanup.html", 3680},
    {u"commit", u"Plugins\\Subversion\\SVNCommit.html", 3690},
    {u"copy", u"Plugins\\Subversion\\SVNCopy.html", 3700},
    {u"delete", u"Plugins\\Subversion\\SVNDelete.html", 7670},
    {u"diff", {}, 0},
    {u"export", u"Plugins\\Subversion\\SVNExport.html", 3710},
    {u"help", {}, 0},
    {u"import", u"Plugins\\Subversion\\SVNImport.html", 3720},
    {u"info", u"Plugins\\Subversion\\SVNInfo.html", 7680},
    {u"list", {}, 0},
    {u"lock", {}, 0},
    {u"log", {}, 0},
    {u"merge", {}, 0},
    {u"mkdir", u"Plugins\\Subversion\\SVNMkDir.html", 3730},
    {u"move", {}, 0},
    {u"propdel", {}, 0},
    {u"propedit", {}, 0},
    {u"propget", {}, 0},
    {u"proplist", {}, 0},
    {u"propset", {}, 0},
    {u"resolved", {}, 0},
    {u"revert", u"Plugins\\Subversion\\SVNRevert.html", 7690},
    {u"status", u"Plugins\\Subversion\\SVNStatus.html", 3990},
    {u"switch", u"Plugins\\Subversion\\SVNSwitch.html", 7700},
    {u"unlock", {}, 0},
    {u"update", u"Plugins\\Subversion\\SVNUpdate.html", 3740},
};
// Catches a missing or surplus row, but not two rows that have changed places.
static_assert(std::size(Commands) == static_cast<size_t>(svcUpdate) + 1);

// For callers that must name a real switch: an unknown property raises here, while FindSwitch
// answers null for it.
size_t IndexOf(StringView property) {
  const auto found = std::ranges::find(Switches, property, [](const TSVNSwitch& row) { return row.Caption.Text; });
  Assert(found != std::end(Switches), u"no switch has this property");
  return static_cast<size_t>(found - std::begin(Switches));
}

}  // namespace

// Does no range check, so the value must be one of the enum's own.
const TSVNCommandRow& CommandRow(TSVNCommand command) { return Commands[static_cast<size_t>(command)]; }

std::span<const TSVNSwitch> SwitchRows() { return Switches; }

// The pointer leads into the static table, so the caller must not free it.
const TSVNSwitch* FindSwitch(StringView property) {
  const auto found = std::ranges::find(Switches, property, [](const TSVNSwitch& row) { return row.Caption.Text; });
  return found == std::end(Switches) ? nullptr : &*found;
}

// The texts are put together once, at the first call, and in the order of the table, so the index
// of a row is also the index of its help. The vector is full before a view of it is handed out and
// does not grow afterwards, which keeps earlier views valid.
StringView SwitchHelp(StringView property) {
  // Tables hold texts that never go away.
  static const auto& texts = *[] {
    // Never deleted on purpose of the views: they point into these strings and may be held until
    // the program ends.
    auto* made = new std::vector<String>;
    for (const TSVNSwitch& row : Switches) made->push_back(Concat({u"[", row.Name, u"] ", row.Help}));
    return made;
  }();
  return texts[IndexOf(property)];
}

bool AddSwitches(ICommandLineBuilder& commandLine, const TSVNRun& run, const TSwitchExpander& expand) {
  // The table goes in whole; rows that do not belong to the subcommand drop out through their own
  // IsOn.
  return Core::AddSwitches(commandLine, run, Switches, expand);
}

// Makes one value for each row of the table, so an index from IndexOf fits without a further
// check.
TSwitchValues::TSwitchValues() : FValues(std::size(Switches)) {}

TSwitchValues::TValue& TSwitchValues::ValueOf(StringView property, bool isFlag) {
  const size_t index = IndexOf(property);
  // Stops a mix-up before a reference goes out: asking for Comment as a flag raises, because the
  // row of --message has a Value. Without this the caller would read or set the half of the slot
  // that its row does not use.
  Assert(IsFlag(Switches[index]) == isFlag, u"wrong kind of value for argument AOption");
  return FValues[index];
}

// Returns a reference, so the same call reads the flag and, by assignment, sets it.
bool& TSwitchValues::Flag(StringView property) { return ValueOf(property, true).Flag; }

// The reference points into the store, so it must not be kept longer than the store lives.
String& TSwitchValues::Text(StringView property) { return ValueOf(property, false).Text; }

}  // namespace Norvik::SubversionPackage
