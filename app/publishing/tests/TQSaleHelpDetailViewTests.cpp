/*
 * Opens a web help page over another screen and sends its back button two taps 0.2 seconds apart,
 * to show that one screen closes and not two.
 */
#include <gtest/gtest.h>

#include "app/publishing/TQSaleHelpDetailView.h"
#include "app/publishing/tests/PublishingPhone.h"
#include "app/uikit/TQTopBar.h"
#include "app/web/TQWebViewController.h"
#include "platform/ui/button.h"

namespace publishingtest {
namespace {

TEST(TQSaleHelpDetailViewTest, TwoBackTapsWithinTheDebounceCloseOnce) {
  PublishingPhone phone;
  auto below = TQView::create(phone.bounds());
  phone.open(below, 1, 0);
  qvtest::advance(1);  // past any earlier tap
  auto help = TQSaleHelpDetailView::create(phone.bounds(), "about:blank");
  phone.open(help, 1, 0);
  EXPECT_EQ(help->vWebView()->frame(), ui::Rect(0, 64, 375, 603));
  EXPECT_EQ(help->subviews().front(), help->tbTop());
  auto& back = *help->tbTop()->btnLeft();
  back.sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
  qvtest::advance(0.2);
  back.sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
  phone.settle();
  // Had the second tap closed a screen as well, a single TQView would be left. The next check
  // compares the object, because both remaining screens share that class name.
  EXPECT_EQ(phone.stack(), (std::vector<std::string>{"TQView", "TQView"}));
  EXPECT_EQ(phone.navigator->vMain()->subviews().back(), below);
  help.reset();
}

}  // namespace
}  // namespace publishingtest
