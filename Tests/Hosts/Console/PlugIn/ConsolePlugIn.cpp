#include "Core/Actions/ActionService.h"
#include "Core/Actions/ExecuteBaseAction.h"
#include "Core/Packages/PackageContext.h"

namespace Norvik::Core {
namespace {

/// Runs a shell script.
class TScriptFileAction final : public TCZExecuteAbstractAction {
  CZ_CLASS(TScriptFileAction, TCZExecuteAbstractAction)
  String GetExecutable() override { return u"/bin/sh"; }
};

void TScriptFileAction::Describe(TClassBuilder<TScriptFileAction>& self) {
  self.StoredAs(u"action.test.sh").Action({.Name = u"Shell script"});
  self.Property(u"File", &TScriptFileAction::ExtraCmdLineParamsAtEnd);
  self.Property(u"Wait", &TScriptFileAction::WaitForCompletion);
}

}  // namespace

extern "C" void Initialize() {}
extern "C" void CZRegister(IPackageLoadContext&) { ActionService()->RegisterAction<TScriptFileAction>(u"Tests"); }

}  // namespace Norvik::Core
