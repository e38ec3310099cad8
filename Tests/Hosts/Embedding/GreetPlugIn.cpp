// A plug-in as CONTRIBUTING.md writes one: an action, a program action and their registration. It is only compiled,
// with the warnings that a user's build turns on.

#include "Core/Actions/ActionService.h"
#include "Core/Actions/ExecuteBaseAction.h"
#include "Core/Packages/PackageContext.h"

namespace Norvik::Core {
namespace {

CZ_ENUM(TGreeting, grHello, grWelcome);

/// Writes a greeting to the log.
class TGreetAction final : public TCZAction {
  CZ_CLASS(TGreetAction, TCZAction)
 public:
  String Name;
  TGreeting Greeting{TGreeting::grHello};
  bool Loudly{false};

  String GetFormattedDescription() const override { return u"Greet [ " + Name + u" ]"; }

 protected:
  bool Execute() override;
};

void TGreetAction::Describe(TClassBuilder<TGreetAction>& self) {
  self.StoredAs(u"action.person.greet").Action({.Name = u"Greet", .Keywords = u"Hello"});
  CZ_PROPERTY(self, Name).Caption(u"Person").Help(u"Whom to greet");
  CZ_PROPERTY(self, Greeting).Caption().Help(u"The words of the greeting");
  self.Section(u"Options");
  CZ_PROPERTY(self, Loudly).Default(false).Caption();
}

bool TGreetAction::Execute() {
  using enum TGreeting;
  const std::optional<String> name = TryExpandExpression(u"Person", Name);
  if (!name) return false;
  SendMessage((Greeting == grWelcome ? u"Welcome, " : u"Hello, ") + *name + (Loudly ? u"!" : u"."), Success);
  return true;
}

/// Runs a shell.
class TShellAction final : public TCZExecuteAbstractAction {
  CZ_CLASS(TShellAction, TCZExecuteAbstractAction)
  String GetExecutable() override { return u"/bin/sh"; }
};

void TShellAction::Describe(TClassBuilder<TShellAction>& self) {
  self.StoredAs(u"action.person.shell").Action({.Name = u"Shell"});
}

}  // namespace

extern "C" void Initialize() {}
extern "C" void CZRegister(IPackageLoadContext&) {
  ActionService()->RegisterAction<TGreetAction>(u"People");
  ActionService()->RegisterAction<TShellAction>(u"People");
}

}  // namespace Norvik::Core
