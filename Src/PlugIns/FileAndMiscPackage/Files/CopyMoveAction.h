#pragma once

#include "Platform/Files/DeletionGuard.h"
#include "Platform/Files/FileOperations.h"
#include "PlugIns/FileAndMiscPackage/Package.h"

namespace Norvik::FilePackage {

/// What Copy File(s) and Move File(s) share: all but their words and the way that one file gets across.
class TCustomCopyFilesAction : public TCZAction {
  CZ_CLASS(TCustomCopyFilesAction, TCZAction)
 public:
  TCustomCopyFilesAction() { SetCanTerminate(true); }

  String Target;
  bool Force{false};
  bool FailIfExists{false};
  bool Overwrite{true};
  bool OverwriteReadOnly{false};
  bool ClearAttributes{false};
  bool FailIfZeroFiles{true};
  bool LogFilesAffected{true};

  /// Wildcards and recursion both need a folder as the target.
  void SetFileSpec(StringView spec);
  void SetRecurse(bool recurse);
  void SetTargetIsDir(bool isDir);

  /// "Copy", "Copying" and "Copied", and what the guard calls it.
  struct TVerb {
    StringView Present, Progressive, Past;
    Os::TGuardedOperation Operation;
  };
  virtual TVerb Verb() const = 0;

  String GetFormattedDescription() const override;

 protected:
  /// The texts of a subclass's table that name what it does.
  struct TTexts {
    StringView Section, FileSpec, Recurse, ClearAttributes, LogFilesAffected;
  };
  static void DescribeTexts(TActionBuilder& self, const TTexts& texts);

  /// Raises `EOSError`, or answers false when it left the file where it is and said why. `source` comes from the
  /// listing just made; `leaving` is its path as the guard judged it, for an action whose files leave the file spec.
  virtual bool DoCopyMove(const Os::TFolderEntry& source, const Os::TGuardedPath* leaving,
                          const Os::TGuardedPath& target, Os::TOverwrite overwrite,
                          const Os::TCopyProgress& progress) = 0;
  /// Raises `EOSError` when the files must not leave the file spec, which it answers judged when they do.
  virtual std::optional<Os::TGuardedPath> CheckFileSpec(const Os::TWrittenPath& /*spec*/) const { return {}; }

  /// What the file layer takes a link that the file spec finds for (`Os::TCopyScope`, which decides it): one that is
  /// copied or moved as the link it is, also one to a folder, or one that is followed.
  virtual Os::TCopyScope Scope() const = 0;
  bool KeepsLink(const Os::TFolderEntry& entry) const { return Os::CopiesAsLink(entry, Scope()); }

  bool Validate(ICZActionValidationError& error) override;
  bool Execute() override;

  bool FRecurse{false};

 private:
  class TFailure;

  void TransferAll(const Os::TWrittenPath& spec, const Os::TWrittenPath& target);
  void TransferFile(const Os::TFolderEntry& source, const Os::TGuardedPath* leaving, const Os::TGuardedPath& target);
  TFailure FileFailure(StringView source, StringView target, StringView reason) const;
  TFailure FileFailure(StringView source, StringView target, StringView prefix, const Os::EOSError& error) const;

  String FFileSpec;
  bool FTargetIsDir{false};
  int FFilesAffected{0};
};

}  // namespace Norvik::FilePackage
