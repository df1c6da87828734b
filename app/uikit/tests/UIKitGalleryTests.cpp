// The gallery of the UI kit's views: each view in its typical states, with Chinese texts, at
// scale 2, written to <build>/gallery/uikit/<Class>-<state>.png for people to look at. The test
// checks only that every picture was written.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/uikit/AMBlurView.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/KZBlurView.h"
#include "app/uikit/KZLoadingView.h"
#include "app/uikit/KZTopBar.h"
#include "app/uikit/TQBottomBar.h"
#include "app/uikit/TQBubbleView.h"
#include "app/uikit/TQHelpPromptView.h"
#include "app/uikit/TQLoadingView.h"
#include "app/uikit/TQNoneDataView.h"
#include "app/uikit/TQSegmentedBar.h"
#include "app/uikit/TQTabBar.h"
#include "app/uikit/TQTabBarItem.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/UIKitStyle.h"
#include "platform/ui/bezier_path.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/gallery.h"
#include "tests/support/ui/view_driver.h"

namespace {

// Builds the UI kit's views in fixed states and hands them to a Gallery under a class and a state
// name. Most views go to gallery.add on their own; a view that needs something behind it, such as
// a live blur, is first placed on busyPage and the page is pictured instead. Toasts appear over a
// window, so they are captured with addScreen after the test clock has been moved on.
const ui::Color kGrey = ui::Color::fromRGB(102, 102, 102);

// A tab icon: a ring, filled when selected, in the tab's colour.
std::shared_ptr<ui::Image> tabIcon(const ui::Color& colour, bool filled) {
  ui::GraphicsContext context({24, 24}, false, 2);
  // The oval is inset by 3 points because a 2-point stroke straddles its path and reaches 1 point
  // outside it; without the inset the ring would be cut at the canvas edge.
  auto ring = ui::BezierPath::oval({3, 3, 18, 18});
  ring.setLineWidth(2);
  if (filled) {
    context.setFillColor(colour);
    context.fill(ring);
  } else {
    context.setStrokeColor(colour);
    context.stroke(ring);
  }
  return context.takeImage();
}

// A page of colour blocks and text for the blurs to work on.
std::shared_ptr<ui::View> busyPage(const ui::Rect& frame) {
  auto page = ui::View::create(frame);
  page->setBackgroundColor(ui::Color::white());
  const ui::Color colours[] = {ui::Color::fromRGB(255, 102, 51), uikit::accentBlue(),
                               ui::Color::fromRGB(76, 217, 100)};
  // Three colours over four columns shift by one from row to row, so no block has its own colour
  // directly below it.
  for (int i = 0; i < 12; ++i) {
    // Four blocks to a row: i = 5 is column 1, row 1, and lands at x = 1 * 95 + 5 = 100, y = 1 *
    // 40 + 2 = 42. The division must stay an integer one, or the blocks would step down gradually
    // instead of forming rows.
    auto block = ui::View::create({double(i % 4) * 95 + 5, double(i / 4) * 40 + 2, 85, 34});
    block->setBackgroundColor(colours[i % 3]);
    page->addSubview(block);
  }
  // Centred vertically by starting half its height above the middle. On a 160-point page it covers
  // 68 to 92, across the second and third rows of blocks, so a blur has text and colour edges to
  // mix.
  auto label = ui::Label::create({10, frame.height() / 2 - 12, frame.width() - 20, 24});
  label->setText(std::string("宝马3系 2015款 320Li 时尚型 12.8万"));
  label->setFont(ui::Font::boldSystemFont(18));
  page->addSubview(label);
  return page;
}

// Base of the gallery tests. GoogleTest builds a new fixture for each test, so each has its own
// Gallery, while the progress HUD is shared and has to be cleared by hand.
class UIKitGalleryTest : public ::testing::Test {
 protected:
  void TearDown() override {
    ui::ProgressHUD::dismiss();
    // Moves the test clock on after the dismissal, so that what it still has to run is over before
    // the next test starts.
    qvtest::advance(1);
  }

  qvtest::Gallery gallery{"uikit"};
};

TEST_F(UIKitGalleryTest, Bars) {
  // With another screen scale this test stops here, before it adds a picture.
  ASSERT_EQ(ui::Screen::main().scale(), qvtest::Gallery::kScale);
  auto top = TQTopBar::create({0, 0, 375, 64});
  top->setLetfTitle("返回");
  top->btnTitle()->setTitle("车源详情", ui::ControlState::Normal);
  top->setRightTitle("分享");
  gallery.add("TQTopBar", "back", *top);
  // Changes the bar already pictured, so the second picture keeps the titles set above and differs
  // by the middle button.
  top->btnMiddle()->setHidden(false);
  top->btnMiddle()->setTitle("收藏", ui::ControlState::Normal);
  gallery.add("TQTopBar", "middle", *top);

  auto blue = KZTopBar::create({0, 0, 375, 64});
  blue->setLetfTitle("返回");
  blue->setTitle("选择品牌");
  blue->setRightTitle("确定");
  gallery.add("KZTopBar", "title", *blue);

  auto bottom = TQBottomBar::create({0, 0, 375, 49});
  bottom->setLetfTitle("返回");
  bottom->btnTitle()->setTitle("编辑照片 (3/16)", ui::ControlState::Normal);
  bottom->btnRight()->setTitle("完成", ui::ControlState::Normal);
  gallery.add("TQBottomBar", "photo", *bottom);
}

TEST_F(UIKitGalleryTest, TabBars) {
  const char* titles[] = {"首页", "买车", "库存", "销售线索", "店铺"};
  std::vector<std::shared_ptr<TQTabBarItem>> tabs;
  for (const char* title : titles) {
    auto item = TQTabBarItem::create({0, 0, 75, 49}, std::string(title),
                                     tabIcon(uikit::accentBlue(), true), tabIcon(kGrey, false));
    item->setSelectedTitleColor(uikit::accentBlue());
    item->setUnselectedTitleColor(kGrey);
    // All items start unselected; selectItemAtIndex below then marks a single one.
    item->setSelected(false);
    tabs.push_back(item);
  }
  auto main = TQTabBar::create(tabs);
  main->setEnableBlurStyle(true);
  // A count above 99, for the look the picture is named after.
  main->setBadgeValue("150", 3);
  main->selectItemAtIndex(0);
  auto page = busyPage({0, 0, 375, 160});
  // 160 - 49 = 111 puts the bar at the page's bottom edge. It is a subview of the page so that its
  // blur has blocks behind it, which is why the page is pictured and not the bar.
  main->setFrame({0, 111, 375, 49});
  page->addSubview(main);
  gallery.add("TQTabBar", "main-99plus", *page);

  std::vector<std::shared_ptr<TQTabBarItem>> filters;
  for (const char* title : {"品牌", "价格", "车龄", "里程", "更多筛选", "排序"}) {
    auto item = TQTabBarItem::create({0, 0, 75, 40}, std::string(title));
    item->setUnselectedTitleColor(ui::Color::fromRGB(51, 51, 51));
    item->setSelectedTitleColor(uikit::accentBlue());
    filters.push_back(item);
  }
  auto filter = TQTabBar::create(filters);
  filter->setBackgroundColor(ui::Color::white());
  filter->setShowDividingLine(true);
  // The red point, the badge and the selection go to tabs 1, 4 and 0, so that none of them covers
  // another in the picture.
  filter->showRedPoint(true, 1);
  filter->setBadgeValue("3", 4);
  filter->selectItemAtIndex(0);
  gallery.add("TQTabBar", "filter-reddot", *filter);

  // An item without a bar: here the badge is set on the item itself, where the bars above take an
  // index.
  auto item = TQTabBarItem::create({0, 0, 80, 44}, "价格");
  item->setBackgroundColor(ui::Color::white());
  item->setBadgeValue("12");
  gallery.add("TQTabBarItem", "badge", *item);
}

TEST_F(UIKitGalleryTest, Toasts) {
  auto page = busyPage({0, 0, 375, 667});
  // The window stays referenced until the test ends, since the toasts are taken from the whole
  // screen and not from a view.
  auto window = qvtest::showInWindow(page);
  AMToastView::toastView()->showMessage("保存成功", ui::Image::named("tips_icon_success"), 2);
  // Time for the toast to come in, yet well short of the 2 passed to showMessage, so it is still
  // up when pictured.
  qvtest::advance(0.3);
  gallery.addScreen("AMToastView", "success");
  // Replaces the message while the first toast is still within its time; the picture follows with
  // no advance in between.
  AMToastView::toastView()->showMessage("网络不给力，请稍后重试", nullptr, 2);
  gallery.addScreen("AMToastView", "error");
  AMToastView::toastView(true)->showLoading("加载中...", nullptr);
  qvtest::advance(0.3);
  gallery.addScreen("AMToastView", "loading-blocking");
}

TEST_F(UIKitGalleryTest, LoadingAndEmptyViews) {
  auto loading =
      KZLoadingView::create({0, 0, 375, 300}, "努力加载中...", ui::Image::named("network_loading"));
  loading->setBackgroundColor(ui::Color::white());
  gallery.add("KZLoadingView", "loading", *loading);
  for (uint64_t status : {TQLoadingView::kStatusFailed, TQLoadingView::kStatusNoNetwork,
                          TQLoadingView::kStatusNoResult}) {
    // Neither a text nor an image is passed, so what the picture shows follows from the status
    // alone.
    auto view = TQLoadingView::create({0, 0, 375, 300}, std::nullopt, nullptr, status);
    view->setBackgroundColor(ui::Color::white());
    // The number goes into the name because pictures of the same class and state would share one
    // file.
    gallery.add("TQLoadingView", "status" + std::to_string(status), *view);
  }
  // Covers styles 0 to 14. A style numbered 15 or higher is not pictured until this bound is
  // raised.
  for (uint64_t style = 0; style < 15; ++style) {
    auto view = TQNoneDataView::create({0, 0, 375, 603}, style);
    view->setBackgroundColor(ui::Color::fromRGB(245, 246, 248));
    gallery.add("TQNoneDataView", "style" + std::to_string(style), *view);
  }
}

TEST_F(UIKitGalleryTest, SegmentedBarsBlursPromptAndBubbles) {
  auto underline = TQSegmentedBar::create({0, 0, 375, 44});
  underline->setBackgroundColor(ui::Color::white());
  underline->setItems({"全部", "在售", "已售"});
  underline->selectItemAtIndex(1);
  // Reads like a question but is called as a setter: it takes the flag, and nothing is read back.
  underline->isShowIcon(true);
  // The picture is taken after the selection has had time to come to rest at its new item.
  qvtest::advance(0.3);
  gallery.add("TQSegmentedBar", "underline-new", *underline);
  // The second argument, which the bar above leaves at its default, gives this bar its other look.
  auto activity = TQSegmentedBar::create({0, 0, 375, 60}, 1);
  activity->setItems({"今日特价", "准新车", "急售"});
  activity->selectItemAtIndex(0);
  qvtest::advance(0.3);
  gallery.add("TQSegmentedBar", "activity", *activity);

  auto page = busyPage({0, 0, 375, 160});
  // Covers the lower half of the page, from 80 to 160, so the upper half stays sharp for
  // comparison.
  auto live = AMBlurView::create({0, 80, 375, 80});
  live->setBlurTintColor(ui::Color::white());
  page->addSubview(live);
  gallery.add("AMBlurView", "white-tint", *page);

  auto captured = busyPage({0, 0, 375, 160});
  // Unlike the live blur above, this view is not placed on the page: it is given the page to
  // capture. The refresh comes before the picture so that there is a captured image to show, and
  // the blur itself is pictured.
  auto blur = KZBlurView::create(captured->bounds(), captured);
  blur->refreshBlurImage();
  gallery.add("KZBlurView", "captured", *blur);

  auto prompt = TQHelpPromptView::create({0, 0, 375, 667}, 100);
  gallery.add("TQHelpPromptView", "night", *prompt);
  // The status bar is shared by the process, so it is made visible again whatever the prompt did
  // to it.
  ui::StatusBar::shared().setHidden(false);

  // A white parent lets two bubbles be pictured side by side: the first in the colours it is
  // created with, the second with its text and stroke set to orange.
  auto tags = ui::View::create({0, 0, 120, 30});
  tags->setBackgroundColor(ui::Color::white());
  auto bubble = TQBubbleView::create({10, 6, 30, 18});
  bubble->setBubbleText("个人");
  tags->addSubview(bubble);
  auto orange = TQBubbleView::create({50, 6, 60, 18});
  orange->setBubbleText("Marlento认证");
  orange->setBubbleTextColor(ui::Color::fromRGB(255, 102, 51));
  orange->setBubbleStrokeColor(ui::Color::fromRGB(255, 102, 51));
  tags->addSubview(orange);
  gallery.add("TQBubbleView", "tags", *tags);
}

}  // namespace
