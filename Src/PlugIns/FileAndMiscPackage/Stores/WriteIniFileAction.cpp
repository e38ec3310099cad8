#include "Platform/Files/FileSystem.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Stores/IniFile.h"
#include "PlugIns/FileAndMiscPackage/Stores/IniFileAction.h"

namespace Norvik::FilePackage {
namespace {

class TWriteIniFileAction final : public TCustomIniValueAction {
  CZ_CLASS(TWriteIniFileAction, TCustomIniValueAction)
 public:
  String NewValue;
  bool AllowCreate{false};
  bool DeleteIfBlank{false};

 protected:
  bool Execute() override;

 private:
  bool Write(const Os::TGuardedPath& fileName, StringView section, StringView name, StringView value);
};

void TWriteIniFileAction::Describe(TClassBuilder<TWriteIniFileAction>& self) {
  self.StoredAs(u"action.ini.write")
      .Action({.Name = u"Write Ini File", .HelpTopic = 940, .QuickHelp = u"Plugins\\WriteIniFile.html"});
  CZ_PROPERTY(self, NewValue).Caption(u"New Value").Help(u"The value to write. It may contain variables.");
  CZ_PROPERTY(self, AllowCreate)
      .Caption(u"AllowCreate")
      .Help(u"Allow the Ini File to be created if it does not exist.");
  CZ_PROPERTY(self, DeleteIfBlank);
}

bool TWriteIniFileAction::Execute() {
  constexpr StringView UnableToWriteValue = u"Unable to Write Value to Ini File : ";
  const Os::TGuardedPath fileName = ExpandIniTarget(UnableToWrite);
  const String value = Expand(NewValue, UnableToWriteValue);
  const String name = Expand(ValueName, UnableToWriteValue);
  const String section = ExpandSection(u"Unable to Write to Section : ");
  if (!AllowCreate && !Os::FileExists(fileName)) Abandon(UnableToWrite + fileName.Path(), u"File does not Exist!");
  RefuseReadOnly(fileName);
  try {
    return Write(fileName, section, name, Os::WithoutFinalLineBreaks(value));
  } catch (const Exception& error) {
    Abandon(UnableToWrite + fileName.Path(), error.Message());
  }
}

bool TWriteIniFileAction::Write(const Os::TGuardedPath& fileName, StringView section, StringView name,
                                StringView value) {
  const auto announce = [&](StringView shown) {
    SendMessage(
        Format(u"Writing to IniFile: %sSection : %s ValueName: %s Value: %s", fileName.Path(), section, name, shown));
  };
  Os::TIniFile file(fileName);
  if (GetValueType() == TIniValueType::vtBool) {
    const bool flag = StrToBool(value);
    announce(BoolToStr(flag));
    file.WriteBool(section, name, flag);
  } else if (GetValueType() == TIniValueType::vtInteger) {
    constexpr int32_t NoInteger = -990234;
    const int32_t number = TryStrToInt(value).value_or(NoInteger);
    if (number == NoInteger) return Fail(u"New Value is not an integer : " + value);
    announce(IntToStr(number));
    file.WriteInteger(section, name, number);
  } else {
    announce(value);
    DeleteIfBlank&& value.empty() ? file.DeleteKey(section, name) : file.WriteString(section, name, value);
  }
  return true;
}

}  // namespace

const TClassInfo& WriteIniFileAction() { return TWriteIniFileAction::Class(); }

}  // namespace Norvik::FilePackage
