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
  /// Goes through all the file specs, also after one has failed.
  bool TouchAll(std::span<const Os::TGuardedPath> specs, StringView groupName);
  void Touch(const Os::TGuardedPath& spec, const Os::TFolderEntry& entry);

  int FFileCount{0};
};

}  // namespace Norvik::FilePackage
