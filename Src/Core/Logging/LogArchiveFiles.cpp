// How an archive gets and keeps its file: opening, locking, copying and recovery.

#include "Core/Logging/ArchiveFile.h"
#include "Core/Logging/LogArchive.h"
#include "Core/Logging/LogUtils.h"
#include "Core/Utils/Diagnostics.h"
#include "Platform/Files/FileOperations.h"
#include "Platform/Files/LockFile.h"
#include "Platform/Files/Path.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Finally.h"

namespace Norvik::Core {
namespace {

String ArchiveName(StringView fileName) {
  Assert(!fileName.empty(), u"AFileName is blank");
  if (!IsCZLogArchiveDB(fileName)) throw Exception(u"Log files must have extension : .czl8");
  // Absolute, since a build may change the current folder.
  return Os::ExpandFileName(SanitiseLogFileName(fileName));
}

String LockName(StringView fileName) { return Os::ChangeFileExt(fileName, u".cz8lck"); }
String JournalName(StringView fileName) { return fileName + u"-journal"; }

/// The archive, its lock and its journal are the program's own files, named after the project's.
Os::TGuardedPath OwnArchiveFile(StringView fileName) { return Os::TGuardedPath::Own(Os::ProjectOwnFile(fileName, {})); }

/// Null when a reader may go without the lock, because the folder cannot be written.
std::unique_ptr<Os::TLockFile> TakeLock(StringView fileName, TLogAccess access) {
  std::unique_ptr<Os::TLockFile> lock;
  try {
    lock = Os::TLockFile::TryAcquire(OwnArchiveFile(LockName(fileName)));
  } catch (const Os::EOSError& error) {
    const bool unwritable = error.Code() == EACCES || error.Code() == EPERM || error.Code() == EROFS;
    if (unwritable && access == TLogAccess::ReadOnly) return nullptr;
    throw Os::EOSError(error.Code(), TArchiveFile::OpenFailureText(fileName, error.SystemMessage()));
  }
  if (!lock) throw Exception(u"Log file is locked by another Corzelle instance");
  return lock;
}

bool IsDamage(const std::exception& error) {
  const auto* databaseError = dynamic_cast<const Sql::EDatabaseError*>(&error);
  return databaseError && databaseError->IsDamage();
}

/// "build.1.czl8", or the first free name after it.
String FreeNameBeside(StringView fileName) {
  for (int number = 1;; ++number) {
    String name = Os::ChangeFileExt(fileName, u"." + IntToStr(number) + Os::ExtractFileExt(fileName));
    if (!Os::PathExists(name) && !Os::PathExists(JournalName(name))) return name;
  }
}

/// The archive is the program's own file beside the project, and so is its journal.
void CopyArchive(StringView source, StringView target, TExistingLog existing) {
  try {
    Os::CopyFile(source, OwnArchiveFile(target),
                 existing == TExistingLog::Overwrite ? Os::TOverwrite::UnlessReadOnly : Os::TOverwrite::Never);
    // The journal of an overwritten file would be played back into the copy.
    if (Os::PathExists(JournalName(target))) Os::DeleteFile(OwnArchiveFile(JournalName(target)));
  } catch (const Os::EOSError& error) {
    throw Exception(u"Error saving log file as : " + target + LineBreak + error.SystemMessage());
  }
  if (!Os::FileExists(target)) throw Exception(u"Error saving log file as : " + target + u". File not copied.");
}

/// For a step whose failure must not hide the error that is being handled.
template <class Work>
void IgnoringFailure(const Work& work) {
  try {
    work();
  } catch (const std::exception&) {
  }
}

}  // namespace

TCZLogArchive::TCZLogArchive() = default;

TCZLogArchive::~TCZLogArchive() {
  IgnoringFailure([&] { CloseAndUnlock(); });
}

String TCZLogArchive::GetFileName() const {
  const std::lock_guard lock(FTextLock);
  return FFileName;
}

void TCZLogArchive::SetFileName(StringView fileName) {
  const std::lock_guard lock(FTextLock);
  FFileName = fileName;
}

void TCZLogArchive::Lock(const String& fileName) {
  if (!FFileLock || FFileLock->Path() != LockName(fileName)) FFileLock = TakeLock(fileName, FAccess);
}

void TCZLogArchive::OpenFile(const String& fileName, const TDBProgressCallback& progress) {
  SetFileName(fileName);
  Lock(fileName);
  FFile = std::make_unique<TArchiveFile>(fileName, FAccess, progress);
  FIsOpen = true;
  FRecordingFailed = false;
}

void TCZLogArchive::CloseDatabase() {
  const std::unique_ptr<TArchiveFile> file = std::move(FFile);
  FIsOpen = false;
  FBuildFinished.notify_all();
  if (file) file->Recorder().Commit();
}

void TCZLogArchive::CloseAndUnlock() {
  const Finally unlock([&] { FFileLock.reset(); });
  CloseDatabase();
}

void TCZLogArchive::Open(StringView fileName, TLogAccess access, const TDBProgressCallback& progress) {
  std::unique_lock lock(FLock);
  CloseAndUnlock();
  FAccess = access;
  try {
    OpenFile(ArchiveName(fileName), progress);
  } catch (const std::exception& error) {
    if (!IsDamage(error)) {
      FFileLock.reset();
      throw;
    }
    if (!Recover(error, std::move(lock))) throw;
  }
}

void TCZLogArchive::Close() {
  const std::lock_guard lock(FLock);
  CloseAndUnlock();
}

void TCZLogArchive::SaveAs(StringView fileName, TExistingLog existing) {
  const std::lock_guard lock(FLock);
  if (FBuildRunning) throw Exception(u"Can't close log file while running");
  const String current = GetFileName();
  const String target = ArchiveName(fileName);
  const Finally unlockIfClosed([&] {
    if (!FFile) FFileLock.reset();
  });
  CloseDatabase();
  if (target == current) return;
  if (!Os::FileExists(current)) throw Exception(u"Error : Original log file " + current + u" not found.");
  try {
    CopyAndOpen(current, target, existing);
  } catch (const std::exception&) {
    IgnoringFailure([&] { OpenFile(current); });
    throw;
  }
}

void TCZLogArchive::CopyAndOpen(const String& source, const String& target, TExistingLog existing) {
  Lock(source);
  // Names that differ only in their extension share one lock. Otherwise both are held until the copy is open.
  std::unique_ptr<Os::TLockFile> sourceLock;
  if (LockName(target) != LockName(source)) sourceLock = std::exchange(FFileLock, TakeLock(target, FAccess));
  const Finally keepSourceOnFailure([&] {
    if (!FFile && sourceLock) FFileLock = std::move(sourceLock);
  });
  CopyArchive(source, target, existing);
  try {
    OpenFile(target);
  } catch (const Exception& error) {
    throw Exception(u"Error opening new log file " + target + u" : " + error.Message());
  }
}

bool TCZLogArchive::RecoverFromBrokenLogFile(const std::exception& error) {
  return Recover(error, std::unique_lock(FLock));
}

bool TCZLogArchive::Recover(const std::exception& error, std::unique_lock<std::mutex> lock) {
  const String fileName = GetFileName();
  String report = u"An error occurred while running : " + ReplaceAll(ExceptionMessage(error), LineBreak, u" ") +
                  u"\r\nThe log file " + Os::ExtractFileName(fileName);
  if (!IsDamage(error) || fileName.empty()) {
    lock.unlock();
    ReportGlobalError(report + u" could not be written. It was left in place.\r\n");
    return false;
  }

  report += u" is corrupt.\r\nStack trace :\r\n" + GetStackTrace() + LineBreak;
  std::exception_ptr failure;
  try {
    ReplaceDamagedFile(report);
  } catch (const std::exception& reopening) {
    failure = std::current_exception();
    FFileLock.reset();
    report += u"Failed to reopen log file : " + ExceptionMessage(reopening) + LineBreak;
  }
  report += u"Please email the renamed log file, along with a description of the error, to " + SupportEmailAddress +
            LineBreak;
  lock.unlock();
  ReportGlobalError(report);
  if (failure) std::rethrow_exception(failure);
  return true;
}

void TCZLogArchive::ReplaceDamagedFile(String& report) {
  IgnoringFailure([&] { CloseDatabase(); });
  const String fileName = GetFileName();
  Lock(fileName);
  const String newName = FreeNameBeside(fileName);
  report += u"The corrupt log file will be renamed to " + newName + LineBreak;
  try {
    Os::RenamePath(OwnArchiveFile(fileName), OwnArchiveFile(newName));
    if (Os::PathExists(JournalName(fileName))) {
      Os::RenamePath(OwnArchiveFile(JournalName(fileName)), OwnArchiveFile(JournalName(newName)));
    }
  } catch (const Os::EOSError& error) {
    report += u"Failed to rename log file : " + error.SystemMessage() + LineBreak;
  }
  OpenFile(fileName);
}

}  // namespace Norvik::Core
