#include "Core/ProjectLog.h"

#include "Core/IoC/IoC.h"
#include "Core/Logging/LogUtils.h"
#include "Core/Utils/Diagnostics.h"
#include "Core/Variables/Expressions/ExpressionExpander.h"
#include "Platform/Files/File.h"
#include "Platform/Files/FileOperations.h"
#include "Platform/Files/LockFile.h"
#include "Platform/Files/PathUtils.h"
#include "Platform/Os/SystemInfo.h"
#include "Platform/Rtl/Finally.h"
#include "Platform/Rtl/Guid.h"
#include "Platform/Stores/IniFile.h"

namespace Norvik::Core {
namespace {

void PreCheckProjectLogfile(StringView fileName) {
  const std::optional<Os::TFileStatus> status = Os::FindFileStatus(fileName);
  if (status && (status->IsReadOnly() || !Os::IsWritable(fileName))) {
    throw ECZLogFileException(u"Log file is read only: " + fileName);
  }
}

constexpr StringView TemporaryLogPrefix = u"CZTempLog-";

String NewTemporaryLogName() {
  const String braced = NewGUIDString();
  const String name = TemporaryLogPrefix + braced.substr(1, braced.size() - 2) + u".czl8";
  return Os::CombinePath(Os::TPathUtils::GetTemporaryPath(), name);
}

/// Those that killed processes left. A temporary log is locked before a byte of it is written, and a killed process
/// leaves its lock free.
void RemoveStaleTemporaryLogs() {
  std::vector<Os::TFolderEntry> logs;
  try {
    logs = Os::ListFolder(Os::TPathUtils::GetTemporaryPath(), TemporaryLogPrefix + u"*.czl8");
  } catch (const std::exception&) {
    return;
  }
  for (const Os::TFolderEntry& log : logs) {
    if (log.IsLink || log.Status.Kind != Os::TFileKind::File || log.Status.MayAwaitItsLock()) continue;
    try {
      const Os::TOwnPath own = Os::ProductFile(log.Path);
      if (!Os::TLockFile::TryAcquire(Os::TGuardedPath::Own(own.WithExtension(u".cz8lck")))) continue;
      Os::TryDeleteFile(Os::TGuardedPath::Own(own));
      Os::TryDeleteFile(Os::TGuardedPath::Own(own.Plus(u"-journal")));
    } catch (const std::exception&) {
      // what cannot be locked or removed is left
    }
  }
}

}  // namespace

String GetLogFileName(StringView projectFile, TProjectFileVersion version) {
  if (projectFile.empty()) return {};
  const StringView extension = TProjectFileKind{.Version = version}.IsOlder() ? u".czl7" : u".czl8";
  const String oldName = SanitiseTextOld(projectFile) + extension;
  return Os::FileExists(oldName) ? oldName : SanitiseText(projectFile) + extension;
}

std::optional<String> FindConfiguredLogFolder(StringView projectFile, const std::function<String(StringView)>& expand) {
  const Os::TMemIniReader configuration(Os::ChangeFileExt(projectFile, u".czlcfg"));
  const String anyone = u"default";
  for (const String& host : {Os::TWindowsUtils::MachineName(), anyone}) {
    for (const String& user : {Os::TWindowsUtils::WindowsUserID(), anyone}) {
      const String folder = expand(configuration->ReadString(host, user));
      // The configuration names the folder as it stands: the choice of whoever set it up, judged as a destination.
      if (!folder.empty() && Os::TryForceDirectories(Os::GuardDestination(TExpressionExpander::AsItStands(folder),
                                                                          Os::TGuardedOperation::Write)))
        return folder;
    }
  }
  return std::nullopt;
}

TProjectLog::TProjectLog(IRunnerApplication& application)
    : Archive(TCoreIoC::Resolve<ICZLogArchive>()),
      Receiver(NewLogReceiver(application)),
      History(TCoreIoC::Resolve<ICZBuildHistoryCollection>()) {
  Receiver->SetArchive(Archive);
  History->LogArchive = Archive;
}

TProjectLog::~TProjectLog() {
  try {
    Close();
  } catch (const std::exception& error) {
    TDiagnostics::Log()->Log(ILogger::TLevel::Error, ExceptionMessage(error));
  }
}

std::optional<String> TProjectLog::TryOpen(StringView fileName, const TDBProgressCallback& upgradeProgress) {
  try {
    Archive->Open(fileName, TLogAccess::ReadWrite, upgradeProgress);
    return std::nullopt;
  } catch (const std::exception& error) {
    return ExceptionMessage(error);
  }
}

void TProjectLog::Open(StringView fileName, const TDBProgressCallback& upgradeProgress) {
  PreCheckProjectLogfile(fileName);
  Close();
  if (const std::optional<String> failure = TryOpen(fileName, upgradeProgress)) {
    throw ECZLogFileException(u"Unable to read log file: " + *failure);
  }
}

void TProjectLog::OpenTemporary() {
  RemoveStaleTemporaryLogs();
  std::optional<String> failure;
  for (int attempt = 0; attempt < 2; ++attempt) {
    Close();
    FTmpFile = NewTemporaryLogName();
    // The log is the user's own, so it is created private; its journal takes the same mode.
    try {
      Os::TFile(Os::TGuardedPath::Own(Os::ProductFile(FTmpFile)), Os::TWriteMode::CreatePrivate);
    } catch (const std::exception& error) {
      failure = ExceptionMessage(error);
      FTmpFile.clear();
      continue;
    }
    failure = TryOpen(FTmpFile);
    if (!failure) return;
  }
  throw ECZLogFileException(u"Unable to create temporary log file: " + *failure);
}

void TProjectLog::MoveTo(StringView fileName) {
  Receiver->WaitUntilDelivered();
  Archive->SaveAs(fileName, TExistingLog::Overwrite);
  DeleteTemporaryLogFile();
  if (!Archive->GetIsOpen()) Open(fileName, {});
}

void TProjectLog::Close() {
  const Finally tidy([this] { DeleteTemporaryLogFile(); });
  if (!Archive->GetIsOpen()) return;
  Receiver->WaitUntilDelivered();
  Archive->Close();
}

void TProjectLog::DeleteTemporaryLogFile() {
  if (!IsTemporary()) return;
  const Os::TOwnPath own = Os::ProductFile(FTmpFile);
  Os::TryDeleteFile(Os::TGuardedPath::Own(own));
  Os::TryDeleteFile(Os::TGuardedPath::Own(own.WithExtension(u".cz8lck")));
  FTmpFile.clear();
}

std::optional<TCZBuildHistoryItem> TProjectLog::GetLatestBuild() {
  Receiver->WaitUntilDelivered();
  return Archive->GetLatestBuildHistoryItem();
}

}  // namespace Norvik::Core
