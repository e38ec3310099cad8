#pragma once

// The guard before every operation that removes or replaces what a user did not name file by file: deleting, cleaning,
// moving or renaming a folder, deleting or moving by a mask, and whatever deletes or moves the files of a file set. It
// refuses, before anything is changed, with `EGuardedPath` ("Operation not permitted"), when
// - the folder is "/", one directly below it, or the user's home (`HOME`, and the passwd entry's home), after "." and
//   ".." are collapsed by text and after the links that lead to its parent are followed; with `TLinks::Follow` a link
//   at its end too. A second name for the root or a folder below it, such as a bind mount, is known by its identity;
// - a mask has no literal character, only "*", "?" and "." ("*", "*.*", "**", "?*"): it takes the whole folder, so the
//   folder is guarded as above, and so is that of a walk that descends or purges;
// - the path as the user wrote it begins with a variable reference whose value is empty and a separator follows it:
//   with an empty %Out%, "%Out%/usr" is "/usr".
// The file layer's own deletes and moves check the first rule themselves. An operation that knows the written text or
// walks by a mask calls `GuardPath` or `GuardFileSpec` first.

#include <span>

#include "Platform/Files/FileSystem.h"
#include "Platform/Kernel/Handle.h"

namespace Norvik::Os {

/// A path as the user wrote it and as it was expanded.
struct TWrittenPath {
  String Written;
  String Expanded;
  /// The variable reference that `Written` starts with, such as "%Out%", when its value was empty and a separator
  /// follows it; otherwise empty.
  String EmptyLead;

  /// A path that the program built, with nothing written by a user.
  static TWrittenPath Built(StringView path) { return {String(path), String(path), {}}; }
};

/// What the operation does to the path, which its message names.
enum class TGuardedOperation { Delete, Clean, Move, Rename };
/// Whether an operation stays in its folder or also goes through its subfolders.
enum class TDepth { Folder, Tree };

/// A refusal: `Code()` is `EPERM`, and the message says why, and then "Operation not permitted".
class EGuardedPath final : public EOSError {
 public:
  using EOSError::EOSError;
};

/// Whether the path is "/", a folder directly below it or the user's home, by the first rule. Only a folder, or a link
/// that leads to one, can be; `links` says whether a link at the end is followed.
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

}  // namespace Norvik::Os
