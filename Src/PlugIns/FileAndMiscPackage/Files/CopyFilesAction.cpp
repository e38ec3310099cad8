/*
 * Supplies what is special to copying within the shared copy/move action: its words, the scope
 * that decides how links are taken, and the call that gets one file across. The base class walks
 * the file spec and calls back into this class for each file that its options let through.
 */
#include "PlugIns/FileAndMiscPackage/Files/CopyMoveAction.h"

namespace Norvik::FilePackage {
namespace {

class TCopyFilesAction final : public TCustomCopyFilesAction {
  CZ_CLASS(TCopyFilesAction, TCustomCopyFilesAction)
 protected:
  TVerb Verb() const override { return {u"Copy", u"Copying", u"Copied", Os::TGuardedOperation::Copy}; }
  /// With recursion a tree; without it, the files that the file spec names.
  Os::TCopyScope Scope() const override { return FRecurse ? Os::TCopyScope::Tree : Os::TCopyScope::Named; }

  // The judged source path goes unused, since a copy leaves its source in place. The lambda lets a
  // long copy notice a request to terminate. True is answered whenever CopyFound returns, and that
  // makes the base class count the file.
  bool DoCopyMove(const Os::TFolderEntry& source, const Os::TGuardedPath* /*leaving*/, const Os::TGuardedPath& target,
                  Os::TOverwrite overwrite, const Os::TCopyProgress& progress) override {
    Os::CopyFound(
        source, target, Scope(), overwrite, [this] { return IsTerminateRequested(); }, progress);
    return true;
  }
};

void TCopyFilesAction::Describe(TClassBuilder<TCopyFilesAction>& self) {
  self.StoredAs(u"action.file.copy")
      .Action({.Name = u"Copy File(s)", .HelpTopic = 554, .QuickHelp = u"Plugins\\CopyFiles.html"});
  // Published here, not by the base class; CopyFrame looks this property up by name to decide
  // whether to show its Recurse box.
  self.Property(u"Recurse", &TCopyFilesAction::FRecurse, &TCopyFilesAction::SetRecurse);
  DescribeTexts(self, {.Section = u"Copy Files",
                       .FileSpec = u"The file specification of the files to copy. Wildcards (*, ?) may be used",
                       .Recurse = u"copy files in subdirectories also",
                       .ClearAttributes = u"Clear the files attribute flags after the copy",
                       .LogFilesAffected = u"Logs the full name/path of the file before and after the copy"});
}

}  // namespace

const TClassInfo& CopyFilesAction() { return TCopyFilesAction::Class(); }

}  // namespace Norvik::FilePackage
