#pragma once
// The statements of the catalogue's row classes: one statement per call on the region database
// (read in place) or the car catalogue's working copy, rows turned into records by field name.
// Included only by the catalogue's own sources: it brings in the full JSON header.

#include <charconv>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/core/storage/KZDatabaseHelper.h"

namespace catalogue {

// Rows of the region database "ChinaCountry"; absent when it cannot be read or the statement fails.
std::optional<std::vector<KZDatabaseHelper::Row>> regionRows(
    const std::string& sql, const KZDatabaseHelper::Params& params = {});
// Rows of the car catalogue's working copy ("Cars" in "Config"), read the same way.
std::optional<std::vector<KZDatabaseHelper::Row>> carRows(
    const std::string& sql, const KZDatabaseHelper::Params& params = {});

// The text as a whole decimal integer (blanks around it allowed); absent otherwise, so that ids
// from callers only ever reach a statement as numbers.
std::optional<long long> integerId(std::string_view text);

template <class Record>
std::vector<std::shared_ptr<Record>> recordsOf(
    const std::optional<std::vector<KZDatabaseHelper::Row>>& rows) {
  std::vector<std::shared_ptr<Record>> records;
  if (!rows) return records;
  records.reserve(rows->size());
  for (const auto& row : *rows) {
    auto record = std::make_shared<Record>();
    record->mapJson(row);
    records.push_back(std::move(record));
  }
  return records;
}

template <class Record>
std::shared_ptr<Record> firstRecordOf(
    const std::optional<std::vector<KZDatabaseHelper::Row>>& rows) {
  if (!rows || rows->empty()) return nullptr;
  auto record = std::make_shared<Record>();
  record->mapJson(rows->front());
  return record;
}

}  // namespace catalogue
