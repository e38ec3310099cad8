#include "Platform/Files/FileSystem.h"
#include "Platform/Stores/IniFile.h"
#include "PlugIns/FileAndMiscPackage/Stores/IniFileAction.h"

namespace Norvik::FilePackage {
namespace {

class TEraseIniFileSectionAction final : public TCustomIniFileAction {
  CZ_CLASS(TEraseIniFileSectionAction, TCustomIniFileAction)
 protected:
  bool Execute() override;
};

void TEraseIniFileSectionAction::Describe(TClassBuilder<TEraseIniFileSectionAction>& self) {
  self.StoredAs(u"action.ini.erasesection").Action({.Name = u"Erase Ini File Section"});
}

bool TEraseIniFileSectionAction::Execute() {
  const Os::TGuardedPath target = ExpandIniTarget(UnableToWrite);
  const String& fileName = target.Path();
  const String section = ExpandSection(u"Unable to Write to Section : ");
  if (!Os::FileExists(fileName)) return Fail(u"File does not Exist!");
  RefuseReadOnly(fileName);
  SendMessage(Format(u"Writing to IniFile: %s - Erasing Section : %s", fileName, section));
  try {
    Os::TIniFile(target).EraseSection(section);
    return true;
  } catch (const Exception& error) {
    Abandon(UnableToWrite + fileName, error.Message());
  }
}

}  // namespace

const TClassInfo& EraseIniFileSectionAction() { return TEraseIniFileSectionAction::Class(); }

}  // namespace Norvik::FilePackage
