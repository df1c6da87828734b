// The gallery of the shell: the home tab over its page and the update offer, written to
// <build>/gallery/shell/<Class>-<state>.png for people to look at. The test checks only that
// every picture was written.

#include <gtest/gtest.h>

#include "app/core/session/TQAreaModel.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/LaunchApplication.h"
#include "app/shell/tests/ShellTest.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/web/web_view_base.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/gallery.h"
#include "tests/support/ui/view_driver.h"

namespace {

using shelltest::ShellTest;

class ShellGalleryTest : public ShellTest {};

TEST_F(ShellGalleryTest, HomeTabAndUpdateOffer) {
  server.on(
      "GET", "/wdx/index/",
      qvtest::Reply::text("<html><body style='font: 16px sans-serif; margin: 16px'>"
                          "<h3>石家庄 · 今日新上车源 128 辆</h3><p>2016款 朗逸 1.6L 8.68万</p>"
                          "</body></html>",
                          "text/html; charset=utf-8"));
  auto area = std::make_shared<TQAreaModel>();
  area->setValuesForKeys({{"pid", "5"}, {"pName", "河北"}, {"cid", "501"}, {"cName", "石家庄"}});
  TQAreaModel::setCurrentArea(area);
  signIn(1);
  launchApplication();
  passLaunchHost();
  // The home tab's page, drawn however long the machine takes.
  qvtest::ViewDriver driver;
  auto loaded = [](const ui::View& view) {
    auto page = dynamic_cast<const web::WebViewBase*>(&view);
    return page && page->request() && !page->isLoading();
  };
  ASSERT_TRUE(qvtest::runUntil([&] { return !driver.findAll(loaded).empty(); }));

  qvtest::Gallery gallery("shell");
  gallery.addScreen("TQHomeView", "city");

  analytics().setUpdateReply(
      {{"version", "9.1"}, {"update_log", "1. 首页按城市展示车源\n2. 修复已知问题"}});
  AppDelegate::sharedAppDelegate()->checkUpdateWithToast(true);
  qvtest::drainMainLoop();
  qvtest::advance(0.5);
  gallery.addScreen("AppDelegate", "update-offer");
}

}  // namespace
