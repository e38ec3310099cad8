/*
 * Opens and closes the log archive of a project, and exports its latest build. OpenLog chooses
 * between a temporary log, the file that belongs to the project and a configured folder, and needs
 * the namespaces to be set up, because the folder may contain expressions. The three export
 * methods only choose a title, a project file name and a writer, and ExportLog does the rest. HTML
 * takes two steps there, first XML and then a transformation.
 */
#include "Core/Application.h"
#include "Platform/Files/FileOperations.h"
#include "Platform/Files/Path.h"
#include "Platform/Rtl/Finally.h"

namespace Norvik::Core {

void TCZApplication::OpenLog(TProjectLogMode logMode, const TDBProgressCallback& upgradeProgress) {
  FLogIsReadOnly = false;
  if (FDisableSaveLogtoArchive || logMode == TProjectLogMode::DontLoad) FUseLogFile = false;
  if (!FUseLogFile || !FLog) return;
  // LoadProject sets the flag for UseTemp before it calls this, and an older project ends here
  // whatever mode was asked for.
  if (FUseTemporaryLogFile || GetProjectFileKind(FFileName).IsOlder()) return FLog->OpenTemporary();

  String fileName = GetLogFileName(FFileName);
  if (logMode == TProjectLogMode::UseConfig) {
    try {
      const auto folder =
          FindConfiguredLogFolder(FFileName, [this](StringView text) { return ExpandExpression(text); });
      // Only the folder changes, while the log keeps the file name it would have beside the
      // project.
      if (folder) fileName = Os::CombinePath(*folder, Os::ExtractFileName(fileName));
    } catch (const Exception& error) {
      throw ECZLogFileException(u"Unable to find the configured log folder: " + error.Message());
    }
  }
  // Read before the log is opened, so that GetLogIsReadOnly can still give the reason when Open
  // raises. A log that does not exist yet counts as writable.
  const std::optional<Os::TFileStatus> status = Os::FindFileStatus(fileName);
  FLogIsReadOnly = status && status->IsReadOnly();
  FLog->Open(fileName, upgradeProgress);
}

// FLog itself stays, so the instance still has its log object and can open an archive again.
void TCZApplication::CloseLog() {
  if (FLog) FLog->Close();
}

bool TCZApplication::ExportCurrentLog(const TLogExportRequest& request) {
  const TExportWriter write = &ICZLogArchive::ExportBuildLog;
  // The archive is the same either way; the option only puts the parent's project file into the
  // job and leaves the title empty.
  if (FParent && request.Options.Contains(TCZLogExportOption::eoExportFromRoot)) {
    return ExportLog(request, {}, FParent->GetProjectFileName(), write);
  }
  return ExportLog(request, Os::ExtractFileName(FFileName), FFileName, write);
}

bool TCZApplication::ExportTargetLog(const TLogExportRequest& request, StringView targetID) {
  return ExportLog(request, Os::ExtractFileName(FFileName), FFileName,
                   [&](ICZLogArchive& log, const TLogExport& job) { return log.ExportBuildLogTarget(job, targetID); });
}

bool TCZApplication::ExportActionLog(const TLogExportRequest& request, StringView actionID, TChildActions children) {
  return ExportLog(request, {}, FFileName, [&](ICZLogArchive& log, const TLogExport& job) {
    return log.ExportBuildLogAction(job, actionID, children);
  });
}

bool TCZApplication::ExportLog(const TLogExportRequest& request, StringView title, StringView projectFile,
                               const TExportWriter& write) {
  // The receiver's archive, since that is where the messages of an included instance go.
  const Ref<ICZLogArchive> archive = FLogReceiver ? FLogReceiver->GetArchive() : nullptr;
  // The wait comes before the build is looked up, so that the export does not start ahead of the
  // messages it waits for.
  if (archive && !request.WaitID.empty()) FLogReceiver->WaitForExportReady(request.WaitID);
  // No receiver, no archive and an archive without builds all end in the exception below.
  const std::optional<TCZBuildHistoryItem> build = archive ? archive->GetLatestBuildHistoryItem() : std::nullopt;
  if (!build) throw Exception(u"Unable to open current log.");

  TLogExport job{.Format = request.Format,
                 .BuildID = build->BuildID,
                 .LogTitle = String(title),
                 .ProjectFileName = String(projectFile),
                 .OutputFileName = request.OutputFile.Path().empty() ? std::nullopt : std::optional(request.OutputFile),
                 .Options = request.Options};
  if (request.Format != TExportFormat::efHTML) return write(*archive, job).has_value();

  // Without a name, the XML goes to a temporary file.
  job.Format = TExportFormat::efXML;
  job.OutputFileName.reset();
  job.Options.Include(TCZLogExportOption::eoIncludeXMLRoot);
  const std::optional<String> xmlFile = write(*archive, job);
  if (!xmlFile) return false;
  // Runs when the transformation raises as well, so the temporary XML does not stay behind.
  const Finally tidyUp([&] { Os::TryDeleteFile(Os::TGuardedPath::Own(Os::ProductFile(*xmlFile))); });
  TCZLogTransformer::Transform(request.Expander, request.OutputFile, request.TemplateFile, request.StylesheetParameters,
                               request.Options, request.Theme, request.Style, request.Format, *xmlFile);
  return true;
}

}  // namespace Norvik::Core
