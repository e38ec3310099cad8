#pragma once

// The names of the program's own files, which no reference of a user's leads: its temporary files and folders, the
// files of the product's and the settings' folders, and the files that it names after a project's own file. Only the
// makers below give a `TOwnPath`, and `TGuardedPath::Own` (DeletionGuard.h) takes nothing else, so a text that a user
// wrote reaches the file layer's changing operations only through the guard.

#include "Platform/Rtl/String.h"

namespace Norvik::Os {

class TOwnPath {
 public:
  const String& Path() const { return FPath; }
  operator StringView() const { return FPath; }  // NOLINT(google-explicit-constructor): it is read as a name

  /// The same name with `suffix` after it: a journal ("-journal"), a second extension (".d"). A suffix with a
  /// separator, or one that makes the last part "..", which would lead elsewhere, raises.
  TOwnPath Plus(StringView suffix) const;
  /// The same name with its extension changed, such as the lock beside a log; an extension begins with ".".
  TOwnPath WithExtension(StringView extension) const;

 private:
  explicit TOwnPath(String path) : FPath(std::move(path)) {}
  friend TOwnPath TemporaryName(StringView prefix);
  friend TOwnPath NewTemporaryFolder(StringView prefix);
  friend TOwnPath ProductFile(StringView path);
  friend TOwnPath ProjectOwnFile(StringView projectFile, StringView extension);
  friend TOwnPath FixtureFile(StringView path);

  String FPath;
};

/// Makes an empty, private file with a name of its own in the temporary folder, and answers its name.
TOwnPath TemporaryName(StringView prefix);
/// Makes a folder that only its owner may enter, with a name of its own, in the temporary folder.
TOwnPath NewTemporaryFolder(StringView prefix);
/// A file or folder of the product's own folders, or one of those folders: this user's, the machine's or the
/// session's (ProductFiles.h), the program's, or the temporary folder. Any other path, and one with a ".." part,
/// raises: a path that a user wrote is judged instead.
TOwnPath ProductFile(StringView path);
/// The file of the project that is loaded, as the project names it, with its extension changed to `extension`, such as
/// the log archive or a file of settings beside it; with an empty extension, the project's file itself. The name of a
/// project's file is the program's own, not one that an action expanded.
TOwnPath ProjectOwnFile(StringView projectFile, StringView extension);
/// A file that a test made for itself. Only the tests' support defines it, so a library or a program that calls it
/// does not link.
TOwnPath FixtureFile(StringView path);

}  // namespace Norvik::Os
