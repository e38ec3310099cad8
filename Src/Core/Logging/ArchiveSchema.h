#pragma once

// The tables of an archive file. They are written down once, for new files and for upgraded ones.

#include "Core/Logging/LogItems.h"
#include "Platform/Sql/Database.h"

namespace Norvik::Core {

inline constexpr int ArchiveVersion = 109;

/// The column `LogType`.
enum class TLogType { Build = 1, ActionList = 2, Action = 3 };

/// A message group is stored as two messages: the start marker with one digit for its type, "@" and its name, and
/// later the end marker.
inline constexpr StringView GroupStartMarker = u"@STARTGROUP@";
inline constexpr StringView GroupEndMarker = u"@ENDGROUP";

bool HasTables(Sql::TDatabase& database);
/// Makes the tables in a database that has none, all or nothing.
void CreateArchiveSchema(Sql::TDatabase& database);

/// The version of an archive. A file without one of that version's tables, or without its one Version row, raises a
/// database error that says it is damaged.
int ReadArchiveVersion(Sql::TDatabase& database);

/// Gives every table and index its present form. Columns are carried over by name, and new ones start empty.
void RestructureToLatest(Sql::TDatabase& database, const TDBProgressCallback& progress);

}  // namespace Norvik::Core
