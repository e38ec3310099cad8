#include "Core/Messaging/MainThread.h"
#include "Hosts/Console/Build.h"
#include "Hosts/Console/StartUp.h"
#include "Platform/Os/Console.h"
#include "Platform/Os/Descendants.h"
#include "Platform/Rtl/Version.h"

using namespace Norvik;
using namespace Norvik::Console;

int main(int argc, char** argv) {
  Os::InstallConsoleHandlers(Core::TMainThread::Wake);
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
    BuildProject(arguments, status);
  });
  status.Attempt(ShutDown);
  // What a build started and left behind, in its group or out of it, ends with the build.
  Os::EndDescendants();
  return status.ForTheSystem();
}
