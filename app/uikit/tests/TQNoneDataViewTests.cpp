// The empty-state page: what each of the fifteen styles shows, its sizes on a normal and a large
// screen, and the action button's callback.

#include <gtest/gtest.h>

#include "app/uikit/TQNoneDataView.h"
#include "platform/device/services.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/window.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/view_driver.h"
#include "tests/support/ui/view_tree_dump.h"

namespace {

// Builds the empty-state page per style and compares it as a user would see it. For the style
// table, shown() flattens the visible parts of the content view into one string; the other tests
// read frames, texts and the button directly. The device profile is shared by the whole process,
// so the size test sets it before creating each view and the fixture resets it after every test.
class TQNoneDataViewTest : public ::testing::Test {
 protected:
  // The screen is process-wide: later tests get the default phone's again.
  void TearDown() override { device::Services::setProfile(device::DeviceProfile{}); }
};

// What a style shows, as the view-tree dump of its content tells it (hidden parts left out).
std::string shown(uint64_t style) {
  auto view = TQNoneDataView::create({0, 0, 375, 603}, style);
  std::string out;
  // Parts are listed in subview order, so adding them in another order would change the expected
  // strings.
  for (const auto& part : view->vNone()->subviews()) {
    if (part->isHidden()) continue;
    if (auto image = std::dynamic_pointer_cast<ui::ImageView>(part)) {
      out += image->image() ? "[picture]" : "[no picture]";
    } else {
      // Labels and the button both report their text here. A visible part without text leaves
      // empty brackets, as style 15 does twice.
      out += "[" + part->displayedText().value_or("") + "]";
    }
  }
  return out;
}

TEST_F(TQNoneDataViewTest, EachStyleShowsItsPictureTextsButtonAndArrow) {
  struct Case {
    uint64_t style;
    const char* shows;
  };
  // clang-format off
  const Case cases[] = {
      {0, "[picture][网络不通][请检查网络是否链接][重新加载]"},
      {1, "[picture][加载失败][请稍后重试][重新加载]"},
      {2, "[picture][暂无收藏车辆]"},
      {3, "[picture][暂无收藏店铺]"},
      {4, "[picture][暂无询价记录][据说来看车砍价的都买车成功了][看车砍价]"},
      {5, "[picture][没有订阅的车源][点击“＋”去添加一辆您关注的车吧][picture]"},
      {6, "[picture][非常抱歉][您浏览的页面不存在！]"},
      {7, "[picture][您还没有浏览的车][上万辆优质好车，快去看看吧][随便逛逛]"},
      {8, "[picture][您暂时还没有发布过车源][去发车]"},
      {9, "[picture][暂时没有消息通知]"},
      {10, "[picture][暂无车源数据]"},
      {11, "[picture][暂无搜索结果]"},
      {12, "[no picture][暂无车源攻略文章]"},
      {13, "[picture][沙发空空如也][赶快发表评论抢占沙发吧]"},
      {14, "[picture][暂无车源数据][订阅列表]"},
      {15, "[no picture][][]"},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    EXPECT_EQ(shown(c.style), c.shows);
  }
}

TEST_F(TQNoneDataViewTest, LargeScreensTakeEverySizeTimesOnePointTwo) {
  struct Case {
    double screenWidth;
    ui::Rect picture, title, content, button;
  };
  // On 414 the factor 1.2 turns the picture's 130 into 156, centred at (375 - 156) / 2 = 109.5,
  // and moves the button's top from 309 to 370.8. Centring uses the view's width of 375, not the
  // screen's. The screen height is 736 in both cases, so the width alone makes the difference.
  const Case cases[] = {
      {375, {122.5, 75, 130, 130}, {0, 225, 375, 20}, {0, 255, 375, 20}, {127.5, 309, 120, 36}},
      {414, {109.5, 90, 156, 156}, {0, 270, 375, 24}, {0, 306, 375, 24}, {115.5, 370.8, 144, 43.2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screenWidth);
    auto profile = device::DeviceProfile{};
    profile.screenSize = {c.screenWidth, 736};
    device::Services::setProfile(profile);
    auto view = TQNoneDataView::create({0, 0, 375, 603}, 0);
    EXPECT_EQ(view->ivPrompt()->frame(), c.picture);
    EXPECT_EQ(view->labTitle()->frame(), c.title);
    EXPECT_EQ(view->labContent()->frame(), c.content);
    // The scaled button values such as 370.8 and 43.2 have no exact binary form, so they are
    // compared with a tolerance.
    const ui::Rect button = view->btnShow()->frame();
    EXPECT_NEAR(button.minX(), c.button.minX(), 1e-9);
    EXPECT_NEAR(button.minY(), c.button.minY(), 1e-9);
    EXPECT_NEAR(button.width(), c.button.width(), 1e-9);
    EXPECT_NEAR(button.height(), c.button.height(), 1e-9);
  }
}

TEST_F(TQNoneDataViewTest, TheContentIsShiftedByTheViewsOwnOriginAndTheStyleIsFixed) {
  auto view = TQNoneDataView::create({0, 64, 375, 603}, 2);
  // The content view repeats the page's own frame, origin included, so inside a page placed at 64
  // the content starts another 64 points down.
  EXPECT_EQ(view->vNone()->frame(), (ui::Rect{0, 64, 375, 603}));
  // A style set after creation does not rebuild the texts: style 2's title stays.
  view->setStyle(11);
  EXPECT_EQ(view->labTitle()->text(), "暂无收藏车辆");
}

TEST_F(TQNoneDataViewTest, TheActionButtonRunsTheCallbackWithItself) {
  auto root = ui::View::create({0, 0, 375, 667});
  auto view = TQNoneDataView::create(root->bounds(), 0);
  root->addSubview(view);
  auto window = qvtest::showInWindow(root);
  qvtest::ViewDriver driver;
  EXPECT_TRUE(driver.tap(view->btnShow()));  // no callback: nothing happens
  ui::Button* tapped = nullptr;
  view->setCallBackBlock([&tapped](ui::Button& button) { tapped = &button; });
  EXPECT_TRUE(driver.tap(view->btnShow()));
  // Comparing addresses shows that the callback gets the tapped button itself.
  EXPECT_EQ(tapped, view->btnShow().get());
}

}  // namespace
