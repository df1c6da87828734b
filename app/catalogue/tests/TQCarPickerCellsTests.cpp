// The car picker's rows on their own: the "more" button of a series row and who hears it, the tick
// of a spec row in both number types, the brand row's placeholder and wrapped name, and the
// highlight.

#include <gtest/gtest.h>

#include "app/catalogue/TQCarPickerCells.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/table_view.h"
#include "platform/ui/table_view_callbacks.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"

namespace {

using Style = ui::TableViewCellStyle;
const ui::Color kPickerBlue = ui::Color::fromRGB(11, 149, 255);
const ui::Color kSlate = ui::Color::fromRGB(74, 87, 108);

// Writes to the same log as the table's selection callback, so one list shows which of the two
// heard a tap and in what order.
class MoreListener : public TQSeriesCellDelegate {
 public:
  explicit MoreListener(qvtest::EventLog& log) : log_(log) {}
  void seriesCellDelegate(TQSeriesCell& cell, ui::Button&) override {
    log_.add("series", "more " + *cell.labTitle()->text());
  }

 private:
  qvtest::EventLog& log_;
};

TEST(TQCarPickerCellsTest, OnlyATypeZeroSeriesRowHasTheMoreButtonAndItsTapIsNotASelection) {
  qvtest::ScreenHarness screen(qvtest::Phone::Small);
  auto table = ui::TableView::create({0, 0, 262, 300});
  auto listener = std::make_shared<MoreListener>(screen.log());
  auto rows = std::make_shared<ui::TableViewCallbacks>();
  rows->numberOfRowsInSection = [](ui::TableView&, int) { return 2; };
  rows->cellForRow = [&](ui::TableView&, ui::IndexPath path) {
    // The row number doubles as the cell type, so row 0 gets the button and row 1 does not.
    auto cell = TQSeriesCell::create(Style::Subtitle, "series", {262, 44}, unsigned(path.row));
    cell->setDelegate(listener);
    cell->setImageUrl(std::nullopt, path.row == 0 ? "捷达" : "速腾", std::nullopt);
    return std::shared_ptr<ui::TableViewCell>(cell);
  };
  rows->didSelectRow = [&](ui::TableView&, ui::IndexPath path) {
    screen.log().add("table", "select " + std::to_string(path.row));
  };
  table->setDataSource(rows);
  table->setDelegate(rows);
  screen.show(table);
  auto& driver = screen.driver();

  auto withMore = driver.findOne<TQSeriesCell>([](const TQSeriesCell& c) { return c.type() == 0; });
  auto without = driver.findOne<TQSeriesCell>([](const TQSeriesCell& c) { return c.type() == 1; });
  ASSERT_TRUE(withMore && without);
  ASSERT_TRUE(withMore->btnMore());
  // The button fills the right 47 points of the row, from 215 to 262, over its full height.
  EXPECT_EQ(withMore->btnMore()->frame(), ui::Rect(262 - 47, 0, 47, 44));
  // The title gives way to the button: 262 less the left margin of 15, the gap of 13 and the
  // button's 47 leaves a width of 187.
  EXPECT_EQ(withMore->labTitle()->frame(), ui::Rect(15, 12, 262 - 15 - 13 - 47, 20));
  EXPECT_TRUE(withMore->ivIcon()->isHidden());
  EXPECT_EQ(without->btnMore(), nullptr);

  driver.tap(withMore->btnMore());
  driver.tap(without->labTitle());
  // The point (242, 66) lies in the second row, which spans 44 to 88, and within the button's
  // horizontal range of 215 to 262.
  driver.tapAt({262 - 20, 44 + 22});  // where a button would be on the row without one
  // Three taps give exactly three lines. If the button's tap also reached the table, a "select 0"
  // line would follow the first.
  EXPECT_EQ(screen.log().lines(),
            (qvtest::EventLog::Lines{"series: more 捷达", "table: select 1", "table: select 1"}));
  // The test's own references to the cells and the table are dropped before the screen that shows
  // them is closed.
  withMore.reset();
  without.reset();
  table.reset();
  screen.close();
}

TEST(TQCarPickerCellsTest, ASpecRowShowsItsTickByIconOnlyWhenSeveralMayBeTicked) {
  for (unsigned numberType : {0u, 1u}) {
    SCOPED_TRACE(numberType);
    auto cell = TQModelCell::create(Style::Subtitle, "model", {262, 60}, numberType);
    cell->setTitle("2017款 1.5L 自动舒适型");
    // The same cell is ticked and then unticked, so the second pass shows that the colour and icon
    // change back.
    for (bool ticked : {true, false}) {
      cell->setIsSelectedCell(ticked);
      EXPECT_EQ(cell->labTitle()->textColor(), ticked ? kPickerBlue : kSlate);
      if (numberType == 0) {
        ASSERT_TRUE(cell->ivIcon());
        EXPECT_EQ(cell->ivIcon()->image(),
                  ui::Image::named(ticked ? "screening_mchoice_selected"
                                          : "screening_mchoice_unselected"));
        // The 24-point icon is centred in the 60-point row: (60 - 24) / 2 = 18.
        EXPECT_EQ(cell->ivIcon()->frame(), ui::Rect(15, 18, 24, 24));
      } else {
        // Without an icon, the title's colour is the tick's only sign among those checked here.
        EXPECT_EQ(cell->ivIcon(), nullptr);
      }
    }
    // The icon ends at 15 + 24 = 39, so the title starts at 54 beside it, or at 15 in a row
    // without one.
    const double x0 = numberType == 0 ? 39 : 0;
    EXPECT_EQ(cell->labTitle()->frame().minX(), x0 + 15);
    EXPECT_NEAR(cell->labTitle()->frame().midY(), 30, 0.5);
    EXPECT_EQ(cell->vLine()->frame().maxY(), 60);
  }
}

TEST(TQCarPickerCellsTest, ABrandRowShowsThePlaceholderAndWrapsALongNameCentred) {
  auto cell = TQBrandCell::create(Style::Subtitle, "brand", {262, 44});
  // With no picture address the placeholder is shown, and the name is long enough to need a second
  // line.
  cell->setImageUrl(std::nullopt, "梅赛德斯-奔驰梅赛德斯-奔驰梅赛德斯");
  EXPECT_EQ(cell->ivIcon()->image(), ui::Image::named("screen_picture"));
  EXPECT_EQ(cell->ivIcon()->frame(), ui::Rect(15, 7, 30, 30));
  const auto label = cell->labTitle()->frame();
  EXPECT_EQ(label.minX(), 60);
  // The name starts at 60, after the 45 points that the icon and its margin take, and is 187 wide,
  // so it ends at 247 and leaves 15 on the right.
  EXPECT_EQ(label.width(), 262 - 45 - 30);
  EXPECT_GT(label.height(), 20) << "wrapped onto a second line";
  // The centre of the 44-point row is 22. The tolerance allows for rounding of the measured text
  // height.
  EXPECT_NEAR(label.midY(), 22, 0.5);
}

TEST(TQCarPickerCellsTest, AHighlightedRowTurnsGreyAndASeriesNameBlue) {
  auto series = TQSeriesCell::create(Style::Subtitle, "series", {262, 44}, 0);
  series->setImageUrl(std::nullopt, "捷达", std::nullopt);
  auto brand = TQBrandCell::create(Style::Subtitle, "brand", {262, 44});
  // Highlighting comes first and is then undone on the same cells, so the normal colours must be
  // restored and not merely be there from the start.
  for (bool highlighted : {true, false}) {
    SCOPED_TRACE(highlighted);
    series->setHighlighted(highlighted, false);
    brand->setHighlighted(highlighted, false);
    const auto content = highlighted ? ui::Color::fromRGB(220, 223, 228) : ui::Color::white();
    EXPECT_EQ(series->contentView()->backgroundColor(), content);
    EXPECT_EQ(brand->contentView()->backgroundColor(), content);
    EXPECT_EQ(series->labTitle()->textColor(), highlighted ? kPickerBlue : kSlate);
    // The price shares the title's blue while highlighted but returns to its own orange and not to
    // the title's slate.
    EXPECT_EQ(series->labPrice()->textColor(),
              highlighted ? kPickerBlue : ui::Color::fromRGB(250, 140, 0));
  }
}

}  // namespace
