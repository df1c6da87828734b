// Pictures of the account screens and of the screens that start a sync after a publish, for
// people to look at.

#include <gtest/gtest.h>

#include "app/core/session/UserInfoModel.h"
#include "app/distribution/TQAdditionalView.h"
#include "app/distribution/TQAutoSyncVeiwController.h"
#include "app/distribution/TQSaleCarAssistantViewController.h"
#include "app/distribution/TQThirdAccountBindingViewController.h"
#include "app/distribution/tests/SiteAccountTest.h"
#include "app/uikit/TQViewController.h"
#include "platform/ui/button.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/switch_control.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/gallery.h"

namespace synctest {
namespace {

// Pictures are taken only after the awaited view exists and the overlay is gone. settleList()
// keeps that order: it waits for the condition, lets three seconds run, dismisses the overlay, and
// settles again so that the removal is drawn too.
class SiteAccountGalleryTest : public SiteAccountTest {
 protected:
  // Waits until the list shows and the overlay has gone.
  void settleList(const std::function<bool()>& shown) {
    ASSERT_TRUE(qvtest::runUntil(shown));
    settle(3);
    ui::ProgressHUD::dismiss();
    settle();
  }
  qvtest::Gallery gallery{"distribution"};
};

TEST_F(SiteAccountGalleryTest, AccountScreens) {
  auto assistant = TQSaleCarAssistantViewController::create(navigator->vMain()->bounds());
  navigator->openView(assistant, 1, 0);
  settleList([&] { return assistant->vAssistant() != nullptr; });
  gallery.addScreen("TQSaleCarAssistantViewController", "list");

  // This site is scripted as unbound and with client login, so its form first fetches the "info"
  // template and then the code picture named in it. The request for /code.php is therefore the
  // sign that the form has got that far.
  tapText("赶集好车");
  ASSERT_TRUE(qvtest::runUntil([&] { return !server.requestsFor("/code.php").empty(); }));
  settle(3);
  gallery.addScreen("TQThirdAccountBindingViewController", "form");
  auto binding = std::dynamic_pointer_cast<TQThirdAccountBindingViewController>(
      navigator->vMain()->subviews().back());
  // The code row is switched on directly, so this picture needs no login attempt that the site
  // refuses.
  binding->vBinding()->showVerCodeItem(true);
  settle();
  gallery.addScreen("TQThirdAccountBindingViewController", "form-with-code");
  // Moving the pointer gives up the test's own reference; a copy kept here would hold the screen
  // alive and fail the check.
  closeAndCheckFreed(std::move(binding));

  qvtest::advance(1);
  tapText("58同城");
  settle(3);
  gallery.addScreen("TQThirdAccountBindingViewController", "bound");
  closeAndCheckFreed(std::static_pointer_cast<TQView>(navigator->vMain()->subviews().back()));
  closeAndCheckFreed(std::move(assistant));
}

TEST_F(SiteAccountGalleryTest, PublishSyncScreens) {
  for (int flag : {10, 0}) {
    // The stored user is changed in one field and saved before the screen is created, so the rest
    // of the session stays as SetUp() left it.
    auto user = UserInfoModel::loadModel();
    user->isfreetrial = flag;
    ASSERT_TRUE(UserInfoModel::saveModel(user));
    auto screen = TQAutoSyncVeiwController::create(navigator->vMain()->bounds());
    navigator->openView(screen, 1, 0);
    settleList([&] { return screen->vAssistant() != nullptr; });
    gallery.addScreen("TQAutoSyncVeiwController", flag == 10 ? "free-review" : "in-review");
    closeAndCheckFreed(std::move(screen));
  }

  // SyncDriverTest answers this path with an HTML page; here the form gets a PNG that it can draw.
  server.on("GET", "/LoginCheckCode.ashx", picture);
  auto form = TQAdditionalView::create(navigator->vMain()->bounds());
  navigator->openView(form, 1, 0);
  settle(3);
  gallery.addScreen("TQAdditionalView", "switch-off");
  ASSERT_TRUE(driver().tap(driver().findOne<ui::Button>("深色")));
  settle(1);
  gallery.addScreen("TQAdditionalView", "dark-chosen");
  // The predicate accepts any switch, so the control is picked by its type alone.
  auto toggle = driver().findOne<ui::Switch>([](auto&) { return true; });
  ASSERT_TRUE(driver().tap(toggle));
  // Turning the switch on makes the form ask for the code picture, so the test waits for that
  // request before it takes the last picture.
  ASSERT_TRUE(qvtest::runUntil([&] { return !requestsOf("/LoginCheckCode.ashx").empty(); }));
  settle(3);
  gallery.addScreen("TQAdditionalView", "switch-on");
  closeAndCheckFreed(std::move(form));
}

}  // namespace
}  // namespace synctest
