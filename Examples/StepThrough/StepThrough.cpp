// Runs a project up to a breakpoint on its first action, and then a step at a time. At each pause it prints a variable.

#include <iostream>

#include "Core/Actions/BreakPoint.h"
#include "Core/Actions/RunMessages.h"
#include "Core/Application.h"
#include "Core/CLRHostReg.h"
#include "Core/Init.h"
#include "Core/Messaging/Dispatcher.h"
#include "Core/Packages/LoaderService.h"
#include "Core/Packages/PackagesList.h"
#include "Core/Stepping/ProjectRunner.h"

using namespace Norvik;
using namespace Norvik::Core;

class TDebugger final : public TProjectRunner {
 public:
  bool StepThrough(ICZApplicationInstance& application, const String& watch) {
    const Ref<ICZAction> root = application.GetProject()->GetActionLists()->GetStartActionList()->GetRootAction();
    if (const Ref<ICZAction> first = root->GetFirstExecutableChildAction()) first->CreateBreakPoint();

    // This dispatcher brings the build's messages to the main thread, within `Pump`.
    TMessageTarget handlers;
    handlers.On<TCoreActionBreakPointMessage>([&](const auto&) {
      std::cout << "Paused: " << ToUtf8(watch + u" = " + root->GetVariableAsString(watch)) << '\n';
      Send(TStepperMessage::StepOver);
    });
    const Ref<IMessageDispatcher> dispatcher = New<TMessageDispatcher>(TMessageDispatcher::TDelivery::MainThread);
    dispatcher->SetTarget(&handlers);
    dispatcher->SetChannel(application.GetActionMessageChannel());

    bool isDone = false;
    OnCompleted = [&](TProjectRunner&) { isDone = true; };
    Init();
    SetProject(&application, application.GetProject());
    GetProjectTask()->EnableBreakPoints = true;
    Run();
    while (!isDone) Pump(TMainThread::TPumpMode::Blocking);
    return GetRunResult();
  }
};

int main(int count, char** arguments) try {
  if (count != 3) throw Exception(u"Usage: StepThrough <project> <variable>");
  InitCore();
  try {
    CLRHostReg::CZRegister();
  } catch (const Exception&) {
    // Without .NET there are Python and PowerShell scripts still, and no .NET actions.
  }
  TPackageLoadContext context;
  CorePackageLoaderService()->LoadPackage(ResolvePackagePath(u"CZFile.bpl"), context);

  const Ref<ICZApplicationInstance> application = NewApplicationInstance();
  application->LoadProject(FromUtf8(arguments[1]), TProjectLogMode::UseTemp);
  application->ResetVariables();
  const bool succeeded = TDebugger().StepThrough(*application, FromUtf8(arguments[2]));
  application->CloseProject();
  ShutDownCore();
  return succeeded ? 0 : 1;
} catch (const std::exception& error) {
  std::cerr << error.what() << '\n';
  return 2;
}
