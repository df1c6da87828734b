/*
 * Checks the conversions between the WGS-84, GCJ-02 and BD-09 coordinate systems, first against
 * fixed points and then by converting there and back. The round trips get a looser tolerance
 * because the inverses are approximate. A separate test pins the box that counts as China; the
 * WGS-84 and GCJ-02 conversions return a point outside it unchanged.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "app/catalogue/TQLocationConverter.h"

namespace {

using Coordinate = TQLocationConverter::Coordinate;

TEST(TQLocationConverterTest, ConvertsToPublishedPoints) {
  struct Case {
    const char* name;
    std::function<Coordinate(Coordinate)> convert;
    Coordinate from;
    Coordinate expected;
  };
  const Case cases[] = {
      {"wgs84ToGcj02 Beijing",
       TQLocationConverter::wgs84ToGcj02,
       {39.915, 116.404},
       {39.91640428150164, 116.41024449916938}},
      {"wgs84ToGcj02 Zhengzhou",
       TQLocationConverter::wgs84ToGcj02,
       {34.829793, 113.647881},
       {34.8287280094783, 113.65396374215176}},
      {"gcj02ToWgs84",
       TQLocationConverter::gcj02ToWgs84,
       {39.915, 116.404},
       {39.91359571849836, 116.39775550083061}},
      {"gcj02ToBd09",
       TQLocationConverter::gcj02ToBd09,
       {39.915, 116.404},
       {39.92110201866144, 116.41045943858484}},
      {"bd09ToGcj02",
       TQLocationConverter::bd09ToGcj02,
       {39.915, 116.404},
       {39.90889131787816, 116.39754322602859}},
      {"outside China unchanged", TQLocationConverter::wgs84ToGcj02, {48.85, 2.35}, {48.85, 2.35}},
      {"outside China inverse unchanged",
       TQLocationConverter::gcj02ToWgs84,
       {48.85, 2.35},
       {48.85, 2.35}},
  };
  for (const auto& c : cases) {
    auto got = c.convert(c.from);
    // 1e-12 degrees leaves room for little more than rounding, so a changed constant in a formula
    // shows up here.
    EXPECT_NEAR(got.latitude, c.expected.latitude, 1e-12) << c.name;
    EXPECT_NEAR(got.longitude, c.expected.longitude, 1e-12) << c.name;
  }
}

TEST(TQLocationConverterTest, BaiduStepUsesPiNotTheUsualDegreeFactor) {
  // Published BD-09 for GCJ (39.915, 116.404), made with 3000π/180: about 26 m away.
  auto bd = TQLocationConverter::gcj02ToBd09({39.915, 116.404});
  // The two points differ by about 0.00016 in latitude and 0.0001 in longitude, a distance near
  // 1.9e-4, well above the limit.
  EXPECT_GT(std::hypot(bd.latitude - 39.92126, bd.longitude - 116.41036), 1e-5);
}

TEST(TQLocationConverterTest, OutOfChinaBox) {
  EXPECT_FALSE(TQLocationConverter::outOfChina(39.9, 116.4));
  // This point lies far south of China but still counts as inside: the check is a plain rectangle,
  // not the border.
  EXPECT_FALSE(TQLocationConverter::outOfChina(1.35, 103.8));
  EXPECT_TRUE(TQLocationConverter::outOfChina(48.85, 2.35));
  // Each of these two points breaks a single bound: the first is too far west, the second too far
  // north.
  EXPECT_TRUE(TQLocationConverter::outOfChina(39.9, 72.0));
  EXPECT_TRUE(TQLocationConverter::outOfChina(56.0, 116.4));
}

TEST(TQLocationConverterTest, RoundTripsStayClose) {
  const Coordinate points[] = {{39.915, 116.404},
                               {31.2304, 121.4737},
                               {22.5431, 114.0579},
                               {43.8171, 125.3235},
                               {29.563, 106.5516}};
  for (auto p : points) {
    // The BD-09 pair is not an exact inverse either: up to 6e-8 degrees off at Changchun.
    auto bd = TQLocationConverter::gcj02ToBd09(TQLocationConverter::bd09ToGcj02(p));
    EXPECT_NEAR(bd.latitude, p.latitude, 1e-7);
    EXPECT_NEAR(bd.longitude, p.longitude, 1e-7);
    // The GCJ-02 inverse is a single step: close, never exact.
    auto wgs = TQLocationConverter::gcj02ToWgs84(TQLocationConverter::wgs84ToGcj02(p));
    EXPECT_NEAR(wgs.latitude, p.latitude, 1e-4);
    EXPECT_NEAR(wgs.longitude, p.longitude, 1e-4);
    // Equality would mean that both calls had returned their input, so this also proves that the
    // point was really shifted.
    EXPECT_NE(wgs, p);
    auto back = TQLocationConverter::bd09ToWgs84(TQLocationConverter::wgs84ToBd09(p));
    EXPECT_NEAR(back.latitude, p.latitude, 1e-4);
    EXPECT_NEAR(back.longitude, p.longitude, 1e-4);
  }
}

}  // namespace
