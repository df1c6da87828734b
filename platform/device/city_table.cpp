/*
 * Reads cities from a JSON file and finds one by position or by a name inside a text. shared()
 * loads its table on first use and keeps it; both lookups scan the whole list and return copies.
 */
#include "platform/device/city_table.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/device/resources.h"

namespace device {

const CityTable& CityTable::shared() {
  static const CityTable table = load(resourcesDirectory() + "/cities.json");
  return table;
}

CityTable CityTable::load(const std::string& path) {
  CityTable table;
  std::ifstream in(path);
  // With exceptions off, a missing or malformed file yields a discarded value, which is no array,
  // so the table stays empty.
  auto rows = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (!rows.is_array()) return table;
  for (const auto& row : rows) {
    if (!row.is_object()) continue;
    City city{row.value("city", ""),
              row.value("province", ""),
              {row.value("latitude", 0.0), row.value("longitude", 0.0)}};
    if (!city.name.empty()) table.cities_.push_back(std::move(city));
  }
  return table;
}

std::optional<City> CityTable::nearest(Coordinate coordinate) const {
  const City* best = nullptr;
  // Starting from the radius makes it the cutoff too: a centre exactly 60,000 m away still counts,
  // and of equally near cities the later row wins.
  double bestDistance = kCityRadiusMetres;
  for (const auto& city : cities_) {
    double distance = distanceMetres(coordinate, city.centre);
    if (distance <= bestDistance) {
      best = &city;
      bestDistance = distance;
    }
  }
  return best ? std::optional<City>(*best) : std::nullopt;
}

std::optional<City> CityTable::named(std::string_view text) const {
  static const std::string kSuffix = "市";
  const City* best = nullptr;
  size_t bestLength = 0;
  for (const auto& city : cities_) {
    std::string_view name = city.name;
    if (name.ends_with(kSuffix)) name.remove_suffix(kSuffix.size());
    // Lengths are in bytes; starting at 0 rules out an empty name, and equal lengths keep the
    // earlier row.
    if (name.size() > bestLength && text.find(name) != std::string_view::npos) {
      best = &city;
      bestLength = name.size();
    }
  }
  return best ? std::optional<City>(*best) : std::nullopt;
}

double distanceMetres(Coordinate a, Coordinate b) {
  constexpr double kEarthRadius = 6'371'000;
  constexpr double kRadians = M_PI / 180;
  double dLat = (b.latitude - a.latitude) * kRadians;
  double dLon = (b.longitude - a.longitude) * kRadians;
  double h = std::sin(dLat / 2) * std::sin(dLat / 2) + std::cos(a.latitude * kRadians) *
                                                           std::cos(b.latitude * kRadians) *
                                                           std::sin(dLon / 2) * std::sin(dLon / 2);
  // Rounding can push the root just above 1, where asin gives NaN. One degree of latitude comes to
  // about 111,195 m.
  return 2 * kEarthRadius * std::asin(std::min(1.0, std::sqrt(h)));
}

}  // namespace device
