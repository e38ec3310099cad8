#include "PlugIns/FileAndMiscPackage/Variables/VariablesSaveLoadAction.h"

#include "Platform/Crypto/CryptoUtils.h"
#include "Platform/Files/Path.h"
#include "Platform/Stores/IniLines.h"
#include "PlugIns/FileAndMiscPackage/Common/Helpers.h"
#include "PlugIns/FileAndMiscPackage/Variables/VariableNames.h"

namespace Norvik::FilePackage {

void TCZVariablesSaveLoadAction::Describe(TClassBuilder<TCZVariablesSaveLoadAction>& self) {
  using T = TCZVariablesSaveLoadAction;
  self.Action({.QuickHelp = u"Plugins\\VariablesSaveLoad.html"});
  self.Section(u"INI File");
  CZ_PROPERTY(self, INIFile).Caption(u"INI filename").Help(u"The INI file that holds the values");
  CZ_PROPERTY(self, Variables).Caption(u"Variables").Help(u"The names of the variables, one a line");
  CZ_PROPERTY(self, SectionName).Caption(u"Section Name").Help(u"The section of the INI file");
  CZ_PROPERTY(self, EncryptionKey).NotStored().Hidden();
  self.Property(
          u"Cookie", [](T& action) { return Crypto::EncodeSecret(action.EncryptionKey); },
          [](T& action, const String& stored) { action.EncryptionKey = Crypto::DecodeSecret(stored); })
      .Hidden();
}

String TCZVariablesSaveLoadAction::GetFormattedDescription() const {
  const auto naming = [&](StringView file) {
    return Format(u"%s [%s, Variables: %s]", GetActionName(), file, Variables.GetCommaText());
  };
  return naming(naming(INIFile).size() > 100 ? Os::ExtractFileName(INIFile) : INIFile);
}

void TCZVariablesSaveLoadAction::RenameVariableReference(const TStringList& renamings) {
  RenameAll(Variables, renamings);
}

void TCZVariablesSaveLoadAction::SearchForUnusedVariables(TStringList& unused) {
  for (const String& name : Variables) {
    if (const int index = unused.IndexOf(name); index >= 0) unused.Delete(index);
  }
}

bool TCZVariablesSaveLoadAction::Validate(ICZActionValidationError& error) {
  const bool hasFile = Require(error, INIFile, u"IniFile", u"IniFile has not been set");
  return Require(error, SectionName, u"SectionName", u"SectionName has not been set") && hasFile;
}

bool TCZVariablesSaveLoadAction::Execute() {
  const std::optional<Os::TWrittenPath> fileName = TryExpandPath(u"IniFile", INIFile);
  const std::optional<String> section = fileName ? TryExpandExpression(u"SectionName", SectionName) : std::nullopt;
  if (!section) return false;
  try {
    return Transfer(*fileName, *section);
  } catch (const Exception& error) {
    return Fail(u"Error Opening Ini File : " + error.Message());
  }
}

String TCZVariablesSaveLoadAction::Encipher(StringView name, StringView text) const {
  if (!EncryptionKey.empty()) return EncryptStringWithKey(text, EncryptionKey);
  return IsPassword(name) ? Crypto::EncodeSecret(text) : String(text);
}

String TCZVariablesSaveLoadAction::Decipher(StringView name, StringView entry) const {
  if (!EncryptionKey.empty()) return DecryptStringWithKey(entry, EncryptionKey);
  return IsPassword(name) ? Crypto::DecodeSecret(entry) : String(entry);
}

String TCZVariablesSaveLoadAction::Entry(StringView text) { return Os::IniValueFor(Os::WithoutFinalLineBreaks(text)); }

}  // namespace Norvik::FilePackage
