/*
 * Exercises the area record that joins province, city, county and hot-area ids, mostly against the
 * region database. The tests build areas from ids or from rows of the four region models, then
 * check comparison, name search, the recent list, the display name and the located city. Ids are
 * text in the record but are compared as numbers, and this rule returns in the recent list, where
 * it decides what counts as a duplicate. The recent and located areas are stored state, and their
 * tests expect it to be empty at the start.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/catalogue/TQCityModel.h"
#include "app/catalogue/TQCountyModel.h"
#include "app/catalogue/TQHotAreaModel.h"
#include "app/catalogue/TQProvinceModel.h"
#include "app/core/session/TQAreaModel.h"
#include "app/records/TQFilterItemModel.h"

namespace {

// A null argument leaves the field unset, while an empty string sets it to empty text. The tests
// below rely on being able to make both.
std::shared_ptr<TQAreaModel> area(const char* areaid, const char* pid, const char* cid,
                                  const char* countyid) {
  auto made = std::make_shared<TQAreaModel>();
  if (areaid) made->areaid = areaid;
  if (pid) made->pid = pid;
  if (cid) made->cid = cid;
  if (countyid) made->countyid = countyid;
  return made;
}

TEST(TQAreaModelRegionTest, EqualityComparesIdsAsIntegers) {
  struct Case {
    std::shared_ptr<TQAreaModel> a, b;
    bool equal;
  };
  // The first pair differs only in the county, which is enough to make it unequal. "0440100"
  // equals "440100" because both read as 440100, and "abc", "", "0" and an unset id all count as
  // zero.
  const Case cases[] = {
      {area("1", "440000", "440100", "440103"), area("1", "440000", "440100", "440104"), false},
      {area(nullptr, "440000", "440100", nullptr), area(nullptr, "440000", "440100", nullptr),
       true},
      {area(nullptr, "440000", "0440100", nullptr), area(nullptr, "440000", "440100", nullptr),
       true},
      {area("abc", "440000", nullptr, nullptr), area("", "440000", "0", nullptr), true},
      {area(nullptr, "440000", "440100", nullptr), area(nullptr, "440000", "440300", nullptr),
       false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.a->isEqualToArea(*c.b), c.equal);
  auto full = TQAreaModel::areaModelWithCountyid("440106");
  ASSERT_TRUE(full);
  auto copy = std::static_pointer_cast<TQAreaModel>(full->copy());
  EXPECT_TRUE(full->isEqualToArea(*copy));
  TQAreaModel other;
  other.setEqualToArea(*full);
  EXPECT_TRUE(other.isEqualToModel(*full));
  // After clearing, the area must match a freshly made one, so no field of the county copied above
  // may remain.
  other.setNull();
  EXPECT_TRUE(other.isEqualToModel(TQAreaModel()));
}

TEST(TQAreaModelRegionTest, AreasFromRowsAndIds) {
  auto county = TQAreaModel::areaModelWithCountyid("440106");
  ASSERT_TRUE(county);
  EXPECT_EQ(county->pName, "广东");
  EXPECT_EQ(county->cName, "广州");
  EXPECT_EQ(county->countyName, "天河区");
  // A lookup by province id also brings a city, here 440100. Converting the province row, further
  // down, leaves the city unset.
  EXPECT_EQ(TQAreaModel::areaModelWithProvinceid("440000")->cid, "440100");
  // Text that is not wholly a number is refused, so "440106 or 1=1" is not read as 440106 although
  // it starts with a valid id. "999999" is well formed but matches no row.
  for (const char* bad : {"", "abc", "440106 or 1=1", "999999"}) {
    EXPECT_FALSE(TQAreaModel::areaModelWithCountyid(bad)) << bad;
    EXPECT_FALSE(TQAreaModel::areaModelWithProvinceid(bad)) << bad;
  }

  auto beijing =
      TQAreaModel::areaModelWithModel(TQProvinceModel::loadModelByProvinceId(110000).get());
  EXPECT_EQ(beijing->pid, "110000");
  EXPECT_EQ(beijing->cid, "110100");  // a municipality carries its city row
  // Compares lengths only: nine characters means two digits, the point and six decimals, so
  // trailing zeros are kept in the text.
  EXPECT_EQ(beijing->pLat->size(), std::string("39.904200").size());
  auto guangdong =
      TQAreaModel::areaModelWithModel(TQProvinceModel::loadModelByProvinceId(440000).get());
  EXPECT_EQ(guangdong->pid, "440000");
  EXPECT_FALSE(guangdong->cid);
  EXPECT_EQ(TQAreaModel::areaModelWithModel(TQCityModel::loadModelByCityId(440300).get())->pid,
            "440000");
  EXPECT_EQ(
      TQAreaModel::areaModelWithModel(TQCountyModel::loadModelByCountyId(440103).get())->countyName,
      "荔湾区");
  // A null row still gives an area, but an empty one. The lookups by id return null instead when
  // nothing matches.
  auto none = TQAreaModel::areaModelWithModel(nullptr);
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->isNull());

  TQAreaModel chosen;
  chosen.setHotValueWithModel(*TQHotAreaModel::loadModel().at(0));
  // Choosing a city on top of a hot area keeps the hot area's name and does not fill in the
  // province id, so the two setters add to the record and do not replace it.
  chosen.setCityValueWithModel(*TQCityModel::loadModelByCityId(440300));
  EXPECT_EQ(chosen.areaName, "京津冀");
  EXPECT_EQ(chosen.cid, "440300");
  EXPECT_EQ(chosen.cLat, "22.545540");
  EXPECT_FALSE(chosen.pid);
}

TEST(TQAreaModelRegionTest, SearchListsProvincesThenCitiesWithoutMunicipalCityRows) {
  struct Case {
    const char* name;
    std::vector<std::string> expected;
  };
  // "Xiam" shows that case is ignored and that a prefix is enough, and "长" that Chinese text
  // matches the name itself. The entry with quotes is searched for as plain text and finds
  // nothing.
  const Case cases[] = {
      // Provinces, then cities, each in pinyin order; the municipalities only as provinces.
      {"bei", {"北京", "北海", "北屯"}},
      {"chongqing", {"重庆"}},
      {"xiamen", {"厦门"}},
      {"guang", {"广东", "广西", "广安", "广元", "广州"}},
      {"长", {"长春", "长沙", "长治"}},
      {"Xiam", {"厦门"}},
      {"zzz", {}},
      {"x' or '1'='1", {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> names;
    for (const auto& row : TQAreaModel::fuzzySearchWithName(c.name)) {
      // The result mixes two row types, so each is told apart by a cast. The order of the
      // collected names is the order of the rows.
      if (auto p = std::dynamic_pointer_cast<TQProvinceModel>(row)) names.push_back(*p->PN);
      if (auto city = std::dynamic_pointer_cast<TQCityModel>(row)) names.push_back(*city->CN);
    }
    EXPECT_EQ(names, c.expected) << c.name;
  }

  // A single initial lists every province and city under it: 重庆 leads as the only province,
  // the cities follow in pinyin order, and no city row of a municipality or whole-province row.
  auto rows = TQAreaModel::fuzzySearchWithName("c");
  ASSERT_FALSE(rows.empty());
  auto first = std::dynamic_pointer_cast<TQProvinceModel>(rows[0]);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->PN, "重庆");
  std::vector<std::string> names;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    auto city = std::dynamic_pointer_cast<TQCityModel>(rows[i]);
    ASSERT_TRUE(city) << i;
    EXPECT_EQ(city->FL, "C");
    // 500100 is the city row of 重庆, which is already listed as a province, and 0 marks a row that
    // stands for a whole province.
    EXPECT_TRUE(city->CI != 0 && city->CI != 500100) << *city->CN;
    names.push_back(*city->CN);
  }
  for (const char* expected : {"长春", "长沙", "常州", "成都", "承德", "滁州", "潮州", "楚雄"})
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
  // Returns a position in the list, so comparing two results compares their order. A missing name
  // would give the end position, which is why presence is checked first.
  auto at = [&](const char* name) { return std::find(names.begin(), names.end(), name); };
  EXPECT_LT(at("长春"), at("长沙"));  // changchun, changsha, changzhou, chengdu
  EXPECT_LT(at("长沙"), at("常州"));
  EXPECT_LT(at("常州"), at("成都"));
}

TEST(TQAreaModelRegionTest, RecentCitiesKeepThreeNewestFirst) {
  auto city = [](const char* id) { return TQAreaModel::areaModelWithCityid(id); };
  EXPECT_TRUE(TQAreaModel::currentRecentlyAreas().empty());
  // An area without a city id is refused, whether the id is unset or empty.
  EXPECT_FALSE(TQAreaModel::setRecentlyArea(area("1", "440000", nullptr, nullptr)));
  EXPECT_FALSE(TQAreaModel::setRecentlyArea(area("1", "440000", "", nullptr)));
  // Four cities go into a list that holds three, so the oldest, 440100, drops out.
  for (const char* id : {"440100", "440300", "440600", "441900"})
    ASSERT_TRUE(TQAreaModel::setRecentlyArea(city(id)));
  auto ids = [] {
    std::vector<std::string> result;
    for (const auto& a : TQAreaModel::currentRecentlyAreas()) result.push_back(*a->cid);
    return result;
  };
  EXPECT_EQ(ids(), (std::vector<std::string>{"441900", "440600", "440300"}));
  auto again = city("440300");
  // The leading zero makes the id differ as text but not as a number. The stored 440300 is
  // therefore replaced, not joined, by the new entry, which moves to the front with its own
  // spelling, and 440600 stays as the third.
  again->cid = "0440300";
  ASSERT_TRUE(TQAreaModel::setRecentlyArea(again));
  EXPECT_EQ(ids(), (std::vector<std::string>{"0440300", "441900", "440600"}));
}

TEST(TQAreaModelRegionTest, DisplayNameAndFilterItem) {
  struct Case {
    std::shared_ptr<TQAreaModel> area;
    const char* name;
    const char* title;
    const char* value;  // null: none
    long long selected;
  };
  auto hot = area("2", nullptr, nullptr, nullptr);
  hot->areaName = "珠江三角洲城市群";
  auto city = TQAreaModel::areaModelWithCityid("650100");
  auto province = area(nullptr, "440000", nullptr, nullptr);
  province->pName = "广东";
  // The eight-character hot name is cut to five characters and an ellipsis for display, while the
  // filter title keeps it whole. An empty area means the whole country: it has no value and does
  // not count as a selection.
  const Case cases[] = {
      {std::make_shared<TQAreaModel>(), "全国", "全国", nullptr, 0},
      {hot, "珠江三角洲…", "珠江三角洲城市群", "2", 1},
      {province, "广东", "广东", "440000", 1},
      {city, "乌鲁木齐", "乌鲁木齐", "650100", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.area->getNameOfAreaModel(), c.name);
    TQFilterItemModel parent;
    // The parent starts with the opposite of the expected flag, for example 0 where 1 is expected,
    // so the check below passes only if the call really writes it.
    parent.selected = 1 - c.selected;
    auto items = TQAreaModel::selectedAreaFilterItemModelFromAreaModel(*c.area, parent);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->title, c.title);
    EXPECT_EQ(items[0]->value, c.value ? std::optional<std::string>(c.value) : std::nullopt);
    EXPECT_EQ(items[0]->selected, c.selected);
    EXPECT_EQ(parent.selected, c.selected);
    EXPECT_FALSE(items[0]->key);
  }
}

TEST(TQAreaModelRegionTest, LocatedAreaFollowsTheLocatedCity) {
  EXPECT_FALSE(TQAreaModel::currentLocationArea());
  // The location is saved through the city model and read back through the area model, which adds
  // the province 440000 to city 440300.
  ASSERT_TRUE(TQCityModel::setCurrentLocationCity(TQCityModel::loadModelByCityId(440300)));
  auto located = TQAreaModel::currentLocationArea();
  ASSERT_TRUE(located);
  EXPECT_EQ(located->cName, "深圳");
  EXPECT_EQ(located->pid, "440000");
}

}  // namespace
