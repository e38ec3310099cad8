#pragma once

// What the log archive answers. All are snapshots of values, and stay valid after the archive is closed.

#include <functional>

#include "Core/Classes/LogTypes.h"
#include "Core/Classes/RunStatus.h"
#include "Platform/Files/DeletionGuard.h"
#include "Platform/Rtl/DateTime.h"

namespace Norvik::Core {

/// Tells of a long operation on the archive file. It runs under the archive's lock, and may be empty.
using TDBProgressCallback = std::function<void(StringView message, int percent, bool closeMessage)>;

CZ_ENUM(TBuildStatsType, bsTimeOfDay, bsDayOfWeek, bsByDay, bsByWeek, bsByMonth);
CZ_ENUM(TLogItemType, liAction, liActionList);

/// An end time, or the present for what has not ended.
TDateTime EndTimeOrNow(TDateTime endTime);
/// The time between two moments, counted from day 0. An end before the start gives 0.
TDateTime RunTimeBetween(TDateTime start, TDateTime end);

/// One build. It outlives the build's rows, and is then marked `Deleted`.
struct TCZBuildHistoryItem {
  String BuildID;
  String BuildTitle;
  /// The parent of the build's topmost log items; 0 once it is deleted.
  int64_t LogID{0};
  TDateTime StartTime;
  /// 0 until the build has ended.
  TDateTime EndTime;
  /// True until the build has ended otherwise.
  bool Result{false};
  bool Deleted{false};
  int TotalActions{0};
  int SuccessfulActions{0};
  int SkippedActions{0};
  int ErrorActions{0};
  int IgnoredErrors{0};

  TDateTime GetRunTime() const { return RunTimeBetween(StartTime, EndTimeOrNow(EndTime)); }
};

/// One run of a target or of an action.
struct TCZLogItem {
  int64_t LogID{0};
  int64_t ParentLogID{0};
  TLogItemType LogItemType{TLogItemType::liAction};
  String ActionID;
  int Instance{0};
  String LogTitle;
  String ActionType;
  TCZActionStatus Status{TCZActionStatus::bsReady};
  TDateTime StartTime;
  TDateTime EndTime;
  bool Result{false};
  /// These two are not looked up: a viewer asks for the children and the messages.
  bool HasChildActions{false};
  bool HasMessages{true};

  TDateTime GetRunTime() const { return RunTimeBetween(StartTime, EndTime); }
};

/// One line of a message.
struct TCZLogMessageItem {
  String Text;
  TStatusTag StatusTag{TStatusTag::Information};

  bool operator==(const TCZLogMessageItem&) const = default;
};

using TCZLogItemCollection = std::vector<TCZLogItem>;
using TCZLogMessagesCollection = std::vector<TCZLogMessageItem>;

/// The days on which builds started, both included. A date of 1899-12-31 or earlier sets no limit.
struct TBuildPeriod {
  TDateTime FromDate;
  TDateTime ToDate;
};

struct TBuildSuccessRatio {
  int GoodBuilds{0};
  int BadBuilds{0};
};

enum class TBuildResults { All, Successful, Failed };
enum class TDeletedBuilds { Exclude, Include };
enum class TBuildOrder { OldestFirst, NewestFirst };
/// A hidden action that failed is never left out.
enum class THiddenActions { Exclude, Include };

struct TLogExport {
  /// Text or XML. HTML is made from the XML, by the log transformer.
  TExportFormat Format{TExportFormat::efText};
  String BuildID;
  /// The build's own title when it is empty.
  String LogTitle;
  String ProjectFileName;
  /// For XML it may be missing: a new temporary file is written then.
  std::optional<Os::TGuardedPath> OutputFileName;
  TCZLogExportOptions Options;
};

}  // namespace Norvik::Core
