#pragma once
// Thin access to one SQLite database file. Every self-contained operation opens the file before its
// statement and closes it afterwards, so no connection outlives a call; a transaction keeps the
// connection open from openOrCreateDatabase() to closeDatabase(). The helper of keptOpen() instead
// keeps its connection between operations, for a file used statement by statement.
//
// While a connection is open, single statements stay prepared, keyed by their text, so a statement
// run again (a row of a long import) is only bound and stepped; closing the connection ends them.
//
// Values never go into statement texts: a statement names them with "?" and passes them in
// `params`, which are bound in order.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "platform/base/json_fwd.h"

struct sqlite3;
struct sqlite3_stmt;

class KZDatabaseHelper {
 public:
  // A bound value: NULL, integer, real or text.
  using Value = std::variant<std::monostate, long long, double, std::string>;
  using Params = std::vector<Value>;
  // One result row: column name (or alias) to the column's text; NULL columns are left out.
  using Row = base::Json;

  explicit KZDatabaseHelper(std::string dbPath);
  // A helper for the bundle's database resource `name` of type "sqlite", read in place and only
  // read: a bundle is read-only on the phone, and a write would change what ships. None when the
  // bundle has no such resource.
  static std::optional<KZDatabaseHelper> initWithDbName(const std::string& name);
  ~KZDatabaseHelper();
  KZDatabaseHelper(KZDatabaseHelper&& other) noexcept;
  KZDatabaseHelper& operator=(KZDatabaseHelper&& other) noexcept;
  KZDatabaseHelper(const KZDatabaseHelper&) = delete;
  KZDatabaseHelper& operator=(const KZDatabaseHelper&) = delete;

  // The helper of `dbPath` whose self-contained operations share one open connection, reopened
  // when the file at dbPath was replaced or removed since (as the application's sandbox files
  // change: through base/files.h, which counts every change). Main thread only.
  static KZDatabaseHelper& keptOpen(const std::string& dbPath);
  // Closes the connections of every keptOpen() helper (memory warning, background, exit); their
  // next operation opens again.
  static void closeKeptConnections();

  const std::string& dbPath() const { return dbPath_; }
  void setDbPath(std::string path) { dbPath_ = std::move(path); }

  // Opens dbPath (creating an empty database when none exists; a shipped database only for
  // reading, never made); false, with nothing left open, when that fails.
  bool openOrCreateDatabase();
  void closeDatabase();

  // Open, execute, close; true when every statement of `sql` succeeded.
  bool createTable(const std::string& sql, const Params& params = {});
  bool updataTable(const std::string& sql, const Params& params = {});
  bool insertTable(const std::string& sql, const Params& params = {});
  // With `isOpenAndClose` false the statement runs on the connection the caller opened (false when
  // there is none) and leaves it open.
  bool insertTable(const std::string& sql, const Params& params, bool isOpenAndClose);
  // A probe statement that names a column succeeds only when the column exists.
  bool isExistColumn(const std::string& sql, bool isOpenAndClose);

  // On the connection the caller opened; they neither open nor close.
  bool beginTransaction();
  bool commitTransaction();
  bool rollbackTransaction();

  // All rows in order (empty when none match); absent when opening or the statement fails.
  std::optional<std::vector<Row>> querryTable(const std::string& sql, const Params& params = {});
  // The statement's current row as a Row.
  static Row rowOf(sqlite3_stmt* statement);

  // The current row of a statement being stepped, read in place: what it hands out lasts until
  // the next row.
  class Columns {
   public:
    int count() const;
    const char* name(int column) const;
    // The column as text; none for NULL.
    std::optional<std::string_view> text(int column) const;
    // A column as it is held: NULL, an integer as an integer (not turned into text first), or
    // anything else as its text (a real as SQLite writes it). values() sets every member (0 and
    // an empty text where the kind has none); left unset before, so that a row's worth costs no
    // clearing.
    struct Held {
      enum Kind : unsigned char { kNull, kInteger, kText };
      Kind kind;
      long long integer;
      std::string_view text;
    };
    // The first out.size() columns, in one call: a long list pays a call per row, not per column.
    // The bytes of their texts, all told.
    size_t values(std::span<Held> out) const;

   private:
    friend class KZDatabaseHelper;
    explicit Columns(sqlite3_stmt* statement) : statement_(statement) {}
    sqlite3_stmt* statement_;
  };
  // As querryTable, but each row goes to `onRow` as it is stepped, without being copied into a
  // Row: for long lists read into records. False when opening or the statement fails.
  bool forEachRow(const std::string& sql, const Params& params,
                  const std::function<void(const Columns&)>& onRow);

  // Rows delivered one by one; a statement failing part-way keeps the rows delivered before it.
  // Absent only when opening fails.
  std::optional<std::vector<Row>> querryTableByCallBack(const std::string& sql,
                                                        const Params& params = {});

 private:
  bool execute(const std::string& sql, const Params& params);
  bool runSelfContained(const std::string& sql, const Params& params);
  // The connection for a self-contained operation, and its end.
  bool openForOperation();
  void endOperation();
  bool isOpenOnCurrentFile();
  void finalizeStatements();
  // Steps the statements of `sql`, handing each row to `onRow`; false at the first failure.
  bool run(const std::string& sql, const Params& params,
           const std::function<void(sqlite3_stmt*)>& onRow);
  // Binds the statement's parameters from params[nextParam...] and steps it to its end.
  static bool step(sqlite3_stmt* statement, const Params& params, size_t& nextParam,
                   const std::function<void(sqlite3_stmt*)>& onRow);

  std::string dbPath_;
  sqlite3* sql_ = nullptr;
  bool keepsConnection_ = false;
  bool readOnly_ = false;
  // The file the connection opened (device, inode), to notice a replaced file.
  std::pair<std::uint64_t, std::uint64_t> openedFile_{};
  // base::files::changeCount() when the file was last found to be that one.
  std::uint64_t checkedChanges_ = 0;
  std::unordered_map<std::string, sqlite3_stmt*> statements_;
};
