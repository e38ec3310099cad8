#pragma once

#include "Platform/Files/DeletionGuard.h"
#include "PlugIns/FileAndMiscPackage/Package.h"

namespace Norvik::FilePackage {

CZ_ENUM(TTouchOperation, toFiles, toDirs, toFilesDirs);

class TTouchFilesAction final : public TCZAction {
  CZ_CLASS(TTouchFilesAction, TCZAction)
 public:
  TDateTime DateTime{Now()};
  String FileSpec;
  bool TouchDate{true};
  bool TouchTime{true};
  bool TouchReadOnly{false};
  bool Recurse{false};
  bool UseNow{false};
  bool LogFilesAffected{false};
  String FileSetName;
  bool UseFileSet{false};
  TTouchOperation TouchOperation{TTouchOperation::toFiles};
  String VariableName;

  String GetFormattedDescription() const override {
    return Format(u"%s [%s]", GetActionName(), UseFileSet ? FileSetName : FileSpec);
  }

 protected:
  bool Validate(ICZActionValidationError& error) override;
  bool Execute() override;

 private:
  /// Runs `work` inside the message group `groupName`, then logs each failure that it collected, and the count; true
  /// when there was none.
  bool TouchAndCount(StringView groupName, const std::function<void(std::vector<String>& errors)>& work);
  /// An entry that the file set listed, whose status is read where it is reached. A failure raises, naming it and why.
  void TouchListed(const Os::TGuardedPath& path);
  /// An entry that a search found with that status.
  void TouchFound(const Os::TGuardedPath& path, const Os::TFileStatus& status);
  /// The time that an entry of that status gets: none where `TouchOperation` does not take it, or it is read-only and
  /// `TouchReadOnly` is not set.
  std::optional<Os::TFileTime> NewTime(const Os::TFileStatus& status) const;
  void Count(const Os::TGuardedPath& path);

  int FFileCount{0};
  /// The time that every entry gets when both its date and its time are replaced, made once for a run.
  std::optional<Os::TFileTime> FWholeTime;
};

}  // namespace Norvik::FilePackage
