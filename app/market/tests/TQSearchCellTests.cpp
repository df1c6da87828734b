/*
 * Checks the texts and positions in a row of the search list and in the header above the results,
 * on a small phone. One cell is filled in turn with a suggestion, a brand and a bare string, so
 * each step also shows what the one before has left behind. The header is built once and then
 * given its count and title.
 */
#include <gtest/gtest.h>

#include "app/catalogue/TQBrandModel.h"
#include "app/core/util/StringUtil.h"
#include "app/market/TQSearchCell.h"
#include "app/market/TQSearchResultHeaderView.h"
#include "platform/ui/label.h"
#include "tests/support/ui/screen_harness.h"

namespace markettest {
namespace {

TEST(SearchCellTest, ASuggestionEndsItsCountFifteenInsideAndItsNameFiveBefore) {
  qvtest::ScreenHarness harness(qvtest::Phone::Small);
  auto cell = TQSearchCell::create({0, 0, 320, 50}, ui::TableViewCellStyle::Default, "carCell");
  cell->makeView(base::Json{{"keyword", "奥迪A6L"}, {"numfound", 120}}, false);
  EXPECT_EQ(cell->labName()->text(), "奥迪A6L");
  EXPECT_EQ(cell->labCount()->text(), "约120个结果");
  const ui::Rect count = cell->labCount()->frame();
  // The right edge lies 15 inside the width: 320 - 15 = 305.
  EXPECT_EQ(count.maxX(), 305);
  EXPECT_EQ(count.width(),
            StringUtil::sizeWithFontEX("约120个结果", ui::Font::systemFont(14)).width);
  EXPECT_EQ(cell->labName()->frame().maxX(), count.minX() - 5);

  auto brand = std::make_shared<TQBrandModel>();
  brand->Name = "宝马";
  cell->makeView(brand, false);
  EXPECT_EQ(cell->labName()->text(), "宝马");
  // A brand has no count, so the name runs on to 15 + 290 = 305. The old count text stays in its
  // label.
  EXPECT_EQ(cell->labName()->frame(), (ui::Rect{15, 10, 290, 30}));
  EXPECT_EQ(cell->labCount()->text(), "约120个结果");

  // A bare string is neither kind of entry and leaves the name as it was.
  cell->makeView(base::Json("奥迪"), false);
  EXPECT_EQ(cell->labName()->text(), "宝马");

  cell->setHighlighted(true, false);
  EXPECT_EQ(cell->contentView()->backgroundColor(), ui::Color::fromRGB(240, 240, 240));
  cell->setHighlighted(false, false);
  EXPECT_EQ(cell->contentView()->backgroundColor(), ui::Color::white());
}

TEST(SearchResultHeaderTest, IsTwentyHighAndCountsAtTheRight) {
  qvtest::ScreenHarness harness(qvtest::Phone::Small);
  auto header = TQSearchResultHeaderView::create({0, 0, 320, 44});
  // The height passed in, 44, is replaced by 20.
  EXPECT_EQ(header->frame(), (ui::Rect{0, 0, 320, 20}));
  header->setResultCount(0);
  EXPECT_EQ(header->countLabel()->text(), "共0条");
  EXPECT_EQ(header->countLabel()->frame().maxX(), 310);
  header->setTitleStr("奥迪");
  EXPECT_EQ(header->titleLabel()->frame().minX(), 35);
  EXPECT_EQ(header->titleLabel()->frame().midY(), 10);
}

}  // namespace
}  // namespace markettest
