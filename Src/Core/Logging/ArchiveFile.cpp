/*
 * Opens a log archive, bringing its tables up to date, and then records builds in it and deletes
 * old ones. Opening creates the schema in an empty database or upgrades an older one. `StartBuild`
 * and `EndBuild` enclose a recording, and the latter trims the archive to a number of builds. The
 * methods that change logs quietly do nothing when the file is not writable.
 */
#include "Core/Logging/ArchiveFile.h"

#include "Core/Logging/ArchiveQueries.h"
#include "Core/Logging/ArchiveUpgrade.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"

namespace Norvik::Core {
namespace {

String BaseName(StringView fileName) { return Os::ChangeFileExt(Os::ExtractFileName(fileName), {}); }

/// Puts `heading` before the text of a database error, which keeps its cause.
template <class Work>
auto Explained(StringView heading, const Work& work) {
  try {
    return work();
  } catch (const Sql::EDatabaseError& error) {
    throw Sql::EDatabaseError(heading + error.Message(), error.Cause());
  }
}

Sql::TDatabase OpenDatabase(StringView fileName) {
  return Explained(TArchiveFile::OpenFailureText(fileName, {}), [&] { return Sql::TDatabase(fileName); });
}

}  // namespace

String TArchiveFile::OpenFailureText(StringView fileName, StringView reason) {
  return u"Unable to open log file " + BaseName(fileName) + LineBreak + reason;
}

TArchiveFile::TArchiveFile(StringView fileName, TLogAccess access, const TDBProgressCallback& progress)
    : FFileName(fileName), FAccess(access), FDatabase(OpenDatabase(fileName)) {
  const String probeFailed = u"Unable to open table " + BaseName(fileName) + LineBreak;
  if (!Explained(probeFailed, [&] { return HasTables(FDatabase); })) {
    Explained(u"Error creating log file!\r\n", [&] { CreateArchiveSchema(FDatabase); });
    return;
  }
  const int version = Explained(probeFailed, [&] { return ReadArchiveVersion(FDatabase); });
  // An archive of the current version or a newer one is left as it is.
  if (version < ArchiveVersion) UpgradeDatabase(FDatabase, version, progress);
}

bool TArchiveFile::IsWritable() const {
  // A file that was removed meanwhile counts as writable, so that the failure is reported.
  return FAccess == TLogAccess::ReadWrite && (Os::IsWritable(FFileName) || !Os::FileExists(FFileName));
}

void TArchiveFile::StartBuild(const TLogBuildStart& start) {
  // Comes before the check, so that no earlier recording goes on when the file turns out to be
  // protected.
  FRecorder.Abandon();
  if (!IsWritable()) return;
  if (FDatabase.IsReadOnly()) FDatabase = OpenDatabase(FFileName);  // it was protected when we opened it
  FRecorder.StartBuild(start);
}

void TArchiveFile::EndBuild(const TLogBuildEnd& end, int maxBuilds) {
  if (!FRecorder.IsRecording()) return;
  FRecorder.EndBuild(end);
  const auto builds = ArchiveQueries::BuildIDs(FDatabase, TDeletedBuilds::Exclude, TBuildOrder::NewestFirst);
  // With 12 builds and a `maxBuilds` of 10, the list runs from newest to oldest, so entries 10 and
  // 11, the two oldest, are deleted. One transaction covers them all.
  if (std::ssize(builds) <= maxBuilds) return;
  FDatabase.Transact([&] {
    for (const String& buildID : std::span(builds).subspan(maxBuilds)) DeleteRowsOf(buildID);
  });
}

void TArchiveFile::DeleteAllData() {
  if (!IsWritable()) return;
  FDatabase.Transact([&] {
    FDatabase.Run("DELETE FROM CZLog");
    FDatabase.Run("DELETE FROM CZMessages");
    // The history rows remain, marked as deleted and without a log.
    FDatabase.Run("UPDATE CZBuildHistory SET Deleted = TRUE, LogID = 0");
  });
}

void TArchiveFile::DeleteBuildLog(StringView buildID) {
  if (IsWritable()) FDatabase.Transact([&] { DeleteRowsOf(buildID); });
}

// Opens no transaction itself; its callers do, so that the three statements take effect together.
void TArchiveFile::DeleteRowsOf(StringView buildID) {
  // The messages go first, because they are found through the `CZLog` rows that the next statement
  // deletes.
  FDatabase.Run("DELETE FROM CZMessages WHERE ParentID IN (SELECT LogID FROM CZLog WHERE BuildID = ?)", {buildID});
  FDatabase.Run("DELETE FROM CZLog WHERE BuildID = ?", {buildID});
  FDatabase.Run("UPDATE CZBuildHistory SET Deleted = TRUE, LogID = 0 WHERE BuildID = ?", {buildID});
}

void TArchiveFile::Pack(const TDBProgressCallback& progress) {
  if (!IsWritable()) return;
  if (progress) progress(u"Packing Log File...", 0, false);
  // `VACUUM` cannot run inside a transaction, so it is not wrapped in `Transact` like the
  // deletions. Progress is reported only before and after it.
  FDatabase.Run("VACUUM");
  if (progress) progress({}, 100, true);
}

}  // namespace Norvik::Core
