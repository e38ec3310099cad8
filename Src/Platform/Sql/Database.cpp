#include "Platform/Sql/Database.h"

#include <sqlite3.h>

#include <bit>
#include <cstring>

#include "Platform/Files/Path.h"

namespace Norvik::Sql {
namespace {

using TCause = EDatabaseError::TCause;

constexpr int BusyTimeoutMilliSeconds = 300'000;

/// Settings of the engine as a whole, which it takes only before its first connection.
void ConfigureEngine() {
  // Counting the memory in use would take a global lock at every allocation; nothing reads the count.
  static const bool configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
  (void)configured;
}

TCause CauseOfFailure(sqlite3* connection) {
  const std::string_view text = sqlite3_errmsg(connection);
  switch (sqlite3_errcode(connection)) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return TCause::Damaged;
    case SQLITE_ERROR:
      // These have no code of their own.
      for (const char* sign : {"no such table", "no such column", "has no column named", "unsupported file format"}) {
        if (text.find(sign) != std::string_view::npos) return TCause::Damaged;
      }
      return TCause::Rejected;
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH:
    case SQLITE_TOOBIG: return TCause::Rejected;
    default: return TCause::Environment;
  }
}

/// The connection's latest failure, with its text between `before` and `after`.
EDatabaseError Failure(sqlite3* connection, StringView before = {}, StringView after = {}) {
  return {before + FromUtf8(sqlite3_errmsg(connection)) + after, CauseOfFailure(connection)};
}

/// A statement as a message shows it: an insert of many rows gives its first row and their number.
std::string Abridged(std::string_view sql) {
  const size_t start = sql.find(" VALUES (");
  const size_t end = start == std::string_view::npos ? start : sql.find(')', start);
  if (end == std::string_view::npos) return std::string(sql);
  const std::string next = "," + std::string(sql.substr(start + 8, end + 1 - (start + 8)));
  size_t rest = end + 1, rows = 1;
  for (; sql.substr(rest, next.size()) == next; rest += next.size()) ++rows;
  if (rows == 1) return std::string(sql);
  return std::string(sql.substr(0, end + 1)) + " and " + std::to_string(rows - 1) + " rows more" +
         std::string(sql.substr(rest));
}

EDatabaseError RunFailure(sqlite3* connection, std::string_view sql) {
  return Failure(connection, u"Exception class : EDatabaseError\r\n", u"\r\nSQL : " + FromUtf8(Abridged(sql)));
}

EDatabaseError QueryFailure(sqlite3* connection, std::string_view sql) {
  return Failure(connection, {}, u" : " + FromUtf8(sql));
}

}  // namespace

/// A statement, and what was bound to its parameters at its last run: the engine keeps that, and binding the same
/// value again would only cost time. A text that is not copied is read where it lies whenever the statement runs, so
/// one that lies where the last one lay and is as long needs no binding either. The place of a copied text is unknown.
struct TDatabase::TPrepared {
  struct TBound {
    enum class TKind { Unknown, Null, Integer, Real, Text } Kind = TKind::Unknown;
    int64_t Bits{0};  // the number, or the place of the text
    size_t Length{0};

    bool operator==(const TBound&) const = default;
  };

  static TBound BoundFor(const TValue& value, sqlite3_destructor_type texts) {
    using enum TBound::TKind;
    struct TDescriber {
      TBound operator()(std::monostate) const { return {Null}; }
      TBound operator()(int64_t number) const { return {Integer, number}; }
      TBound operator()(double number) const { return {Real, std::bit_cast<int64_t>(number)}; }
      TBound operator()(const TBytes& text) const { return Place(text); }
      TBound operator()(TValue::TUtf8View text) const { return Place(text.Bytes); }

      TBound Place(std::string_view text) const {
        if (Texts != SQLITE_STATIC) return {};
        return {Text, reinterpret_cast<intptr_t>(text.data()), text.size()};
      }

      sqlite3_destructor_type Texts;
    };
    return std::visit(TDescriber{texts}, value.Data);
  }

  /// Answers whether every value was taken. `texts` says whether they are copied or outlive the statement's run.
  bool Bind(std::span<const TValue> values, sqlite3_destructor_type texts) {
    sqlite3_stmt* statement = Statement.get();
    Assert(std::ssize(values) == sqlite3_bind_parameter_count(statement), u"Wrong number of SQL parameters");
    struct TBinder {
      int operator()(std::monostate) const { return sqlite3_bind_null(Statement, Index); }
      int operator()(int64_t value) const { return sqlite3_bind_int64(Statement, Index, value); }
      int operator()(double value) const { return sqlite3_bind_double(Statement, Index, value); }
      int operator()(const TBytes& text) const {
        return sqlite3_bind_text64(Statement, Index, text.data(), text.size(), Texts, SQLITE_UTF8);
      }
      int operator()(TValue::TUtf8View text) const {
        return sqlite3_bind_text64(Statement, Index, text.Bytes.data(), text.Bytes.size(), SQLITE_STATIC, SQLITE_UTF8);
      }

      sqlite3_stmt* Statement;
      int Index;
      sqlite3_destructor_type Texts;
    };
    Bound.resize(values.size());
    for (size_t index = 0; index < values.size(); ++index) {
      const TBound value = BoundFor(values[index], texts);
      if (value.Kind != TBound::TKind::Unknown && value == Bound[index]) continue;
      Bound[index] = {};
      if (std::visit(TBinder{statement, static_cast<int>(index) + 1, texts}, values[index].Data) != SQLITE_OK) {
        return false;
      }
      Bound[index] = value;
    }
    return true;
  }

  TStatement Statement;
  std::vector<TBound> Bound;  // by parameter
};

namespace {

uint64_t WordAt(const unsigned char* bytes) {
  uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

/// Whether a byte of `word` is zero.
bool HasZeroByte(uint64_t word) { return ((word - 0x0101'0101'0101'0101) & ~word & 0x8080'8080'8080'8080) != 0; }

/// Whether the eight bytes at `left` and `right` are equal and none of them is zero.
bool AreSameWord(const unsigned char* left, const unsigned char* right) {
  const uint64_t word = WordAt(left);
  return word == WordAt(right) && !HasZeroByte(word);
}

/// How many of the eight bytes at `left` and `right` are equal, not zero, and before any that differ. On a machine
/// that stores the low byte first, that is read from the two words at once.
int SameBytesAt(const unsigned char* left, const unsigned char* right) {
  const uint64_t leftWord = WordAt(left), rightWord = WordAt(right);
  if (leftWord == rightWord) return HasZeroByte(leftWord) ? 0 : 8;
  if constexpr (std::endian::native != std::endian::little) return 0;
  const int same = std::countr_zero(leftWord ^ rightWord) / 8;
  const uint64_t alike = leftWord & ((uint64_t{1} << (8 * same)) - 1);
  return HasZeroByte(alike | ~((uint64_t{1} << (8 * same)) - 1)) ? 0 : same;
}

/// The engine's NOCASE: the common length is compared with A to Z folded to a to z, up to a zero byte in the first
/// text, and then the lengths. Most keys of an index share a long prefix, such as a build id, which is stepped over
/// eight bytes at a time.
int CompareIgnoringAsciiCase(void*, int leftLength, const void* leftBytes, int rightLength, const void* rightBytes) {
  if (!leftBytes || !rightBytes) {
    if (leftBytes || rightBytes) return leftBytes ? 1 : -1;
    return leftLength - rightLength;
  }
  const auto* left = static_cast<const unsigned char*>(leftBytes);
  const auto* right = static_cast<const unsigned char*>(rightBytes);
  const int common = std::min(leftLength, rightLength);
  int position = 0;
  while (position + 8 <= common) {
    const int same = SameBytesAt(left + position, right + position);
    position += same;
    if (same < 8) break;
  }
  // Fewer than eight bytes are left: the last word may overlap the ones before it, which are known to be alike. Where
  // a word differed, the bytes are compared from there.
  if (position >= 8 && position < common && position + 8 > common &&
      AreSameWord(left + common - 8, right + common - 8)) {
    position = common;
  }
  for (; position < common; ++position) {
    const unsigned char l = left[position], r = right[position];
    const int foldedLeft = l + (static_cast<unsigned>(l - 'A') < 26 ? 'a' - 'A' : 0);
    const int foldedRight = r + (static_cast<unsigned>(r - 'A') < 26 ? 'a' - 'A' : 0);
    if (foldedLeft != foldedRight) return foldedLeft - foldedRight;
    if (l == 0) break;
  }
  return leftLength - rightLength;
}

String TextOf(sqlite3_value* value) {
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(value));
  return FromUtf8(TBytesView(bytes, sqlite3_value_bytes(value)));
}

void ContainsTextFunction(sqlite3_context* context, int, sqlite3_value** arguments) {
  try {
    sqlite3_result_int(context, ContainsText(TextOf(arguments[0]), TextOf(arguments[1])));
  } catch (const std::bad_alloc&) {
    sqlite3_result_error_nomem(context);
  }
}

}  // namespace

TRows::~TRows() { sqlite3_reset(FStatement); }

bool TRows::Next() {
  const int status = sqlite3_step(FStatement);
  if (status != SQLITE_ROW && status != SQLITE_DONE) {
    throw QueryFailure(sqlite3_db_handle(FStatement), sqlite3_sql(FStatement));
  }
  return status == SQLITE_ROW;
}

int64_t TRows::Int64(int column) const { return sqlite3_column_int64(FStatement, column); }
TDateTime TRows::DateTime(int column) const { return {sqlite3_column_double(FStatement, column)}; }
String TRows::Text(int column) const { return TextOf(sqlite3_column_value(FStatement, column)); }

void TDatabase::TRelease::operator()(sqlite3* connection) const { sqlite3_close_v2(connection); }
void TDatabase::TRelease::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

TDatabase::TDatabase(StringView fileName) : FFileName(fileName) {
  const TBytes path = Os::ToNativePath(fileName);
  // To the engine, an empty name means a temporary database.
  if (path.empty()) throw EDatabaseError(FromUtf8(sqlite3_errstr(SQLITE_CANTOPEN)), TCause::Environment);
  ConfigureEngine();
  sqlite3* connection = nullptr;
  const int status = sqlite3_open_v2(path.c_str(), &connection,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  FConnection.reset(connection);
  const bool ready =
      status == SQLITE_OK && sqlite3_busy_timeout(connection, BusyTimeoutMilliSeconds) == SQLITE_OK &&
      sqlite3_create_function(connection, "ContainsText", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                              ContainsTextFunction, nullptr, nullptr) == SQLITE_OK &&
      sqlite3_create_collation(connection, "NOCASE", SQLITE_UTF8, nullptr, CompareIgnoringAsciiCase) == SQLITE_OK &&
      sqlite3_exec(connection, "PRAGMA synchronous = FULL; PRAGMA cache_size = -4096; PRAGMA secure_delete = FAST",
                   nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ready) throw Failure(connection);
}

void TDatabase::StartWriteback() {
  // Only a hint: without it, the commit writes all.
  if (!FFile && !FFileName.empty() && !IsReadOnly()) {
    try {
      FFile.emplace(FFileName, Os::TOpenMode::Read);
    } catch (const Os::EOSError&) {
      FFileName.clear();  // so that it is not tried again
    }
  }
  if (FFile) FFile->StartWriteback();
}

bool TDatabase::IsReadOnly() const { return sqlite3_db_readonly(FConnection.get(), "main") == 1; }

TDatabase::TDatabase(TDatabase&&) noexcept = default;
TDatabase& TDatabase::operator=(TDatabase&& other) noexcept {
  // The statements go before their connection, and the connection before the file that it holds open once more.
  FStatements = std::move(other.FStatements);
  FConnection = std::move(other.FConnection);
  FFile = std::move(other.FFile);
  FFileName = std::move(other.FFileName);
  return *this;
}
TDatabase::~TDatabase() = default;

TDatabase::TPrepared* TDatabase::Prepare(std::string_view sql) {
  if (const auto known = FStatements.find(sql); known != FStatements.end()) {
    Assert(!sqlite3_stmt_busy(known->second->Statement.get()), u"The statement is still being read");
    return known->second.get();
  }
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v3(FConnection.get(), sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                     nullptr);
  if (!statement) return nullptr;
  auto prepared = std::make_unique<TPrepared>(TPrepared{.Statement = TStatement(statement)});
  Assert(sqlite3_sql(statement) == sql, u"Only one statement can be run at a time");
  return FStatements.emplace(sqlite3_sql(statement), std::move(prepared)).first->second.get();
}

int TDatabase::Run(std::string_view sql, std::span<const TValue> values) {
  TPrepared* prepared = Prepare(sql);
  if (!prepared) throw RunFailure(FConnection.get(), sql);
  const TRows resetAfterwards(prepared->Statement.get());
  if (!prepared->Bind(values, SQLITE_STATIC) || sqlite3_step(prepared->Statement.get()) != SQLITE_DONE) {
    throw RunFailure(FConnection.get(), sql);
  }
  return sqlite3_changes(FConnection.get());
}

int64_t TDatabase::Insert(std::string_view sql, std::span<const TValue> values) {
  Run(sql, values);
  return sqlite3_last_insert_rowid(FConnection.get());
}

TRows TDatabase::Query(std::string_view sql, std::initializer_list<TValue> values) {
  TPrepared* prepared = Prepare(sql);
  if (!prepared || !prepared->Bind(values, SQLITE_TRANSIENT)) throw QueryFailure(FConnection.get(), sql);
  return TRows(prepared->Statement.get());
}

int64_t TDatabase::QueryInteger(std::string_view sql, std::initializer_list<TValue> values) {
  TRows rows = Query(sql, values);
  return rows.Next() ? rows.Int64(0) : 0;
}

std::vector<String> TDatabase::QueryTexts(std::string_view sql, std::initializer_list<TValue> values) {
  std::vector<String> texts;
  for (TRows rows = Query(sql, values); rows.Next();) texts.push_back(rows.Text(0));
  return texts;
}

bool TDatabase::InTransaction() const { return !sqlite3_get_autocommit(FConnection.get()); }

void TDatabase::Begin() {
  if (!InTransaction()) Run("BEGIN");
}

void TDatabase::Commit() {
  if (!InTransaction() || sqlite3_exec(FConnection.get(), "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return;
  const EDatabaseError error = Failure(FConnection.get());
  Rollback();
  throw error;
}

void TDatabase::Rollback() noexcept {
  // Should this fail too, the journal stays behind and the next reader rolls back.
  if (InTransaction()) sqlite3_exec(FConnection.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void TDatabase::Transact(const std::function<void()>& work) {
  Commit();
  Begin();
  try {
    work();
  } catch (...) {
    Rollback();
    throw;
  }
  Commit();
}

}  // namespace Norvik::Sql
