/*
 * Looks up a city by its exact name and builds an area from a city id, then checks both against
 * the region data the models load by default.
 */
#include <gtest/gtest.h>

#include "app/catalogue/TQCityModel.h"
#include "app/core/session/TQAreaModel.h"

namespace {

TEST(TQCityModelTest, FindsACityByItsExactNameOnly) {
  struct Case {
    const char* name;
    std::int64_t cityId;  // 0: none
  };
  // "%" and "广_" would find a city if the name were used as a LIKE pattern, and the quoted text
  // would if it were pasted into the SQL.
  const Case cases[] = {
      {"广州", 440100}, {"乌鲁木齐", 650100}, {"广州市", 0}, {"广", 0},
      {"%", 0},         {"广_", 0},           {"", 0},       {"x' or '1'='1", 0},
  };
  for (const auto& c : cases) {
    auto city = TQCityModel::loadModelByCityName(c.name);
    EXPECT_EQ(city ? city->CI : 0, c.cityId) << c.name;
  }
  auto city = TQCityModel::loadModelByCityName("深圳");
  ASSERT_TRUE(city);
  EXPECT_EQ(city->CN, "深圳");
  EXPECT_NEAR(city->lat, 22.54, 0.01);
}

TEST(TQCityModelTest, AreaOfACityCarriesItsProvince) {
  auto area = TQAreaModel::areaModelWithCityid("440100");
  ASSERT_TRUE(area);
  EXPECT_EQ(area->pid, "440000");
  EXPECT_EQ(area->pName, "广东");
  EXPECT_EQ(area->cid, "440100");
  EXPECT_EQ(area->cName, "广州");
  EXPECT_FALSE(area->isNull());
  EXPECT_EQ(TQAreaModel::areaModelWithCityid("999999"), nullptr);
  EXPECT_TRUE(TQAreaModel().isNull());
}

}  // namespace
