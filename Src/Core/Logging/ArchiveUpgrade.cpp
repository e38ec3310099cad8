/*
 * Brings an older archive up to date through a ladder of steps, each in one transaction with the
 * version number it reaches. The steps are chosen by the version the file had at the start, so a
 * version 6 file runs those for 7, 108 and 109. Steps must stay in ascending order, since each
 * builds on the columns and tables that earlier ones left. The last one restructures whatever
 * still differs from the present schema.
 */
#include "Core/Logging/ArchiveUpgrade.h"

#include "Core/Logging/ArchiveSchema.h"

namespace Norvik::Core {
namespace {

using Sql::EDatabaseError;
using Sql::TDatabase;
using enum TCZActionStatus;

// The name becomes part of the SQL, since an identifier cannot be bound. The test is needed
// because AddHistory restructures to the present schema, after which HasChildErrors exists and
// adding it again would fail.
void AddLogColumnIfMissing(TDatabase& database, const std::string& name) {
  if (database.QueryInteger("SELECT count(*) FROM pragma_table_info('CZLog') WHERE name = ? COLLATE NOCASE",
                            {FromUtf8(name)}) == 0) {
    database.Run("ALTER TABLE CZLog ADD COLUMN " + name + " INTEGER");
  }
}

// Overwrites each status, also one that was there before. Failed actions in such a file can no
// longer be told by status, so FillLastError finds none.
void ResetStatus(TDatabase& database, const TDBProgressCallback&) {
  AddLogColumnIfMissing(database, "Status");
  database.Run("UPDATE CZLog SET Status = ?", {bsCompleted});
}

// Existing duplicates make the unique index fail, and with it the step. The cause is passed on
// with the new text, because UpgradeDatabase decides by it.
void MakeInstancesUnique(TDatabase& database, const TDBProgressCallback&) {
  try {
    database.Run(R"(DROP INDEX IF EXISTS "Xref BuildID ActionID Instance")");
    database.Run(R"(CREATE UNIQUE INDEX "Xref BuildID ActionID Instance" ON CZLog (Instance, ActionID, BuildID))");
  } catch (const EDatabaseError& error) {
    throw EDatabaseError(u"Could not upgrade table index : \r\n\r\n" + error.Message(), error.Cause());
  }
}

// Takes the failed action with the highest LogID and joins all its messages, one to a line.
// Without such an action the history keeps its null columns.
void FillLastError(TDatabase& database, StringView buildID) {
  Sql::TRows action = database.Query(
      "SELECT LogID, ActionID, ActionName, ItemName FROM CZLog WHERE BuildID = ? AND Status = ? ORDER BY LogID DESC",
      {buildID, bsError});
  if (!action.Next()) return;
  String text = u"Action Type: " + action.Text(2) + u", Action Name: " + action.Text(3) + u"\r\nError Details:";
  for (const String& message :
       database.QueryTexts("SELECT Message FROM CZMessages WHERE ParentID = ? ORDER BY MessageID", {action.Int64(0)})) {
    text.append(LineBreak).append(message);
  }
  database.Run("UPDATE CZBuildHistory SET ErrorActionID = ?, LastError = ? WHERE BuildID = ?",
               {action.Text(1), text, buildID});
}

void AddHistory(TDatabase& database, const TDBProgressCallback& progress) {
  // This comes first because the statements below need CZBuildHistory and the present columns.
  RestructureToLatest(database, progress);
  database.Run(
      "INSERT INTO CZBuildHistory (BuildID, LogID, StartTime, EndTime, Result, BuildTitle, Deleted) "
      "SELECT BuildID, LogID, StartTime, EndTime, Result, ItemName, FALSE FROM CZLog "
      "WHERE LogType = ? AND BuildID NOT IN (SELECT BuildID FROM CZBuildHistory) ORDER BY LogID",
      {TLogType::Build});
  // A comparison gives 1 or 0, so each total counts the rows that match. Unlike sum, total gives 0
  // and not null when a build has no rows.
  database.Run(
      "UPDATE CZBuildHistory SET (SuccessfulActions, ErrorActions, SkippedActions, IgnoredActions, TotalActions) = "
      "(SELECT total(Status = ?1), total(Status = ?2), total(Status = ?3), total(Status = ?4), "
      "total(Status IN (?1, ?2, ?3, ?4)) FROM CZLog WHERE CZLog.BuildID = CZBuildHistory.BuildID)",
      {bsCompleted, bsError, bsSkipped, bsErrorIgnored});
  // Takes builds with a null Result as well as failed ones.
  for (const String& buildID : database.QueryTexts("SELECT BuildID FROM CZBuildHistory WHERE Result IS NOT TRUE")) {
    FillLastError(database, buildID);
  }
}

// Only nulls are filled, so flags that are already set survive.
void AddHasChildErrors(TDatabase& database, const TDBProgressCallback&) {
  AddLogColumnIfMissing(database, "HasChildErrors");
  database.Run("UPDATE CZLog SET HasChildErrors = FALSE WHERE HasChildErrors IS NULL");
}

struct TUpgradeStep {
  int Version;  // the step runs on a file below this version, and brings it there
  void (*Apply)(TDatabase&, const TDBProgressCallback&);
};

// Three versions need no step of their own, since restructuring has their whole effect: 2 and 3 changed the types of
// `Status` and `Instance`, and 107 added a column `OrginalActionID` that 109 does not carry over.
constexpr TUpgradeStep Steps[] = {
    {4, ResetStatus},
    {6, MakeInstancesUnique},
    {7, AddHistory},
    {108, AddHasChildErrors},
    {ArchiveVersion, RestructureToLatest},
};

}  // namespace

void UpgradeDatabase(TDatabase& database, int version, const TDBProgressCallback& progress) {
  if (progress) progress(UpgradeProgressText, 0, false);
  try {
    for (const TUpgradeStep& step : Steps) {
      if (version >= step.Version) continue;
      // Storing the version with the step's changes means that an interrupted upgrade neither
      // repeats a finished step nor skips an unfinished one.
      database.Transact([&] {
        step.Apply(database, progress);
        database.Run("UPDATE CZAdmin SET IntValue = ? WHERE Property = 'Version'", {step.Version});
      });
    }
  } catch (const EDatabaseError& error) {
    // The statements are fixed, so a rejected one is put down to the file's content. Errors of
    // other causes pass through unchanged.
    if (error.Cause() != EDatabaseError::TCause::Rejected) throw;
    throw EDatabaseError(error.Message(), EDatabaseError::TCause::Damaged);
  }
  if (progress) progress(UpgradeProgressText, 100, true);
}

}  // namespace Norvik::Core
