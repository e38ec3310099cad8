#include "PlugIns/FileAndMiscPackage/Stores/IniFileAction.h"

#include "Platform/Files/Path.h"
#include "PlugIns/FileAndMiscPackage/Common/Helpers.h"

namespace Norvik::FilePackage {

void TCustomIniFileAction::Describe(TClassBuilder<TCustomIniFileAction>& self) {
  self.Section(u"Ini File");
  CZ_PROPERTY(self, IniFile).Caption(u"Ini File").Help(u"The fully qualified path to the ini file.");
  CZ_PROPERTY(self, Section).Caption(u"Section").Help(u"The ini file section to read or write");
}

bool TCustomIniFileAction::Validate(ICZActionValidationError& error) {
  const bool hasFile = Require(error, IniFile, u"Ini File", u"Ini file has not been set");
  return Require(error, Section, u"Section", u"The section has not been set") && hasFile;
}

void TCustomIniFileAction::Abandon(StringView headline, StringView reason) {
  SendMessage(headline, Error);
  throw EFailAction(reason);
}

String TCustomIniFileAction::Expand(StringView text, StringView failure) {
  try {
    return ExpandExpression(text);
  } catch (const Exception& error) {
    Abandon(failure + text, error.Message());
  }
}

String TCustomIniFileAction::ExpandIniFile(StringView failure) {
  String fileName = Expand(IniFile, failure);
  if (Os::ExtractFilePath(fileName).empty()) throw EFailAction(u"No path to the Ini File specified!");
  return fileName;
}

Os::TGuardedPath TCustomIniFileAction::ExpandIniTarget(StringView failure) {
  const String fileName = ExpandIniFile(failure);
  try {
    return Os::GuardDestination(ExpandPath(IniFile), Os::TGuardedOperation::Write);
  } catch (const Os::EGuardedPath& error) {
    Abandon(failure + fileName, error.Message());
  }
}

String TCustomIniFileAction::ExpandSection(StringView failure) {
  String section = Trim(Expand(Section, failure));
  if (section.empty()) Abandon(failure + Section, u"Section Name not specified");
  return section;
}

void TCustomIniFileAction::RefuseReadOnly(StringView fileName) {
  const auto status = Os::FindFileStatus(fileName);
  if (status && status->IsReadOnly()) throw EFailAction(u"File : " + fileName + u" is marked as Read Only!");
}

void TCustomIniValueAction::Describe(TClassBuilder<TCustomIniValueAction>& self) {
  using T = TCustomIniValueAction;
  CZ_PROPERTY(self, ValueName).Caption(u"Value Name").Help(u"The name of the value to read/write");
  self.Property(u"ValueType", &T::GetValueType, &T::SetValueType)
      .Caption(u"Value Type")
      .Help(u"The type of the value to read/write");
}

bool TCustomIniValueAction::Validate(ICZActionValidationError& error) {
  const bool isValid = Inherited::Validate(error);
  return Require(error, ValueName, u"Value Name", u"The value name has not been set") && isValid;
}

}  // namespace Norvik::FilePackage
