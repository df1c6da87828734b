#include "app/core/storage/KZDatabaseHelper.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <utility>

#include "platform/base/bundle.h"

namespace {

// Statement handle released on every path out of a step loop.
struct Statement {
  sqlite3_stmt* handle = nullptr;
  ~Statement() { sqlite3_finalize(handle); }
};

bool bind(sqlite3_stmt* statement, int index, const KZDatabaseHelper::Value& value) {
  struct Binder {
    sqlite3_stmt* s;
    int i;
    int operator()(std::monostate) const { return sqlite3_bind_null(s, i); }
    int operator()(long long v) const { return sqlite3_bind_int64(s, i, v); }
    int operator()(double v) const { return sqlite3_bind_double(s, i, v); }
    int operator()(const std::string& v) const {
      return sqlite3_bind_text(s, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
  };
  return std::visit(Binder{statement, index}, value) == SQLITE_OK;
}

}  // namespace

KZDatabaseHelper::Row KZDatabaseHelper::rowOf(sqlite3_stmt* statement) {
  KZDatabaseHelper::Row row = KZDatabaseHelper::Row::object();
  const int columns = sqlite3_column_count(statement);
  for (int i = 0; i < columns; ++i) {
    if (sqlite3_column_type(statement, i) == SQLITE_NULL) continue;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
    const int bytes = sqlite3_column_bytes(statement, i);
    row[sqlite3_column_name(statement, i)] =
        std::string(text ? text : "", static_cast<size_t>(bytes));
  }
  return row;
}

KZDatabaseHelper::KZDatabaseHelper(std::string dbPath) : dbPath_(std::move(dbPath)) {}

std::optional<KZDatabaseHelper> KZDatabaseHelper::initWithDbName(const std::string& name) {
  auto path = base::Bundle::mainBundle().pathForResource(name, "sqlite");
  if (!path) return std::nullopt;
  return KZDatabaseHelper(*path);
}

KZDatabaseHelper::~KZDatabaseHelper() { closeDatabase(); }

KZDatabaseHelper::KZDatabaseHelper(KZDatabaseHelper&& other) noexcept
    : dbPath_(std::move(other.dbPath_)), sql_(std::exchange(other.sql_, nullptr)) {}

KZDatabaseHelper& KZDatabaseHelper::operator=(KZDatabaseHelper&& other) noexcept {
  if (this != &other) {
    closeDatabase();
    dbPath_ = std::move(other.dbPath_);
    sql_ = std::exchange(other.sql_, nullptr);
  }
  return *this;
}

bool KZDatabaseHelper::openOrCreateDatabase() {
  closeDatabase();
  if (dbPath_.empty()) return false;
  // SQLite would make a new database (and, after it, its journals) as the umask allows; ours are
  // the user's alone.
  if (const int made = ::open(dbPath_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      made >= 0) {
    ::close(made);
  }
  const int status =
      sqlite3_open_v2(dbPath_.c_str(), &sql_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (status != SQLITE_OK) {
    closeDatabase();
    return false;
  }
  return true;
}

void KZDatabaseHelper::closeDatabase() {
  if (sql_) sqlite3_close_v2(sql_);
  sql_ = nullptr;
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
  if (!openOrCreateDatabase()) return std::nullopt;
  std::vector<Row> rows;
  const bool ok = run(sql, params, [&](Row row) { rows.push_back(std::move(row)); });
  closeDatabase();
  if (!ok) return std::nullopt;
  return rows;
}

std::optional<std::vector<KZDatabaseHelper::Row>> KZDatabaseHelper::querryTableByCallBack(
    const std::string& sql, const Params& params) {
  if (!openOrCreateDatabase()) return std::nullopt;
  std::vector<Row> rows;
  run(sql, params, [&](Row row) { rows.push_back(std::move(row)); });
  closeDatabase();
  return rows;
}

bool KZDatabaseHelper::execute(const std::string& sql, const Params& params) {
  return run(sql, params, [](Row) {});
}

bool KZDatabaseHelper::runSelfContained(const std::string& sql, const Params& params) {
  if (!openOrCreateDatabase()) return false;
  const bool ok = execute(sql, params);
  closeDatabase();
  return ok;
}

bool KZDatabaseHelper::run(const std::string& sql, const Params& params,
                           const std::function<void(Row)>& onRow) {
  if (!sql_) return false;
  const char* next = sql.c_str();
  const char* const end = next + sql.size();
  size_t nextParam = 0;
  while (next < end) {
    Statement statement;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(sql_, next, static_cast<int>(end - next), &statement.handle, &tail) !=
        SQLITE_OK) {
      return false;
    }
    next = tail;
    if (!statement.handle) continue;  // white space or a comment
    // Parameters are consumed in order across the statements of the text.
    const int wanted = sqlite3_bind_parameter_count(statement.handle);
    if (nextParam + static_cast<size_t>(wanted) > params.size()) return false;
    for (int i = 1; i <= wanted; ++i) {
      if (!bind(statement.handle, i, params[nextParam++])) return false;
    }
    for (;;) {
      const int status = sqlite3_step(statement.handle);
      if (status == SQLITE_DONE) break;
      if (status != SQLITE_ROW) return false;
      onRow(rowOf(statement.handle));
    }
  }
  return nextParam == params.size();
}
