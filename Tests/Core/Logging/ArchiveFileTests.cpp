/*
 * Takes an archive through its life on disk: creation, locking, damage, a full disk, write
 * protection, saving under another name and upgrades of old schemas. The tests act through the
 * fixture's Archive and then look at the folder from outside, with ls, cksum or the sqlite3 shell.
 * A damaged file is set aside under a numbered name and reported, and a new one takes its place;
 * other failures leave the file where it is. Listings come before a test's first Sqlite call,
 * which leaves query.sql in the folder.
 */
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "ArchiveFixture.h"
#include "Core/Logging/LogUtils.h"
#include "Platform/Rtl/Finally.h"

namespace Norvik::Core {
namespace {

using ArchiveFile = TArchiveFixture;

// Raised alike whether the lock is held by another process, by another archive in this process or
// on the target of a SaveAs.
constexpr StringView Locked = u"Log file is locked by another Corzelle instance";

TEST(LogUtils, NamesAndTitles) {
  // Drops the extension and keeps folders, spaces and hyphens, while # and ä become underscores.
  // The old form replaces spaces and hyphens too.
  EXPECT_EQ(SanitiseText(u"/a.b/my build#1-ä.czl8"), u"/a.b/my build_1-_");
  EXPECT_EQ(SanitiseTextOld(u"/a.b/my build#1-ä.czl8"), u"/a.b/my_build_1__");
  EXPECT_EQ(SanitiseLogFileName(u"v1.2.CZL7"), u"v1_2.CZL7");
  EXPECT_EQ(SafeSQLString(u"a'b\"c\r\nd\ne"), u"a b c d\ne");
  EXPECT_TRUE(IsCZLogArchiveDB(u"a.CZL7"));
  EXPECT_FALSE(IsCZLogArchiveDB(u"a.czl"));
}

TEST_F(ArchiveFile, ANewArchiveIsOneSoundFileUnderTheSanitisedName) {
  WriteTestFile(u"my build_1.czl8");  // an empty file counts as missing
  ASSERT_TRUE(Open(u"my build+1.czl8"));
  EXPECT_EQ(Archive->GetFileName(), TestPath(u"my build_1.czl8"));
  RecordBuild();
  EXPECT_TRUE(TestPathExists(u"my build_1.cz8lck"));
  Archive->Close();
  EXPECT_EQ(Shell("ls").Output, "my build_1.czl8\n");
  EXPECT_EQ(Sqlite("SELECT * FROM CZAdmin; PRAGMA integrity_check", "my build_1.czl8"), "Version|109\nok\n");
  EXPECT_THAT(Reports, testing::IsEmpty());
  EXPECT_EQ(Archive->GetLogCount(), 0);
  EXPECT_EQ(Archive->ExportBuildLog({}), std::nullopt);
}

TEST_F(ArchiveFile, WhatCannotBeOpenedIsLeftAlone) {
  WriteTestFile(u"notes.txt", "mine");
  // Makes folder.czl8 a directory, which has the right extension but cannot be opened as a
  // database.
  WriteTestFile(u"folder.czl8/inside");
  EXPECT_RAISES(Exception, Open(u"notes.txt"), u"Log files must have extension : .czl8");
  EXPECT_RAISES(Exception, Archive->Open(u""), u"AFileName is blank");
  EXPECT_RAISES(Exception, Open(u"no/a.czl8"), u"Unable to open log file a\r\nNo such file or directory");
  EXPECT_RAISES(Exception, Open(u"folder.czl8"), BeginsWith(u"Unable to open log file folder\r\n"));
  EXPECT_EQ(Shell("ls; cat notes.txt").Output, "folder.czl8\nnotes.txt\nmine");
  EXPECT_THAT(Reports, testing::IsEmpty());
}

TEST_F(ArchiveFile, TheLockHoldsUntilItsHolderIsKilled) {
  // The child takes the lock and stops itself in the middle of a build, which freezes the files
  // while the parent tries to open them. WUNTRACED lets waitpid return for a child that has
  // stopped but not ended.
  const pid_t holder = fork();
  if (holder == 0) {
    Open();
    RecordBuild();
    StartBuild();
    StartAction(u"Loud");
    for (int line = 0; line < 1000; ++line) Log(u"Loud", String(6000, u'x'));  // more than the page cache holds
    raise(SIGSTOP);
    _exit(1);
  }
  int status = 0;
  waitpid(holder, &status, WUNTRACED);
  ASSERT_TRUE(WIFSTOPPED(status));
  const std::string before = Shell("cksum *").Output;
  EXPECT_RAISES(Exception, Open(), Locked);
  EXPECT_EQ(Shell("cksum *").Output, before);
  // SIGKILL gives the holder no chance to remove its lock file or to roll back. The next Open must
  // therefore accept a lock file that nobody holds any more, and undo the unfinished write.
  kill(holder, SIGKILL);
  waitpid(holder, &status, 0);

  ASSERT_TRUE(Open());
  EXPECT_EQ(Sqlite("PRAGMA integrity_check; SELECT Message FROM CZMessages LIMIT 1"), "ok\nhi\n");
  // A refused archive must not remove the lock file of the one that holds it.
  EXPECT_RAISES(Exception, New<TCZLogArchive>()->Open(TestPath(u"build.czl8")), Locked);
  EXPECT_TRUE(TestPathExists(u"build.cz8lck"));
  EXPECT_THAT(Reports, testing::IsEmpty());
}

TEST_F(ArchiveFile, ADamagedFileIsSetAsideAndReportedOnce) {
  WriteTestFile(u"build.czl8", std::string(5000, 'x'));
  // This name is taken, so the damaged file has to go to build.2.czl8.
  WriteTestFile(u"build.1.czl8", "older");
  ASSERT_TRUE(Open());
  EXPECT_EQ(ReadTestFile(u"build.2.czl8"), std::string(5000, 'x'));
  EXPECT_THAT(Reports,
              ElementsAre(u"An error occurred while running : Unable to open log file build file is not a "
                          u"database\r\nThe log file build.czl8 is corrupt.\r\nStack trace :\r\n\r\n"
                          u"The corrupt log file will be renamed to " +
                          TestPath(u"build.2.czl8") +
                          u"\r\nPlease email the renamed log file, along with a description of the error, to " +
                          Archive->SupportEmailAddress + u"\r\n"));

  // After this damage the file is still a valid SQLite database, but lacks a table or the version
  // row. Each round records into the empty archive that the recovery before it left open.
  for (const char* damage : {"DROP TABLE CZMessages", "DROP TABLE CZBuildHistory", "DELETE FROM CZAdmin"}) {
    Reports.clear();
    RecordBuild();
    Archive->Close();
    Sqlite(damage);
    EXPECT_TRUE(Open()) << damage;
    EXPECT_EQ(Reports.size(), 1) << damage;
    EXPECT_EQ(Archive->GetLogCount(), 0) << damage;
  }
}

TEST_F(ArchiveFile, AfterARecoveryInMidBuildTheNextBuildRecords) {
  Open();
  StartBuild();
  // SQLite admits one writer at a time, so the archive commits before the shell alters the table.
  Archive->Receiver_CommitLog();
  Sqlite("ALTER TABLE CZLog DROP COLUMN Hidden");
  try {
    StartAction(u"A");
    Archive->Receiver_CommitLog();  // the row waits until then
    FAIL();
  } catch (const Sql::EDatabaseError& error) {
    EXPECT_TRUE(Archive->RecoverFromBrokenLogFile(error));
  }
  // The rest of the interrupted build is accepted without an error but not stored, as the new file
  // has no row for that build.
  RunAction(u"B", bsCompleted, {u"lost"});
  EndBuild();
  EXPECT_EQ(Sqlite("SELECT count(*) FROM CZLog"), "0\n");
  RecordBuild();
  EXPECT_EQ(Archive->GetLogCount(), 1);
}

TEST_F(ArchiveFile, NoRandomDamageStopsABuild) {
  Open();
  for (int build = 0; build < 3; ++build) RecordBuild();
  Archive->Close();
  const std::string sound = ReadTestFile(u"build.czl8");
  // Starting at 16 spares the SQLite signature, so the file still passes for a database. The
  // rounds overwrite bytes 16 to 2015, 2064 to 4063 and so on. Near the end, replace removes fewer
  // than 2000 bytes but still inserts 2000, so the file can grow.
  for (size_t position = 16; position < sound.size(); position += 2048) {
    WriteTestFile(u"build.czl8", std::string(sound).replace(position, 2000, 2000, '\xEE'));
    ASSERT_TRUE(Open()) << position;
    // Damage that Open does not notice may show up while recording; recovery must then leave an
    // archive that works.
    try {
      RecordBuild();
    } catch (const Sql::EDatabaseError& error) {
      EXPECT_TRUE(Archive->RecoverFromBrokenLogFile(error)) << position << error.what();
      EXPECT_NO_THROW(RecordBuild()) << position;
    }
    Archive->Close();
  }
}

TEST_F(ArchiveFile, AFullDiskLeavesTheHistoryInPlace) {
  Open();
  const String first = RecordBuild();
  StartBuild();
  StartAction(u"Loud");
  Archive->Receiver_CommitLog();
  {
    rlimit usual{};
    getrlimit(RLIMIT_FSIZE, &usual);
    // Caps files at 200,000 bytes, far below the 6,000,000 characters logged, and keeps the hard
    // limit so that the usual one can be restored. With SIGXFSZ ignored, a write beyond the cap
    // fails with an error instead of killing the process.
    const rlimit tight{200'000, usual.rlim_max};
    signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &tight);
    const Finally restore([&] { setrlimit(RLIMIT_FSIZE, &usual); });
    try {
      for (int line = 0; line < 1000; ++line) Log(u"Loud", String(6000, u'x'));
      Archive->Receiver_CommitLog();  // the last full batch may be written only meanwhile
      FAIL();
    } catch (const Sql::EDatabaseError& error) {
      // False means that the file does not count as damaged and stays in place, so no build.1.czl8
      // appears.
      EXPECT_FALSE(Archive->RecoverFromBrokenLogFile(error));
    } catch (const ECZLogErrorException& error) {  // on a slow machine, a commit comes first
      EXPECT_FALSE(Archive->RecoverFromBrokenLogFile(error));
    }
    // The cap still holds here, as restore runs at the end of this block.
    EndBuild(false);
  }
  EXPECT_THAT(Reports, ElementsAre(HasText(u"build.czl8")));
  EXPECT_FALSE(Latest().Result);
  EXPECT_TRUE(Archive->GetBuildHistoryItemByID(first)->Result);
  EXPECT_EQ(Sqlite("PRAGMA integrity_check"), "ok\n");
  EXPECT_FALSE(TestPathExists(u"build.1.czl8"));
}

TEST_F(ArchiveFile, ReadOnlyArchivesAndProtectedFilesDoNotChange) {
  Open();
  const String first = RecordBuild();
  const std::string before = ReadTestFile(u"build.czl8");
  const auto tryToChange = [&] {
    RecordBuild();
    Archive->DeleteBuildLog(first);
    Archive->Clear();
    EXPECT_TRUE(ReadTestFile(u"build.czl8") == before);
  };
  Open(u"build.czl8", TLogAccess::ReadOnly);
  tryToChange();
  Shell("chmod a-w build.czl8");
  Open();
  tryToChange();
  Shell("chmod u+w build.czl8");
  // Recorded without another Open, so write protection must not be settled once when the archive
  // is opened.
  RecordBuild();
  EXPECT_EQ(Archive->GetLogCount(), 2);
}

TEST_F(ArchiveFile, SaveAsMovesOnWithTheHistory) {
  Open();
  RecordBuild();
  WriteTestFile(u"other_name.czl8", "old");
  // A journal beside the target belongs to the file that is replaced and has to go with it, as the
  // listing below shows.
  WriteTestFile(u"other_name.czl8-journal", "old");
  const auto saveAs = [&](StringView name, TExistingLog existing = TExistingLog::Overwrite) {
    return Archive->SaveAs(TestPath(name), existing);
  };

  const auto holder = New<TCZLogArchive>();
  holder->Open(TestPath(u"held.czl8"));
  EXPECT_RAISES(Exception, saveAs(u"held.czl8"), Locked);
  EXPECT_EQ(holder->GetLogCount(), 0);
  holder->Close();
  EXPECT_RAISES(Exception, saveAs(u"other+name.czl8", TExistingLog::Keep),
                u"Error saving log file as : " + TestPath(u"other_name.czl8") + u"\r\nFile exists");
  EXPECT_EQ(Archive->GetFileName(), TestPath(u"build.czl8"));
  StartBuild();
  EXPECT_RAISES(Exception, saveAs(u"other+name.czl8"), u"Can't close log file while running");
  EndBuild();

  saveAs(u"other+name.czl8");
  // The archive already holds that lock itself and must not be refused because of it.
  saveAs(u"other+name.czl7");  // shares the lock file
  EXPECT_EQ(Archive->GetLogCount(), 2);
  EXPECT_EQ(Shell("LC_ALL=C ls").Output,
            "build.czl8\nheld.czl8\nother_name.cz8lck\nother_name.czl7\nother_name.czl8\n");
  // Saving onto the file that is already open ends with the archive closed and its lock released.
  saveAs(u"other+name.czl7");
  EXPECT_FALSE(Archive->GetIsOpen());
  EXPECT_FALSE(TestPathExists(u"other_name.cz8lck"));
}

class ArchiveUpgrade : public TOpenArchiveFixture {
 protected:
  /// Records a failed build, and undoes the upgrade steps down to `version`.
  void MakeOldFile(int version) {
    StartBuild();
    RunAction(u"Good");
    RunAction(u"Bad", bsError, {u"one", u"two"});
    EndBuild(false);
    Archive->Close();
    // Comes first because the step for versions below 107 drops the column under this name. The
    // steps go from newest to oldest: version 6 undoes those for 108, 107 and 7 but keeps the
    // index.
    std::string undo = "ALTER TABLE CZLog RENAME COLUMN OriginalActionID TO OrginalActionID;";
    if (version < 108) undo += "ALTER TABLE CZLog DROP COLUMN HasChildErrors;";
    if (version < 107) undo += "ALTER TABLE CZLog DROP COLUMN OrginalActionID;";
    if (version < 7) undo += "DROP TABLE CZBuildHistory;";
    if (version < 6) undo += "DROP INDEX 'Xref BuildID ActionID Instance';";
    if (version < 3) {
      undo += "ALTER TABLE CZLog DROP COLUMN Instance; ALTER TABLE CZLog ADD COLUMN Instance TEXT;";
      undo += "UPDATE CZLog SET Instance = '0' WHERE LogType > 1;";
    }
    ASSERT_EQ(Sqlite(undo + "UPDATE CZAdmin SET IntValue = " + std::to_string(version)), "");
  }
};

TEST_F(ArchiveUpgrade, OldFilesReachThePresentSchemaWithAllTheirRows) {
  // Compares the CREATE statements as text, so an upgraded file must match a new one down to the
  // order of its columns.
  const std::string schemaQuery = "SELECT sql FROM sqlite_master ORDER BY name";
  const std::string schema = Sqlite(schemaQuery);
  // Files below version 7 get their history built from the rows: for 6 it finds Bad and its
  // messages, for 1 it counts all four rows as successful. Versions 107 and 108 keep the recorded
  // history, for which EndBuild named no action in error.
  const std::pair<int, std::string> cases[] = {
      {1, "4|4|0||\n"},
      {6, "2|1|1|Bad|Action Type: Name, Action Name: Bad\r\nError Details:\r\none\r\ntwo\n"},
      {107, "2|1|1||\n"},
      {108, "2|1|1||\n"},
  };
  for (const auto& [version, history] : cases) {
    SCOPED_TRACE(version);
    MakeOldFile(version);
    std::vector<int> percentages;
    Archive->Open(TestPath(u"build.czl8"), TLogAccess::ReadWrite,
                  [&](StringView, int percent, bool) { percentages.push_back(percent); });
    ASSERT_THAT(Reports, testing::IsEmpty());
    EXPECT_TRUE(percentages.size() > 2 && percentages.front() == 0 && percentages.back() == 100);
    EXPECT_EQ(Sqlite(schemaQuery), schema);
    // count skips nulls: no upgraded row has an OriginalActionID, and three of the four have an
    // integer Instance.
    EXPECT_EQ(Sqlite("SELECT IntValue FROM CZAdmin; SELECT count(*) FROM CZMessages;"
                     "SELECT count(*), count(OriginalActionID), sum(typeof(Instance) = 'integer') FROM CZLog"),
              "109\n2\n4|0|3\n");
    EXPECT_EQ(Sqlite("SELECT TotalActions, SuccessfulActions, ErrorActions, ErrorActionID, LastError "
                     "FROM CZBuildHistory"),
              history);
    Archive->Close();
    Shell("rm build.czl8");
    Open();
  }
}

TEST_F(ArchiveUpgrade, ContentThatBreaksAStepCountsAsDamage) {
  MakeOldFile(5);
  // Version 5 lacks the index over build, action and instance. With one ActionID for all rows,
  // Good and Bad collide, the index cannot be created, and the file is set aside with its rows.
  Sqlite("UPDATE CZLog SET ActionID = 'same'");
  EXPECT_TRUE(Open());
  EXPECT_THAT(Reports, ElementsAre(HasText(u"Could not upgrade table index : ")));
  EXPECT_EQ(Sqlite("SELECT count(*) FROM CZLog", "build.1.czl8"), "4\n");
}

}  // namespace
}  // namespace Norvik::Core
