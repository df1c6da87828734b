// The gallery of the catalogue's screens: the city picker slid in over the screen that opened it,
// written to <build>/gallery/catalogue/<Class>-<state>.png for people to look at. The test checks
// only that every picture was written.

#include <gtest/gtest.h>

#include "app/catalogue/TQSelectCityViewController.h"
#include "app/core/session/TQAreaModel.h"
#include "app/uikit/TQView.h"
#include "app/uikit/TQViewController.h"
#include "platform/ui/color.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/gallery.h"
#include "tests/support/ui/screen_harness.h"

namespace {

TEST(CatalogueGalleryTest, CityPicker) {
  qvtest::ScreenHarness harness(qvtest::Phone::Standard);
  auto navigator = TQViewController::create();
  TQViewController::setSharedNavigator(navigator);
  harness.show(navigator->view());
  auto home = TQView::create(navigator->vMain()->bounds());
  home->setBackgroundColor(ui::Color::white());
  navigator->openView(home, 0, 0);
  auto picker = TQSelectCityViewController::create(navigator->vMain()->bounds(), 0, false,
                                                   TQAreaModel::areaModelWithCityid("440100"));
  navigator->openView(picker, 0, 0);
  qvtest::advance(TQSelectCityViewController::kSlideDuration);
  harness.settle();
  qvtest::Gallery("catalogue").addScreen("TQSelectCityViewController", "open");

  picker->closeSelf();
  qvtest::advance(TQSelectCityViewController::kSlideDuration);
  harness.settle();
  qvtest::advance(TQViewController::durationOfOption(0));
  harness.settle();
  TQViewController::setSharedNavigator(nullptr);
  picker.reset();
  home.reset();
  navigator.reset();
  harness.close();
}

}  // namespace
