#include <fcntl.h>
#include <unistd.h>

#include "Core/Actions/ActionService.h"
#include "Core/Actions/ExecuteBaseAction.h"
#include "Core/Packages/PackageContext.h"
#include "Platform/Files/Path.h"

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

/// Waits in a system call that neither a stop nor a terminate ends, as a library may: it opens a FIFO for reading,
/// which waits for a writer.
class TBlockingOpenAction final : public TCZAction {
  CZ_CLASS(TBlockingOpenAction, TCZAction)
 public:
  String File;

 protected:
  bool Execute() override {
    SendMessage(u"Opening " + File);
    const int descriptor = open(Os::ToNativePath(File).c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor >= 0) close(descriptor);
    return descriptor >= 0;
  }
};

void TBlockingOpenAction::Describe(TClassBuilder<TBlockingOpenAction>& self) {
  self.StoredAs(u"action.test.open").Action({.Name = u"Blocking open"});
  CZ_PROPERTY(self, File);
}

}  // namespace

extern "C" void Initialize() {}
extern "C" void CZRegister(IPackageLoadContext&) {
  ActionService()->RegisterAction<TScriptFileAction>(u"Tests");
  ActionService()->RegisterAction<TBlockingOpenAction>(u"Tests");
}

}  // namespace Norvik::Core
