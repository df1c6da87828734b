/*
 * Shifts positions between the grids in two steps, each way keeping no state and working in
 * degrees. The forward path adds the GCJ-02 offset and then the BD-09 one; the way back removes
 * the second by formula and the first by iteration. A position outside the rectangle of outOfChina
 * is returned unchanged.
 */
#include "platform/device/map_coordinates.h"

#include <cmath>

namespace device {
namespace {

constexpr double kPi = 3.14159265358979324;
constexpr double kBdFactor = kPi * 3000.0 / 180.0;
constexpr double kAxis = 6378245.0;
constexpr double kEccentricity = 0.00669342162296594323;

bool outOfChina(Coordinate c) {
  // The bounds themselves count as inside.
  return c.longitude < 72.004 || c.longitude > 137.8347 || c.latitude < 0.8293 ||
         c.latitude > 55.8271;
}

double offsetLatitude(double x, double y) {
  double r = -100.0 + 2.0 * x + 3.0 * y + 0.2 * y * y + 0.1 * x * y + 0.2 * std::sqrt(std::fabs(x));
  r += (20.0 * std::sin(6.0 * x * kPi) + 20.0 * std::sin(2.0 * x * kPi)) * 2.0 / 3.0;
  r += (20.0 * std::sin(y * kPi) + 40.0 * std::sin(y / 3.0 * kPi)) * 2.0 / 3.0;
  r += (160.0 * std::sin(y / 12.0 * kPi) + 320 * std::sin(y * kPi / 30.0)) * 2.0 / 3.0;
  return r;
}

double offsetLongitude(double x, double y) {
  double r = 300.0 + x + 2.0 * y + 0.1 * x * x + 0.1 * x * y + 0.1 * std::sqrt(std::fabs(x));
  r += (20.0 * std::sin(6.0 * x * kPi) + 20.0 * std::sin(2.0 * x * kPi)) * 2.0 / 3.0;
  r += (20.0 * std::sin(x * kPi) + 40.0 * std::sin(x / 3.0 * kPi)) * 2.0 / 3.0;
  r += (150.0 * std::sin(x / 12.0 * kPi) + 300.0 * std::sin(x / 30.0 * kPi)) * 2.0 / 3.0;
  return r;
}

Coordinate wgs84ToGcj02(Coordinate c) {
  if (outOfChina(c)) return c;
  double dLat = offsetLatitude(c.longitude - 105.0, c.latitude - 35.0);
  double dLon = offsetLongitude(c.longitude - 105.0, c.latitude - 35.0);
  double radLat = c.latitude / 180.0 * kPi;
  double magic = 1 - kEccentricity * std::sin(radLat) * std::sin(radLat);
  double sqrtMagic = std::sqrt(magic);
  // The offsets come as lengths and become degrees here: latitude is divided by the radius of
  // curvature along the meridian, longitude by that of the parallel, which shrinks with the cosine
  // of the latitude.
  dLat = (dLat * 180.0) / ((kAxis * (1 - kEccentricity)) / (magic * sqrtMagic) * kPi);
  dLon = (dLon * 180.0) / (kAxis / sqrtMagic * std::cos(radLat) * kPi);
  return {c.latitude + dLat, c.longitude + dLon};
}

Coordinate gcj02ToBd09(Coordinate c) {
  double x = c.longitude, y = c.latitude;
  double z = std::sqrt(x * x + y * y) + 0.00002 * std::sin(y * kBdFactor);
  double theta = std::atan2(y, x) + 0.000003 * std::cos(x * kBdFactor);
  return {z * std::sin(theta) + 0.006, z * std::cos(theta) + 0.0065};
}

Coordinate bd09ToGcj02(Coordinate c) {
  double x = c.longitude - 0.0065, y = c.latitude - 0.006;
  // The ripple is computed from the BD-09 position less its constant shift, as the GCJ-02 position
  // is not known yet, so this inverts gcj02ToBd09 only approximately.
  double z = std::sqrt(x * x + y * y) - 0.00002 * std::sin(y * kBdFactor);
  double theta = std::atan2(y, x) - 0.000003 * std::cos(x * kBdFactor);
  return {z * std::sin(theta), z * std::cos(theta)};
}

}  // namespace

Coordinate wgs84ToBd09(Coordinate wgs84) {
  return outOfChina(wgs84) ? wgs84 : gcj02ToBd09(wgs84ToGcj02(wgs84));
}

Coordinate bd09ToWgs84(Coordinate bd09) {
  if (outOfChina(bd09)) return bd09;
  // Undo the GCJ-02 offset by iterating: the forward offset changes slowly with the position.
  Coordinate gcj = bd09ToGcj02(bd09);
  Coordinate wgs = gcj;
  for (int i = 0; i < 3; ++i) {
    // Each pass corrects the guess by its miss. With an offset of 0.005 and a target of 23.105,
    // the first guess 23.105 maps to 23.110, misses by -0.005 and becomes 23.100.
    Coordinate forward = wgs84ToGcj02(wgs);
    wgs.latitude += gcj.latitude - forward.latitude;
    wgs.longitude += gcj.longitude - forward.longitude;
  }
  return wgs;
}

}  // namespace device
