/*
 * Holds the table of svn actions, one row per action, and finds a row by its action. A row ties
 * together the class and names of the action, its svn command, the properties it publishes, the
 * switches it takes from the options, its targets, its checks and the output lines that count as
 * processed files. AllRows builds the table on first use; the two functions at the end give read
 * access to it, as a span or as a single row.
 */
#include "PlugIns/Subversion/Actions/ActionRows.h"

namespace Norvik::SubversionPackage {
namespace {

using enum TSVNOption;
using enum TSVNCommand;
using enum TSvnField;
using enum TIfBlank;

// Stands first in the checks of each row, since no command can run without the program.
constexpr TCheckRule LocationSet{Location, u"Subversion Location",
                                 u"Subversion location has not been set, please check location in Tools->Options"};
constexpr TCheckRule WorkFolderSet{WorkFolder, u"Work Folder", u"Work Folder has not been set"};
// The last value lifts the check while the action works on the server. Copy and MkDir use it; the
// other rows ask for a work folder in any case.
constexpr TCheckRule WorkFolderUnlessServerSide{WorkFolder, u"Work Folder", u"Work Folder has not been set", true};
constexpr TCheckRule PathSet{Path, u"Path", u"Path has not been set"};
constexpr TCheckRule SourceSet{Source, u"Source", u"Source has not been set"};
// A field whose target is marked Fail also has its check in the same row, and one marked Allow has
// none: Import demands Destination but not Source. Keep the two lists in step when a row changes.
constexpr TCheckRule DestinationSet{Destination, u"Destination", u"Destination has not been set"};

// Where a row has two targets, Source stands before Destination, because svn tells them apart by
// position. The beginnings of counted lines keep their blanks: "A " fits "A    docs" but not
// "Adding docs".
const std::vector<TSvnActionRow>& AllRows() {
  // Created on the first call, so it does not depend on the order in which static objects of other
  // files are set up. It is never destroyed, so references and spans into it hold until the
  // process ends.
  static const auto& rows = *new std::vector<TSvnActionRow>{
      {TSvnAction::Add,
       AddAction,
       u"TCZSubversionAdd",
       u"action.svn.add",
       u"Subversion Add",
       svcAdd,
       {u"Path", u"Quiet", u"NoRecurse", u"Force", u"AutoProperties", u"NoAutoProperties", u"Targets"},
       {},
       {{Path, Fail}},
       {LocationSet, WorkFolderSet, PathSet},
       {u"A  "},
       u"Subversion_Add"},
      {TSvnAction::Checkout,
       CheckoutAction,
       u"TCZSubversionCheckout",
       u"action.svn.checkout",
       u"Subversion Checkout",
       svcCheckout,
       {u"Source", u"Destination", u"Revision", u"NoRecurse", u"Quiet", u"IgnoreExternals", u"UserName", u"Password",
        u"Cookie", u"NoAuthCache", u"NonInteractive", u"Force"},
       {svoQuiet},
       {{Source, Fail}, {Destination, Allow}},
       {LocationSet, WorkFolderSet, SourceSet},
       {u"A  ", u"U  "},
       u"Subversion_Checkout"},
      {TSvnAction::Cleanup,
       CleanupAction,
       u"TCZSubversionCleanup",
       u"action.svn.cleanup",
       u"Subversion Cleanup",
       svcCleanup,
       {u"Path", u"OverrideRepository", u"Diff3Command"},
       {},
       {{Path, Allow}},
       {LocationSet, WorkFolderSet},
       {},
       u"Subversion_Cleanup"},
      {TSvnAction::Commit,
       CommitAction,
       u"TCZSubversionCommit",
       u"action.svn.commit",
       u"Subversion Commit",
       svcCommit,
       {u"Path", u"Quiet", u"NoRecurse", u"Comment", u"ArgsFile", u"Targets", u"NoUnlock", u"ForceLog", u"UserName",
        u"Password", u"Cookie", u"NoAuthCache", u"NonInteractive", u"EditorCommand", u"Encoding"},
       {svoQuiet, svoEncoding},
       {{Path, Allow}},
       {LocationSet, WorkFolderSet},
       {u"Replacing ", u"Sending ", u"Deleting "},
       u"Subversion_Commit"},
      {TSvnAction::Copy,
       CopyAction,
       u"TCZSubversionCopy",
       u"action.svn.copy",
       u"Subversion Copy",
       svcCopy,
       {u"Path", u"Source", u"Destination", u"Comment", u"ArgsFile", u"Revision", u"Quiet", u"UserName", u"Password",
        u"Cookie", u"NoAuthCache", u"NonInteractive", u"ForceLog", u"EditorCommand", u"Encoding", u"ServerSideCopy"},
       {svoQuiet, svoEncoding, svoEditorCmd},
       {{Source, Fail}, {Destination, Fail}},
       {LocationSet, SourceSet, DestinationSet, WorkFolderUnlessServerSide},
       {u"A  "},
       u"Subversion_Copy"},
      {TSvnAction::Export,
       ExportAction,
       u"TCZSubversionExport",
       u"action.svn.export",
       u"Subversion Export",
       svcExport,
       {u"Source", u"Destination", u"Revision", u"Quiet", u"NoRecurse", u"Force", u"UserName", u"Password", u"Cookie",
        u"NoAuthCache", u"NonInteractive", u"NativeEOL", u"IgnoreExternals"},
       {svoQuiet, svoUsername},
       {{Source, Fail}, {Destination, Allow}},
       {LocationSet, WorkFolderSet, SourceSet},
       {u"A  ", u"U  "},
       u"Subversion_Export"},
      {TSvnAction::Import,
       ImportAction,
       u"TCZSubversionImport",
       u"action.svn.import",
       u"Subversion Import",
       svcImport,
       {u"Path", u"Source", u"Destination", u"Comment", u"ArgsFile", u"Quiet", u"NoRecurse", u"UserName", u"Password",
        u"Cookie", u"NoAuthCache", u"NonInteractive", u"ForceLog", u"EditorCommand", u"Encoding", u"AutoProperties",
        u"NoAutoProperties"},
       {svoQuiet, svoEditorCmd, svoEncoding},
       {{Source, Allow}, {Destination, Fail}},
       {LocationSet, WorkFolderSet, DestinationSet},
       {u"Adding "},
       u"Subversion_Import"},
      {TSvnAction::MkDir,
       MkDirAction,
       u"TCZSubversionMkDir",
       u"action.svn.mkdir",
       u"Subversion MkDir",
       svcMkdir,
       {u"Path", u"Comment", u"ArgsFile", u"Quiet", u"UserName", u"Password", u"Cookie", u"NoAuthCache",
        u"NonInteractive", u"EditorCommand", u"Encoding", u"ForceLog", u"ServerSideDir"},
       {svoQuiet, svoEditorCmd, svoEncoding},
       {{Path, Fail}},
       {LocationSet, WorkFolderUnlessServerSide, PathSet},
       {u"A "},
       u"Subversion_MkDir"},
      {TSvnAction::Revert,
       RevertAction,
       u"TCZSubversionRevert",
       u"action.svn.revert",
       u"Subversion Revert",
       svcRevert,
       {u"Path", u"Quiet", u"Targets", u"Recursive"},
       {svoQuiet},
       {{Path, Allow}},
       {LocationSet, WorkFolderSet},
       {u"Reverted "},
       u"Subversion_Revert"},
  };
  return rows;
}

}  // namespace

std::span<const TSvnActionRow> ActionRows() { return AllRows(); }

const TSvnActionRow& ActionRow(TSvnAction action) {
  // A linear search that returns the first match: a second row for the same action would never be
  // found here.
  const auto found = std::ranges::find(AllRows(), action, &TSvnActionRow::Action);
  // Stands before the dereference, because the end iterator must not be read. A new value of the
  // enum needs its row before anything asks for it.
  Assert(found != AllRows().end(), u"the action has no row");
  return *found;
}

}  // namespace Norvik::SubversionPackage
