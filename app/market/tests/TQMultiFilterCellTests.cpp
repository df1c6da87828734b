// The filter screen's row: the summary of a filter's choices (greys for nothing chosen, the badge
// for two or more, custom ranges in words), where its views sit on narrow and standard phones, and
// the switch rows.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/market/TQMultiFilterCell.h"
#include "app/market/tests/MarketFilterFixture.h"
#include "platform/base/value.h"
#include "platform/ui/badge_view.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/switch_control.h"
#include "tests/support/ui/gallery.h"
#include "tests/support/ui/screen_harness.h"

namespace {

using markettest::ShippedFilter;

// Text colour of a summary when nothing is chosen; the blue below marks a filter with at least one
// choice.
const ui::Color kFilterCellGrey = ui::Color::fromRGB(119, 119, 119);
const ui::Color kFilterCellBlue = ui::Color::fromRGB(11, 149, 255);

// Keeps one line per call with the item's key and the new state, so the tests can check both the
// content and the number of calls. The optional string argument is ignored.
class SwitchListener : public TQMultiFilterCellDelegate {
 public:
  void multiFilterCell(TQMultiFilterCell&, std::shared_ptr<TQFilterItemModel> item, bool on,
                       const std::optional<std::string>&) override {
    calls.push_back(item->key.value_or("") + (on ? " on" : " off"));
  }
  std::vector<std::string> calls;
};

// A filter of two sections that both offer "不限"; A is chosen in the first or the second.
std::shared_ptr<TQFilterItemModel> twoSections(bool inFirst) {
  // The bool given by the caller becomes 0 or 1 and sets both option A and the section itself. 不限
  // stays at 0 in either section, so its appearance in a summary comes from the cell and not from
  // the data.
  auto section = [](long long chosen) {
    return base::Json{
        {"title", "S"},
        {"items", {{{"title", "不限"}, {"selected", 0}}, {{"title", "A"}, {"selected", chosen}}}},
        {"selected", chosen}};
  };
  return TQFilterItemModel::modelObjectWithDictionary(
      {{"title", "T"}, {"type", "2"}, {"items", {section(inFirst), section(!inFirst)}}});
}

TEST(MultiFilterCellTest, SummariesOfTheChoices) {
  // One filter state and the row it must produce. An empty key means the two-section filter above
  // in place of a shipped one, and no badge value means that the badge is hidden.
  struct Case {
    const char* name;
    const char* key;
    std::function<void(TQFilterItemModel&)> choose;
    const char* text;
    bool blue;
    std::optional<std::string> badge;
  };
  // A section without a choice adds 不限 when it follows a choice and counts towards the badge,
  // giving "A，不限" and 2; before the choice it adds nothing. A custom range counts as one choice,
  // so it has no badge, and an empty location reads 全国.
  const std::vector<Case> cases = {
      {"nothing chosen", "priceregion", [](auto&) {}, "不限", false, std::nullopt},
      {"no area", "location", [](auto&) {}, "全国", false, std::nullopt},
      {"two options", "levelid",
       [](auto& row) {
         markettest::choose(row, "微型车");
         markettest::choose(row, "小型车");
       },
       "微型车，小型车", true, "2"},
      {"a preset price", "priceregion", [](auto& row) { markettest::choose(row, "10-15万"); },
       "10-15万", true, std::nullopt},
      {"a choice before an unused section", "", [](auto&) {}, "A，不限", true, "2"},
      {"an unused section before a choice", "", [](auto&) {}, "A", true, std::nullopt},
      {"an open custom price", "priceregion",
       [](auto& row) { markettest::chooseCustom(row, "50-65535"); }, "50-100万以上", true,
       std::nullopt},
      {"a custom mileage", "mileageregion", [](auto& row) { markettest::chooseCustom(row, "3-5"); },
       "3-5万公里", true, std::nullopt},
  };
  qvtest::ScreenHarness harness;
  auto cell = TQMultiFilterCell::create(ui::TableViewCellStyle::Default, "filterCell");
  auto& shown = harness.show(cell);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShippedFilter filter;
    // For an empty key the expected text also picks the data: "A，不限" puts the choice in the first
    // section, anything else in the second.
    auto row = *c.key ? filter.row(c.key) : twoSections(c.text == std::string("A，不限"));
    ASSERT_TRUE(row);
    c.choose(*row);
    // Made after the choices, as the summary is taken from the model here. Reuse matters: the case
    // after a badge of "2" expects both the badge and its text to be gone.
    shown.makeCellWithModel(row, {0, 0}, 0);  // the same row reused for every case
    harness.settle();
    EXPECT_EQ(shown.labDesc()->text(), c.text);
    EXPECT_EQ(shown.labDesc()->textColor(), c.blue ? kFilterCellBlue : kFilterCellGrey);
    EXPECT_EQ(shown.vBadge()->isHidden(), !c.badge);
    EXPECT_EQ(shown.vBadge()->badgeText(), c.badge);
    // Arrow and badge exclude each other: a row with a badge hides the arrow.
    EXPECT_EQ(shown.vArrowImage()->isHidden(), c.badge.has_value());
    EXPECT_TRUE(shown.btnSwitch()->isHidden());
  }
}

TEST(MultiFilterCellTest, ViewsFollowTheScreenWidth) {
  for (auto [phone, w] :
       {std::pair{qvtest::Phone::Small, 320.0}, std::pair{qvtest::Phone::Standard, 375.0}}) {
    SCOPED_TRACE(w);
    qvtest::ScreenHarness harness(phone);
    ShippedFilter filter;
    auto cell = TQMultiFilterCell::create(ui::TableViewCellStyle::Default, "filterCell");
    // The cell is filled before it is shown, so its views have to take their places from the width
    // it gets on screen, not from the one at creation.
    cell->makeCellWithModel(filter.row("priceregion"), {0, 0}, 0);
    auto& shown = harness.show(cell);
    harness.settle();
    EXPECT_EQ(shown.labTitle()->frame(), ui::Rect(15, 0, 77.5, 44));
    // Starts at 106 and ends 32.5 short of the right edge: 181.5 wide on a 320 point screen and
    // 236.5 on 375. The title above keeps its 77.5 on both.
    EXPECT_EQ(shown.labDesc()->frame(), ui::Rect(106, 0, w - 106 - 25 - 7.5, 44));
    EXPECT_EQ(shown.vArrowImage()->frame(), ui::Rect(w - 15 - 8.5, 0, 8.5, 44));
    // Centred in the 44 point row, as (44 - 31) / 2 = 6.5. Its right edge keeps the same 15 point
    // margin as the arrow.
    EXPECT_EQ(shown.btnSwitch()->frame(), ui::Rect(w - 15 - 51, 6.5, 51, 31));
    EXPECT_EQ(shown.vLine()->frame(), ui::Rect(15, 43.5, w - 15, 0.5));
    EXPECT_EQ(shown.labTitle()->text(), "价格");
  }
}

// The sold-cars switch row shown in a filter screen of the given style.
struct SwitchRow {
  qvtest::ScreenHarness harness;
  // Has to stand before sold, whose initialiser asks it for the row.
  ShippedFilter filter;
  std::shared_ptr<SwitchListener> listener = std::make_shared<SwitchListener>();
  std::shared_ptr<TQFilterItemModel> sold = filter.row("dealertype");
  // Not owned here; it points to the cell shown by the harness above and must not be used after
  // that is gone.
  TQMultiFilterCell* cell = nullptr;
  SwitchRow(unsigned style, bool on) {
    auto made = TQMultiFilterCell::create(ui::TableViewCellStyle::Default, "filterCell");
    made->setDelegate(listener);
    sold->selected = on;
    // The delegate is already set at this point, so a report caused by filling the row would show
    // up in the listener's calls.
    made->makeCellWithModel(sold, {1, 0}, style);
    cell = &harness.show(made);
    harness.settle();
  }
};

TEST(MultiFilterCellTest, ASwitchSetsItsFlagAndTellsTheDelegateOnce) {
  SwitchRow row(0, false);
  // Names the members in their order of declaration; a member added to or moved within SwitchRow
  // has to be followed here and in the next test.
  auto& [harness, filter, listener, sold, cell] = row;
  auto& shown = *cell;
  EXPECT_FALSE(shown.btnSwitch()->isHidden());
  EXPECT_TRUE(shown.labDesc()->isHidden());
  EXPECT_TRUE(shown.vArrowImage()->isHidden());
  EXPECT_TRUE(shown.vBadge()->isHidden());
  harness.driver().tap(shown.btnSwitch());
  EXPECT_EQ(sold->selected, 1);
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"dealertype on"}));
  harness.driver().tap(shown.btnSwitch());
  EXPECT_EQ(sold->selected, 0);
  // Two taps give two reports, so setting the flag does not call the delegate a second time.
  EXPECT_EQ(listener->calls.size(), 2u);
}

TEST(MultiFilterCellTest, SoldCarsStayOffInTheStyleWithoutThem) {
  SwitchRow row(4, true);
  auto& [harness, filter, listener, sold, cell] = row;
  auto& shown = *cell;
  // The row came in with 1. Filling it in style 4 clears the flag in the model itself, so a search
  // built from the model agrees with the switch the user sees.
  EXPECT_EQ(sold->selected, 0);
  EXPECT_FALSE(shown.btnSwitch()->isOn());
  EXPECT_FALSE(shown.btnSwitch()->isEnabled());
  harness.driver().tap(shown.btnSwitch());
  EXPECT_EQ(sold->selected, 0);
  EXPECT_TRUE(listener->calls.empty());
  // Any other style leaves it to the user; photo-less cars in style 4 too.
  auto photos = filter.row("ispic");
  photos->selected = 1;
  // The same cell was disabled a moment ago, so filling it must also switch the control back on
  // for use.
  shown.makeCellWithModel(photos, {1, 1}, 4);
  EXPECT_TRUE(shown.btnSwitch()->isOn());
  EXPECT_TRUE(shown.btnSwitch()->isEnabled());
}

TEST(MultiFilterCellTest, Gallery) {
  qvtest::ScreenHarness harness;
  ShippedFilter filter;
  qvtest::Gallery gallery("market");
  auto levels = filter.row("levelid");
  markettest::choose(*levels, "微型车");
  markettest::choose(*levels, "SUV");
  // The rows come from one filter, so the two levels chosen above are what gives the "badge"
  // picture its count.
  for (auto [state, key] : {std::pair{"unlimited", "priceregion"}, std::pair{"badge", "levelid"},
                            std::pair{"switch", "ispic"}}) {
    auto cell = TQMultiFilterCell::create(ui::TableViewCellStyle::Default, "filterCell");
    cell->makeCellWithModel(filter.row(key), {0, 0}, 0);
    gallery.add("TQMultiFilterCell", state, *cell);
  }
}

}  // namespace
