/*
 * Builds the plain Subversion actions from data: a constant row gives an action's names,
 * subcommand, published properties, targets and checks, and one class template turns the row into
 * a class. Describe publishes the properties that the row lists, and the constructor hands the
 * same row to the base class, which makes the command line from it. Targets are added in row order
 * up to the first that fails, so that order is also the order of svn's arguments. The functions at
 * the end hand out the class of each row.
 */
#include "PlugIns/Subversion/Actions/BaseAction.h"

namespace Norvik::SubversionPackage {
namespace {

using enum TSVNCommand;
using enum TSVNField;
using enum TIfBlank;

/// An action whose row says all: a class for each row.
template <const TSVNActionRow& Of>
class TCZSubversionCommand final : public TCZSubversionBaseAction {
  CZ_CLASS(TCZSubversionCommand, TCZSubversionBaseAction, Of.ClassName)
 public:
  // The base class keeps a reference to the row, not a copy, so a row must outlive its actions;
  // the constants below last as long as the program.
  TCZSubversionCommand() : TCZSubversionBaseAction(Of) {}
};

template <const TSVNActionRow& Of>
void TCZSubversionCommand<Of>::Describe(TClassBuilder<TCZSubversionCommand>& self) {
  // No `own` function is passed, so a published name must be one that DescribeSubversionRows
  // handles by itself or the property of a switch. Another name trips its assert.
  DescribeSubversionRows(self, Of);
}

// Quoted names are properties, while the bare Path is the field that the target is read from. A
// target needs both: without the published property, the user could not fill the field.
const TSVNActionRow AddRow{
    u"TCZSubversionAdd",
    u"action.svn.add",
    u"Subversion Add",
    svcAdd,
    {u"Path", u"Quiet", u"NoRecurse", u"Force", u"AutoProperties", u"NoAutoProperties", u"Targets"},
    {},
    {Written(Path, Fail)},
    {LocationSet, WorkFolderSet, PathSet},
    {u"A  "}};

// svn checkout takes the URL first and the folder second. Destination may be blank, as svn then
// names the folder after the last part of the URL: a URL ending in /project/trunk gives trunk.
// Password and Cookie belong together, since both edit one text, but Password is not stored and
// Cookie stores it encrypted; a row with Password alone would lose it on saving.
const TSVNActionRow CheckoutRow{u"TCZSubversionCheckout",
                                u"action.svn.checkout",
                                u"Subversion Checkout",
                                svcCheckout,
                                {u"Source", u"Destination", u"Revision", u"NoRecurse", u"Quiet", u"IgnoreExternals",
                                 u"UserName", u"Password", u"Cookie", u"NoAuthCache", u"NonInteractive", u"Force"},
                                {u"Quiet"},
                                {{Source, Fail}, Written(Destination, Allow)},
                                {LocationSet, WorkFolderSet, SourceSet},
                                {u"A  ", u"U  "}};

// Path may be blank, as svn cleanup without a path works on the folder that it starts in.
const TSVNActionRow CleanupRow{u"TCZSubversionCleanup",
                               u"action.svn.cleanup",
                               u"Subversion Cleanup",
                               svcCleanup,
                               {u"Path", u"OverrideRepository", u"Diff3Command"},
                               {},
                               {Written(Path, Allow)},
                               {LocationSet, WorkFolderSet},
                               {}};

const TSVNActionRow CommitRow{
    u"TCZSubversionCommit",
    u"action.svn.commit",
    u"Subversion Commit",
    svcCommit,
    {u"Path", u"Quiet", u"NoRecurse", u"Comment", u"ArgsFile", u"Targets", u"NoUnlock", u"ForceLog", u"UserName",
     u"Password", u"Cookie", u"NoAuthCache", u"NonInteractive", u"EditorCommand", u"Encoding"},
    {u"Quiet", u"Encoding"},
    {Written(Path, Allow)},
    {LocationSet, WorkFolderSet},
    {u"Replacing ", u"Sending ", u"Deleting "}};

// Both targets fail when blank, because svn copy has no default for either side. ServerSideCopy
// sets the ServerSide field, and the work folder is then not demanded.
const TSVNActionRow CopyRow{
    u"TCZSubversionCopy",
    u"action.svn.copy",
    u"Subversion Copy",
    svcCopy,
    {u"Path", u"Source", u"Destination", u"Comment", u"ArgsFile", u"Revision", u"Quiet", u"UserName", u"Password",
     u"Cookie", u"NoAuthCache", u"NonInteractive", u"ForceLog", u"EditorCommand", u"Encoding", u"ServerSideCopy"},
    {u"Quiet", u"Encoding", u"EditorCommand"},
    {{Source, Fail}, Written(Destination, Fail)},
    {LocationSet, SourceSet, DestinationSet, WorkFolderUnlessServerSide},
    {u"A  "}};

// Only Destination is Written: svn reads Source and changes nothing there, so the guard has no say
// in it.
const TSVNActionRow ExportRow{
    u"TCZSubversionExport",
    u"action.svn.export",
    u"Subversion Export",
    svcExport,
    {u"Source", u"Destination", u"Revision", u"Quiet", u"NoRecurse", u"Force", u"UserName", u"Password", u"Cookie",
     u"NoAuthCache", u"NonInteractive", u"NativeEOL", u"IgnoreExternals"},
    {u"Quiet", u"UserName"},
    {{Source, Fail}, Written(Destination, Allow)},
    {LocationSet, WorkFolderSet, SourceSet},
    {u"A  ", u"U  "}};

// Neither target is Written, as Source is only read and Destination is a place in the repository.
// svn import takes the folder before the URL and falls back to the current folder, so Source may
// be blank and Destination may not.
const TSVNActionRow ImportRow{u"TCZSubversionImport",
                              u"action.svn.import",
                              u"Subversion Import",
                              svcImport,
                              {u"Path", u"Source", u"Destination", u"Comment", u"ArgsFile", u"Quiet", u"NoRecurse",
                               u"UserName", u"Password", u"Cookie", u"NoAuthCache", u"NonInteractive", u"ForceLog",
                               u"EditorCommand", u"Encoding", u"AutoProperties", u"NoAutoProperties"},
                              {u"Quiet", u"EditorCommand", u"Encoding"},
                              {{Source, Allow}, {Destination, Fail}},
                              {LocationSet, WorkFolderSet, DestinationSet},
                              {u"Adding "}};

// ServerSideDir and Copy's ServerSideCopy are two names for the one ServerSide field, so a row
// should publish just one of them.
const TSVNActionRow MkDirRow{
    u"TCZSubversionMkDir",
    u"action.svn.mkdir",
    u"Subversion MkDir",
    svcMkdir,
    {u"Path", u"Comment", u"ArgsFile", u"Quiet", u"UserName", u"Password", u"Cookie", u"NoAuthCache", u"NonInteractive",
     u"EditorCommand", u"Encoding", u"ForceLog", u"ServerSideDir"},
    {u"Quiet", u"EditorCommand", u"Encoding"},
    {Written(Path, Fail)},
    {LocationSet, WorkFolderUnlessServerSide, PathSet},
    {u"A "}};

// Revert is local work that contacts no repository, hence no login properties.
const TSVNActionRow RevertRow{u"TCZSubversionRevert",
                              u"action.svn.revert",
                              u"Subversion Revert",
                              svcRevert,
                              {u"Path", u"Quiet", u"Targets", u"Recursive"},
                              {u"Quiet"},
                              {Written(Path, Allow)},
                              {LocationSet, WorkFolderSet},
                              {u"Reverted "}};

}  // namespace

// The rows and the template are local to this file, so these functions are the way to reach the
// classes. A new row needs its own function here, since a class comes into being only where its
// instantiation is named.
const TClassInfo& AddAction() { return TCZSubversionCommand<AddRow>::Class(); }
const TClassInfo& CheckoutAction() { return TCZSubversionCommand<CheckoutRow>::Class(); }
const TClassInfo& CleanupAction() { return TCZSubversionCommand<CleanupRow>::Class(); }
const TClassInfo& CommitAction() { return TCZSubversionCommand<CommitRow>::Class(); }
const TClassInfo& CopyAction() { return TCZSubversionCommand<CopyRow>::Class(); }
const TClassInfo& ExportAction() { return TCZSubversionCommand<ExportRow>::Class(); }
const TClassInfo& ImportAction() { return TCZSubversionCommand<ImportRow>::Class(); }
const TClassInfo& MkDirAction() { return TCZSubversionCommand<MkDirRow>::Class(); }
const TClassInfo& RevertAction() { return TCZSubversionCommand<RevertRow>::Class(); }

}  // namespace Norvik::SubversionPackage
