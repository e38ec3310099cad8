#pragma once

// The embedded database: one connection to one file. Values reach a statement only as bound parameters, and each
// statement text is prepared once; when it runs again, only the values that changed are bound again. A failure raises
// `EDatabaseError`. One thread at a time may use a connection.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <unordered_map>
#include <variant>

#include "Platform/Files/File.h"
#include "Platform/Rtl/DateTime.h"
#include "Platform/Sql/DatabaseError.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Norvik::Sql {

/// The value of one parameter. Text is stored as UTF-8, in which a lone surrogate becomes U+FFFD.
struct TValue {
  /// Text that is UTF-8 already, and that outlives every statement that the value is given to.
  struct TUtf8View {
    std::string_view Bytes;
  };

  /// NULL.
  TValue() = default;
  template <class Number>
  requires std::integral<Number> || std::is_enum_v<Number> TValue(Number value) : Data(static_cast<int64_t>(value)) {}
  TValue(TDateTime value) : Data(value.Days) {}
  TValue(StringView value) : Data(ToValidUtf8(value)) {}
  TValue(const String& value) : TValue(StringView(value)) {}
  TValue(const char16_t* value) : TValue(StringView(value)) {}
  TValue(TUtf8View value) : Data(value) {}

  /// The same as assigning `TValue(text)`, only the memory of an earlier text serves again.
  void SetText(StringView text) {
    if (auto* bytes = std::get_if<TBytes>(&Data)) {
      AssignValidUtf8(text, *bytes);
    } else {
      Data = ToValidUtf8(text);
    }
  }

  std::variant<std::monostate, int64_t, double, TBytes, TUtf8View> Data;
};

/// The rows of a query, read one at a time. Columns count from 0; NULL reads as 0, false or empty text.
/// It must not outlive its database.
class TRows {
 public:
  TRows(const TRows&) = delete;
  TRows& operator=(const TRows&) = delete;
  ~TRows();

  /// Moves to the first or the next row. Not to be called again once it has answered false.
  bool Next();

  int64_t Int64(int column) const;
  int Integer(int column) const { return static_cast<int>(Int64(column)); }
  bool Boolean(int column) const { return Int64(column) != 0; }
  TDateTime DateTime(int column) const;
  String Text(int column) const;

 private:
  friend class TDatabase;
  explicit TRows(sqlite3_stmt* statement) : FStatement(statement) {}

  sqlite3_stmt* FStatement;
};

/// It keeps a rollback journal, so a closed database is one file, and closing rolls an open transaction back.
/// A commit waits until it is on the disk, so a killed process, a crash of the system or a power loss leaves the file
/// whole with every transaction that was committed. The journal is not a write-ahead log, which needs memory that all
/// its users share and so fails on a network file system.
/// Statements may call `ContainsText(text, part)`, which ignores case in every script. The collation NOCASE orders
/// text exactly as the engine's own does, so that other programs read the same indexes, only faster.
class TDatabase {
 public:
  /// Creates a missing file. One that cannot be written is opened for reading.
  explicit TDatabase(StringView fileName);
  TDatabase(TDatabase&&) noexcept;
  TDatabase& operator=(TDatabase&&) noexcept;
  ~TDatabase();

  bool IsReadOnly() const;

  /// Runs one statement and answers the number of rows that it changed.
  int Run(std::string_view sql, std::span<const TValue> values);
  int Run(std::string_view sql, std::initializer_list<TValue> values = {}) {
    return Run(sql, std::span(values.begin(), values.size()));
  }
  /// Runs an INSERT and answers the id of the new row, or of the last new row.
  int64_t Insert(std::string_view sql, std::span<const TValue> values);
  int64_t Insert(std::string_view sql, std::initializer_list<TValue> values) {
    return Insert(sql, std::span(values.begin(), values.size()));
  }
  /// The same text cannot be queried again while its rows are being read.
  TRows Query(std::string_view sql, std::initializer_list<TValue> values = {});
  /// The first column of the first row; 0 without one.
  int64_t QueryInteger(std::string_view sql, std::initializer_list<TValue> values = {});
  /// The first column of every row.
  std::vector<String> QueryTexts(std::string_view sql, std::initializer_list<TValue> values = {});

  bool InTransaction() const;
  /// Starts a transaction unless one is open.
  void Begin();
  /// Ends the open transaction, if any: when it cannot be committed, it is rolled back.
  void Commit();
  /// Commits what is open, then does all of `work` or none of it.
  void Transact(const std::function<void()>& work);
  /// Has the system start to write what the file holds to the disk, and does not wait: a long transaction that does
  /// this now and then waits for less when it commits.
  void StartWriteback();

 private:
  struct TRelease {
    void operator()(sqlite3* connection) const;
    void operator()(sqlite3_stmt* statement) const;
  };
  using TStatement = std::unique_ptr<sqlite3_stmt, TRelease>;

  struct TPrepared;

  /// Null when the text does not compile.
  TPrepared* Prepare(std::string_view sql);
  void Rollback() noexcept;

  String FFileName;
  /// The file once more, for `StartWriteback`. It is closed after the connection, since closing any descriptor of a
  /// file drops the locks that the process holds on it.
  std::optional<Os::TFile> FFile;
  std::unique_ptr<sqlite3, TRelease> FConnection;
  std::unordered_map<std::string_view, std::unique_ptr<TPrepared>> FStatements;  // each key is its statement's own text
};

}  // namespace Norvik::Sql
