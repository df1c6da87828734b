// The gallery of the shop's map page: the page with its pin, the pin's callout, and the choice
// sheet with every map application installed, written to
// <build>/gallery/catalogue/TQMapView-<state>.png.

#include <gtest/gtest.h>

#include "app/catalogue/TQMapView.h"
#include "app/records/TQBusinessInfoModel.h"
#include "app/uikit/TQViewController.h"
#include "platform/device/map_view.h"
#include "platform/device/standin/application_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/net/reachability.h"
#include "platform/ui/action_sheet.h"
#include "platform/ui/button.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/gallery.h"
#include "tests/support/ui/screen_harness.h"

namespace {

TEST(MapGalleryTest, ShopMapAndItsSheet) {
  // The forced status, like the shared navigator and the installed applications below, is set
  // through static calls and not on a local object, so the forced status has to be cleared again
  // at the end of the test.
  net::Reachability::forceStatus(net::NetworkStatus::ReachableViaWiFi);
  // Both applications are registered before the page opens, so the choice sheet can offer them.
  device::StandIns::application().installApplication("baidumap");
  device::StandIns::application().installApplication("iosamap");
  qvtest::ScreenHarness harness(qvtest::Phone::Standard);
  auto navigator = TQViewController::create();
  TQViewController::setSharedNavigator(navigator);
  harness.show(navigator->view());
  auto info = std::make_shared<TQBusinessInfoModel>();
  info->latitude = 23.135f;
  info->longtitude = 113.276f;
  info->username = "宏达车行";
  info->address = "天河路1号";
  navigator->openView(TQMapView::create(navigator->vMain()->bounds(), info), 0, 0);
  harness.settle();
  qvtest::Gallery gallery("catalogue");
  gallery.addScreen("TQMapView", "shop");

  auto& driver = harness.driver();
  // The pin is looked up by the username of the record above. It must be tapped first, because the
  // navigation button tapped next belongs to its callout.
  driver.tap(driver.findOne<device::PinAnnotationView>("宏达车行"));
  gallery.addScreen("TQMapView", "callout");

  driver.tap(driver.findOne<ui::Button>("导航"));
  // Waiting out the slide lets the picture show the sheet at rest and not halfway up.
  driver.wait(ui::ActionSheet::kSlideDuration);
  gallery.addScreen("TQMapView", "navigation-sheet");

  driver.tap(driver.findOne<ui::Button>("取消"));
  driver.wait(ui::ActionSheet::kSlideDuration);
  // The shared slot is emptied before the local reference goes, so code that asks for the
  // navigator later does not get this test's.
  TQViewController::setSharedNavigator(nullptr);
  navigator.reset();
  harness.close();
  net::Reachability::clearForcedStatus();
}

}  // namespace
