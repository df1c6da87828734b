#include <gtest/gtest.h>

#include "app/catalogue/TQAreaListModel.h"
#include "app/catalogue/TQCityModel.h"
#include "app/catalogue/TQCountyModel.h"
#include "app/catalogue/TQHotAreaModel.h"
#include "app/catalogue/TQProvinceModel.h"
#include "app/catalogue/tests/RegionFixture.h"
#include "platform/base/sandbox.h"

namespace {

TEST(TQRegionModelsTest, LocatedTextMatchesTheLongestCityName) {
  RegionFixture fixture(
      "INSERT INTO City VALUES (0, '安徽', 340000, 'A', 'anhui', 0, 0);"
      "INSERT INTO City VALUES (152200, '兴安', 150000, 'X', 'xingan', 46.08, 122.05);"
      "INSERT INTO City VALUES (210300, '鞍山', 210000, 'A', 'anshan', 41.1, 122.99);"
      "INSERT INTO City VALUES (232700, '大兴安岭', 230000, 'D', 'daxinganling', 52.3, 124.7);"
      "INSERT INTO City VALUES (340500, '马鞍山', 340000, 'M', 'maanshan', 31.67, 118.5);"
      "INSERT INTO City VALUES (440100, '广州', 440000, 'G', 'guangzhou', 23.1, 113.2);"
      "INSERT INTO City VALUES (440300, '深圳', 440000, 'S', 'shenzhen', 22.5, 114.0);");
  struct Case {
    const char* text;
    std::int64_t cityId;  // 0: none
  };
  const Case cases[] = {
      {"马鞍山市", 340500},
      {"鞍山市", 210300},
      {"大兴安岭地区", 232700},
      {"兴安盟", 152200},
      {"广州市天河区", 440100},
      {"深圳广州", 440100},  // same length: lower id
      {"安徽省", 0},
      {"", 0},
      {"北京市", 0},
  };
  for (const auto& c : cases) {
    auto city = TQCityModel::cityModelWithLocationCity(c.text);
    EXPECT_EQ(city ? city->CI : 0, c.cityId) << c.text;
  }
}

TEST(TQRegionModelsTest, ProvincesAndTheirCities) {
  auto provinces = TQProvinceModel::loadModel();
  ASSERT_FALSE(provinces.empty());
  EXPECT_EQ(provinces, TQProvinceModel::loadModel());  // kept
  for (std::size_t i = 1; i < provinces.size(); ++i)
    EXPECT_LE(provinces[i - 1]->FL.value_or(""), provinces[i]->FL.value_or(""));
  for (const auto& p : provinces)
    EXPECT_TRUE(p->PI != 710000 && p->PI != 810000 && p->PI != 820000);

  auto guangdong = TQProvinceModel::loadModelByProvinceId(440000);
  ASSERT_TRUE(guangdong);
  EXPECT_EQ(guangdong->PN, "广东");
  EXPECT_EQ(guangdong->NumberPlate, "粤");
  EXPECT_NEAR(guangdong->lat, 23.13, 0.01);
  EXPECT_EQ(TQProvinceModel::loadModelByCityId(440300)->PI, 440000);
  EXPECT_EQ(TQProvinceModel::loadModelByCountyId(440106)->PI, 440000);
  EXPECT_FALSE(TQProvinceModel::loadModelByProvinceId(999999));
  EXPECT_FALSE(TQProvinceModel::loadModelByCityId(0));

  auto cities = TQCityModel::loadModelByProvinceId(440000, false);
  std::vector<std::int64_t> ids;
  for (const auto& c : cities) ids.push_back(c->CI);
  EXPECT_EQ(ids, (std::vector<std::int64_t>{440100, 440300, 440600, 441900}));
  EXPECT_EQ(TQCityModel::loadProvincialCapitalModelByProvinceId(440000)->CN, "广州");
  EXPECT_FALSE(TQCityModel::loadProvincialCapitalModelByProvinceId(999999));
  EXPECT_EQ(TQCityModel::loadModelByCityId(440300)->CN, "深圳");
  EXPECT_EQ(TQCityModel::loadModelByCountyId(440106)->CI, 440100);
}

TEST(TQRegionModelsTest, CountiesHotAreasAndTheFirstLevel) {
  auto counties = TQCountyModel::loadModelByCityId(440100);
  ASSERT_EQ(counties.size(), 3u);
  EXPECT_EQ(counties[0]->countyid, 440103);
  EXPECT_EQ(TQCountyModel::loadModelByCountyId(440106)->countyName, "天河区");
  EXPECT_FALSE(TQCountyModel::loadModelByCountyId(1));

  auto groups = TQHotAreaModel::loadModel();
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0]->HN, "珠三角");
  auto members = TQHotAreaModel::loadHotItemsByHotId(groups[0]->HI);
  std::vector<std::int64_t> ids;
  for (const auto& m : members) {
    auto city = std::dynamic_pointer_cast<TQCityModel>(m);
    ASSERT_TRUE(city);
    EXPECT_TRUE(city->CN && city->FL && city->lat > 0);
    ids.push_back(city->CI);
  }
  EXPECT_EQ(ids, (std::vector<std::int64_t>{440100, 440300, 440600, 441900}));
  EXPECT_EQ(TQHotAreaModel::hotItemIds(),
            (std::vector<std::string>{"440100", "440300", "440600", "441900"}));
  EXPECT_EQ(TQHotAreaModel::loadHotModelByItemId(440300)->HN, "珠三角");
  EXPECT_FALSE(TQHotAreaModel::loadHotModelByItemId(110100));
  EXPECT_TRUE(TQHotAreaModel::loadHotItemsByHotId(99).empty());

  auto first = TQAreaListModel::loadModelFromDB();
  EXPECT_EQ(first, TQAreaListModel::loadModel());
  ASSERT_EQ(first->Country.size(), 1u);
  EXPECT_EQ(first->Country[0]->PN, "全国");
  EXPECT_EQ(first->Country[0]->FL, "*");
  EXPECT_EQ(first->AreaLists.size(), TQProvinceModel::loadModel().size());
  EXPECT_EQ(first->HotAera.size(), 1u);
}

TEST(TQRegionModelsTest, LocatedCityOutlivesARestartAndClearing) {
  EXPECT_FALSE(TQCityModel::currentLocationCity());
  auto guangzhou = TQCityModel::loadModelByCityId(440100);
  ASSERT_TRUE(TQCityModel::setCurrentLocationCity(guangzhou));
  EXPECT_EQ(TQCityModel::currentLocationCity(), guangzhou);

  base::Sandbox::open(base::Sandbox::root());  // a restart: the files stay, memory goes
  auto restored = TQCityModel::currentLocationCity();
  ASSERT_TRUE(restored);
  EXPECT_TRUE(restored->isEqualToModel(*guangzhou));

  EXPECT_TRUE(TQCityModel::setCurrentLocationCity(nullptr));
  base::Sandbox::open(base::Sandbox::root());  // a restart: the files stay, memory goes
  EXPECT_FALSE(TQCityModel::currentLocationCity());
}

}  // namespace
