#include "app/core/storage/KZDatabaseHelper.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/base/bundle.h"
#include "platform/base/file_changes.h"

namespace {

// Prepared statements kept per connection; past this many distinct texts the cache starts again.
constexpr size_t kMaxKeptStatements = 32;

// A statement of one run, released on every path out of its step loop: a kept one is reset (also
// after a failed step) and unbound, any other finalized. Either way no bound text outlives the run,
// so texts are bound in place rather than copied.
struct Statement {
  sqlite3_stmt* handle = nullptr;
  bool kept = false;
  ~Statement() {
    if (!kept) {
      sqlite3_finalize(handle);
      return;
    }
    sqlite3_reset(handle);
    sqlite3_clear_bindings(handle);
  }
};

bool onlySpaceIn(const char* begin, const char* end) {
  return std::all_of(begin, end,
                     [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

// The file itself (device and inode): writes change its stamp but not what it is.
std::optional<std::pair<std::uint64_t, std::uint64_t>> fileIdentity(const std::string& path) {
  auto stamp = base::files::fileStamp(path);
  if (!stamp) return std::nullopt;
  return std::pair(stamp->device, stamp->inode);
}

std::map<std::string, KZDatabaseHelper>& keptHelpers() {
  static std::map<std::string, KZDatabaseHelper> helpers;
  return helpers;
}

bool bind(sqlite3_stmt* statement, int index, const KZDatabaseHelper::Value& value) {
  struct Binder {
    sqlite3_stmt* s;
    int i;
    int operator()(std::monostate) const { return sqlite3_bind_null(s, i); }
    int operator()(long long v) const { return sqlite3_bind_int64(s, i, v); }
    int operator()(double v) const { return sqlite3_bind_double(s, i, v); }
    int operator()(const std::string& v) const {
      return sqlite3_bind_text(s, i, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
    }
  };
  return std::visit(Binder{statement, index}, value) == SQLITE_OK;
}

}  // namespace

KZDatabaseHelper::Row KZDatabaseHelper::rowOf(sqlite3_stmt* statement) {
  KZDatabaseHelper::Row row = KZDatabaseHelper::Row::object();
  const Columns columns(statement);
  for (int i = 0; i < columns.count(); ++i) {
    if (auto text = columns.text(i)) row[columns.name(i)] = std::string(*text);
  }
  return row;
}

int KZDatabaseHelper::Columns::count() const { return sqlite3_column_count(statement_); }

const char* KZDatabaseHelper::Columns::name(int column) const {
  return sqlite3_column_name(statement_, column);
}

// A column is fetched once and then read as a value: every sqlite3_column_* call pays for finding
// the column and checking the statement's state again, a cost that shows over a thousand rows.
// The value is SQLite's unprotected one, safe to read as a connection serves one thread at a time.
std::optional<std::string_view> KZDatabaseHelper::Columns::text(int column) const {
  sqlite3_value* value = sqlite3_column_value(statement_, column);
  // No text for NULL only (an empty text is ""): the type need not be asked first.
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
  if (!text) return std::nullopt;
  return std::string_view(text, static_cast<size_t>(sqlite3_value_bytes(value)));
}

size_t KZDatabaseHelper::Columns::values(std::span<Held> out) const {
  size_t textBytes = 0;
  for (size_t column = 0; column < out.size(); ++column) {
    sqlite3_value* value = sqlite3_column_value(statement_, static_cast<int>(column));
    Held& held = out[column];
    held = {Held::kNull, 0, {}};
    switch (sqlite3_value_type(value)) {
      case SQLITE_NULL:
        break;
      case SQLITE_INTEGER:
        held.kind = Held::kInteger;
        held.integer = sqlite3_value_int64(value);
        break;
      default:
        if (const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value))) {
          held.kind = Held::kText;
          held.text = std::string_view(text, static_cast<size_t>(sqlite3_value_bytes(value)));
          textBytes += held.text.size();
        }  // else out of memory: read as NULL
    }
  }
  return textBytes;
}

KZDatabaseHelper::KZDatabaseHelper(std::string dbPath) : dbPath_(std::move(dbPath)) {}

std::optional<KZDatabaseHelper> KZDatabaseHelper::initWithDbName(const std::string& name) {
  auto path = base::Bundle::mainBundle().pathForResource(name, "sqlite");
  if (!path) return std::nullopt;
  KZDatabaseHelper helper(*path);
  helper.readOnly_ = true;
  return helper;
}

KZDatabaseHelper::~KZDatabaseHelper() { closeDatabase(); }

KZDatabaseHelper::KZDatabaseHelper(KZDatabaseHelper&& other) noexcept
    : dbPath_(std::move(other.dbPath_)),
      sql_(std::exchange(other.sql_, nullptr)),
      keepsConnection_(other.keepsConnection_),
      readOnly_(other.readOnly_),
      openedFile_(other.openedFile_),
      checkedChanges_(other.checkedChanges_),
      statements_(std::move(other.statements_)) {
  other.statements_.clear();
}

KZDatabaseHelper& KZDatabaseHelper::operator=(KZDatabaseHelper&& other) noexcept {
  if (this != &other) {
    closeDatabase();
    dbPath_ = std::move(other.dbPath_);
    sql_ = std::exchange(other.sql_, nullptr);
    keepsConnection_ = other.keepsConnection_;
    readOnly_ = other.readOnly_;
    openedFile_ = other.openedFile_;
    checkedChanges_ = other.checkedChanges_;
    statements_ = std::move(other.statements_);
    other.statements_.clear();
  }
  return *this;
}

KZDatabaseHelper& KZDatabaseHelper::keptOpen(const std::string& dbPath) {
  auto& helpers = keptHelpers();
  auto [entry, added] = helpers.try_emplace(dbPath, dbPath);
  if (added) {
    entry->second.keepsConnection_ = true;
    // A file that went away (a removed sandbox) needs its connection no more.
    for (auto& [path, helper] : helpers) {
      if (helper.sql_ && !fileIdentity(path)) helper.closeDatabase();
    }
  }
  return entry->second;
}

void KZDatabaseHelper::closeKeptConnections() {
  for (auto& [path, helper] : keptHelpers()) helper.closeDatabase();
}

bool KZDatabaseHelper::openOrCreateDatabase() {
  closeDatabase();
  if (dbPath_.empty()) return false;
  // SQLite would make a new database (and, after it, its journals) as the umask allows; ours are
  // the user's alone.
  if (const int made =
          readOnly_ ? -1 : ::open(dbPath_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      made >= 0) {
    ::close(made);
  }
  checkedChanges_ = base::files::changeCount();
  // A connection serves one thread at a time (a kept one the main thread only): SQLite's own lock
  // around every call would be paid per column of every row.
  const int flags = (readOnly_ ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
                    SQLITE_OPEN_NOMUTEX;
  const int status = sqlite3_open_v2(dbPath_.c_str(), &sql_, flags, nullptr);
  auto identity = status == SQLITE_OK ? fileIdentity(dbPath_) : std::nullopt;
  if (!identity) {
    closeDatabase();
    return false;
  }
  // A commit leaves its rollback journal in place, emptied, rather than deleting it: on a disk
  // told of every freed block the delete waited on the disk, in whichever thread committed.
  if (!readOnly_) sqlite3_exec(sql_, "PRAGMA journal_mode=PERSIST", nullptr, nullptr, nullptr);
  openedFile_ = *identity;
  return true;
}

void KZDatabaseHelper::closeDatabase() {
  finalizeStatements();
  if (sql_) sqlite3_close_v2(sql_);
  sql_ = nullptr;
}

void KZDatabaseHelper::finalizeStatements() {
  for (auto& [text, statement] : statements_) sqlite3_finalize(statement);
  statements_.clear();
}

bool KZDatabaseHelper::isOpenOnCurrentFile() {
  if (!sql_) return false;
  // Inside a transaction the connection stays whatever happened to the path.
  if (!sqlite3_get_autocommit(sql_)) return true;
  // The path is looked at again only after files changed: a check costs a system call, as much
  // as the statement itself.
  const std::uint64_t changes = base::files::changeCount();
  if (changes == checkedChanges_) return true;
  checkedChanges_ = changes;
  return fileIdentity(dbPath_) == openedFile_;
}

bool KZDatabaseHelper::openForOperation() {
  if (keepsConnection_ && isOpenOnCurrentFile()) return true;
  return openOrCreateDatabase();
}

void KZDatabaseHelper::endOperation() {
  if (!keepsConnection_) closeDatabase();
}

bool KZDatabaseHelper::createTable(const std::string& sql, const Params& params) {
  return runSelfContained(sql, params);
}

bool KZDatabaseHelper::updataTable(const std::string& sql, const Params& params) {
  return runSelfContained(sql, params);
}

bool KZDatabaseHelper::insertTable(const std::string& sql, const Params& params) {
  return insertTable(sql, params, true);
}

bool KZDatabaseHelper::insertTable(const std::string& sql, const Params& params,
                                   bool isOpenAndClose) {
  return isOpenAndClose ? runSelfContained(sql, params) : execute(sql, params);
}

bool KZDatabaseHelper::isExistColumn(const std::string& sql, bool isOpenAndClose) {
  return insertTable(sql, {}, isOpenAndClose);
}

bool KZDatabaseHelper::beginTransaction() { return execute("begin transaction", {}); }
bool KZDatabaseHelper::commitTransaction() { return execute("commit transaction", {}); }
bool KZDatabaseHelper::rollbackTransaction() { return execute("rollback transaction", {}); }

std::optional<std::vector<KZDatabaseHelper::Row>> KZDatabaseHelper::querryTable(
    const std::string& sql, const Params& params) {
  if (!openForOperation()) return std::nullopt;
  std::vector<Row> rows;
  const bool ok = run(sql, params, [&](sqlite3_stmt* row) { rows.push_back(rowOf(row)); });
  endOperation();
  if (!ok) return std::nullopt;
  return rows;
}

bool KZDatabaseHelper::forEachRow(const std::string& sql, const Params& params,
                                  const std::function<void(const Columns&)>& onRow) {
  if (!openForOperation()) return false;
  const bool ok = run(sql, params, [&](sqlite3_stmt* row) { onRow(Columns(row)); });
  endOperation();
  return ok;
}

std::optional<std::vector<KZDatabaseHelper::Row>> KZDatabaseHelper::querryTableByCallBack(
    const std::string& sql, const Params& params) {
  if (!openForOperation()) return std::nullopt;
  std::vector<Row> rows;
  run(sql, params, [&](sqlite3_stmt* row) { rows.push_back(rowOf(row)); });
  endOperation();
  return rows;
}

bool KZDatabaseHelper::execute(const std::string& sql, const Params& params) {
  return run(sql, params, [](sqlite3_stmt*) {});
}

bool KZDatabaseHelper::runSelfContained(const std::string& sql, const Params& params) {
  if (!openForOperation()) return false;
  const bool ok = execute(sql, params);
  endOperation();
  return ok;
}

bool KZDatabaseHelper::run(const std::string& sql, const Params& params,
                           const std::function<void(sqlite3_stmt*)>& onRow) {
  if (!sql_) return false;
  const char* next = sql.c_str();
  const char* const end = next + sql.size();
  size_t nextParam = 0;
  if (auto kept = statements_.find(sql); kept != statements_.end()) {
    Statement statement{kept->second, true};
    return step(statement.handle, params, nextParam, onRow) && nextParam == params.size();
  }
  while (next < end) {
    Statement statement;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(sql_, next, static_cast<int>(end - next), &statement.handle, &tail) !=
        SQLITE_OK) {
      return false;
    }
    // A text of one statement is kept for its next run.
    if (statement.handle && next == sql.c_str() && onlySpaceIn(tail, end)) {
      if (statements_.size() >= kMaxKeptStatements) finalizeStatements();
      statements_.emplace(sql, statement.handle);
      statement.kept = true;
    }
    next = tail;
    if (!statement.handle) continue;  // white space or a comment
    if (!step(statement.handle, params, nextParam, onRow)) return false;
  }
  return nextParam == params.size();
}

bool KZDatabaseHelper::step(sqlite3_stmt* statement, const Params& params, size_t& nextParam,
                            const std::function<void(sqlite3_stmt*)>& onRow) {
  // Parameters are consumed in order across the statements of the text.
  const int wanted = sqlite3_bind_parameter_count(statement);
  if (nextParam + static_cast<size_t>(wanted) > params.size()) return false;
  for (int i = 1; i <= wanted; ++i) {
    if (!bind(statement, i, params[nextParam++])) return false;
  }
  for (;;) {
    const int status = sqlite3_step(statement);
    if (status == SQLITE_DONE) return true;
    if (status != SQLITE_ROW) return false;
    onRow(statement);
  }
}
