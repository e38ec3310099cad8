#pragma once

#include "Platform/Files/DeletionGuard.h"

namespace Norvik::Core {

/// The folder that a program starts in. What the program writes by a relative name lands there, so a folder that a
/// user's text names is a destination, and this is made only of a path that the guard judged, of the folder that
/// holds the program, or of nothing: the current folder.
class TStartFolder {
 public:
  /// The current folder.
  TStartFolder() = default;
  /// A folder that the guard judged as one handed to the program, its last name too; an empty one is the current
  /// folder.
  TStartFolder(const Os::THandedFolder& folder) : FPath(folder.Path().Path()) {}  // NOLINT(google-explicit-constructor)
  /// The folder of a file that the guard judged, such as a project that the tool reads beside what it writes.
  static TStartFolder OfFile(const Os::TGuardedPath& file);
  /// The folder that holds the program that starts, which is where its own files lie: a program that the user names
  /// as it stands, or one found on the search path.
  static TStartFolder OfProgram(StringView executable);

  /// Empty for the current folder.
  const String& Path() const { return FPath; }
  bool IsCurrent() const { return FPath.empty(); }

 private:
  explicit TStartFolder(String path) : FPath(std::move(path)) {}

  String FPath;
};

}  // namespace Norvik::Core
