#pragma once

#include <unordered_map>
#include <unordered_set>

#include "Core/Utils/Require.h"
#include "Platform/Files/FileOperations.h"
#include "Platform/Files/FileSystem.h"
#include "PlugIns/FileAndMiscPackage/Package.h"

namespace Norvik::FilePackage {

/// What a search needs for an action's `Recurse` option.
inline Os::TFolderFilter Subfolders(bool recurse) { return recurse ? Os::AllFolders : Os::TFolderFilter(); }

inline bool IsHiddenOrSystem(const Os::TFolderEntry& entry) {
  return Os::GetFileAttributes(entry, {Os::TFileAttribute::Hidden, Os::TFileAttribute::System}) !=
         Os::TFileAttributes();
}

/// Gives a file that was copied or moved no attributes. A link that was moved does not change what it leads to.
void ClearAllAttributes(const Os::TGuardedPath& fileName);

/// The lines that a file action gives for a failure of the file layer, after its own: `prefix` with the system's
/// message, as the action has always said it, and after a refusal of the guard, also one that a link on the way
/// caused, or a failure for a reason of the file layer's own (such as a link that leads nowhere, or what changed
/// while it was moved), the line that says which path was stopped and why. Every file action words such a failure
/// through this.
std::vector<String> SystemLines(StringView prefix, const Os::EOSError& error);
/// The same lines as one text.
String SystemText(StringView prefix, const Os::EOSError& error);

/// Fails the action with its own line, and then the system's lines.
bool FailWith(TCZAction& action, StringView own, StringView prefix, const Os::EOSError& error);

/// The way from `baseFolder` to `fileName`, such as "a/b.txt"; nothing for a file outside it. An action that keeps a
/// hierarchy puts this below its destination.
std::optional<String> PathBelow(StringView baseFolder, StringView fileName);

/// A half is rounded to the even neighbour. 0 when there is nothing to do.
int Percentage(int64_t done, int64_t total);

/// Makes the folders of target files, each only once. Below a destination that mirrors a source folder, each folder
/// that it makes is made so that none but its owner may enter it, and takes the mode and time that the folder it
/// mirrors had when it was made, once all are filled (`TakeSourceStatus`), as `cp -a` gives them: a 0700 folder is
/// never more open than 0700, neither while it fills nor after a copy that failed, and a move's folders keep their
/// times although their files leave the sources.
class TFolderMaker {
 public:
  TFolderMaker() = default;
  /// Folders below `destination` mirror those below `source`; a move's keep their owner and group too.
  TFolderMaker(Os::TGuardedPath destination, String source, Os::TOwnership ownership)
      : FMirror(TMirror{std::move(destination), std::move(source), ownership}) {}

  void MakeFolderOf(const Os::TGuardedPath& fileName);
  /// Makes the folder itself, with those above it; `source`, where the caller read it already, is the status of the
  /// folder that it mirrors, which is then not read again.
  void MakeFolder(const Os::TGuardedPath& folder, const Os::TFileStatus* source = nullptr);
  /// The status of a source folder that a search enters, which the folder made to mirror it then takes, not reading
  /// it again.
  void Entering(const Os::TFolderEntry& folder);
  /// Gives each folder that it made below the destination the status of the one that it mirrors, deepest first.
  void TakeSourceStatus();
  /// The same once the copy failed or was stopped, as `cp -a` still gives them: the failure that ended the copy is
  /// what is reported, so one here is passed over.
  void TakeSourceStatusAfterFailure() noexcept;

 private:
  struct TMirror {
    Os::TGuardedPath Destination;
    String Source;
    Os::TOwnership Ownership;
  };

  /// The folders made, deepest first, which it then no longer holds.
  std::vector<std::pair<Os::TGuardedPath, Os::TFileStatus>> TakeMade();
  /// Makes the level `way` below the destination, whose folder above is there, unless it is there already.
  void MakeLevel(const String& way, const Os::TFileStatus* source);

  /// The folders that it made or found, by their paths without a separator at the end: each is looked up once.
  std::unordered_set<String> FPresent;
  /// The statuses of the source folders that a search entered, by their ways below the source, until one is mirrored.
  std::unordered_map<String, Os::TFileStatus> FEntered;
  std::optional<TMirror> FMirror;
  bool FHasDestination{false};
  /// The folders made below the destination, with the status of the source folders that they mirror.
  std::vector<std::pair<Os::TGuardedPath, Os::TFileStatus>> FMade;
};

}  // namespace Norvik::FilePackage
