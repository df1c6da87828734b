// The loading view: picture and text centred as one block, the endless spin with reload off, and
// the reload tap behind the application-wide debounce.

#include <gtest/gtest.h>

#include <cmath>

#include "app/core/util/OMG.h"
#include "app/core/util/StringUtil.h"
#include "app/uikit/KZLoadingView.h"
#include "platform/ui/image.h"
#include "platform/ui/image_bitmap.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/layer.h"
#include "platform/ui/window.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/view_driver.h"

namespace {

std::shared_ptr<ui::Image> picture() { return ui::Image::create(ui::Bitmap(40, 40), 1); }

TEST(KZLoadingViewTest, CentresPictureAndTextAsOneBlock) {
  const std::string twoLines = "加载失败，请检查您的网络设置后点击屏幕重新加载，或者稍后再试一次吧";
  const double wrapped =
      StringUtil::sizeWithFontEX(twoLines, ui::Font::boldSystemFont(14), {280, 10000}, 1).height;
  ASSERT_GT(wrapped, 20);  // more than one line within 280
  struct Case {
    const char* name;
    std::optional<std::string> title;
    double textHeight;
  };
  const Case cases[] = {
      {"no title", std::nullopt, 20},
      {"empty title", "", 0},
      {"two lines", twoLines, wrapped},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto view = KZLoadingView::create({0, 0, 300, 400}, c.title, picture());
    const double top = (400 - 40 - c.textHeight - 15) / 2;
    EXPECT_DOUBLE_EQ(view->imageView()->frame().minY(), top);
    EXPECT_DOUBLE_EQ(view->imageView()->frame().minX(), 130);
    EXPECT_DOUBLE_EQ(view->titleLabel()->frame().minY(), top + 40 + 15);
    EXPECT_DOUBLE_EQ(view->titleLabel()->frame().height(), c.textHeight);
    EXPECT_DOUBLE_EQ(view->titleLabel()->frame().width(), 280);
  }
  // Without a picture, a point at the centre; a new size centres again but keeps the label's
  // width.
  auto bare = KZLoadingView::create({0, 0, 300, 400});
  EXPECT_EQ(bare->imageView()->frame(), (ui::Rect{150, (400 - 20 - 15) / 2.0, 0, 0}));
  bare->setFrame({0, 0, 200, 200});
  EXPECT_DOUBLE_EQ(bare->imageView()->frame().minX(), 100);
  EXPECT_DOUBLE_EQ(bare->titleLabel()->frame().width(), 280);
}

TEST(KZLoadingViewTest, SpinsHalfATurnPerFourTenthsWithReloadOff) {
  auto root = ui::View::create({0, 0, 375, 667});
  auto view = KZLoadingView::create(root->bounds(), "努力加载中...", picture());
  root->addSubview(view);
  auto window = qvtest::showInWindow(root);
  qvtest::ViewDriver driver;
  int reloads = 0;
  view->setBlockReload([&reloads](KZLoadingView&) { ++reloads; });

  driver.wait(1);
  EXPECT_TRUE(driver.tap(view));  // a new view reloads although the flag reads NO
  EXPECT_EQ(reloads, 1);
  EXPECT_FALSE(view->enableReload());

  view->startLoadAnimation();
  const auto& layer = view->imageView()->layer();
  ASSERT_NE(layer->animationForKey("loadingAnimation"), nullptr);
  auto angle = [&] { return std::get<double>(*layer->presentationValue("transform.rotation.z")); };
  driver.wait(0.2);
  EXPECT_NEAR(angle(), M_PI / 2, 1e-6);
  driver.wait(0.6);
  EXPECT_NEAR(angle(), 2 * M_PI, 1e-6);  // cumulative: on past the half turn
  driver.wait(1);
  driver.tap(view);
  EXPECT_EQ(reloads, 1);

  view->stopLoadAnimation();
  EXPECT_EQ(layer->animationForKey("loadingAnimation"), nullptr);
  EXPECT_TRUE(view->enableReload());
  driver.wait(1);
  driver.tap(view);
  EXPECT_EQ(reloads, 2);
  // Within the debounce of that accepted tap, another does nothing.
  driver.wait(0.1);
  driver.tap(view);
  EXPECT_EQ(reloads, 2);
}

TEST(KZLoadingViewTest, ASpinningViewIsFreedWithItsScreen) {
  std::weak_ptr<KZLoadingView> weak;
  {
    auto root = ui::View::create({0, 0, 375, 667});
    auto view = KZLoadingView::create(root->bounds(), "努力加载中...", picture());
    root->addSubview(view);
    view->startLoadAnimation();
    weak = view;
  }
  qvtest::advance(1);
  EXPECT_TRUE(weak.expired());
}

}  // namespace
