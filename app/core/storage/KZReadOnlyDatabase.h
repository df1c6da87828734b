#pragma once
// Look-ups in the working copies of shipped databases (the catalogue) through one open connection
// per copy: each table and column pair is checked against the schema and its statement prepared
// once, then only bound and stepped. Writes by other connections to the same file are seen as
// SQLite always sees them; a copy replaced as a whole (removed and copied again, as a new version
// does) is found through this process's file changes and reopened.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/core/storage/KZDatabaseHelper.h"

namespace KZReadOnlyDatabase {

// Rows of `table` whose `column` equals `value` in the copy that `key` names (its folder and
// database name). `locate` answers the copy's path, making it when missing; it is asked on the
// first look-up and again only after files of this process changed. Absent when there is no copy,
// the table or column is not one the database has, or the statement fails.
std::optional<std::vector<KZDatabaseHelper::Row>> select(
    const std::string& key, const std::function<std::optional<std::string>()>& locate,
    const std::string& table, const std::string& column, const std::string& value);

}  // namespace KZReadOnlyDatabase
