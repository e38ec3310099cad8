/*
 * Takes the program from its command line to its exit status. Parsing, start-up, the build's
 * context and the build itself share one attempt, so that a failure in one skips the rest, while
 * shutting down is an attempt of its own.
 */
#include "Core/Messaging/MainThread.h"
#include "Hosts/Console/Build.h"
#include "Hosts/Console/StartUp.h"
#include "Hosts/Console/StopGuard.h"
#include "Platform/Os/Console.h"
#include "Platform/Os/Descendants.h"
#include "Platform/Rtl/Version.h"

using namespace Norvik;
using namespace Norvik::Console;

namespace {

void OnStopSignal() {
  Core::TMainThread::Wake();
  TStopGuard::Notify();
}

}  // namespace

int main(int argc, char** argv) {
  // A signal that comes before the guard exists finds nothing to ring; the guard's constructor
  // asks for it afterwards.
  Os::InstallConsoleHandlers(OnStopSignal);
  TStopGuard guard;
  std::vector<String> words;
  for (int i = 1; i < argc; ++i) words.push_back(FromUtf8(argv[i]));

  TExitStatus status;
  status.Attempt([&] {
    const TArguments arguments = ParseArguments(words);
    if (arguments.Help || arguments.Version) {
      const String text = arguments.Help ? HelpText() : u"Corzelle " + ProductVersion() + u"\n";
      Os::WriteToConsole(Os::TConsoleStream::Output, ToUtf8(text));
      return;
    }
    StartCore();
    LoadBuildContext(arguments);
    BuildProject(arguments, status, guard);
  });
  status.Attempt(ShutDown);
  // What a build started and left behind, in its group or out of it, ends with the build.
  Os::EndDescendants();
  return status.ForTheSystem();
}
