/*
 * Gives the archive tests a closed or an open archive, helpers that send it the events of a build,
 * and ways to see the result. The helpers share one target key and fixed times on one day, so
 * tests can spell out exact rows and run times. StartBuild has to come before the action helpers,
 * which attach their rows to its target. Error reports are collected in Reports.
 */
#pragma once

#include "Core/Logging/LogArchive.h"
#include "Core/Utils/Diagnostics.h"
#include "Support/Test.h"

namespace Norvik::Core {

using namespace Testing;
using enum TCZActionStatus;
using testing::ElementsAre;

/// An archive that is not open yet, short ways to record into it, and the sqlite3 shell to look at the result.
class TArchiveFixture : public testing::Test {
 protected:
  // The reporting procedure is global, so each fixture must remove the same pair that it assigned.
  // Archive is destroyed after the destructor's body, when reports no longer reach Reports.
  TArchiveFixture() { AssignGlobalErrorReportingProcedure({this, &TArchiveFixture::Report}); }
  ~TArchiveFixture() override { RemoveGlobalErrorReportingProcedure({this, &TArchiveFixture::Report}); }

  void Report(StringView report) { Reports.emplace_back(report); }

  // The day is a Sunday in ISO week 19, which the statistics test relies on.
  static TDateTime At(StringView time) { return StrToDateTime(u"2024-05-12 " + time); }

  // Passing the SQL through a file spares it the shell's quoting. While the archive is open, this
  // sees what has been committed.
  static std::string Sqlite(const std::string& sql, const std::string& file = "build.czl8") {
    WriteTestFile(u"query.sql", sql);
    return Shell("sqlite3 -bail '" + file + "' < query.sql").Output;
  }

  /// Whether the archive is open afterwards; a failure raises.
  bool Open(StringView name = u"build.czl8", TLogAccess access = TLogAccess::ReadWrite) {
    Archive->Open(TestPath(name), access);
    return Archive->GetIsOpen();
  }

  /// Starts a build with the target "Default", and answers the build's id.
  String StartBuild(TDateTime time = At(u"10:00:00")) {
    Archive->Receiver_StartBuild({.Title = u"Title", .Time = time});
    Archive->Receiver_StartActionList(Target, {}, u"Default", time);
    return Latest().BuildID;
  }
  // Names no action in error, so a failed build ended this way has no ErrorActionID or LastError
  // in its history.
  void EndBuild(bool result = true) { Archive->Receiver_EndBuild({.Result = result, .Time = At(u"23:59:00")}); }
  String RecordBuild(TDateTime time = At(u"10:00:00"), bool result = true) {
    const String buildID = StartBuild(time);
    RunAction(u"Say", bsCompleted, {u"hi"});
    EndBuild(result);
    return buildID;
  }

  /// The id is also the title.
  void StartAction(StringView id, StringView parent = {}, bool hidden = false) {
    Archive->Receiver_StartAction({.Action = {id},
                                   .OriginalActionID = u"first",
                                   .ParentAction = {parent},
                                   .ActionList = Target,
                                   .ActionName = u"Name",
                                   .ActionType = u"TType",
                                   .Title = id,
                                   .Time = At(u"10:00:01"),
                                   .Hidden = hidden});
  }
  void Log(StringView id, StringView text, TStatusTag tag = TStatusTag::Information) {
    Archive->Receiver_LogMessage({id}, text, tag, At(u"10:00:02"));
  }
  // Ends two seconds after StartAction's time. Statuses other than bsError, bsErrorIgnored among
  // them, are sent as a success.
  void EndAction(StringView id, TCZActionStatus status = bsCompleted) {
    Archive->Receiver_EndAction({{id}, Target, status != bsError, status, At(u"10:00:03")});
  }
  void RunAction(StringView id, TCZActionStatus status = bsCompleted, std::initializer_list<StringView> messages = {}) {
    StartAction(id);
    for (const StringView message : messages) Log(id, message);
    EndAction(id, status);
  }

  TCZBuildHistoryItem Latest() { return Archive->GetLatestBuildHistoryItem().value_or(TCZBuildHistoryItem{}); }

  TLogKey Target{u"T"};
  std::vector<String> Reports;
  Ref<ICZLogArchive> Archive{New<TCZLogArchive>()};
};

/// The same with "build.czl8" open.
class TOpenArchiveFixture : public TArchiveFixture {
 protected:
  TOpenArchiveFixture() { Open(); }
};

}  // namespace Norvik::Core
