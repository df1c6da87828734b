/*
 * Answers equality look-ups on read-only SQLite files, keeping one connection per key for as long
 * as the file at its path stays the same. A look-up takes the registry's lock, drops every
 * connection if the sandbox changed, locates the copy again only when the process's file change
 * count has moved, and then steps a cached statement. The lock is held to the end because
 * connections and their statements are shared between callers. `locate` runs under that lock too,
 * so it must not call select itself.
 */
#include "app/core/storage/KZReadOnlyDatabase.h"

#include <sqlite3.h>

#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <utility>

#include "platform/base/file_changes.h"
#include "platform/base/sandbox.h"

namespace KZReadOnlyDatabase {
namespace {

class Connection {
 public:
  // The stamp is taken before the file is opened: if the file is replaced in between, the older
  // stamp no longer matches and the next check reopens it.
  static std::shared_ptr<Connection> open(const std::string& path) {
    const auto stamp = base::files::fileStamp(path);
    if (!stamp) return nullptr;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      // SQLite usually hands out a handle even when opening fails, and that handle has to be
      // closed too; closing null does nothing.
      sqlite3_close_v2(db);
      return nullptr;
    }
    return std::shared_ptr<Connection>(new Connection(db, *stamp));
  }
  ~Connection() {
    // Refused names are kept as null statements, which finalize accepts.
    for (auto& [names, statement] : statements_) sqlite3_finalize(statement);
    sqlite3_close_v2(db_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // The open file is the one at the path: an open connection keeps its file's inode from reuse.
  bool isFile(const base::files::FileStamp& stamp) const {
    return stamp.device == stamp_.device && stamp.inode == stamp_.inode;
  }

  std::optional<std::vector<KZDatabaseHelper::Row>> select(const std::string& table,
                                                           const std::string& column,
                                                           const std::string& value) {
    sqlite3_stmt* statement = statementFor(table, column);
    if (!statement) return std::nullopt;
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    // The value is bound as text; a column with numeric affinity converts it before comparing, so
    // "12" finds the integer 12.
    if (sqlite3_bind_text(statement, 1, value.data(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK) {
      return std::nullopt;
    }
    std::vector<KZDatabaseHelper::Row> rows;
    for (;;) {
      const int status = sqlite3_step(statement);
      if (status == SQLITE_DONE) break;
      if (status != SQLITE_ROW) {
        // Rows read so far are dropped, so a failure is not taken for a short answer.
        sqlite3_reset(statement);
        return std::nullopt;
      }
      rows.push_back(KZDatabaseHelper::rowOf(statement));
    }
    sqlite3_reset(statement);
    return rows;
  }

 private:
  Connection(sqlite3* db, base::files::FileStamp stamp) : db_(db), stamp_(stamp) {}

  // Null for names the schema does not have; checked once per pair.
  sqlite3_stmt* statementFor(const std::string& table, const std::string& column) {
    // The null entry goes in first, so a refused pair or a failed prepare is remembered and
    // answers null until the connection is reopened.
    auto [found, added] = statements_.try_emplace({table, column}, nullptr);
    if (!added) return found->second;
    // Names cannot be bound, so only a table and column the database itself declares are used.
    sqlite3_stmt* probe = nullptr;
    bool declared = false;
    // Names must match in case as well, and views are refused because only entries of type 'table'
    // count.
    if (sqlite3_prepare_v2(db_,
                           "SELECT 1 FROM sqlite_master m JOIN pragma_table_info(m.name) c "
                           "WHERE m.type = 'table' AND m.name = ? AND c.name = ?",
                           -1, &probe, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(probe, 1, table.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(probe, 2, column.c_str(), -1, SQLITE_TRANSIENT);
      declared = sqlite3_step(probe) == SQLITE_ROW;
    }
    sqlite3_finalize(probe);
    if (!declared) return nullptr;
    auto quoted = [](const std::string& name) { return "\"" + name + "\""; };
    const std::string sql = "SELECT * FROM " + quoted(table) + " WHERE " + quoted(column) + " = ?";
    sqlite3_prepare_v2(db_, sql.c_str(), -1, &found->second, nullptr);
    return found->second;
  }

  sqlite3* db_;
  base::files::FileStamp stamp_;
  std::map<std::pair<std::string, std::string>, sqlite3_stmt*> statements_;
};

struct Open {
  std::uint64_t changes = 0;  // this process's file changes when the copy was last located
  std::shared_ptr<Connection> connection;
};

struct Registry {
  std::mutex mutex;
  unsigned sandbox = 0;
  std::unordered_map<std::string, Open> open;
};

Registry& registry() {
  static auto* shared = new Registry();  // look-ups may run while the process exits
  return *shared;
}

}  // namespace

std::optional<std::vector<KZDatabaseHelper::Row>> select(
    const std::string& key, const std::function<std::optional<std::string>()>& locate,
    const std::string& table, const std::string& column, const std::string& value) {
  Registry& all = registry();
  std::lock_guard lock(all.mutex);
  if (all.sandbox != base::Sandbox::generation()) {
    // Copies of another sandbox are never asked for again.
    all.open.clear();
    all.sandbox = base::Sandbox::generation();
  }
  Open& copy = all.open[key];
  const std::uint64_t changes = base::files::changeCount();
  if (!copy.connection || copy.changes != changes) {
    // Counted before locating: a copy made now moves the count, and the next look-up checks once
    // more.
    copy.changes = changes;
    // If the count is 7 and locating copies the file, moving it to 8, the stored 7 makes the next
    // look-up locate again; it finds the same file and keeps the connection.
    const auto path = locate();
    const auto stamp = path ? base::files::fileStamp(*path) : std::nullopt;
    if (!stamp) {
      // Removing the entry makes the next look-up start afresh; `copy` refers to nothing after
      // this.
      all.open.erase(key);
      return std::nullopt;
    }
    if (!copy.connection || !copy.connection->isFile(*stamp)) {
      copy.connection = Connection::open(*path);
      if (!copy.connection) {
        all.open.erase(key);
        return std::nullopt;
      }
    }
  }
  return copy.connection->select(table, column, value);
}

}  // namespace KZReadOnlyDatabase
