#include "Platform/Stores/IniFile.h"
#include "Platform/Stores/IniLines.h"
#include "PlugIns/FileAndMiscPackage/Variables/VariableNames.h"
#include "PlugIns/FileAndMiscPackage/Variables/VariablesSaveLoadAction.h"

namespace Norvik::FilePackage {
namespace {

class TCZVariablesSaveAction final : public TCZVariablesSaveLoadAction {
  CZ_CLASS(TCZVariablesSaveAction, TCZVariablesSaveLoadAction)
 public:
  bool EraseSection{true};
  bool SaveAll{false};

 protected:
  bool Transfer(const Os::TWrittenPath& fileName, const String& section) override;

 private:
  bool Save(Os::TIniFile& ini, StringView section, const String& name);
};

void TCZVariablesSaveAction::Describe(TClassBuilder<TCZVariablesSaveAction>& self) {
  self.StoredAs(u"action.variables.save").Action({.Name = u"Save Variables to INI", .HelpTopic = 3170});
  CZ_PROPERTY(self, EraseSection)
      .Caption(u"Erase Section")
      .Help(u"Erase section in INI file before saving values - a good way to clean out the section of other variables");
  CZ_PROPERTY(self, SaveAll);
}

bool TCZVariablesSaveAction::Transfer(const Os::TWrittenPath& fileName, const String& section) {
  SendMessage(u"Saving variables to INI file: " + fileName.Expanded());
  const TStringList names = SaveAll ? SortedVariableNames(*this) : Variables;
  Os::TIniFile ini(Os::GuardDestination(fileName, Os::TGuardedOperation::Write));
  bool savedAll = false;
  ini.GroupChanges([&] {
    if (EraseSection) ini.EraseSection(section);
    savedAll = std::ranges::all_of(names, [&](const String& name) { return Save(ini, section, name); });
  });
  if (savedAll) SendMessage(u"Variables successfully saved");
  return savedAll;
}

bool TCZVariablesSaveAction::Save(Os::TIniFile& ini, StringView section, const String& name) {
  String text;
  try {
    text = SaveAll ? GetVariableAsString(name) : ExpandExpression(u"%" + name + u"%");
  } catch (const Exception&) {
    if (!SaveAll) return Fail(u"Error expanding variable: " + name);
  }
  using enum TVariableType;
  if (TVariableTypes{btVariant, btString, btPassword}.Contains(GetVariableType(name))) text = Encipher(name, text);

  if (Os::WithoutFinalLineBreaks(text).find_first_of(LineBreak) != StringView::npos) {
    const String reason = Format(
        u"The value of variable \"%s\" has a line break, which an ini file cannot hold unless an encryption key "
        u"enciphers the value",
        name);
    if (!SaveAll) throw Os::EIniFileException(reason);
    SendMessage(reason + u". It is not saved", Warning);
    return true;
  }
  const String entry = Entry(text);
  // Every variable that the build sees includes the environment's, whose names may be anything.
  if (SaveAll && !Os::IsWritableIniEntry(section, name, entry, Os::THeaderTail::Ignore)) {
    SendMessage(Format(u"The name of variable \"%s\" cannot stand in an ini file. It is not saved", name), Warning);
    return true;
  }
  ini.WriteString(section, name, entry);
  SendMessage(Format(u"Variable \"%s\" value saved", name));
  return true;
}

}  // namespace

const TClassInfo& VariablesSaveAction() { return TCZVariablesSaveAction::Class(); }

}  // namespace Norvik::FilePackage
