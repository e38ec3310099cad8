/*
 * Empties a folder for an action and reports the outcome in its log. Execute expands the path,
 * checks that the folder exists and hands the guarded path to CleanFolder together with an
 * observer. That observer throws at the first failure, and the handler in Execute turns the
 * exception into a failed action.
 */
#include "PlugIns/FileAndMiscPackage/Folders/FolderDeletion.h"

namespace Norvik::FilePackage {
namespace {

/// Stops at the first thing that stays.
class TCleaning final : public TPatientDeletion {
 public:
  using TPatientDeletion::TPatientDeletion;

  void FileFailed(StringView path, int code) override { throw Os::EOSError(code, u"delete", path); }

  // The base class has already tried twice when a code comes back: with EnableDelay it waits 100
  // ms, tries, waits 1000 ms and tries again. A code that is left goes the same way as a failed
  // file, so a folder that stays ends the run too.
  int RemoveFolder(StringView folder, const std::function<int()>& remove) override {
    if (const int code = TPatientDeletion::RemoveFolder(folder, remove)) FileFailed(folder, code);
    return 0;
  }
};

class TCleanDirectoryAction final : public TCZAction {
  CZ_CLASS(TCleanDirectoryAction, TCZAction)
 public:
  String Directory;
  bool FailIfNoDirectory{true};
  bool EnableDelay{false};

  String GetFormattedDescription() const override { return u"Clean Directory [ " + Directory + u" ]"; }

 protected:
  bool Execute() override;
};

void TCleanDirectoryAction::Describe(TClassBuilder<TCleanDirectoryAction>& self) {
  self.StoredAs(u"action.directory.clean")
      .Action({.Name = u"Clean Directory", .HelpTopic = 5531, .Keywords = u"Folder Directory Clean"});
  CZ_PROPERTY(self, Directory).Writes();
  CZ_PROPERTIES(self, FailIfNoDirectory, EnableDelay);
}

bool TCleanDirectoryAction::Execute() {
  const std::optional<Os::TWrittenPath> path = TryExpandPath(u"Directory", Directory);
  if (!path) return false;
  const String* folder = &path->Expanded();
  // One flag sets both the level of the message and the result: a missing folder is an error and a
  // failure when FailIfNoDirectory is set, otherwise plain information and a success.
  if (!Os::DirectoryExists(*folder)) {
    SendMessage(u"Directory not found : " + *folder, FailIfNoDirectory ? Error : Information);
    return !FailIfNoDirectory;
  }
  SendMessage(u"Cleaning directory : " + *folder);
  try {
    // A link that the user names is emptied too, so the guard follows it.
    Os::CleanFolder(Os::GuardPath(*path, Os::TGuardedOperation::Clean, Os::TLinks::Follow), Os::TDeletion::Forced, {},
                    TCleaning(*this, EnableDelay));
  } catch (const Os::EOSError& error) {
    return Fail({u"Unable to clean directory : " + *folder, error.Message()});
  }
  SendMessage(u"Directory Cleaned", Success);
  return true;
}

}  // namespace

const TClassInfo& CleanDirectoryAction() { return TCleanDirectoryAction::Class(); }

}  // namespace Norvik::FilePackage
