#pragma once

#include "Core/Actions/ActionInterfaces.h"
#include "PlugIns/FileAndMiscPackage/Package.h"

namespace Norvik::FilePackage {

/// What saving variables to an ini file and loading them have in common.
class TCZVariablesSaveLoadAction : public TCZAction,
                                   public IActionRenameVariableReferences,
                                   public ICZCustomUnusedVariableSearch {
  CZ_CLASS(TCZVariablesSaveLoadAction, TCZAction)
 public:
  String INIFile;
  TStringList Variables;
  String SectionName{u"CZVariables"};
  /// Stored, enciphered, as "Cookie".
  String EncryptionKey;

  String GetFormattedDescription() const override;
  void RenameVariableReference(const TStringList& renamings) override;
  void SearchForUnusedVariables(TStringList& unused) override;

 protected:
  bool Validate(ICZActionValidationError& error) override;
  bool Execute() final;
  /// An exception is reported as a problem with the file. One that writes it has the guard judge `fileName`.
  virtual bool Transfer(const Os::TWrittenPath& /*fileName*/, const String& /*section*/) { return false; }

  bool IsPassword(StringView name) const { return GetVariableType(name) == TVariableType::btPassword; }
  /// What the file holds for a variable's text, and the reverse. A password is never in clear, even without a key.
  String Encipher(StringView name, StringView text) const;
  String Decipher(StringView name, StringView entry) const;
  /// The text of an entry that reads back as `text`, which holds no line break but perhaps a final one.
  static String Entry(StringView text);
};

}  // namespace Norvik::FilePackage
