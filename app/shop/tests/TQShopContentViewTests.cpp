// The tool grid: its height from the delegate's numbers, the divider of long lists, a tile's parts
// and its badge, and a reload that shows new tiles without their badges.

#include <gtest/gtest.h>

#include "app/shop/TQShopContentView.h"
#include "app/shop/TQShopModuleViewCell.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"

namespace {

using Json = base::Json;

// Plays the grid's delegate. The first three fields are the answers it gives, which a test sets
// before a reload, and the two vectors record what the grid calls back with. `perRow` and
// `rowHeight` are optional so that a case can leave the question unanswered.
struct GridHost : TQShopContentViewDelegate {
  Json tiles = Json::array();
  std::optional<long> perRow = 4;
  std::optional<double> rowHeight = 100;
  std::vector<double> heightsAtLayout;
  std::vector<int> taps;

  Json dataSourceForShopContentView(TQShopContentView&) override { return tiles; }
  std::optional<long> rowCountForShopContentView(TQShopContentView&) override { return perRow; }
  std::optional<double> heightForItemInShopContentView(TQShopContentView&) override {
    return rowHeight;
  }
  ui::Size sizeForItemInShopContentView(TQShopContentView&) override { return {375 / 4.0, 100}; }
  double topPanndingOfLabelInCellOfShopContentView(TQShopContentView&) override { return 26; }
  // Notes the height the grid has at the moment of the call. A grid that told its host first and
  // resized afterwards would leave its old height here.
  void shopContentViewFininshLayout(TQShopContentView& grid) override {
    heightsAtLayout.push_back(grid.frame().height());
  }
  void shopContentViewDidSelectItemOfIndexPath(TQShopContentView&, ui::IndexPath path) override {
    taps.push_back(path.item());
  }
};

// `count` must not go above 8, the number of titles; a larger one would read past the end of the
// array. No tile carries "isNew", so tests add it themselves.
Json tiles(size_t count) {
  static const char* const titles[] = {"数据中心", "消息中心", "帮助中心", "意见反馈",
                                       "店铺管理", "店铺钱包", "员工管理", "设置"};
  Json list = Json::array();
  for (size_t i = 0; i < count; ++i) list.push_back({{"title", titles[i]}, {"icon", "shop_shuju"}});
  return list;
}

class GridTest : public ::testing::Test {
 protected:
  // The members declared further down are already built here, since their initialisers run before
  // the constructor's body.
  GridTest() {
    grid->setDelegate(host);
    root->addSubview(grid);
  }
  void reload(size_t count) {
    host->tiles = tiles(count);
    grid->reloadUIWithArray(host->tiles);
    screen.settle();
  }
  // Null when the grid has no cell for that item, or when the cell is of another class.
  std::shared_ptr<TQShopModuleViewCell> cell(int item) {
    return std::dynamic_pointer_cast<TQShopModuleViewCell>(
        grid->collectionView()->cellForItemAtIndexPath(ui::IndexPath::forItem(item, 0)));
  }

  qvtest::ScreenHarness screen;
  std::shared_ptr<ui::View> root = ui::View::create({0, 0, 375, 667});
  std::shared_ptr<TQShopContentView> grid = TQShopContentView::create({0, 300, 375, 100});
  std::shared_ptr<GridHost> host = std::make_shared<GridHost>();
};

// The height is the number of rows, rounded up, times the row height: six tiles at four a row make
// two rows, 200. With no answer for the tiles per row the grid stays one row high, 100, yet eight
// tiles still get the divider, so the divider does not depend on the height.
TEST_F(GridTest, SizesItselfToItsRowsBeforeTellingTheHost) {
  screen.show(root);
  struct Case {
    size_t count;
    std::optional<long> perRow;
    double rowHeight;
    double height;
    bool divider;
  } cases[] = {
      {4, 4, 100, 100, false}, {5, 5, 85, 85, false},   {4, 5, 85, 85, false},
      {8, 4, 100, 200, true},  {6, 4, 100, 200, true},  {8, std::nullopt, 100, 100, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.count << " tiles, " << c.perRow.value_or(0) << " a row");
    // A new grid for each case, so no divider is carried over from the last one. It starts 10
    // high, a height no case expects, so the right one can come from the reload alone.
    auto fresh = TQShopContentView::create({0, 300, 375, 10});
    fresh->setDelegate(host);
    root->addSubview(fresh);
    host->perRow = c.perRow;
    host->rowHeight = c.rowHeight;
    host->heightsAtLayout.clear();
    host->tiles = tiles(c.count);
    fresh->reloadUIWithArray(host->tiles);
    screen.settle();
    EXPECT_EQ(fresh->frame(), (ui::Rect{0, 300, 375, c.height}));
    EXPECT_EQ(fresh->collectionView()->frame().height(), c.height);
    EXPECT_EQ(host->heightsAtLayout, (std::vector<double>{c.height}));
    EXPECT_EQ(fresh->collectionView()->numberOfItemsInSection(0), int(c.count));
    EXPECT_EQ(bool(fresh->vLine()), c.divider);
    if (c.divider) {
      // Ten points are left free on both sides, 375 - 20 = 355, and the line lies at 100, where
      // the first row ends.
      EXPECT_EQ(fresh->vLine()->frame(), (ui::Rect{10, 100, 355, 1}));
      EXPECT_EQ(fresh->vLine()->backgroundColor(), ui::Color::fromRGB(211, 211, 211));
    }
    fresh->removeFromSuperview();
  }
}

TEST_F(GridTest, ATileShowsItsEntryAndItsBadgeUntilTheNextReload) {
  screen.show(root);
  reload(8);
  host->tiles[1]["isNew"] = "1";
  // "0" is a text and not a missing entry, so the tile has to read its value and not just its
  // presence.
  host->tiles[2]["isNew"] = "0";
  grid->reloadUIWithArray(host->tiles);
  screen.settle();
  auto tile = cell(1);
  ASSERT_TRUE(tile);
  EXPECT_EQ(tile->labName()->text(), "消息中心");
  EXPECT_EQ(tile->ivIcon()->image(), ui::Image::named("shop_shuju"));
  const ui::Rect icon = tile->ivIcon()->frame();
  EXPECT_EQ(icon.minY(), 26);
  // The middle of the first tile: a quarter of 375 is 93.75, and half of that 46.875. The
  // tolerance allows for rounding of the frame.
  EXPECT_NEAR(icon.center().x, 375 / 8.0, 0.01);
  EXPECT_EQ(tile->labName()->frame().minY(), icon.maxY() + 9);
  EXPECT_FALSE(tile->labNew()->isHidden());
  EXPECT_EQ(tile->labNew()->frame().minY(), tile->labName()->frame().maxY() + 3);
  EXPECT_TRUE(cell(2)->labNew()->isHidden()) << "a false isNew";
  EXPECT_TRUE(cell(0)->labNew()->isHidden()) << "no isNew";

  // One digit gives a badge as wide as it is high, which the radius of 7.5 turns into a circle;
  // longer texts get 24. From 100 on the text is "+99". Zero and negative counts hide the badge,
  // though the tile still keeps the number it was given.
  struct Case {
    std::int64_t count;
    bool shown;
    const char* text;
    double width;
  } cases[] = {{7, true, "7", 15},      {42, true, "42", 24}, {100, true, "+99", 24},
               {150, true, "+99", 24}, {0, false, "", 0},    {-3, false, "", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    grid->refreshItemBadge(c.count, ui::IndexPath::forItem(1, 0));
    screen.settle();
    const auto& badge = tile->labBadge();
    EXPECT_EQ(badge->isHidden(), !c.shown);
    EXPECT_EQ(tile->badgeNum(), c.count);
    if (!c.shown) continue;
    EXPECT_EQ(badge->text(), c.text);
    // The badge sits on the icon's upper right corner: it starts 5 before the right edge, and half
    // its height of 15 stands above the top edge.
    EXPECT_EQ(badge->frame(), (ui::Rect{icon.maxX() - 5, icon.minY() - 7.5, c.width, 15}));
    EXPECT_EQ(badge->layer()->cornerRadius(), 7.5);
  }
  // The last case left the badge hidden, so it is shown again first; otherwise the reload would
  // have nothing to hide.
  grid->refreshItemBadge(5, ui::IndexPath::forItem(1, 0));
  grid->reloadUIWithArray(host->tiles);
  screen.settle();
  EXPECT_TRUE(cell(1)->labBadge()->isHidden()) << "a reload hides the badge";
  grid->refreshItemBadge(5, ui::IndexPath::forItem(40, 0));  // no such tile: nothing happens

  qvtest::advance(1);
  screen.driver().tap(cell(6));
  EXPECT_EQ(host->taps, (std::vector<int>{6}));
  // A tap is reported to the host but leaves no tile selected.
  EXPECT_TRUE(grid->collectionView()->indexPathsForSelectedItems().empty());
}

}  // namespace
