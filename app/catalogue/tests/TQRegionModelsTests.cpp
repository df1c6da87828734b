/*
 * Checks the region models on two sets of data: a small City table written by the fixture for
 * matching located text, and the shipped regions for the rest. The tests on shipped data pin the
 * lookups between provinces, cities, counties and hot areas, and also the row layout that the
 * pickers rely on, such as a leading row with id 0 for a whole region. The last test stores the
 * located city and reopens the sandbox to see it restored. Expected counts and ids follow the
 * shipped data and have to change with it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/catalogue/TQAreaListModel.h"
#include "app/catalogue/TQCityModel.h"
#include "app/catalogue/TQCountyModel.h"
#include "app/catalogue/TQHotAreaModel.h"
#include "app/catalogue/TQProvinceModel.h"
#include "app/catalogue/tests/RegionFixture.h"
#include "platform/base/sandbox.h"

namespace {

TEST(TQRegionModelsTest, LocatedTextMatchesTheLongestCityName) {
  // The first row has id 0 and carries a province's name, as a row for a whole province might. It
  // must not be returned as a city, which the 安徽省 case checks.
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
  // 马鞍山市 contains both 鞍山 and 马鞍山, and the longer name wins: 340500. 大兴安岭地区 likewise contains 兴安
  // but gives 232700. Position in the text does not matter: in 深圳广州 both names have two
  // characters, so 440100 beats 440300 although 深圳 comes first.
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

// Repeats the matching on the full set of cities, where a district or a province can share its
// name with a city.
TEST(TQRegionModelsTest, LocatedTextsOnTheShippedRegions) {
  struct Case {
    const char* text;
    std::int64_t cityId;  // 0: none
  };
  // 北京市朝阳区 contains the names of two cities, 北京 and 朝阳, of equal length, so the lower id 110100
  // wins over 211300. 辽宁省朝阳市 leaves just 朝阳. A province's name alone, as in 广东省, finds nothing.
  const Case cases[] = {
      {"马鞍山市", 340500},
      {"鞍山市铁东区", 210300},
      {"大兴安岭地区", 232700},
      {"兴安盟乌兰浩特市", 152200},
      {"延边朝鲜族自治州", 222400},
      {"吉林市", 220200},
      {"济源市", 419001},
      {"北京市朝阳区", 110100},
      {"辽宁省朝阳市", 211300},
      {"重庆市渝中区", 500100},
      {"广东省", 0},
      {"香港", 0},
  };
  for (const auto& c : cases) {
    auto city = TQCityModel::cityModelWithLocationCity(c.text);
    EXPECT_EQ(city ? city->CI : 0, c.cityId) << c.text;
  }
}

// Keeps the order of the cities, so a comparison checks the order as well as the members, and a
// failure prints ids instead of pointers.
std::vector<std::int64_t> cityIds(const std::vector<std::shared_ptr<TQCityModel>>& cities) {
  std::vector<std::int64_t> ids;
  for (const auto& c : cities) ids.push_back(c->CI);
  return ids;
}

TEST(TQRegionModelsTest, ProvincesAndTheirCities) {
  auto provinces = TQProvinceModel::loadModel();
  ASSERT_EQ(provinces.size(), 31u);
  // Vectors of shared pointers compare by address, so equality means that the second call returned
  // the same objects.
  EXPECT_EQ(provinces, TQProvinceModel::loadModel());  // kept
  // Compares neighbours by first letter; equal letters are allowed, and a missing one counts as
  // empty and so has to come first.
  for (std::size_t i = 1; i < provinces.size(); ++i)
    EXPECT_LE(provinces[i - 1]->FL.value_or(""), provinces[i]->FL.value_or(""));

  struct ProvinceCase {
    std::int64_t id;
    const char* name;
    const char* plate;
  };
  const ProvinceCase named[] = {{440000, "广东", "粤"}, {150000, "内蒙古", "蒙"},
                                {450000, "广西", "桂"}, {500000, "重庆", "渝"},
                                {810000, "香港", "港"}, {710000, "台湾", "台"}};
  for (const auto& c : named) {
    auto province = TQProvinceModel::loadModelByProvinceId(c.id);
    ASSERT_TRUE(province) << c.id;
    EXPECT_EQ(province->PN, c.name);
    EXPECT_EQ(province->NumberPlate, c.plate);
  }
  auto guangdong = TQProvinceModel::loadModelByProvinceId(440000);
  EXPECT_NEAR(guangdong->lat, 23.12, 0.01);  // its capital's centre
  EXPECT_NEAR(guangdong->lng, 113.25, 0.01);
  EXPECT_EQ(TQProvinceModel::loadModelByCityId(440300)->PI, 440000);
  EXPECT_EQ(TQProvinceModel::loadModelByCountyId(440106)->PI, 440000);
  // 500229 does not start with 5001, yet it has to lead to Chongqing: its counties hang under the
  // one city 500100, and 500200 is no city.
  EXPECT_EQ(TQProvinceModel::loadModelByCountyId(500229)->PI, 500000);
  EXPECT_FALSE(TQProvinceModel::loadModelByProvinceId(999999));
  EXPECT_FALSE(TQProvinceModel::loadModelByCityId(999999));

  // False leaves out the row for the whole province, so the first entry is a real city.
  auto cities = TQCityModel::loadModelByProvinceId(440000, false);
  ASSERT_EQ(cities.size(), 21u);
  EXPECT_EQ(cities[0]->CI, 440100);
  EXPECT_EQ(TQCityModel::loadProvincialCapitalModelByProvinceId(440000)->CN, "广州");
  EXPECT_FALSE(TQCityModel::loadProvincialCapitalModelByProvinceId(999999));
  EXPECT_EQ(TQCityModel::loadModelByCityId(440300)->CN, "深圳");
  EXPECT_EQ(TQCityModel::loadModelByCountyId(440106)->CI, 440100);
}

// The pickers take a first row with an id below 1 for the whole of what was opened, and treat a
// municipality as its one city; the shipped rows have to be laid out that way.
TEST(TQRegionModelsTest, WholeRowsComeFirstAndMunicipalitiesAreOneCity) {
  for (const auto& province : TQProvinceModel::loadModel()) {
    // True asks for the whole-province row where there is one; false gives the real cities alone.
    // Comparing both lists shows whether the extra row exists.
    auto all = TQCityModel::loadModelByProvinceId(province->PI, true);
    auto real = TQCityModel::loadModelByProvinceId(province->PI, false);
    ASSERT_FALSE(real.empty()) << province->PI;
    for (const auto& city : real) EXPECT_GT(city->CI, 0) << province->PI;
    bool municipality = province->PI == 110000 || province->PI == 120000 ||
                        province->PI == 310000 || province->PI == 500000;
    if (municipality) {
      // A municipality gets no extra row even when asked: 110000 gives the single city 110100,
      // which is also its capital.
      EXPECT_EQ(cityIds(all), std::vector<std::int64_t>{province->PI + 100});
      EXPECT_EQ(TQCityModel::loadProvincialCapitalModelByProvinceId(province->PI)->CI,
                province->PI + 100);
    } else {
      // For example, the 21 cities of 440000 become 22 rows, with id 0 in front.
      ASSERT_EQ(all.size(), real.size() + 1) << province->PI;
      EXPECT_EQ(all[0]->CI, 0);
      EXPECT_TRUE(all[0]->CN == "全省" || all[0]->CN == "全区") << province->PI;
    }
  }
  // These regions have the whole row and no city below it, so there is no capital to find. They
  // are not in TQProvinceModel::loadModel() either, since the loop above requires a real city of
  // every province listed there.
  for (std::int64_t id : {710000, 810000, 820000}) {
    auto all = TQCityModel::loadModelByProvinceId(id, true);
    ASSERT_EQ(all.size(), 1u) << id;
    EXPECT_EQ(all[0]->CI, 0);
    EXPECT_FALSE(TQCityModel::loadProvincialCapitalModelByProvinceId(id));
  }

  struct CountyCase {
    std::int64_t city;
    std::int64_t firstReal;
    std::size_t count;  // the whole-city row included
    const char* whole;
  };
  // The count includes the whole-city row: 12 for 440100 means eleven counties, the first of them
  // 440103 at index 1.
  const CountyCase counties[] = {
      {110100, 110101, 17, "全市"},  // all of Beijing under its one city
      {500100, 500101, 39, "全市"},  // Chongqing's districts and counties together
      {440100, 440103, 12, "全市"},
      {222400, 222401, 9, "全州"},
  };
  for (const auto& c : counties) {
    auto rows = TQCountyModel::loadModelByCityId(c.city);
    ASSERT_EQ(rows.size(), c.count) << c.city;
    EXPECT_EQ(rows[0]->countyid, 0);
    EXPECT_EQ(rows[0]->countyName, c.whole);
    EXPECT_EQ(rows[1]->countyid, c.firstReal);
  }
  EXPECT_EQ(TQCountyModel::loadModelByCountyId(440106)->countyName, "天河区");  // full names
  // With no counties below it, the list is empty: there is not even a whole-city row, so a caller
  // cannot count on rows[0].
  EXPECT_TRUE(TQCountyModel::loadModelByCityId(419001).empty());  // a county-level city
  EXPECT_FALSE(TQCountyModel::loadModelByCountyId(1));

  // The members of the provinces' groups of county-level cities are cities themselves.
  struct CityCase {
    std::int64_t id;
    const char* name;
    std::int64_t province;
  };
  const CityCase direct[] = {{419001, "济源", 410000},   {429004, "仙桃", 420000},
                             {429021, "神农架", 420000}, {469002, "琼海", 460000},
                             {469025, "白沙", 460000},   {659001, "石河子", 650000},
                             {222400, "延边", 220000},   {232700, "大兴安岭", 230000}};
  for (const auto& c : direct) {
    auto city = TQCityModel::loadModelByCityId(c.id);
    ASSERT_TRUE(city) << c.id;
    EXPECT_EQ(city->CN, c.name);
    EXPECT_NE(city->lat, 0);
    EXPECT_EQ(TQProvinceModel::loadModelByCityId(c.id)->PI, c.province);
  }
  // The groups' own ids must find nothing: 419001 is a city, 419000 is not.
  for (std::int64_t group : {419000, 429000, 469000, 659000, 500200})
    EXPECT_FALSE(TQCityModel::loadModelByCityId(group)) << group;
}

TEST(TQRegionModelsTest, HotAreasAndTheFirstLevel) {
  auto groups = TQHotAreaModel::loadModel();
  ASSERT_EQ(groups.size(), 7u);  // one entry per group
  // Group ids run from 1 to 7 in list order, so each is its index plus one.
  for (std::size_t i = 0; i < groups.size(); ++i) EXPECT_EQ(groups[i]->HI, std::int64_t(i) + 1);

  struct GroupCase {
    const char* name;
    bool provinces;
    std::vector<std::int64_t> firstMembers;  // after the whole-group row
  };
  const GroupCase cases[] = {
      {"京津冀", true, {110000, 120000, 130000}},
      {"珠三角", false, {440100, 440300, 440400}},
  };
  for (const auto& c : cases) {
    // Looks the group up by name, so the cases do not depend on its id.
    auto group =
        std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g->HN == c.name; });
    ASSERT_NE(group, groups.end()) << c.name;
    // HotType tells what a group holds: 0 for provinces, 1 for cities. The casts below check that
    // the members' real type agrees.
    EXPECT_EQ((*group)->HotType, c.provinces ? 0u : 1u);
    auto members = TQHotAreaModel::loadHotItemsByHotId((*group)->HI);
    // Strictly greater, because the whole-group row comes on top. With three first members there
    // are at least four ids, which keeps the slice from index 1 to 3 below within range.
    ASSERT_GT(members.size(), c.firstMembers.size()) << c.name;
    std::vector<std::int64_t> ids;
    for (const auto& m : members) {
      auto province = std::dynamic_pointer_cast<TQProvinceModel>(m);
      auto city = std::dynamic_pointer_cast<TQCityModel>(m);
      ASSERT_TRUE(c.provinces ? bool(province) : bool(city)) << c.name;
      ids.push_back(province ? province->PI : city->CI);
      // Holds for the whole-group row too: it needs a first letter and a position like the others.
      EXPECT_TRUE(province ? province->FL && province->lat > 0 : city->FL && city->lat > 0);
    }
    EXPECT_EQ(ids[0], 0) << c.name;  // the group as a whole
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end())) << c.name;
    EXPECT_EQ(std::vector<std::int64_t>(ids.begin() + 1, ids.begin() + 1 + c.firstMembers.size()),
              c.firstMembers);
  }
  auto itemIds = TQHotAreaModel::hotItemIds();
  // The ids are text here, and the id 0 of the whole-group rows is left out.
  EXPECT_TRUE(std::find(itemIds.begin(), itemIds.end(), "0") == itemIds.end());
  EXPECT_TRUE(std::find(itemIds.begin(), itemIds.end(), "440300") != itemIds.end());
  EXPECT_EQ(TQHotAreaModel::loadHotModelByItemId(440300)->HN, "珠三角");
  // The province 110000 is a member of 京津冀, but its city 110100 is not an item itself, and the
  // lookup does not climb to the province.
  EXPECT_FALSE(TQHotAreaModel::loadHotModelByItemId(110100));
  EXPECT_TRUE(TQHotAreaModel::loadHotItemsByHotId(99).empty());

  auto first = TQAreaListModel::loadModelFromDB();
  // Compares pointers: what was read from the database is kept and handed out again.
  EXPECT_EQ(first, TQAreaListModel::loadModel());
  ASSERT_EQ(first->Country.size(), 1u);
  EXPECT_EQ(first->Country[0]->PN, "全国");
  EXPECT_EQ(first->Country[0]->FL, "*");
  EXPECT_EQ(first->AreaLists.size(), TQProvinceModel::loadModel().size());
  EXPECT_EQ(first->HotAera.size(), groups.size());
}

TEST(TQRegionModelsTest, LocatedCityOutlivesARestartAndClearing) {
  EXPECT_FALSE(TQCityModel::currentLocationCity());
  auto guangzhou = TQCityModel::loadModelByCityId(440100);
  ASSERT_TRUE(TQCityModel::setCurrentLocationCity(guangzhou));
  // While the process runs, the very object that was set comes back.
  EXPECT_EQ(TQCityModel::currentLocationCity(), guangzhou);

  base::Sandbox::open(base::Sandbox::root());  // a restart: the files stay, memory goes
  auto restored = TQCityModel::currentLocationCity();
  ASSERT_TRUE(restored);
  // After the restart the city is a new object built from what was stored, so it is compared by
  // content and not by pointer.
  EXPECT_TRUE(restored->isEqualToModel(*guangzhou));

  // Null clears the stored city. The second restart shows that the clearing reached the file as
  // well as the memory.
  EXPECT_TRUE(TQCityModel::setCurrentLocationCity(nullptr));
  base::Sandbox::open(base::Sandbox::root());  // a restart: the files stay, memory goes
  EXPECT_FALSE(TQCityModel::currentLocationCity());
}

}  // namespace
