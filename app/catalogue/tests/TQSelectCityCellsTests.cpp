// The city picker's rows on their own: where the buttons of the recent-city row go on narrow and
// wide screens, which text rows tick themselves for the area to mark, and the location row's text
// shrinking to its width.

#include <gtest/gtest.h>

#include "app/catalogue/tests/CellButtons.h"
#include "app/catalogue/TQCityModel.h"
#include "app/catalogue/TQProvinceModel.h"
#include "app/catalogue/TQSelectCityCells.h"
#include "app/core/session/TQAreaModel.h"
#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"

namespace {

constexpr auto kStyle = ui::TableViewCellStyle::Subtitle;

// Stands in for the picker as the row's delegate and keeps the city names in the order the taps
// arrive; an area without a city name is kept as an empty string.
class CityCellListener : public TQRecentCityCellDelegate {
 public:
  void recentCityCell(TQRecentCityCell&, std::shared_ptr<TQAreaModel> area) override {
    tapped.push_back(area->cName.value_or(""));
  }
  std::vector<std::string> tapped;
};

// Each screen width gets a harness and a cell of its own, since the button positions depend on
// both the screen and the row width.
TEST(CityPickerCellsTest, RecentCitiesLineUpInThirdsFromAScaledInset) {
  for (auto [phone, screenWidth] :
       {std::pair{qvtest::Phone::Small, 320.0}, std::pair{qvtest::Phone::Standard, 375.0}}) {
    SCOPED_TRACE(screenWidth);
    qvtest::ScreenHarness harness(phone);
    // Newest first.
    for (const char* city : {"310100", "440300", "440100"}) {
      // Each call puts its city before the earlier ones, so 440100, stored last, belongs to button
      // 0 and 310100 to button 2.
      TQAreaModel::setRecentlyArea(TQAreaModel::areaModelWithCityid(city));
    }
    // The picker's panel takes 82 % of the screen: 262.4 points of 320 and 307.5 of 375.
    const double width = 0.82 * screenWidth;
    auto cell = TQRecentCityCell::create(kStyle, "dentifier_recently", {width, 44});
    auto listener = std::make_shared<CityCellListener>();
    cell->setDelegate(listener);
    auto& shown = harness.show(cell);
    harness.settle();
    for (int i = 0; i < 3; ++i) {
      auto button = buttonTagged(shown, i);
      ASSERT_TRUE(button);
      // The inset scales with the screen, the step with the row. At 375 the inset is 17.578 and
      // the step (307.5 - 30) / 3 = 92.5, so the buttons start at 17.578, 110.078 and 202.578; at
      // 320 they start at 15, then every 77.467. A 27 point button centred in 44 leaves 8.5 above.
      EXPECT_EQ(button->frame(),
                ui::Rect(15 * screenWidth / 320 + i * (width - 30) / 3, 8.5, 70, 27));
      harness.driver().tap(button);
    }
    EXPECT_EQ(listener->tapped, (std::vector<std::string>{"广州", "深圳", "上海"}));
  }
}

TEST(CityPickerCellsTest, TextRowsTickTheAreaToMark) {
  qvtest::ScreenHarness harness;
  auto cell = TQTextCell::create(kStyle, "dentifier_label", {307.5, 44});
  auto country = std::make_shared<TQProvinceModel>();
  country->PN = "全国";
  auto shanghai = TQProvinceModel::loadModelByProvinceId(310000);
  auto guangdongCities = TQCityModel::loadModelByProvinceId(440000);
  ASSERT_GE(guangdongCities.size(), 3u);
  auto wholeGuangdong = guangdongCities[0];  // the whole-province row
  // A city id of 0 is what tells this row from a real city.
  ASSERT_EQ(wholeGuangdong->CI, 0);
  auto shenzhen = TQCityModel::loadModelByCityId(440300);
  // Serves twice: as the area to mark in the whole-country case, and as the unchanging fourth
  // argument of makeView.
  auto empty = std::make_shared<TQAreaModel>();
  auto inShanghai = TQAreaModel::areaModelWithProvinceid("310000");
  auto inShenzhen = TQAreaModel::areaModelWithCityid("440300");

  struct Case {
    const char* name;
    std::shared_ptr<base::Model> row;
    std::shared_ptr<TQAreaModel> toMark;
    const char* text;
    bool marked;
  };
  const Case cases[] = {
      {"the province of the area", shanghai, inShanghai, "上海", true},
      {"not the whole country then", country, inShanghai, "全国", false},
      {"the whole country for an empty area", country, empty, "全国", true},
      {"a city by its id", shenzhen, inShenzhen, "深圳", true},
      {"never the whole-province row", wholeGuangdong, inShenzhen, "全省", false},
      {"nothing without an area to mark", shenzhen, nullptr, "深圳", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The same cell each time: a reused row starts unmarked.
    cell->makeView("dentifier_label", "dentifier_label", c.row, empty, c.toMark);
    EXPECT_EQ(cell->labText()->text(), c.text);
    // The mark and the text colour are checked together because they must change together when the
    // cell is reused.
    EXPECT_EQ(cell->isMarked(), c.marked);
    EXPECT_EQ(cell->labText()->textColor(), c.marked ? TQSelectCityCell::kMarkedColor
                                                     : TQSelectCityCell::kTextColor);
  }
  // The tick starts 40 points before the right edge, at 267.5, and is centred in the row: (44 -
  // 13) / 2 = 15.5.
  EXPECT_EQ(cell->ivSelect()->frame(), ui::Rect(307.5 - 40, 15.5, 13, 13));
  // Another identifier leaves the row as it was.
  cell->makeView("dentifier_hot", "dentifier_label", shanghai, empty, inShanghai);
  // 深圳 is what the last case left in the cell; had this call been applied, the row would read 上海.
  EXPECT_EQ(cell->labText()->text(), "深圳");
}

TEST(CityPickerCellsTest, TheLocationRowShrinksALongNameToItsWidth) {
  qvtest::ScreenHarness harness;
  auto cell = TQLocationCell::create(kStyle, "dentifier_location", {307.5, 44});
  auto label = cell->labAddress();
  // The row has this text from its creation, before any setTitle.
  EXPECT_EQ(label->text(), "正在定位...");
  EXPECT_EQ(label->frame().maxX(), 307.5 - 20);
  EXPECT_FALSE(label->isUserInteractionEnabled());
  cell->setTitle("定位失败，请检查网络或定位权限");
  EXPECT_EQ(label->fittedFont().pointSize(), 15);  // 15 characters fit
  cell->setTitle("定位失败，请检查网络或定位权限，请稍后再试一次");
  // 23 full-width characters at 15 points would need 345 points, more than the whole row, so the
  // font has to shrink.
  EXPECT_LT(label->fittedFont().pointSize(), 15);
  // A smaller font alone is not enough: the whole text must also fit without being cut off.
  EXPECT_FALSE(label->layoutForDrawing().layout.isTruncated());
}

}  // namespace
