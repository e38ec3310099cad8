#pragma once

#include "PlugIns/ExtrasPackage/Package.h"

namespace Norvik::ExtrasPackage {

CZ_ENUM(TDateMatchMode, dmStatic, dmLastRun, dmFileFolderNewest, dmFileFolderOldest);

/// The last run of an action that has none stored: 2005-01-01 00:00.
inline constexpr TDateTime DateEpoch{38353};

/// The comparison selection matches no file.
CZ_EXCEPTION(EFileNotFoundException, Exception);

/// Skips its children, or fails, when none of the files that it watches is newer than a comparison date: a fixed date,
/// its own last run, or the newest or oldest date of other files. The last run is kept in the project's information,
/// and moves only when a run got past the children without a failure.
class TFileDependencyAction final : public TCZAction {
  CZ_CLASS(TFileDependencyAction, TCZAction)
 public:
  String FileNames;
  bool RecurseFolders{false};
  bool LogMatches{true};
  bool FailIfFilesNonExistent{false};
  bool Fail{false};
  TDateMatchMode MatchMode{TDateMatchMode::dmLastRun};
  TDateTime StaticDate{Now()};
  String DateFileFolderPath;
  bool DateFolderRecurse{false};
  bool AllowTolerance{false};
  int ToleranceLength{1};  // minutes
  bool AllowOverride{false};
  String OverrideVariable;
  bool ExecuteOnFileNotFound{false};

  /// `DateEpoch` when none is stored, or what is stored does not read as a number.
  TDateTime GetLastRunDateTime() const;
  /// Writes only a value that differs from the stored one.
  void SetLastRunDateTime(TDateTime value);

 protected:
  bool Execute() override;
  void GetNextActionSource(TCZNextActionSourceState state, TCZNextAction& next) override;

 private:
  /// A file that exists, with its modification time.
  struct TFoundFile {
    String Name;
    TDateTime Modified;
  };
  struct TFoundFiles {
    std::vector<TFoundFile> Files;
    /// Whether a plain file name was missing.
    bool IsMissing{false};
  };

  std::optional<bool> CheckOverride();
  bool FilesHaveChanged();
  TDateTime MatchDateTime();
  TDateTime FileFolderDateTime();
  TFoundFiles ExpandPathNames(StringView text, bool recurse);
  void StoreLastRun();

  /// The outcome of the last check.
  bool FChanged{false};
  /// The moment that the last successful run in `dmLastRun` began, until it is stored.
  std::optional<TDateTime> FPendingLastRun;
};

}  // namespace Norvik::ExtrasPackage
