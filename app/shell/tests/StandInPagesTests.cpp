#include <gtest/gtest.h>

#include "app/core/network/KZNetworkManager.h"
#include "app/shell/LaunchApplication.h"
#include "app/shell/MainViewController.h"
#include "app/shell/tests/ShellTest.h"
#include "app/shop/TQShopModuleViewCell.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQTabPageView.h"
#include "app/uikit/TQTopBar.h"
#include "platform/device/standin/application_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/button.h"
#include "platform/ui/color.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_hud.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/view_driver.h"
#include "tests/support/ui/view_tree_dump.h"

namespace {

using shelltest::ShellTest;
using Names = std::vector<std::string>;

class StandInPagesTest : public ShellTest {};

// The screens that links open before their subsystems are built are honest pages: full width and
// white over the home screen (which slides half aside below them), titled, with a back button
// that closes them for good.
TEST_F(StandInPagesTest, LinkedPageIsWhiteTitledAndItsBackButtonClosesIt) {
  const struct {
    const char* link;
    const char* screen;
    const char* title;
    ui::Color background = ui::Color::white();
  } cases[] = {
      // The own car lists, the new sales chances and the notices stand on the screens' light grey.
      {"tesmarin://x/carlistonsale", "TQCarStatusListView", "在售车源",
       ui::Color::fromRGB(236, 238, 240)},
      {"tesmarin://x/salechance", "TQSalesChanceController", "新商机",
       ui::Color::fromRGB(236, 238, 240)},
      {"tesmarin://x/msglist", "TQSysNotiList", "系统通知", ui::Color::fromRGB(236, 238, 240)},
      {"tesmarin://x/mystaff", "TQShopSalesListView", "员工管理", ui::Color::fromRGB(236, 238, 240)},
  };
  signIn(1);
  launchApplication();
  passLaunchHost();
  auto& intake = device::StandIns::application();
  auto navigator = MainViewController::sharedVCMain();
  const ui::Rect full = navigator->vMain()->bounds();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    // Links are followed when the application comes back from the background.
    intake.enterBackground();
    intake.openURLFromApplication(c.link);
    qvtest::advance(0.5);
    ASSERT_EQ(navigatorStack(), (Names{"TQMainView", c.screen}));
    auto page = std::dynamic_pointer_cast<TQTabPageView>(navigator->vMain()->subviews().back());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->frame(), full);
    EXPECT_EQ(page->backgroundColor(), c.background);
    const std::string tree = qvtest::dumpViewTree(*page);
    EXPECT_EQ(tree.rfind(std::string(c.screen) + " " + ui::toString(full), 0), 0u) << tree;
    EXPECT_NE(tree.find("text=\"" + std::string(c.title) + "\""), std::string::npos) << tree;
    EXPECT_NE(tree.find("text=\"返回\""), std::string::npos) << tree;

    // The notices and the staff load behind a blocking overlay: cancelled, and let go.
    if (std::string_view(c.screen) == "TQSysNotiList" ||
        std::string_view(c.screen) == "TQShopSalesListView") {
      AMToastView::toastView()->onClickCancle();
      ui::ProgressHUD::dismiss();
      qvtest::advance(1);
    }
    qvtest::ViewDriver driver;
    ASSERT_TRUE(driver.tap(page->topBar()->btnLeft()));
    std::weak_ptr<ui::View> weak = page;
    page.reset();
    qvtest::advance(0.5);
    EXPECT_TRUE(weak.expired()) << c.screen << " was not freed";
    EXPECT_EQ(navigatorStack(), (Names{"TQMainView"}));
  }
}

// The shop page's tile "估价查询" opens the valuation form over it from the right.
TEST_F(StandInPagesTest, ShopItemOpensTheValuationForm) {
  signIn(1);
  launchApplication();
  passLaunchHost();
  auto& intake = device::StandIns::application();
  intake.enterBackground();
  intake.openURLFromApplication("tesmarin://tool");
  qvtest::advance(0.5);
  ASSERT_EQ(navigatorStack(), (Names{"TQMainView", "TQShopViewController"}));
  qvtest::ViewDriver driver;
  qvtest::advance(0.5);  // past the tap debounce
  // The shop's answers rebuild its grids: a rebuild during the tap would take the tile away.
  ASSERT_TRUE(
      qvtest::runUntil([] { return KZNetworkManager::sharedManager().operationCount() == 0; }));
  ASSERT_TRUE(driver.tap(driver.findOne<TQShopModuleViewCell>(
      [](const TQShopModuleViewCell& tile) { return tile.labName()->text() == "估价查询"; })));
  qvtest::advance(0.5);
  ASSERT_EQ(navigatorStack(), (Names{"TQMainView", "TQShopViewController", "TQEvaluationView"}));
  auto navigator = MainViewController::sharedVCMain();
  EXPECT_EQ(navigator->vMain()->subviews().back()->frame(), navigator->vMain()->bounds());
  EXPECT_NE(driver.findOne<ui::Label>("请完整填写信息，以便准确估价"), nullptr);
}

}  // namespace
