#include "PlugIns/FileAndMiscPackage/CopyTools/RobocopyAction.h"

#include "Core/Actions/Destination.h"
#include "Core/Process/SwitchTable.h"
#include "Platform/Files/Path.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Text/StringUtils.h"
#include "PlugIns/FileAndMiscPackage/Common/Helpers.h"
#include "PlugIns/FileAndMiscPackage/CopyTools/RobocopyOptions.h"

namespace Norvik::FilePackage {
namespace {

using T = TCZRobocopyAction;

const TSwitch<T> LogSwitches[] = {
    {u"/NS", &T::SuppressFileDirSizes},      {u"/NJH", &T::DisableLoggingJobHeader},
    {u"/NFL", &T::DisableLoggingFileNames},  {u"/NDL", &T::DisableLoggingDirNames},
    {u"/NJS", &T::DisableLoggingJobSummary}, {u"/TS", &T::DisplayFileTimestamps},
    {u"/NC", &T::SuppressFileClasses},       {u"/V", &T::VerboseOutput},
    {u"/FP", &T::DisplayFullPathnames},      {u"/X", &T::ReportExtraFiles},
};

/// The exit code is a mask of these bits, but a mixture has no message.
constexpr std::pair<int, StringView> Outcomes[] = {
    {0, u"Done - No changes"}, {1, u"Done - Copy successful"}, {2, u"Done - Extra files"},
    {4, u"Done - Mismatches"}, {8, u"Done - Failed Copies"},   {16, u"Done - Fatal Error"},
};
constexpr int LowestFailure = 4;

String Location() {
  const Ref<ICZRobocopyOptions> options = RobocopyOptions();
  return options ? options->RobocopyPath : String();
}

}  // namespace

void TCZRobocopyAction::Describe(TClassBuilder<TCZRobocopyAction>& self) {
  self.Action({.Name = u"Robocopy", .HelpTopic = 3250});
  CZ_PROPERTIES(self, SourceDir);
  CZ_PROPERTY(self, DestDir).Writes();
  CZ_PROPERTIES(self, Retries, RetryWaitSec, ExtraCmdLine, HideWindow, ReportExtraFiles, VerboseOutput,
                DisplayFileTimestamps, DisplayFullPathnames, SuppressFileClasses, SuppressFileDirSizes,
                DisableLoggingDirNames, DisableLoggingFileNames, DisableLoggingJobHeader, DisableLoggingJobSummary);
  CZ_PROPERTY(self, LogFile).Writes();
  CZ_PROPERTIES(self, AppendToLogFile);
}

bool TCZRobocopyAction::Validate(ICZActionValidationError& error) {
  const bool hasTool = !Location().empty();
  if (!hasTool) {
    AddOptionsError(error, u"Robocopy Options", u"The Robocopy.exe file path has not been specified",
                    RobocopyOptions().Get());
  }
  const bool hasSource = Require(error, SourceDir, u"Source Directory", u"The source directory must be specified");
  return Require(error, DestDir, u"Destination Directory", u"The destination directory must be specified") &&
         hasSource && hasTool;
}

String TCZRobocopyAction::GetExecutable() { return ExpandExpression(Location()); }

bool TCZRobocopyAction::GetCommandLine(ICommandLineBuilder& commandLine) {
  commandLine.DefValueSep.clear();
  // A source that the tool moves from loses its files and folders, before the tool is started. The quotes that the
  // builder would take off come off first, so that they cannot hide a lead.
  std::optional<String> source;
  if (!MovesSource()) {
    source = TryExpandExpression(u"Source Dir", SourceDir);
  } else if (const auto moved = TryExpandGuardedPath(*this, u"Source Dir", StripQuotes(SourceDir),
                                                     Os::TGuardedOperation::Move, Os::TLinks::Follow)) {
    source = moved->Path();
  }
  // The destination receives files, and a mirror purges it: then it is kept from the folders that are never emptied.
  std::optional<Os::TGuardedPath> destination;
  if (source) {
    destination = PurgesDestination() ? TryExpandGuardedPath(*this, u"Destination Dir", StripQuotes(DestDir),
                                                             Os::TGuardedOperation::Clean, Os::TLinks::Follow)
                                      : TryExpandDestination(*this, u"Destination Dir", StripQuotes(DestDir),
                                                             Os::TGuardedOperation::Copy);
  }
  if (!destination) return false;
  AddFolder(commandLine, *source);
  AddDestination(commandLine, *destination);
  if (!AddFilesParameter(commandLine)) return false;
  commandLine.AddArgument(u"/NP", {}, TQuoted::qtNone);
  commandLine.AddArgument(u"/R:", IntToStr(Retries), TQuoted::qtNone);
  commandLine.AddArgument(u"/W:", IntToStr(RetryWaitSec), TQuoted::qtNone);
  if (!AddEachLine(commandLine, {}, ExtraCmdLine, TQuoted::qtNone, u"Extra Command Line line ")) return false;
  AddSwitches(commandLine, *this, LogSwitches);
  return AddLogFile(commandLine);
}

void TCZRobocopyAction::AddFolder(ICommandLineBuilder& commandLine, StringView path) {
  // trims: a folder with a blank loses the separator at its end, which leaves the folder that was judged.
  commandLine.AddArgument({}, Contains(path, u" ") ? Os::ExcludeTrailingPathDelimiter(path) : String(path),
                          TQuoted::qtAutoDouble);
}

void TCZRobocopyAction::AddDestination(ICommandLineBuilder& commandLine, const Os::TGuardedPath& folder) {
  // The builder doubles a backslash before the closing quote, so the folder needs no change: it goes as judged. Its
  // quotes came off before it was judged, since the builder would take them off after.
  commandLine.AddOutputArgument({}, folder, TQuoted::qtAutoDouble);
}

bool TCZRobocopyAction::AddEachLine(ICommandLineBuilder& commandLine, StringView name, const TStringList& lines,
                                    TQuoted quoted, StringView label) {
  for (int index = 0; const String& line : lines) {
    const std::optional<String> value = TryExpandExpression(label + IntToStr(index++), line, TIfBlank::Allow);
    if (!value) return false;
    if (!value->empty()) commandLine.AddArgument(name, *value, quoted);
  }
  return true;
}

bool TCZRobocopyAction::AddLogFile(ICommandLineBuilder& commandLine) {
  // The tool writes its log there, over what the file held unless it appends: judged before the tool starts, without
  // the quotes that the builder would take off.
  const std::optional<Os::TGuardedPath> fileName =
      TryExpandDestination(*this, u"Log file", StripQuotes(LogFile), Os::TGuardedOperation::Write, TIfBlank::Allow);
  if (fileName && !fileName->Path().empty()) {
    commandLine.AddOutputArgument(AppendToLogFile ? u"/LOG+:" : u"/LOG:", *fileName, TQuoted::qtAutoDouble);
    commandLine.AddArgument(u"/TEE", {}, TQuoted::qtNone);
  }
  return fileName.has_value();
}

bool TCZRobocopyAction::InterpretResult(int exitCode) {
  const bool succeeded = exitCode < LowestFailure;
  for (const auto& [code, message] : Outcomes) {
    if (code == exitCode) SendMessage(message, succeeded ? Success : Error);
  }
  return succeeded;
}

}  // namespace Norvik::FilePackage
