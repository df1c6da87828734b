#pragma once
// Conversions between WGS-84 (satellite positioning), GCJ-02 (maps of China, the system's map
// application and "iosamap") and BD-09 (the map package, shop positions and "baidumap").
// Coordinates are latitude first. The BD-09 steps use π itself as the factor of their sine and
// cosine, as the positions our servers hold were made with it; the GCJ-02 inverse is one step.

#include "platform/device/location.h"

struct TQLocationConverter {
  using Coordinate = device::Coordinate;

  static Coordinate wgs84ToGcj02(Coordinate wgs84);
  static Coordinate gcj02ToWgs84(Coordinate gcj02);
  static Coordinate wgs84ToBd09(Coordinate wgs84);
  static Coordinate gcj02ToBd09(Coordinate gcj02);
  static Coordinate bd09ToGcj02(Coordinate bd09);
  static Coordinate bd09ToWgs84(Coordinate bd09);

  // True outside the box around China, where GCJ-02 equals WGS-84.
  static bool outOfChina(double lat, double lng);
  // The offset series of GCJ-02, for x = longitude − 105 and y = latitude − 35.
  static double transformLat(double x, double y);
  static double transformLon(double x, double y);

  static Coordinate gcj02Encrypt(double lat, double lng);
  static Coordinate gcj02Decrypt(double lat, double lng);
  static Coordinate bd09Encrypt(double lat, double lng);
  static Coordinate bd09Decrypt(double lat, double lng);
};
