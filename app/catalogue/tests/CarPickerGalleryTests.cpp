// The gallery of the car picker: each level slid in over the screen that opened it, written to
// <build>/gallery/catalogue/TQSelectCarViewController-<state>.png for people to look at. The test
// checks only that every picture was written.

#include <gtest/gtest.h>

#include "app/catalogue/TQCarPickerCells.h"
#include "app/catalogue/TQSelectCarViewController.h"
#include "app/uikit/TQView.h"
#include "app/uikit/TQViewController.h"
#include "platform/ui/button.h"
#include "platform/ui/color.h"
#include "platform/ui/index_bar.h"
#include "platform/ui/label.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/gallery.h"
#include "tests/support/ui/screen_harness.h"

namespace {

// Takes the picker's answer and drops it, since the pictures matter here and not the chosen car.
class Ignore : public TQSelectCarViewControllerDelegate {
 public:
  void selectCarViewController(TQSelectCarViewController&,
                               std::shared_ptr<TQSelectedCarModel>) override {}
};

TEST(CarPickerGalleryTest, EachLevel) {
  qvtest::ScreenHarness harness(qvtest::Phone::Standard);
  auto navigator = TQViewController::create();
  TQViewController::setSharedNavigator(navigator);
  harness.show(navigator->view());
  auto home = TQView::create(navigator->vMain()->bounds());
  home->setBackgroundColor(ui::Color::white());
  auto title = ui::Label::create({0, 20, 375, 44});
  title->setText("车源");
  title->setTextAlignment(ui::TextAlignment::Center);
  home->addSubview(title);
  navigator->openView(home, 0, 0);
  auto ignore = std::make_shared<Ignore>();
  qvtest::Gallery gallery("catalogue");
  auto& driver = harness.driver();
  auto settle = [&](double seconds) {
    qvtest::advance(seconds);
    harness.settle();
  };
  // A label directly inside an index bar is passed over, so a text that also stands in the index
  // finds the row. The wait lets the next level finish sliding in before a picture or another tap.
  auto tapText = [&](const std::string& text) {
    driver.tap(driver.findOne<ui::Label>([&](const ui::Label& label) {
      return label.text() == text && !dynamic_cast<ui::IndexBar*>(label.superview().get());
    }));
    settle(0.35);
  };

  // Type 0 writes brands, series and specs. Type 1 writes only its specs, so the two rounds give
  // four pictures.
  for (unsigned numberType : {0u, 1u}) {
    auto picker = TQSelectCarViewController::create(0, numberType);
    picker->setDelegate(ignore);
    navigator->presentViewController(picker, false);
    harness.settle();
    settle(0.35);
    // Keeps the second round from writing over the first one's picture: "specs", then
    // "specs-single".
    const std::string mode = numberType == 0 ? "" : "-single";
    if (numberType == 0) gallery.addScreen("TQSelectCarViewController", "brands");
    tapText("奥迪");
    if (numberType == 0) {
      gallery.addScreen("TQSelectCarViewController", "series");
      // With type 0 the specs are opened by the cell's button; with type 1 a tap on the series
      // name is enough.
      driver.tap(driver
                     .findOne<TQSeriesCell>([](const TQSeriesCell& cell) {
                       return cell.labTitle()->text() == "奥迪A4L";
                     })
                     ->btnMore());
      settle(0.35);
      tapText("2017款 Plus 40 TFSI 进取型");
    } else {
      tapText("奥迪A4L");
    }
    gallery.addScreen("TQSelectCarViewController", "specs" + mode);
    // The picker must be gone before the next round presents its own over the same home screen.
    picker->closeSelf();
    settle(0.35);
    settle(0.35);
  }
  // Takes back the shared navigator, so that a later test does not meet this one, then lets go of
  // the views before the harness closes.
  TQViewController::setSharedNavigator(nullptr);
  title.reset();
  home.reset();
  navigator.reset();
  harness.close();
}

}  // namespace
