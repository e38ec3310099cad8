/*
 * Moves a folder to a new full path for an action. Validate requires both paths, and Execute
 * expands them, judges the source and the destination separately and leaves the work to MovePath.
 * A system error that MovePath throws fails the action, while an entry that it reports through the
 * callback is only logged as a warning.
 */
#include "Platform/Files/FileOperations.h"
#include "PlugIns/FileAndMiscPackage/Common/Helpers.h"

namespace Norvik::FilePackage {
namespace {

class TCZMoveDirectoryAction final : public TCZAction {
  CZ_CLASS(TCZMoveDirectoryAction, TCZAction)
 public:
  String Directory;
  String DestinationDirectory;

  String GetFormattedDescription() const override {
    return Format(u"%s [%s -> %s]", GetActionName(), Directory, DestinationDirectory);
  }

 protected:
  bool Validate(ICZActionValidationError& error) override;
  bool Execute() override;
};

void TCZMoveDirectoryAction::Describe(TClassBuilder<TCZMoveDirectoryAction>& self) {
  self.StoredAs(u"action.directory.move")
      .Action({.Name = u"Move Directory",
               .HelpTopic = 3110,
               .QuickHelp = u"Plugins\\MoveDirectory.html",
               .Keywords = u"Folder"});
  CZ_PROPERTY(self, Directory).Writes().Caption(u"Source Directory").Help(u"Source directory to move");
  CZ_PROPERTY(self, DestinationDirectory)
      .Writes()
      .Caption(u"Destination Directory")
      .Help(u"New complete path for the directory");
}

// Both checks run even if the first one fails, because the first result is stored and the second
// call is the left operand of the &&. Written as hasSource && Require(...), a missing source would
// hide a missing destination.
bool TCZMoveDirectoryAction::Validate(ICZActionValidationError& error) {
  const bool hasSource = Require(error, Directory, u"Source directory", u"A source directory has not been specified");
  return Require(error, DestinationDirectory, u"Destination directory",
                 u"A destination directory has not been specified") &&
         hasSource;
}

bool TCZMoveDirectoryAction::Execute() {
  const std::optional<Os::TWrittenPath> path = TryExpandPath(u"Directory", Directory);
  // The destination is expanded only if the source was, so an empty destination stands for a
  // failure of either. The single test below therefore also covers the later use of path.
  const std::optional<Os::TWrittenPath> destination =
      path ? TryExpandPath(u"DestinationDirectory", DestinationDirectory) : std::nullopt;
  if (!destination) return false;
  const String& source = path->Expanded();
  const String& target = destination->Expanded();
  // An existing target is not replaced, as the overwrite mode is Never. Entries left out of a copy
  // reach the callback one at a time and do not change the result: the action still ends with the
  // success message, so the warnings are the only sign that part of the tree stayed at the source.
  try {
    // To another file system the tree is copied, less what cannot go there, which stays and is named.
    Os::MovePath(Os::GuardPath(*path, Os::TGuardedOperation::Move),
                 Os::GuardDestination(*destination, Os::TGuardedOperation::Move), Os::TOverwrite::Never, {},
                 [this](const Os::EOSError& leftOut) { SendMessage(leftOut.Message(), Warning); });
  } catch (const Os::EOSError& error) {
    return FailWith(*this, Format(u"Error moving Directory : %s to : %s", source, target), u"Error : ", error);
  }
  SendMessage(Format(u"Directory : %s moved to : %s", source, target), Success);
  return true;
}

}  // namespace

const TClassInfo& MoveDirectoryAction() { return TCZMoveDirectoryAction::Class(); }

}  // namespace Norvik::FilePackage
