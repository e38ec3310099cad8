#pragma once

#include "PlugIns/FileAndMiscPackage/Package.h"

namespace Norvik::FilePackage {

CZ_ENUM(TIniValueType, vtString, vtBool, vtInteger);

/// The base of the actions on one section of an ini file. Its steps fail by raising `EFailAction`.
class TCustomIniFileAction : public TCZAction {
  CZ_CLASS(TCustomIniFileAction, TCZAction)
 public:
  String IniFile;
  String Section;

  String GetFormattedDescription() const override { return Format(u"%s [ %s ]", GetActionName(), IniFile); }

 protected:
  static constexpr StringView UnableToWrite = u"Unable to Write to Ini File : ";

  bool Validate(ICZActionValidationError& error) override;

  /// Logs `headline`, and fails with `reason`.
  [[noreturn]] void Abandon(StringView headline, StringView reason);
  /// In these three, a failure is logged as `failure` followed by the text as it is stored.
  String Expand(StringView text, StringView failure);
  String ExpandIniFile(StringView failure);
  /// The ini file of an action that writes it, judged by the guard as a destination.
  Os::TGuardedPath ExpandIniTarget(StringView failure);
  String ExpandSection(StringView failure);
  void RefuseReadOnly(StringView fileName);
};

/// The base of those on one value.
class TCustomIniValueAction : public TCustomIniFileAction {
  CZ_CLASS(TCustomIniValueAction, TCustomIniFileAction)
 public:
  String ValueName;

  TIniValueType GetValueType() const { return FValueType; }
  virtual void SetValueType(TIniValueType type) { FValueType = type; }

 protected:
  bool Validate(ICZActionValidationError& error) override;

 private:
  TIniValueType FValueType{TIniValueType::vtString};
};

}  // namespace Norvik::FilePackage
