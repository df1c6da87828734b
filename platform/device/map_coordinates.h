#pragma once
// Conversions between the device's WGS-84 and the map package's BD-09 (through GCJ-02), the common
// published approximations; a round trip is good to about a metre inside China, and places outside
// China are not offset.

#include "platform/device/location.h"

namespace device {

Coordinate wgs84ToBd09(Coordinate wgs84);
Coordinate bd09ToWgs84(Coordinate bd09);

}  // namespace device
