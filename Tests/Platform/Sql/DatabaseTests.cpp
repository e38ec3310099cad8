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

TEST(Database, AnEmptyNameIsNoDatabase) { EXPECT_THROW(TDatabase(u""), EDatabaseError); }

}  // namespace
}  // namespace Norvik::Sql
