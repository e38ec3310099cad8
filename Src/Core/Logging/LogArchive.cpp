// The archive's queries, exports and recording. How it gets and keeps its file is in LogArchiveFiles.cpp.

#include "Core/Logging/LogArchive.h"

#include "Core/IoC/IoC.h"
#include "Core/Logging/ArchiveFile.h"
#include "Core/Logging/ArchiveQueries.h"
#include "Core/Logging/BuildHistoryCollection.h"
#include "Core/Logging/BuildStatistics.h"
#include "Core/Logging/LogExport.h"
#include "Platform/Rtl/Finally.h"

namespace Norvik::Core {

using Sql::TDatabase;

// Marks the recording as failed and lets the exception go on to the caller. The mark stays until
// the next Receiver_StartBuild, and Guarded drops every record meanwhile. The caller must hold
// FLock, which guards the flag.
template <class Work>
void TCZLogArchive::CountingFailure(const Work& work) {
  try {
    work();
  } catch (...) {
    FRecordingFailed = true;
    throw;
  }
}

// Runs a record against the recorder only while a file is open, a build is being recorded and
// nothing has failed; otherwise the record is dropped silently. The first failure therefore
// reaches the caller, and the records after it neither raise nor leave a log with gaps in its
// middle.
template <class Record>
void TCZLogArchive::Guarded(const Record& record) {
  const std::lock_guard lock(FLock);
  if (FFile && !FRecordingFailed && FFile->Recorder().IsRecording()) {
    CountingFailure([&] { record(FFile->Recorder()); });
  }
}

// Runs a read under the lock, after a flush that brings the waiting rows and messages into the
// file. A failed flush counts against the recording, because the batch it was writing is
// forgotten; a failed read does not, since it runs outside CountingFailure.
template <class Read>
auto TCZLogArchive::OpenOnly(const Read& read) {
  const std::lock_guard lock(FLock);
  // The call inside decltype is never run, so FFile is not dereferenced here. The answer is the
  // empty value of the read's type: 0, an empty collection or no optional.
  if (!FFile) return decltype(read(FFile->Database())){};
  CountingFailure([&] { FFile->Recorder().Flush(); });
  return read(FFile->Database());
}

// Looks up the build's history item first, under the same lock and after the same flush, and hands
// it to the read. The look-up also runs for the readers that leave the item unnamed.
template <class Read>
auto TCZLogArchive::OpenOnly(StringView buildID, const Read& read) {
  return OpenOnly([&](TDatabase& database) { return read(database, ArchiveQueries::HistoryItem(database, buildID)); });
}

template <class Change>
void TCZLogArchive::Maintain(const Change& change) {
  const std::lock_guard lock(FLock);
  if (!FFile) return;
  // So that a change that fails takes nothing of the running build with it.
  CountingFailure([&] { FFile->Recorder().Commit(); });
  // Outside CountingFailure, so a failed change reaches the caller while the running build goes on
  // being recorded.
  change(*FFile);
}

// Ends a build whether or not finish raises. The signal is declared after the lock and so is
// destroyed before it: FBuildRunning changes while FLock is still held, and no waiter can miss the
// change between its test and its sleep.
template <class Finish>
void TCZLogArchive::FinishBuild(const Finish& finish) {
  const std::lock_guard lock(FLock);
  const Finally signal([&] {
    FBuildRunning = false;
    FBuildFinished.notify_all();
  });
  if (FFile) finish(*FFile);
}

// 0 and negative numbers become 1. The value is read when a build ends, so a change does nothing
// to the file before then.
void TCZLogArchive::SetMaxEntries(int value) { FMaxEntries = std::max(value, 1); }

void TCZLogArchive::Clear() {
  Maintain([](TArchiveFile& file) { file.DeleteAllData(); });
}

void TCZLogArchive::DeleteBuildLog(StringView buildID) {
  Maintain([&](TArchiveFile& file) { file.DeleteBuildLog(buildID); });
}

void TCZLogArchive::PackLogfile(const TDBProgressCallback& progress) {
  Maintain([&](TArchiveFile& file) { file.Pack(progress); });
}

int TCZLogArchive::GetLogCount() { return OpenOnly(ArchiveQueries::BuildCount); }

std::vector<String> TCZLogArchive::GetBuildHistoryIDs(TDeletedBuilds deleted, TBuildOrder order) {
  return OpenOnly([&](TDatabase& database) { return ArchiveQueries::BuildIDs(database, deleted, order); });
}

// The optional sets a build that was found apart from the empty answer given when no file is open.
std::optional<TCZBuildHistoryItem> TCZLogArchive::GetBuildHistoryItemByID(StringView buildID) {
  return OpenOnly(buildID, [](TDatabase&, const auto& build) { return std::optional(build); });
}

// FFile can be used in the lambda, as OpenOnly calls it only with a file open and keeps the lock
// throughout.
std::optional<TCZBuildHistoryItem> TCZLogArchive::GetLatestBuildHistoryItem() {
  return OpenOnly([&](TDatabase& database) {
    return ArchiveQueries::LatestHistoryItem(database, FFile->Recorder().ServerProjectID());
  });
}

int TCZLogArchive::GetActionCountOfLastGoodBuild() { return OpenOnly(ArchiveQueries::ActionCountOfLastGoodBuild); }

TBuildSuccessRatio TCZLogArchive::GetBuildSuccessRatio(TBuildPeriod period) {
  return OpenOnly([&](TDatabase& database) { return CountBuildResults(database, period); });
}

TStatsList TCZLogArchive::GetBuildHistoryStats(TBuildStatsType type, TBuildResults results, TBuildPeriod period) {
  return OpenOnly([&](TDatabase& database) { return CountBuildsBy(database, type, results, period); });
}

TCZLogItemCollection TCZLogArchive::GetLogItems(StringView buildID, int64_t parentLogID, THiddenActions hidden) {
  return OpenOnly(buildID, [&](TDatabase& database, const auto&) {
    return ArchiveQueries::Children(database, buildID, parentLogID, hidden);
  });
}

// The query selects by logID alone; buildID serves the look-up of the history item ahead of it.
std::optional<TCZLogItem> TCZLogArchive::GetLogEntry(StringView buildID, int64_t logID) {
  return OpenOnly(buildID, [&](TDatabase& database, const auto&) { return ArchiveQueries::LogItem(database, logID); });
}

TCZLogMessagesCollection TCZLogArchive::GetMessagesForLogItem(StringView buildID, int64_t logID) {
  return OpenOnly(buildID,
                  [&](TDatabase& database, const auto&) { return ArchiveQueries::MessageLines(database, logID); });
}

TCZLogItemCollection TCZLogArchive::GetLogsForAction(StringView buildID, StringView actionID) {
  return OpenOnly(buildID, [&](TDatabase& database, const auto&) {
    return ArchiveQueries::LogsForAction(database, buildID, actionID);
  });
}

TCZLogItemCollection TCZLogArchive::GetActionsInError(StringView buildID, int limit) {
  return OpenOnly(buildID, [&](TDatabase& database, const auto&) {
    return ArchiveQueries::ActionsInError(database, buildID, limit);
  });
}

TCZLogItemCollection TCZLogArchive::GetIgnoredActionsInError(StringView buildID) {
  return OpenOnly(buildID, [&](TDatabase& database, const auto&) {
    return ArchiveQueries::IgnoredActionsInError(database, buildID);
  });
}

TCZLogItemCollection TCZLogArchive::FindActionsWithDescription(StringView buildID, StringView searchText) {
  return OpenOnly(
      buildID, [&](TDatabase& database, const auto&) { return ArchiveQueries::Search(database, buildID, searchText); });
}

// Holds the lock for the whole export, so records of a running build wait until it is done. No
// value means that no file is open.
std::optional<String> TCZLogArchive::Export(const TLogExport& request, const TExportScope& scope) {
  return OpenOnly(request.BuildID, [&](TDatabase& database, const auto& build) {
    return std::optional(ExportLog(database, build, request, scope));
  });
}

std::optional<String> TCZLogArchive::ExportBuildLog(const TLogExport& request) { return Export(request, {}); }

std::optional<String> TCZLogArchive::ExportBuildLogTarget(const TLogExport& request, StringView targetID) {
  return Export(request, {TLogType::ActionList, targetID});
}

std::optional<String> TCZLogArchive::ExportBuildLogAction(const TLogExport& request, StringView actionID,
                                                          TChildActions children) {
  return Export(request, {TLogType::Action, actionID, children});
}

// The build counts as running even without a file or when the start raises, so it still needs its
// end or termination. Clearing the failure first gives each build a fresh recording; a failed
// start sets it again, and the build's records are then dropped.
void TCZLogArchive::Receiver_StartBuild(const TLogBuildStart& start) {
  const std::lock_guard lock(FLock);
  FBuildRunning = true;
  FRecordingFailed = false;
  if (FFile) CountingFailure([&] { FFile->StartBuild(start); });
}

// Does not go through Guarded, which would drop the end after a failed record and leave the build
// unfinished.
void TCZLogArchive::Receiver_EndBuild(const TLogBuildEnd& end) {
  FinishBuild([&](TArchiveFile& file) {
    // No failure has been reported yet, so whatever this raises must reach the caller.
    if (!FRecordingFailed) return file.EndBuild(end, FMaxEntries);
    // What was recorded may still take its end. Should it be gone, the first failure has been reported already.
    try {
      file.EndBuild(end, FMaxEntries);
    } catch (const std::exception&) {
    }
  });
}

// Tests only IsRecording, not the failure flag, so a build whose recording failed is still closed.
// With no current build the recorder is left alone, but waiters are woken all the same.
void TCZLogArchive::Receiver_TerminateBuildNOW() {
  FinishBuild([](TArchiveFile& file) {
    if (file.Recorder().IsRecording()) file.Recorder().TerminateBuild();
  });
}

// This and the receivers down to Receiver_EndMessageGroup go through Guarded. Their lambdas
// capture by reference, which holds because Guarded runs them before it returns.
void TCZLogArchive::Receiver_SetLogTitle(StringView title) {
  Guarded([&](TBuildRecorder& recorder) { recorder.SetLogTitle(title); });
}

void TCZLogArchive::Receiver_CommitLog() {
  Guarded([](TBuildRecorder& recorder) { recorder.Commit(); });
}

void TCZLogArchive::Receiver_StartActionList(TLogKey list, TLogKey parentAction, StringView title, TDateTime time) {
  Guarded([&](TBuildRecorder& recorder) { recorder.StartActionList(list, parentAction, title, time); });
}

void TCZLogArchive::Receiver_EndActionList(TLogKey list, TDateTime time, bool result) {
  Guarded([&](TBuildRecorder& recorder) { recorder.EndActionList(list, time, result); });
}

void TCZLogArchive::Receiver_LogTargetMessage(TLogKey parent, StringView text, TStatusTag tag) {
  Guarded([&](TBuildRecorder& recorder) { recorder.LogTargetMessage(parent, text, tag); });
}

void TCZLogArchive::Receiver_StartAction(const TLogActionStart& start) {
  Guarded([&](TBuildRecorder& recorder) { recorder.StartAction(start); });
}

void TCZLogArchive::Receiver_EndAction(const TLogActionEnd& end) {
  Guarded([&](TBuildRecorder& recorder) { recorder.EndAction(end); });
}

void TCZLogArchive::Receiver_ActionChildrenDone(TLogKey action, TLogKey list, bool hasChildErrors) {
  Guarded([&](TBuildRecorder& recorder) { recorder.ActionChildrenDone(action, list, hasChildErrors); });
}

void TCZLogArchive::Receiver_SetActionLogTitle(TLogKey action, StringView title) {
  Guarded([&](TBuildRecorder& recorder) { recorder.SetActionLogTitle(action, title); });
}

// Batches are inserted on another thread, so an exception raised here may belong to earlier rows
// or messages and not to this one.
void TCZLogArchive::Receiver_LogMessage(TLogKey action, StringView text, TStatusTag tag, TDateTime time) {
  Guarded([&](TBuildRecorder& recorder) { recorder.LogMessage(action, text, tag, time); });
}

void TCZLogArchive::Receiver_StartMessageGroup(TLogKey action, StringView name, TMessageGroupType type,
                                               TStatusTag tag) {
  Guarded([&](TBuildRecorder& recorder) { recorder.StartMessageGroup(action, name, type, tag); });
}

void TCZLogArchive::Receiver_EndMessageGroup(TLogKey action, TStatusTag tag) {
  Guarded([&](TBuildRecorder& recorder) { recorder.EndMessageGroup(action, tag); });
}

// Returns at once when no build runs or no file is open. The wait gives up FLock while it sleeps,
// so the build can go on recording and finish; the condition is tested again, under the lock, on
// each wake-up.
void TCZLogArchive::WaitForBuildFinish() {
  std::unique_lock lock(FLock);
  FBuildFinished.wait(lock, [&] { return !FBuildRunning || !FFile; });
}

void RegisterLogArchiveTypes() {
  TCoreIoCRegister::RegisterType<ICZLogArchive>(TLifetime::PerResolve);
  TCoreIoCRegister::RegisterType<ICZBuildHistoryCollection>(TLifetime::PerResolve);
}

}  // namespace Norvik::Core
