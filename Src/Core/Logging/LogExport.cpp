#include "Core/Logging/LogExport.h"

#include <set>

#include "Core/Logging/ArchiveQueries.h"
#include "Core/Logging/ExportSink.h"
#include "Platform/Files/FileInfo.h"
#include "Platform/Files/FileOperations.h"
#include "Platform/Files/TextBuilders.h"
#include "Platform/Rtl/Finally.h"

namespace Norvik::Core {
namespace {

using enum TCZLogExportOption;

constexpr size_t OutputBufferSize = 131072;
constexpr std::string_view SelectRow =
    "SELECT LogID, LogType, ActionID, OriginalActionID, Instance, ItemName, ActionName, ActionType, Status, StartTime, "
    "EndTime, Result, Hidden, HasChildErrors FROM CZLog WHERE ";

/// Hands the rows that the options show to a sink, depth first.
class TLogWalk {
 public:
  TLogWalk(Sql::TDatabase& database, IExportSink& sink, TCZLogExportOptions options, TChildActions children)
      : FDatabase(database), FSink(sink), FOptions(options), FChildren(children) {}

  void WriteContentsOf(int64_t logID) {
    FPath.push_back({.LogID = logID, .LastChild = logID});
    Descend();
  }

  /// Writes a row with its contents, and tells `onRow` of every row that it meets.
  void WriteRow(int64_t logID, std::function<void(int64_t)> onRow = {}) {
    FOnRow = std::move(onRow);
    if (const auto row = ReadRow(FRowByID, {logID})) Enter(*row, IndentStep);
    Descend();
  }

 private:
  static constexpr int IndentStep = 2;

  struct TLevel {
    int64_t LogID;
    int64_t LastChild;  // a child's id is above its parent's, so even a damaged file cannot make the walk loop
    int Indent{0};
    std::optional<TLogType> Shown;
  };

  std::optional<TExportRow> ReadRow(std::string_view sql, std::initializer_list<Sql::TValue> values) {
    Sql::TRows row = FDatabase.Query(sql, values);
    if (!row.Next()) return std::nullopt;
    return TExportRow{.LogID = row.Int64(0),
                      .Type = TLogType{row.Integer(1)},
                      .ActionID = row.Text(2),
                      .OriginalActionID = row.Text(3),
                      .Instance = row.Integer(4),
                      .Title = row.Text(5),
                      .ActionName = row.Text(6),
                      .ActionType = row.Text(7),
                      .Status = static_cast<TCZActionStatus>(row.Integer(8)),
                      .StartTime = row.DateTime(9),
                      .EndTime = row.DateTime(10),
                      .Result = row.Boolean(11),
                      .Hidden = row.Boolean(12),
                      .HasChildErrors = row.Boolean(13)};
  }

  void Descend() {
    while (!FPath.empty()) {
      TLevel& level = FPath.back();
      const auto child =
          FChildren == TChildActions::Include ? ReadRow(FNextChild, {level.LogID, level.LastChild}) : std::nullopt;
      if (child) {
        level.LastChild = child->LogID;
        Enter(*child, level.Indent + IndentStep);
      } else {
        if (level.Shown) FSink.EndRow(*level.Shown, level.Indent);
        FPath.pop_back();
      }
    }
  }

  bool IsShown(const TExportRow& row) const {
    if (row.Type == TLogType::ActionList) return true;
    if (row.Status == TCZActionStatus::bsError || row.Status == TCZActionStatus::bsErrorIgnored) return true;
    if (FOptions.Contains(eoErrorActionsOnly)) return false;
    return !row.Hidden || row.HasChildErrors || FOptions.Contains(eoIncludeHiddedActions);
  }

  void Enter(const TExportRow& row, int indent) {
    if (FOnRow) FOnRow(row.LogID);
    if (IsShown(row)) {
      FSink.BeginRow(row, indent);
      if (row.Type == TLogType::Action && FOptions.Contains(eoIncludeActionOutput)) WriteMessages(row.LogID);
      FPath.push_back({row.LogID, row.LogID, indent, row.Type});
    } else if (FOptions.Contains(eoErrorActionsOnly)) {
      FPath.push_back({row.LogID, row.LogID, indent});  // something below it may have failed
    }
  }

  void WriteMessages(int64_t logID) {
    ArchiveQueries::ForEachMessage(FDatabase, logID, [&](StringView text, TStatusTag tag) {
      if (text.starts_with(GroupStartMarker)) {
        FSink.BeginGroup(text.substr(std::min(text.size(), GroupStartMarker.size() + 2)), tag);
      } else if (text.starts_with(GroupEndMarker)) {
        FSink.EndGroup(text.substr(GroupEndMarker.size()));
      } else {
        FSink.Message(text, tag);
      }
    });
    FSink.EndMessages();
  }

  Sql::TDatabase& FDatabase;
  IExportSink& FSink;
  const TCZLogExportOptions FOptions;
  const TChildActions FChildren;
  const std::string FRowByID{std::string(SelectRow) + "LogID = ?"};
  const std::string FNextChild{std::string(SelectRow) + "ParentID = ? AND LogID > ? ORDER BY LogID LIMIT 1"};
  std::function<void(int64_t)> FOnRow;
  std::vector<TLevel> FPath;
};

std::set<int64_t> InstancesOf(Sql::TDatabase& database, StringView buildID, const TExportScope& scope) {
  std::set<int64_t> logIDs;
  Sql::TRows row = database.Query("SELECT LogID FROM CZLog WHERE BuildID = ? AND ActionID = ? AND LogType = ?",
                                  {buildID, scope.ID, scope.Type});
  while (row.Next()) logIDs.insert(row.Int64(0));
  return logIDs;
}

void WriteInstances(TLogWalk& walk, std::set<int64_t> logIDs, TLogType type, TExportFormat format) {
  while (!logIDs.empty()) {
    const int64_t logID = logIDs.extract(logIDs.begin()).value();
    if (type == TLogType::Action) {
      walk.WriteRow(logID);
    } else if (format == TExportFormat::efText) {
      walk.WriteContentsOf(logID);
    } else {
      // A target that ran itself is not written a second time.
      walk.WriteRow(logID, [&](int64_t written) { logIDs.erase(written); });
    }
  }
}

/// Answers the name of the file to write, which is missing or a new temporary one.
Os::TGuardedPath PrepareOutputFile(const TLogExport& request) {
  if (!request.OutputFileName && request.Format == TExportFormat::efXML) {
    return Os::TGuardedPath::Own(Os::TemporaryName(u"CZ"));
  }
  if (!request.OutputFileName) throw Exception(u"No file was named to export the log to.");
  const Os::TGuardedPath& name = *request.OutputFileName;
  try {
    if (Os::FileExists(name)) Os::DeleteFile(name);
  } catch (const Os::EOSError&) {
    throw Exception(u"Unable to delete existing build history file: " + name.Path());
  }
  return name;
}

auto SinkFactory(TExportFormat format) {
  switch (format) {
    case TExportFormat::efXML: return NewXmlSink;
    case TExportFormat::efText: return NewTextSink;
    case TExportFormat::efHTML: throw EArgumentOutOfRangeException(u"HTML not supported at this level!");
  }
  throw EArgumentOutOfRangeException(u"Unexpected export format at this level!");
}

}  // namespace

StringView ExportedStatusText(TCZActionStatus status) {
  using enum TCZActionStatus;
  switch (status) {
    case bsRunning: return u"Running";
    case bsSkipped:
    case bsCompletedSkipped: return u"Skipped";
    case bsError: return u"Error";
    case bsErrorIgnored: return u"Error Ignored";
    default: return u"Completed";
  }
}

String ExportLog(Sql::TDatabase& database, const TCZBuildHistoryItem& build, const TLogExport& request,
                 const TExportScope& scope) {
  const auto newSink = SinkFactory(request.Format);
  const Os::TGuardedPath fileName = PrepareOutputFile(request);
  bool keepsFile = request.OutputFileName.has_value();
  const Finally tidyUp([&] {
    if (!keepsFile) Os::TryDeleteFile(fileName);
  });
  const auto output = Os::CreateBufferedTextFileBuilder(fileName, Os::TWriteMode::Create, OutputBufferSize,
                                                        Os::TAfterUse::Keep, TEncoding::Utf8);
  const std::unique_ptr<IExportSink> sink = newSink({build, request, *output});
  TLogWalk walk(database, *sink, request.Options, scope.Children);

  const bool framed = request.Options.Contains(eoIncludeXMLRoot);
  if (framed) sink->Header();
  if (scope.Type == TLogType::Build) {
    walk.WriteContentsOf(build.LogID);
  } else {
    WriteInstances(walk, InstancesOf(database, build.BuildID, scope), scope.Type, request.Format);
  }
  if (framed) sink->Footer();
  output->Close();
  keepsFile = true;
  return fileName.Path();
}

}  // namespace Norvik::Core
