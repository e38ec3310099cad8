#include "Platform/Os/RunProcess.h"

#include <unistd.h>

#include "Platform/Files/FileInfo.h"
#include "Platform/Files/FileOperations.h"
#include "Platform/Files/FileReader.h"
#include "Platform/Files/ReadBounds.h"
#include "Platform/Os/CommandLine.h"
#include "Platform/Os/Spawn.h"

namespace Norvik::Os {
namespace {

TSpawnOptions SpawnOptionsFor(StringView fileName, StringView params) {
  TSpawnOptions options{.Input = STDIN_FILENO, .Output = STDOUT_FILENO, .Error = STDERR_FILENO};
  // A name that holds a quote is the start of a command line already, unless it is simply the name of a file.
  if (fileName.find_first_of(u"\"'") == StringView::npos || FileExists(fileName)) {
    options.Program = fileName;
    options.Arguments = SplitCommandLine(params);
  } else {
    options.Arguments = SplitCommandLine(fileName + u" " + params);
    options.Program = options.Arguments.front();
    options.Arguments.erase(options.Arguments.begin());
  }
  return options;
}

int Run(StringView fileName, StringView params, const TRunProcessOptions& options) {
  TSpawnOptions spawn = SpawnOptionsFor(fileName, params);
  spawn.StartFolder = options.WorkingDir;
  // Unlike a pipe, a file never fills up, and a daemon that keeps it open holds nobody up.
  std::optional<TFile> capture;
  if (options.Output && options.Wait) {
    capture = CreateTemporaryFile(u"czo");
    TryDeleteFile(TGuardedPath::Own(ProductFile(capture->Path())));
    spawn.Output = spawn.Error = capture->Descriptor();
  }

  const TChildProcess child(spawn);
  if (!options.Wait) return 0;
  const std::optional<int> exitCode = child.WaitFor(Infinite, options.AbortEvent);
  if (!exitCode) {
    child.Terminate();
    if (capture) options.Output->Add(u"Process Terminated!");
    return ProcessTerminatedCode;
  }
  if (capture) {
    capture->SetPosition(0);
    options.Output->SetText(TFileReader::Decode(capture->ReadToEnd(ReadBounds::ProgramOutput)).Text);
  }
  return *exitCode;
}

}  // namespace

int RunProcess(StringView fileName, StringView params, const TRunProcessOptions& options) {
  try {
    return Run(fileName, params, options);
  } catch (const EOSError& error) {
    if (options.Output) options.Output->Add(FailedToExecute(error));
    return error.Code();
  }
}

}  // namespace Norvik::Os
