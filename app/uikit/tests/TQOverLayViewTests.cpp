// The overlay lets its delegate choose, touch by touch, who takes a touch; without one (or once
// it is gone) touches pass to the views below.

#include <gtest/gtest.h>

#include "app/uikit/TQOverLayView.h"
#include "platform/ui/button.h"
#include "platform/ui/window.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/view_driver.h"

namespace {

class LeftHalfDelegate : public OverLayViewDelegate {
 public:
  std::shared_ptr<ui::View> catcher;
  std::shared_ptr<ui::View> overLayViewDidHitPoint(TQOverLayView&, const ui::Point& point,
                                                   const ui::Event*) override {
    return point.x < 187 ? catcher : nullptr;
  }
};

TEST(TQOverLayViewTest, TheDelegateChoosesAndWithoutOneTouchesPassThrough) {
  auto root = ui::View::create({0, 0, 375, 667});
  auto below = ui::Button::create({0, 0, 375, 667});
  auto overlay = TQOverLayView::create(root->bounds());
  root->addSubview(below);
  root->addSubview(overlay);
  auto window = qvtest::showInWindow(root);
  qvtest::ViewDriver driver;

  EXPECT_EQ(driver.tapAt({100, 300}), below);
  auto delegate = std::make_shared<LeftHalfDelegate>();
  delegate->catcher = overlay;
  overlay->setDelegate(delegate);
  EXPECT_EQ(driver.tapAt({100, 300}), overlay);
  EXPECT_EQ(driver.tapAt({300, 300}), below);  // nil for that point
  delegate.reset();
  EXPECT_EQ(driver.tapAt({100, 300}), below);  // the delegate is gone
}

}  // namespace
