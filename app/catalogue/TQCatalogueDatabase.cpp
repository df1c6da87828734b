/*
 * Runs a single statement on the region database or on the car catalogue's copy, and checks ids
 * that arrive as text before they are bound.
 */
#include "app/catalogue/TQCatalogueDatabase.h"

#include "app/core/storage/TQCacheManager.h"

namespace catalogue {

std::optional<std::vector<KZDatabaseHelper::Row>> regionRows(
    const std::string& sql, const KZDatabaseHelper::Params& params) {
  auto database = KZDatabaseHelper::initWithDbName("ChinaCountry");
  if (!database) return std::nullopt;
  return database->querryTable(sql, params);
}

std::optional<std::vector<KZDatabaseHelper::Row>> carRows(const std::string& sql,
                                                          const KZDatabaseHelper::Params& params) {
  auto path = TQCacheManager::cacheConfigDbPathForResource("Cars");
  if (!path) return std::nullopt;
  return KZDatabaseHelper(*path).querryTable(sql, params);
}

std::optional<long long> integerId(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // from_chars accepts a minus sign but no plus, so "+12" would be refused without this step.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  long long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing stops at the first character that does not fit: "12a" fails the end check, and a
  // number too large for long long fails through the error code.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace catalogue
