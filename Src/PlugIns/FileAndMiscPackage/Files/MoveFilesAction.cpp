#include "PlugIns/FileAndMiscPackage/Common/Helpers.h"
#include "PlugIns/FileAndMiscPackage/Files/CopyMoveAction.h"

namespace Norvik::FilePackage {
namespace {

class TMoveFilesAction final : public TCustomCopyFilesAction {
  CZ_CLASS(TMoveFilesAction, TCustomCopyFilesAction)
 protected:
  TVerb Verb() const override { return {u"Move", u"Moving", u"Moved", Os::TGuardedOperation::Move}; }
  /// A move takes the link itself, as `mv` does, and so does its copy to another file system.
  Os::TCopyScope Scope() const override { return Os::TCopyScope::Tree; }

  std::optional<Os::TGuardedPath> CheckFileSpec(const Os::TWrittenPath& spec) const override {
    return Os::GuardFileSpec(spec, Os::TGuardedOperation::Move, FRecurse ? Os::TDepth::Tree : Os::TDepth::Folder);
  }

  bool DoCopyMove(const Os::TFolderEntry& source, const Os::TGuardedPath* leaving, const Os::TGuardedPath& target,
                  Os::TOverwrite overwrite, const Os::TCopyProgress& progress) override {
    if (source.Path == target.Path()) {
      SendMessage(u"Skipping same file " + source.Path);
      return true;
    }
    try {
      Os::MovePath(*leaving, target, overwrite, progress);
    } catch (const Os::EOSError& error) {
      // A pipe, socket or device stays where it is, which the warning says.
      if (error.Code() != EXDEV || source.Status.Kind != Os::TFileKind::Special) throw;
      SendMessage(error.Message(), Warning);
      return false;
    }
    return true;
  }
};

void TMoveFilesAction::Describe(TClassBuilder<TMoveFilesAction>& self) {
  self.StoredAs(u"action.file.move")
      .Action({.Name = u"Move File(s)", .HelpTopic = 555, .QuickHelp = u"Plugins\\MoveFiles.html"});
  DescribeTexts(self, {.Section = u"Move Files",
                       .FileSpec = u"The file specification of the files to move. Wildcards (*, ?) may be used",
                       .Recurse = u"move files in subdirectories also",
                       .ClearAttributes = u"Clear the files attribute flags after the move",
                       .LogFilesAffected = u"Logs the full name/path of the file before and after the move"});
}

}  // namespace

const TClassInfo& MoveFilesAction() { return TMoveFilesAction::Class(); }

}  // namespace Norvik::FilePackage
