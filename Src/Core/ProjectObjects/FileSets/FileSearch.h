#pragma once

#include "Core/ProjectObjects/FileSets/Filters.h"
#include "Core/ProjectObjects/FileSets/Patterns.h"
#include "Platform/Files/DeletionGuard.h"

namespace Norvik::Core {

/// An entry of a file set, which may be a folder.
struct TFileRec {
  /// The path as the walk found it: a judged base folder's `Found` takes it.
  Os::TFoundPath Found;
  /// Of the last write, in whole seconds.
  Os::TFileTime Time;
  int64_t Size{0};

  const String& Path() const { return Found.Path(); }
};

/// One walk of the disk for a file set whose patterns and filters have been prepared.
struct TFileSearch {
  String BaseDirectory;
  std::vector<Ref<ICZFileSetPattern>> Includes;
  std::vector<Ref<ICZFileSetPattern>> Excludes;
  std::vector<Ref<ICZFileSetFilter>> Filters;
  bool RecurseHiddenSystem{false};
  /// Once it answers true, the search ends with what it has found.
  std::function<bool()> IsStopRequested;

  /// Pattern by pattern, the entries of a folder before those of its subfolders, and each path once. An empty base, a
  /// pattern that was never prepared and a folder that cannot be listed give nothing.
  std::vector<TFileRec> Run() const;
  /// Refuses an operation on what the search finds below `base`, the written form of `BaseDirectory`, by the deletion
  /// guard: `depth` is `TDepth::Tree` for one that purges the folders it finds.
  Os::TGuardedPath Guard(const Os::TWrittenPath& base, Os::TGuardedOperation operation, Os::TDepth depth) const;
};

}  // namespace Norvik::Core
