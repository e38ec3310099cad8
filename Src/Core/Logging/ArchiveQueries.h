#pragma once

// Reading an archive file: its history, and the rows and messages of one build. `TCZLogArchive` says what each answers.

#include "Core/Logging/LogItems.h"
#include "Platform/Sql/Database.h"

namespace Norvik::Core::ArchiveQueries {

int BuildCount(Sql::TDatabase& database);
std::vector<String> BuildIDs(Sql::TDatabase& database, TDeletedBuilds deleted, TBuildOrder order);
/// Raises unless the history has exactly one such build.
TCZBuildHistoryItem HistoryItem(Sql::TDatabase& database, StringView buildID);
/// Of any server project when `serverProjectID` is empty.
std::optional<TCZBuildHistoryItem> LatestHistoryItem(Sql::TDatabase& database, StringView serverProjectID);
int ActionCountOfLastGoodBuild(Sql::TDatabase& database);

std::optional<TCZLogItem> LogItem(Sql::TDatabase& database, int64_t logID);
TCZLogItemCollection Children(Sql::TDatabase& database, StringView buildID, int64_t parentLogID, THiddenActions hidden);
TCZLogItemCollection ActionsInError(Sql::TDatabase& database, StringView buildID, int limit);
TCZLogItemCollection IgnoredActionsInError(Sql::TDatabase& database, StringView buildID);
TCZLogItemCollection LogsForAction(Sql::TDatabase& database, StringView buildID, StringView actionID);
TCZLogItemCollection Search(Sql::TDatabase& database, StringView buildID, StringView searchText);

/// Streams a row's messages as they are stored, oldest first.
void ForEachMessage(Sql::TDatabase& database, int64_t logID, const std::function<void(StringView, TStatusTag)>& visit);
TCZLogMessagesCollection MessageLines(Sql::TDatabase& database, int64_t logID);

}  // namespace Norvik::Core::ArchiveQueries
