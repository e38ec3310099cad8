#pragma once

// The guard before every operation that removes or replaces what a user did not name file by file: deleting, cleaning,
// moving or renaming a folder, deleting or moving by a mask, whatever deletes or moves the files of a file set, and
// every destination that receives files that may replace others. It refuses, before anything is changed, with
// `EGuardedPath` ("Operation not permitted"), when
// - the folder is "/", one directly below it, the user's home (`HOME`, and the passwd entry's home), or the folder of
//   a running project or one above it, after "." and ".." are collapsed by text and after the links that lead to its
//   parent are followed; with `TLinks::Follow` a link at its end too. A second name for one of them, such as a bind
//   mount, is known by its identity, and so is what a walk opened;
// - a mask has no literal character, only "*", "?" and "." ("*", "*.*", "**", "?*"): it takes the whole folder, so the
//   folder is guarded as above, and so is that of a walk that descends or purges;
// - the references that the path as the user wrote it starts with, all of them up to its first literal character,
//   give empty text or only separators, or name "/" once "." and ".." are taken away by text and a relative value is
//   put after the current folder, from which the path starts; whatever follows them. With an empty %Out%, "%Out%/usr"
//   is "/usr", "%Out%usr" is relative and "%Out%.." is the folder above the current one; "%A%/usr" is "/usr" with A =
//   "/.", "/.." or "//.", and with A = "." in a build started in "/". A value that names a folder below the root, such
//   as "/usr", or "." in the project's folder, stays allowed. A destination is guarded by this rule alone, so that one
//   written as a plain path, such as "/usr/local/bin", stays the user's choice.
// The file layer's own deletes and moves check the first rule themselves. An operation that knows the written text or
// walks by a mask calls `GuardPath`, `GuardFileSpec`, `GuardWalk` or `GuardDestination` first.

#include <span>

#include "Platform/Files/FileSystem.h"
#include "Platform/Kernel/Handle.h"

namespace Norvik::Os {

/// A path as the user wrote it and as it was expanded.
struct TWrittenPath {
  String Written;
  String Expanded;
  /// The references that `Written` starts with, all of them up to its first literal character, such as "%A%%B%" of
  /// "%A%%B%/usr"; empty when it starts with a literal character.
  String Lead;
  /// What `Lead` gave.
  String LeadValue;

  /// A path that the program built, with nothing written by a user.
  static TWrittenPath Built(StringView path) { return {String(path), String(path), {}, {}}; }
};

/// What the operation does to the path, which its message names. A destination receives by `Copy`, `Move`, `Rename`
/// or `Write`.
enum class TGuardedOperation { Delete, Clean, Move, Rename, Copy, Write };
/// Whether an operation stays in its folder or also goes through its subfolders.
enum class TDepth { Folder, Tree };

/// A refusal: `Code()` is `EPERM`, and the message says why, and then "Operation not permitted".
class EGuardedPath final : public EOSError {
 public:
  using EOSError::EOSError;
};

/// Adds the folder of a project file, and so every folder above it, to those that the first rule keeps, while it
/// lives. The core holds one for each running build, since the file layer knows nothing of projects.
class TProtectedProjectFolder {
 public:
  explicit TProtectedProjectFolder(StringView projectFile);
  ~TProtectedProjectFolder();
  TProtectedProjectFolder(const TProtectedProjectFolder&) = delete;
  TProtectedProjectFolder& operator=(const TProtectedProjectFolder&) = delete;
};

/// Whether the path is guarded by the first rule. Only a folder, or a link that leads to one, can be; `links` says
/// whether a link at the end is followed.
bool IsGuardedFolder(StringView path, TLinks links = TLinks::Keep);
/// The same for an open folder, known by its identity alone: a deletion checks what it opened, since the path may lead
/// elsewhere by then.
bool IsGuardedFolder(const THandle& folder);
/// Whether a mask takes every name of its folder: it is empty, or has only "*", "?" and ".".
bool TakesEveryName(StringView mask);

/// Refuses the operation on the folder or entry `path`, by the first and third rules.
void GuardPath(const TWrittenPath& path, TGuardedOperation operation, TLinks links = TLinks::Keep);
/// Refuses a search of the folder of `spec` for its mask, such as "build/*.o", by all three rules. The folder is
/// guarded when the mask takes every name or the search goes through the subfolders.
void GuardFileSpec(const TWrittenPath& spec, TGuardedOperation operation, TDepth depth);
/// The same for a walk of `folder` with `masks`, such as that of a file set below its base folder.
void GuardWalk(const TWrittenPath& folder, std::span<const String> masks, TGuardedOperation operation, TDepth depth);
/// Refuses a destination that would receive files, or a file, by the third rule alone.
void GuardDestination(const TWrittenPath& destination, TGuardedOperation operation);

}  // namespace Norvik::Os
