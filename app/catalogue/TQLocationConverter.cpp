/*
 * Converts coordinates between the three systems with closed formulas and no state. GCJ-02 is the
 * hub: a conversion between WGS-84 and BD-09 goes through it in two steps. Both decrypt steps are
 * approximations, so a round trip comes back close to the start but not exactly to it.
 */
#include "app/catalogue/TQLocationConverter.h"

#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;
// The Krasovsky ellipsoid of GCJ-02.
constexpr double kSemiMajorAxis = 6378245.0;
constexpr double kEccentricitySquared = 0.006693421622965943;

}  // namespace

// A plain rectangle, so places in neighbouring countries that fall within it are shifted too.
bool TQLocationConverter::outOfChina(double lat, double lng) {
  return lng < 72.004 || lng > 137.8347 || lat < 0.8293 || lat > 55.8271;
}

double TQLocationConverter::transformLat(double x, double y) {
  double result =
      -100.0 + 2.0 * x + 3.0 * y + 0.2 * y * y + 0.1 * x * y + 0.2 * std::sqrt(std::fabs(x));
  result += (20.0 * std::sin(6.0 * x * kPi) + 20.0 * std::sin(2.0 * x * kPi)) * 2.0 / 3.0;
  result += (20.0 * std::sin(y * kPi) + 40.0 * std::sin(y / 3.0 * kPi)) * 2.0 / 3.0;
  result += (160.0 * std::sin(y / 12.0 * kPi) + 320.0 * std::sin(y * kPi / 30.0)) * 2.0 / 3.0;
  return result;
}

double TQLocationConverter::transformLon(double x, double y) {
  double result = 300.0 + x + 2.0 * y + 0.1 * x * x + 0.1 * x * y + 0.1 * std::sqrt(std::fabs(x));
  result += (20.0 * std::sin(6.0 * x * kPi) + 20.0 * std::sin(2.0 * x * kPi)) * 2.0 / 3.0;
  result += (20.0 * std::sin(x * kPi) + 40.0 * std::sin(x / 3.0 * kPi)) * 2.0 / 3.0;
  result += (150.0 * std::sin(x / 12.0 * kPi) + 300.0 * std::sin(x / 30.0 * kPi)) * 2.0 / 3.0;
  return result;
}

// The series give the shift in metres, which the ellipsoid's radii at this latitude turn into
// degrees. At latitude 35, longitude 105 both arguments are 0, the series give -100 and 300, and
// the result moves by about -0.0009 and 0.0033 degrees.
TQLocationConverter::Coordinate TQLocationConverter::gcj02Encrypt(double lat, double lng) {
  if (outOfChina(lat, lng)) return {lat, lng};
  double dLat = transformLat(lng - 105.0, lat - 35.0);
  double dLng = transformLon(lng - 105.0, lat - 35.0);
  double radLat = lat / 180.0 * kPi;
  double magic = 1 - kEccentricitySquared * std::sin(radLat) * std::sin(radLat);
  double sqrtMagic = std::sqrt(magic);
  dLat =
      (dLat * 180.0) / ((kSemiMajorAxis * (1 - kEccentricitySquared)) / (magic * sqrtMagic) * kPi);
  // A degree of longitude shrinks towards the poles, hence the cosine, which the latitude step
  // does not need.
  dLng = (dLng * 180.0) / (kSemiMajorAxis / sqrtMagic * std::cos(radLat) * kPi);
  return {lat + dLat, lng + dLng};
}

// Takes the shift at the given point as if it were the shift at the unknown original, and
// subtracts it: lat - (shifted - lat). Outside the box the shift is 0 and the point comes back
// unchanged.
TQLocationConverter::Coordinate TQLocationConverter::gcj02Decrypt(double lat, double lng) {
  auto shifted = gcj02Encrypt(lat, lng);
  return {lat * 2 - shifted.latitude, lng * 2 - shifted.longitude};
}

// Works in polar form with longitude as x and latitude as y: radius and angle are nudged slightly,
// then a fixed offset is added.
TQLocationConverter::Coordinate TQLocationConverter::bd09Encrypt(double lat, double lng) {
  double z = std::sqrt(lng * lng + lat * lat) + 0.00002 * std::sin(lat * kPi);
  double theta = std::atan2(lat, lng) + 0.000003 * std::cos(lng * kPi);
  return {z * std::sin(theta) + 0.006, z * std::cos(theta) + 0.0065};
}

TQLocationConverter::Coordinate TQLocationConverter::bd09Decrypt(double lat, double lng) {
  double x = lng - 0.0065;
  double y = lat - 0.006;
  // The corrections are computed from the shifted point, not from the original one that
  // bd09Encrypt used, so they cancel only approximately.
  double z = std::sqrt(x * x + y * y) - 0.00002 * std::sin(y * kPi);
  double theta = std::atan2(y, x) - 0.000003 * std::cos(x * kPi);
  return {z * std::sin(theta), z * std::cos(theta)};
}

TQLocationConverter::Coordinate TQLocationConverter::wgs84ToGcj02(Coordinate c) {
  return gcj02Encrypt(c.latitude, c.longitude);
}

TQLocationConverter::Coordinate TQLocationConverter::gcj02ToWgs84(Coordinate c) {
  return gcj02Decrypt(c.latitude, c.longitude);
}

TQLocationConverter::Coordinate TQLocationConverter::wgs84ToBd09(Coordinate c) {
  auto gcj = gcj02Encrypt(c.latitude, c.longitude);
  return bd09Encrypt(gcj.latitude, gcj.longitude);
}

TQLocationConverter::Coordinate TQLocationConverter::gcj02ToBd09(Coordinate c) {
  return bd09Encrypt(c.latitude, c.longitude);
}

TQLocationConverter::Coordinate TQLocationConverter::bd09ToGcj02(Coordinate c) {
  return bd09Decrypt(c.latitude, c.longitude);
}

TQLocationConverter::Coordinate TQLocationConverter::bd09ToWgs84(Coordinate c) {
  auto gcj = bd09ToGcj02(c);
  return gcj02Decrypt(gcj.latitude, gcj.longitude);
}
