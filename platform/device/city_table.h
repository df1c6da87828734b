#pragma once
// The small table of Chinese cities that the geocoding stand-ins answer from
// (resources/device/cities.json): city name with its 市 suffix, province, centre in WGS-84.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/location.h"

namespace device {

struct City {
  std::string name;      // "广州市"
  std::string province;  // "广东省"
  Coordinate centre;
};

class CityTable {
 public:
  // Places further than this from every city centre have no city.
  static constexpr double kCityRadiusMetres = 60'000;

  // The table shipped in the resources, read once.
  static const CityTable& shared();
  // A table read from a JSON file; empty when the file is missing or unreadable.
  static CityTable load(const std::string& path);

  const std::vector<City>& cities() const { return cities_; }
  // The city whose centre is nearest, within kCityRadiusMetres.
  std::optional<City> nearest(Coordinate coordinate) const;
  // The city named in `text`, with or without its suffix; the longest name wins ("苏州" in
  // "江苏省苏州市").
  std::optional<City> named(std::string_view text) const;

 private:
  std::vector<City> cities_;
};

// Great-circle distance in metres.
double distanceMetres(Coordinate a, Coordinate b);

}  // namespace device
