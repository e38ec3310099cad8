#pragma once

#include "Core/Actions/ExecuteBaseAction.h"
#include "PlugIns/FileAndMiscPackage/Package.h"

namespace Norvik::FilePackage {

/// What every run of robocopy has: two folders, retries, logging, and the meaning of the exit code.
class TCZRobocopyAction : public TCZExecuteAbstractAction {
  CZ_CLASS(TCZRobocopyAction, TCZExecuteAbstractAction)
 public:
  TCZRobocopyAction() { RedirectStdErr = true; }

  String SourceDir;
  String DestDir;
  int32_t Retries{10};
  int32_t RetryWaitSec{30};
  TStringList ExtraCmdLine;
  bool ReportExtraFiles{false};
  bool VerboseOutput{false};
  bool DisplayFileTimestamps{false};
  bool DisplayFullPathnames{false};
  bool SuppressFileClasses{false};
  bool SuppressFileDirSizes{false};
  bool DisableLoggingDirNames{false};
  bool DisableLoggingFileNames{false};
  bool DisableLoggingJobHeader{false};
  bool DisableLoggingJobSummary{false};
  String LogFile;
  bool AppendToLogFile{false};

  String GetFormattedDescription() const override {
    return Format(u"%s [ %s %s to %s ]", GetActionName(), GetVerb(), SourceDir, DestDir);
  }

 protected:
  virtual StringView GetVerb() const { return u"Copy"; }
  /// Whether the tool takes the files out of the source, whose folder the guard then judges by every rule.
  virtual bool MovesSource() const { return false; }
  /// Whether the tool removes from the destination what the source lacks, which the guard then judges by every rule.
  virtual bool PurgesDestination() const { return false; }
  /// What follows the two folders.
  virtual bool AddFilesParameter(ICommandLineBuilder& /*commandLine*/) { return true; }

  bool Validate(ICZActionValidationError& error) override;
  bool GetCommandLine(ICommandLineBuilder& commandLine) override;
  String GetExecutable() override;
  TStartFolder GetStartingDir(StringView) override { return {}; }
  void BeforeExecute(ICommandLineBuilder& commandLine) override {
    SendMessage(u"Calling Robocopy with command line: " + commandLine.GetAsLogString());
  }
  bool InterpretResult(int exitCode) override;

  /// Adds `name` with each line that expands to something. An error names the line by `label` and its number.
  bool AddEachLine(ICommandLineBuilder& commandLine, StringView name, const TStringList& lines, TQuoted quoted,
                   StringView label);

 private:
  void AddFolder(ICommandLineBuilder& commandLine, StringView path);
  /// The folder that receives the files, as the guard judged it.
  void AddDestination(ICommandLineBuilder& commandLine, const Os::TGuardedPath& folder);
  bool AddLogFile(ICommandLineBuilder& commandLine);
};

}  // namespace Norvik::FilePackage
