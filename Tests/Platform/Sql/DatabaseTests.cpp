#include "Platform/Sql/Database.h"
#include "Support/Test.h"

namespace Norvik::Sql {
namespace {

using namespace Testing;
using namespace std::literals;

TEST(Database, TextKeepsItsLengthAndIsAlwaysValidUtf8) {
  TDatabase database(TestPath(u"a.db"));
  const String loneSurrogates{u'a', char16_t{0xDC80}, char16_t{0xD800}};
  TRows row = database.Query("SELECT ?, ?, ? IS NULL, NULL", {u"it's\0 \U0001F600"sv, loneSurrogates, u""});
  ASSERT_TRUE(row.Next());
  EXPECT_EQ(row.Text(0), u"it's\0 \U0001F600"sv);
  EXPECT_EQ(row.Text(1), u"a\uFFFD\uFFFD");
  EXPECT_FALSE(row.Boolean(2));
  EXPECT_EQ(row.Text(3), u"");
}

TEST(Database, AFailedTransactionLeavesNothingAndItsStatementsRunAgain) {
  TDatabase database(TestPath(u"a.db"));
  database.Run("CREATE TABLE T (N INTEGER UNIQUE)");
  const auto insert = [&](int number) { database.Run("INSERT INTO T VALUES (?)", {number}); };
  EXPECT_RAISES(EDatabaseError, database.Transact([&] { insert(1), insert(1); }),
                u"Exception class : EDatabaseError\r\nUNIQUE constraint failed: T.N\r\nSQL : INSERT INTO T VALUES (?)");
  EXPECT_FALSE(database.InTransaction());
  insert(2);
  EXPECT_EQ(database.QueryInteger("SELECT sum(N) FROM T"), 2);
  EXPECT_RAISES(EDatabaseError, database.Query("SELECT * FROM U"), u"no such table: U : SELECT * FROM U");
}

TEST(Database, NoCaseOrdersTextAsTheEngineOfOtherProgramsDoes) {
  const StringView texts[] = {u"",
                              u"a",
                              u"A",
                              u"_",
                              u"[",
                              u"ab",
                              u"aB",
                              u"Ab",
                              u"x\0b"sv,
                              u"x\0a"sv,
                              u"X\0C"sv,
                              u"x",
                              u"\u00E9",
                              u"\u00C9",
                              u"{A1B2C3D4-E5F6-0000}",
                              u"{a1b2c3d4-e5f6-0000}",
                              u"{A1B2C3D4-E5F6-0001}",
                              u"{a1b2c3d4-e5f6-000}",
                              u"{a1b2c3d4-e5f6-00_}",
                              u"zzzzzzzzZ",
                              u"ZZZZZZZZz",
                              u"zzzzzzzz",
                              u"zzzzzzzz\0"sv,
                              u"ZZZZZZZZ\0!"sv,
                              u"ab\0cdefXhi"sv,
                              u"AB\0cdefYhi"sv,
                              u"abcdefgHijklmnoP",
                              u"ABCDEFGhIJKLMNOq"};
  std::string ours = "ok\n";
  {
    TDatabase database(TestPath(u"a.db"));
    database.Run("CREATE TABLE T (X TEXT COLLATE NOCASE)");
    database.Run("CREATE INDEX I ON T (X)");
    for (const StringView text : texts) database.Run("INSERT INTO T VALUES (?)", {text});
    for (const String& hex : database.QueryTexts("SELECT hex(X) FROM T ORDER BY X, rowid")) ours += ToUtf8(hex) + "\n";
    // Texts that differ in a word before the last, and only there, are two keys.
    database.Run("CREATE TABLE U (X TEXT COLLATE NOCASE UNIQUE)");
    for (const StringView text : {u"{A1B2C3D4-E5F6-0000}", u"{A1B2C3D4_E5F6-0000}", u"{A1B2C3D4-E5F6-0000}-1234567"})
      database.Run("INSERT INTO U VALUES (?)", {text});
    EXPECT_EQ(database.QueryInteger("SELECT count(*) FROM U WHERE X = '{a1b2c3d4-e5f6-0000}'"), 1);
  }
  WriteTestFile(u"query.sql", "PRAGMA integrity_check; SELECT hex(X) FROM T NOT INDEXED ORDER BY X, rowid;");
  EXPECT_EQ(Shell("sqlite3 -bail '" + ToUtf8(TestPath(u"a.db")) + "' < query.sql").Output, ours);
}

TEST(Database, AStatementRunAgainTakesEachValueAsItIsThen) {
  TDatabase database(TestPath(u"a.db"));
  database.Run("CREATE TABLE T (N, X)");
  std::vector<TValue> values{1, u"aaa"};
  const auto insert = [&] { database.Run("INSERT INTO T VALUES (?, ?)", values); };
  insert();
  values[1].SetText(u"bbb");  // where the last text lay, and as long
  insert();
  values[0] = TDateTime{2.5};
  values[1].SetText(u"cc");
  insert();
  values[1] = {};
  insert();
  EXPECT_EQ(database.QueryTexts("SELECT N || ':' || ifnull(X, 'null') FROM T"),
            (std::vector<String>{u"1:aaa", u"1:bbb", u"2.5:cc", u"2.5:null"}));
  // A copied text is taken anew.
  for (const StringView text : {u"abc", u"xyz"}) EXPECT_EQ(database.QueryTexts("SELECT ?", {text}).at(0), text);
}

TEST(Database, WritingBackKeepsTheLocksOfAnOpenTransaction) {
  TDatabase database(TestPath(u"a.db"));
  database.Run("CREATE TABLE T (N)");
  database.Begin();
  database.Run("INSERT INTO T VALUES (1)");
  database.StartWriteback();
  // Closing a descriptor of the file would drop the locks, and another program could write in the transaction.
  const auto insert = [] { return Shell("sqlite3 a.db 'INSERT INTO T VALUES (2)' && echo written").Output; };
  EXPECT_THAT(insert(), testing::HasSubstr("database is locked"));
  database.Commit();
  EXPECT_EQ(insert(), "written\n");
  EXPECT_EQ(database.QueryInteger("SELECT sum(N) FROM T"), 3);
}

TEST(Database, AnEmptyNameIsNoDatabase) { EXPECT_THROW(TDatabase(u""), EDatabaseError); }

}  // namespace
}  // namespace Norvik::Sql
