// The info bar: a row's parts and its accessory by style, the red dot of row 10009, taps through
// the debounce, and the two preset menus of the shop with the rows the user's roles allow.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/core/session/UserInfoModel.h"
#include "app/uikit/InfoBarView.h"
#include "platform/ui/badge_view.h"
#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"

namespace {

using Json = base::Json;

// Keeps the tags of the taps that got through, in order, so a dropped tap shows as a missing
// entry.
struct TapLog : InfoBarViewDelegate {
  std::vector<int> tags;
  void infoBarViewOnClickInfoBarBtn(InfoBarView&, ui::Button& button) override {
    tags.push_back(button.tag());
  }
};

// The y of each row of the bar, top to bottom.
std::vector<double> rowTops(InfoBarView& bar) {
  std::vector<double> tops;
  // Other subviews are skipped and nothing is sorted, so rows in another order fail the
  // comparison.
  for (const auto& view : bar.subviews())
    if (view->isKindOfClass(ui::Button::kClassName)) tops.push_back(view->frame().minY());
  return tops;
}

// One bar serves the four cases. An accessory is found by the row's tag plus 200, so tag 200 has
// its label at 400 and tag 10018 its badge at 10218. Styles 0 and 20002 add none, and both lookups
// then return null.
TEST(InfoBarViewTest, ARowCarriesItsIconTitleArrowAndTheAccessoryOfItsStyle) {
  auto bar = InfoBarView::create({0, 0, 375, 45});
  struct Case {
    unsigned style;
    int tag;
    bool accessory;  // a view tagged tag + 200
  } cases[] = {{InfoBarView::kValueStyle, 200, true},
               {InfoBarView::kBadgeStyle, 10018, true},
               {0, 300, false},
               {20002, 301, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    auto row = bar->creatBarButtonWithFrame(bar->bounds(), "工具", "shop_list_tool", c.style, c.tag);
    EXPECT_EQ(row->superview().get(), bar.get());
    EXPECT_EQ(row->currentTitle(), "工具");
    EXPECT_EQ(row->imageEdgeInsets().left, 15);
    EXPECT_EQ(row->titleEdgeInsets().left, 25);
    EXPECT_EQ(row->contentHorizontalAlignment(), ui::ContentHorizontalAlignment::Left);
    const auto arrow = std::ranges::find_if(row->subviews(), [](const auto& view) {
      return view->isKindOfClass(ui::ImageView::kClassName) && view->frame().width() == 15;
    });
    ASSERT_NE(arrow, row->subviews().end());
    // In a row 375 wide and 45 high the arrow starts at 348, and (45 - 15) / 2 = 15 centres it
    // vertically.
    EXPECT_EQ((*arrow)->frame(), (ui::Rect{375 - 27, 15, 15, 15}));
    auto label = bar->getInfoBarCountLabelWithInfoBarButtonTag(c.tag);
    auto bubble = bar->getInfoBarCountBubbleWithInfoBarButtonTag(c.tag);
    if (!c.accessory) {
      EXPECT_FALSE(label);
      EXPECT_FALSE(bubble);
      continue;
    }
    ASSERT_TRUE(bubble);
    EXPECT_EQ(bubble->tag(), c.tag + 200);
    EXPECT_EQ(bubble->superview(), row);
    if (c.style == InfoBarView::kValueStyle) {
      EXPECT_EQ(label, bubble);
      // The label runs from 150 to 340 and so ends 8 short of the arrow at 348.
      EXPECT_EQ(label->frame(), (ui::Rect{150, 0, 375 - 185, 44}));
      EXPECT_EQ(label->textColor(), ui::Color::fromRGB(141, 142, 144));
      EXPECT_EQ(label->textAlignment(), ui::TextAlignment::Right);
    } else {
      auto badge = std::dynamic_pointer_cast<ui::BadgeView>(bubble);
      ASSERT_TRUE(badge);
      EXPECT_FALSE(badge->isUserInteractionEnabled());
      EXPECT_EQ(badge->badgeAlignment(), ui::BadgeAlignment::CenterRight);
      EXPECT_EQ(badge->badgePositionAdjustment(), (ui::Point{-47, 0}));
    }
    row->removeFromSuperview();
  }
}

// A second row takes over vChatPoint(), so a caller that still needs the earlier dot must hold it
// before adding another row.
TEST(InfoBarViewTest, EveryRowTagged10009GetsAHiddenDotAndTheLatestIsTheChatPoint) {
  auto bar = InfoBarView::create({0, 0, 375, 90});
  EXPECT_FALSE(bar->vChatPoint());
  auto first = bar->creatBarButtonWithFrame({0, 0, 375, 45}, "消息", "", 20000, 10009);
  auto firstDot = bar->vChatPoint();
  ASSERT_TRUE(firstDot);
  EXPECT_TRUE(firstDot->isHidden());
  // The dot runs from 332 to 340, 8 short of the arrow's 348, and (45 - 8) / 2 = 18.5 centres it.
  EXPECT_EQ(firstDot->frame(), (ui::Rect{375 - 27 - 16, 18.5, 8, 8}));
  EXPECT_EQ(firstDot->backgroundColor(), ui::Color::fromRGB(255, 74, 74));
  auto second = bar->creatBarButtonWithFrame({0, 45, 375, 45}, "消息", "", 20000, 10009);
  EXPECT_NE(bar->vChatPoint(), firstDot);
  EXPECT_EQ(bar->vChatPoint()->superview(), second);
  EXPECT_EQ(firstDot->superview(), first) << "the first dot stays in its row";
}

// The rows share one debounce: a tap on the lower row 0.2 s after one on the upper is dropped,
// though it is another button. At 0.5 s after the accepted tap the lower row gets through.
TEST(InfoBarViewTest, TapsWithinTheDebounceReachTheDelegateOnce) {
  qvtest::ScreenHarness screen;
  auto bar = InfoBarView::create({0, 0, 375, 90});
  auto log = std::make_shared<TapLog>();
  bar->setDelegate(log);
  auto upper = bar->creatBarButtonWithFrame({0, 0, 375, 45}, "工具", "", 20001, 10018);
  auto lower = bar->creatBarButtonWithFrame({0, 45, 375, 45}, "设置", "", 20001, 10008);
  screen.show(bar);
  qvtest::advance(1);
  screen.driver().tap(upper);
  qvtest::advance(0.2);
  screen.driver().tap(lower);
  EXPECT_EQ(log->tags, (std::vector<int>{10018}));
  qvtest::advance(0.3);
  screen.driver().tap(lower);
  EXPECT_EQ(log->tags, (std::vector<int>{10018, 10008}));
}

class InfoBarPresetTest : public ::testing::Test {
 protected:
  // Saves a user with the two fields that decide the rows of the business menu, so it must run
  // before the bar is built. A failed ASSERT here leaves just this helper, and the calling test
  // goes on.
  void signIn(const Json& buyflag, const Json& rolelist) {
    auto user = std::make_shared<UserInfoModel>();
    user->userkey = "UK-1";
    user->buyflag = buyflag;
    user->rolelist = rolelist;
    ASSERT_TRUE(UserInfoModel::saveModel(user));
  }
};

TEST_F(InfoBarPresetTest, TheBasicMenuHasFiveRowsInThreeGroups) {
  auto bar = InfoBarView::initWithUserStyle(0);
  const double pixel = ui::Screen::main().hairline();
  // Rows are 45 high and groups 15 apart: 105 + 45 + 15 = 165 and 165 + 45 + 15 = 225. The last
  // row ends at 270, to which the bar adds one hairline.
  EXPECT_EQ(rowTops(*bar), (std::vector<double>{15, 60, 105, 165, 225}));
  EXPECT_EQ(bar->frame().size, (ui::Size{375, 270 + pixel}));
  EXPECT_EQ(bar->backgroundColor(), ui::Color::clear());
  EXPECT_TRUE(bar->getInfoBarCountLabelWithInfoBarButtonTag(10013)) << "the adviser's value";
  EXPECT_TRUE(bar->getInfoBarCountBubbleWithInfoBarButtonTag(10008)) << "the settings' badge";
  // Lines: a full one over the first row, an inset one under it.
  auto first = bar->viewWithTag(10018);
  std::vector<ui::Rect> lines;
  for (const auto& view : first->subviews())
    if (view->frame().height() == pixel) lines.push_back(view->frame());
  // The inset line starts at 15 and is 360 wide, so it still reaches the right edge; it lies
  // within the row's 45, not below it.
  EXPECT_EQ(lines, (std::vector<ui::Rect>{{0, 0, 375, pixel}, {15, 45 - pixel, 360, pixel}}));
}

// Groups lie 17 apart here, so after four rows the second group starts at 180 + 17 = 197. A
// missing row takes its 45 with it: without the three role rows the height falls from 456 to 321.
// A buyflag of 10 adds one row, whether number or string, and a null rolelist counts like one
// without a match.
TEST_F(InfoBarPresetTest, TheBusinessMenuShowsTheRowsTheRolesAllowWithoutGaps) {
  const Json allRoles = Json::array({{{"modelremark", "销售代表"}},
                                     {{"modelremark", "店铺管理"}},
                                     {{"modelremark", "数据统计"}}});
  struct Case {
    const char* name;
    Json buyflag;
    Json rolelist;
    std::vector<double> tops;
    double height;
  } cases[] = {
      {"every row", 0, allRoles, {0, 45, 90, 135, 197, 242, 287, 349, 411}, 456},
      {"with the wallet", 10, allRoles, {0, 45, 90, 135, 180, 242, 287, 332, 394, 456}, 501},
      {"no matching role", 0, Json::array({{{"modelremark", "车源管理"}}}),
       {0, 62, 107, 152, 214, 276}, 321},
      {"wallet, no roles", "10", Json(), {0, 45, 107, 152, 197, 259, 321}, 366},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    signIn(c.buyflag, c.rolelist);
    auto bar = InfoBarView::initWithUserStyle(InfoBarView::kUserStyleBusiness);
    EXPECT_EQ(rowTops(*bar), c.tops);
    EXPECT_EQ(bar->frame().size, (ui::Size{375, c.height}));
  }
}

}  // namespace
