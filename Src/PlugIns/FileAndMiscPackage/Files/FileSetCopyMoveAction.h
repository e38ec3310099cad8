#pragma once

#include <unordered_set>

#include "Core/BuiltInActions/FileSetBaseAction.h"
#include "PlugIns/FileAndMiscPackage/Common/Helpers.h"

namespace Norvik::FilePackage {

/// For a target that exists: fail, replace it unless it is read-only, replace it even then, or skip the file.
CZ_ENUM(TCopyOverwriteMode, owFail, owOverwrite, owReadOnly, owIgnore);

class TCZFileSetCopyMoveAction final : public TFileSetBaseAction {
  CZ_CLASS(TCZFileSetCopyMoveAction, TFileSetBaseAction)
 public:
  TCZFileSetCopyMoveAction() { SetCanTerminate(true); }

  String DestinationFolder;
  bool RecreateHierarchy{true};
  bool Move{false};
  bool FailIfFileNotFound{false};
  bool RefreshBefore{false};
  TCopyOverwriteMode OverwriteMode{TCopyOverwriteMode::owFail};
  bool ClearAttributes{false};

  String GetFormattedDescription() const override;

 protected:
  bool DoFileSetOperation(ICZFileSet& fileSet) override;

 private:
  struct TRun {
    int64_t TotalBytes{0};
    int64_t DoneBytes{0};
    int Percent{0};
    TFolderMaker Folders;
    /// The links that it made, through which it never writes.
    std::unordered_set<String> MadeLinks;
  };

  StringView Verb() const { return Move ? u"Moving" : u"Copying"; }
  /// False when it was terminated.
  /// `leaving` is the judged base that the files of a move leave.
  bool ProcessAll(ICZFileSet& fileSet, const Os::TGuardedPath* leaving, const Os::TGuardedPath& destination);
  String RelativeTarget(StringView baseFolder, StringView file);
  /// Refuses a target that is a link which this run made, or lies below one: what the set lists after it must not be
  /// written where the link leads. Only listings that overlap, or put files side by side, meet one.
  static void RefuseMadeLink(const Os::TGuardedPath& target, const TRun& run);
  /// Makes a folder that the set lists, for a copy and a move alike.
  void MakeFolder(StringView source, const Os::TFileStatus& status, const Os::TGuardedPath& target, TRun& run);
  /// `status` is the source's, a link's own.
  void ProcessFile(const Os::TFoundPath& source, const Os::TFileStatus& status, const Os::TGuardedPath* moved,
                   const Os::TGuardedPath& target, TRun& run);
  /// False to skip the file. `links` says whether a link in the target's place counts as what it leads to.
  bool MayReplace(StringView target, Os::TLinks links);
};

}  // namespace Norvik::FilePackage
