// The tab bar item: how a text item sizes itself to caption, badge and padding, what the badge
// shows, and how a picture item fits its picture.

#include <gtest/gtest.h>

#include "app/core/util/StringUtil.h"
#include "app/uikit/TQTabBarItem.h"
#include "platform/ui/image.h"
#include "platform/ui/image_bitmap.h"
#include "platform/ui/label.h"

namespace {

// The views the test reads: the caption and the badge are the content view's labels.
std::shared_ptr<ui::Label> caption(TQTabBarItem& item) {
  return std::dynamic_pointer_cast<ui::Label>(item.subviews().front()->subviews().front());
}
std::shared_ptr<ui::Label> badge(TQTabBarItem& item) {
  for (const auto& view : item.subviews().front()->subviews()) {
    auto label = std::dynamic_pointer_cast<ui::Label>(view);
    if (label && label != caption(item)) return label;
  }
  return nullptr;
}

TEST(TQTabBarItemTest, ATextItemGrowsWhenCaptionBadgeAndPaddingNoLongerFit) {
  const std::string text = "价格";
  const double tw = StringUtil::sizeWithFontEX(text, ui::Font::boldSystemFont(14)).width;
  // Minimum widths chosen so that the caption measures as the cases say: 40 in 80, 30 in 80
  // with a badge, 60 in 80 with a badge (too wide).
  struct Case {
    const char* name;
    double minWidth;
    std::optional<std::string> badge;
    double width, captionX, badgeX;
  };
  const Case cases[] = {
      {"fits without badge", tw + 40, std::nullopt, tw + 40, 20, 0},
      {"fits with badge", tw + 50, "3", tw + 50, 15, tw + 25},
      {"too wide with badge", tw - 20, "3", tw + 45, 10, tw + 20},
      {"wide badge", tw - 20, "12", tw + 52.5, 10, tw + 20},
      {"no minimum", 0, std::nullopt, tw + 20, 10, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto item = TQTabBarItem::create({0, 0, c.minWidth, 44}, text);
    item->setBadgeValue(c.badge);
    EXPECT_DOUBLE_EQ(item->frame().width(), c.width);
    EXPECT_DOUBLE_EQ(caption(*item)->frame().minX(), c.captionX);
    EXPECT_DOUBLE_EQ(caption(*item)->frame().width(), tw);
    if (c.badge) {
      EXPECT_DOUBLE_EQ(badge(*item)->frame().minX(), c.badgeX);
      EXPECT_DOUBLE_EQ(badge(*item)->frame().minY(), (44 - 15) / 2.0);
    }
    // The dividing line follows the right edge.
    EXPECT_DOUBLE_EQ(item->viewWithTag(TQTabBarItem::kDividingLineTag)->frame().maxX(), c.width);
  }
}

TEST(TQTabBarItemTest, TheBadgeShowsPositiveNumbersCappedAt99) {
  struct Case {
    std::optional<std::string> value;
    bool shown;
    std::optional<std::string> text;
    double width;
  };
  const Case cases[] = {
      {"5", true, "5", 15},
      {"12", true, "12", 22.5},
      {"150", true, "99+", 22.5},
      {"0", false, "0", 15},
      {"-3", false, "-3", 15},
      {"abc", false, "abc", 15},
      {std::nullopt, false, std::nullopt, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.value_or("nil"));
    auto item = TQTabBarItem::create({0, 0, 80, 44}, "筛选");
    item->setBadgeValue(c.value);
    EXPECT_EQ(!badge(*item)->isHidden(), c.shown);
    EXPECT_EQ(badge(*item)->text(), c.text);
    EXPECT_DOUBLE_EQ(badge(*item)->frame().width(), c.width);
  }
}

TEST(TQTabBarItemTest, ChangesThatMayWidenTheItemTellItsCallbacks) {
  auto item = TQTabBarItem::create({0, 0, 60, 44}, "车龄");
  int titles = 0, badges = 0;
  item->setBlockTitleDidChange([&titles](TQTabBarItem&) { ++titles; });
  item->setBlockBadgeValueDidChange([&badges](TQTabBarItem&) { ++badges; });
  item->setTitle("车龄很长的一个筛选");
  item->setBadgeValue("8");
  item->setHPadding(5);  // title and badge: both hear
  item->setTitle(std::nullopt);
  EXPECT_EQ(titles, 2);
  EXPECT_EQ(badges, 2);
}

std::shared_ptr<ui::Image> pictureOfSize(int width, int height) {
  return ui::Image::create(ui::Bitmap(width, height), 1);
}

TEST(TQTabBarItemTest, APictureItemFitsTallPicturesTo40Points) {
  struct Case {
    int w, h;
    ui::Rect expected;
  };
  const Case cases[] = {
      {60, 98, {(75 - 40 * 60 / 98.0) / 2, 4.5, 40 * 60 / 98.0, 40}},  // taller than the item
      {30, 30, {22.5, 9.5, 30, 30}},                                   // keeps its own size
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.h);
    auto item =
        TQTabBarItem::create({0, 0, 75, 49}, std::nullopt, pictureOfSize(c.w, c.h), nullptr);
    EXPECT_EQ(item->style(), 2);
    auto picture = item->subviews().front()->subviews().front();
    EXPECT_NEAR(picture->frame().minX(), c.expected.minX(), 1e-9);
    EXPECT_NEAR(picture->frame().minY(), c.expected.minY(), 1e-9);
    EXPECT_NEAR(picture->frame().width(), c.expected.width(), 1e-9);
    EXPECT_NEAR(picture->frame().height(), c.expected.height(), 1e-9);
    item->showRedPoint(true);  // picture items have none
    item->setBadgeValue("3");
    EXPECT_DOUBLE_EQ(badge(*item)->frame().minX(), picture->frame().maxX());
  }
}

TEST(TQTabBarItemTest, ColoursFollowTheLastSetterUntilTheNextSelection) {
  auto item = TQTabBarItem::create({0, 0, 80, 44}, "价格");
  const ui::Color blue = ui::Color::fromRGB(11, 149, 255), grey = ui::Color::fromWhite(0.4);
  item->setUnselectedTitleColor(grey);
  item->setSelectedTitleColor(blue);
  EXPECT_EQ(caption(*item)->textColor(), blue);  // at once, although not selected
  item->setSelected(false);
  EXPECT_EQ(caption(*item)->textColor(), grey);
  item->setSelected(true);
  EXPECT_EQ(caption(*item)->textColor(), blue);
  // Visible from creation although the flag reads NO.
  EXPECT_FALSE(item->showDividingLine());
  EXPECT_FALSE(item->viewWithTag(TQTabBarItem::kDividingLineTag)->isHidden());
}

}  // namespace
