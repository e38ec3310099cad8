/*
 * Keeps the wanted tables and indices as SQL text, creates new archives from it and brings older
 * ones to it. SQLite stores the text of each CREATE statement, and comparing that with the text
 * here decides what is rebuilt, so even a changed space counts as a difference. The upgrade steps
 * call RestructureToLatest inside their own transaction; it opens none itself. A file at
 * ArchiveVersion runs no step, so a change to these texts reaches existing files only with a
 * higher version.
 */
#include "Core/Logging/ArchiveSchema.h"

#include <algorithm>

#include "Core/Logging/ArchiveUpgrade.h"

namespace Norvik::Core {
namespace {

// SinceVersion is the first version whose files must have the table. A version 6 file without
// CZBuildHistory is therefore complete, while a version 7 file without it is damaged.
struct TTable {
  std::string Name;
  int SinceVersion;
  std::string Columns;

  std::string Definition() const { return "CREATE TABLE " + Name + " (" + Columns + ")"; }
};

// Ids are any text, not only GUIDs. A date-time is a count of days in local time.
const TTable Tables[] = {
    {"CZLog", 0,
     "LogID INTEGER PRIMARY KEY AUTOINCREMENT, ParentID INTEGER, BuildID TEXT COLLATE NOCASE, "
     "ActionID TEXT COLLATE NOCASE, OriginalActionID TEXT COLLATE NOCASE, Instance INTEGER, LogType INTEGER, "
     "StartTime REAL, EndTime REAL, Result INTEGER, ItemName TEXT, ActionName TEXT, ActionType TEXT, Status INTEGER, "
     "Hidden INTEGER, HasChildErrors INTEGER"},
    {"CZMessages", 0, "MessageID INTEGER PRIMARY KEY AUTOINCREMENT, ParentID INTEGER, Message TEXT, Tag INTEGER"},
    {"CZAdmin", 0, "Property TEXT, IntValue INTEGER"},
    {"CZBuildHistory", 7,
     "BuildID TEXT NOT NULL COLLATE NOCASE, LogID INTEGER, ServerProjectID TEXT COLLATE NOCASE, StartTime REAL, "
     "EndTime REAL, Result INTEGER, Deleted INTEGER, BuildAutoStarted INTEGER, BuildStopped INTEGER, StartedBy TEXT, "
     "BuildTitle TEXT, UserNotes TEXT, ErrorActionID TEXT COLLATE NOCASE, LastError TEXT, TotalActions INTEGER, "
     "SuccessfulActions INTEGER, SkippedActions INTEGER, ErrorActions INTEGER, IgnoredActions INTEGER"},
};

// Row ids and the prefixes of these serve every other look-up, and each further index would slow recording down.
constexpr std::string_view Indices[] = {
    R"(CREATE UNIQUE INDEX "Xref BuildID ActionID Instance" ON CZLog (BuildID, ActionID, Instance))",
    R"(CREATE INDEX "Log ParentID Index" ON CZLog (ParentID))",
    R"(CREATE INDEX "Message ParentID Index" ON CZMessages (ParentID))",
    R"(CREATE INDEX "BuildID Index" ON CZBuildHistory (BuildID))",
};

/// The statement that made a table; empty when there is none.
std::string StoredDefinition(Sql::TDatabase& database, const TTable& table) {
  // SQLite ignores case in table names, but a plain comparison of text does not.
  Sql::TRows rows = database.Query("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE",
                                   {FromUtf8(table.Name)});
  return rows.Next() ? ToUtf8(rows.Text(0)) : std::string();
}

// Tests only that the tables exist; their columns may still be of an older form.
void RequireTables(Sql::TDatabase& database, int version) {
  for (const TTable& table : Tables) {
    if (table.SinceVersion <= version && StoredDefinition(database, table).empty()) {
      throw Sql::EDatabaseError(u"Table does not exist", Sql::EDatabaseError::TCause::Damaged);
    }
  }
}

// Copies into a new table, because SQLite cannot change the type or collation of a column in
// place. Ids are copied like other columns, so links from children and messages stay valid. The
// old table's indices go with it when it is dropped, and RestructureIndices must make them again.
void Rebuild(Sql::TDatabase& database, const TTable& table) {
  database.Run("ALTER TABLE " + table.Name + " RENAME TO CZOutdated");
  database.Run(table.Definition());
  // Names are spelled as in the new table. A column found only in the old table is lost, and one
  // found only in the new table is left out of the INSERT and becomes null.
  const std::vector<String> shared = database.QueryTexts(
      "SELECT name FROM pragma_table_info(?) WHERE lower(name) IN (SELECT lower(name) FROM pragma_table_info(?))",
      {FromUtf8(table.Name), u"CZOutdated"});
  const std::string columns = ToUtf8(Join(shared, u", "));
  database.Run("INSERT INTO " + table.Name + " (" + columns + ") SELECT " + columns + " FROM CZOutdated");
  database.Run("DROP TABLE CZOutdated");
}

void RestructureIndices(Sql::TDatabase& database) {
  std::vector<std::string_view> missing(std::begin(Indices), std::end(Indices));
  std::vector<String> outdated;
  // Indices that SQLite makes for itself have no SQL text and cannot be dropped, so they are
  // passed over.
  for (Sql::TRows rows = database.Query("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql NOT NULL");
       rows.Next();) {
    // An index whose text is wanted is struck off the missing ones; any other is outdated, even if
    // its name is right.
    if (std::erase(missing, ToUtf8(rows.Text(1))) == 0) outdated.push_back(rows.Text(0));
  }
  // Dropping waits until the query above is closed, and comes before creating because an outdated
  // index may hold the name of a missing one.
  for (const String& name : outdated) database.Run("DROP INDEX " + ToUtf8(QuotedStr(name, u'"')));
  for (const std::string_view index : missing) database.Run(index);
}

}  // namespace

bool HasTables(Sql::TDatabase& database) {
  return database.QueryInteger("SELECT count(*) FROM sqlite_master WHERE type = 'table'") > 0;
}

// The version row is part of the same transaction, so tables cannot be left behind without a
// version.
void CreateArchiveSchema(Sql::TDatabase& database) {
  database.Transact([&] {
    for (const TTable& table : Tables) database.Run(table.Definition());
    for (const std::string_view index : Indices) database.Run(index);
    database.Run("INSERT INTO CZAdmin VALUES ('Version', ?)", {ArchiveVersion});
  });
}

int ReadArchiveVersion(Sql::TDatabase& database) {
  // CZAdmin must be known to exist before it is queried. Only then does the version tell which
  // further tables to require.
  RequireTables(database, 0);
  Sql::TRows rows = database.Query("SELECT count(*), IntValue FROM CZAdmin WHERE Property = 'Version'");
  if (!rows.Next() || rows.Integer(0) != 1) {
    throw Sql::EDatabaseError(u"The log file must have exactly one Version row", Sql::EDatabaseError::TCause::Damaged);
  }
  const int version = rows.Integer(1);
  RequireTables(database, version);
  return version;
}

void RestructureToLatest(Sql::TDatabase& database, const TDBProgressCallback& progress) {
  int done = 0;
  for (const TTable& table : Tables) {
    const std::string stored = StoredDefinition(database, table);
    // Counted before the skip, so tables that are already right move the percentage on: a rebuilt
    // second table of four reports 50.
    ++done;
    if (stored == table.Definition()) continue;
    if (stored.empty()) {
      database.Run(table.Definition());
    } else {
      Rebuild(database, table);
    }
    if (progress) progress(UpgradeProgressText, 100 * done / static_cast<int>(std::size(Tables)), false);
  }
  RestructureIndices(database);
}

}  // namespace Norvik::Core
