// The gallery of the city picker's levels, slid in over the screen that opened it: level 0 on
// both screen widths, with the search bar, a hot-area group, a province's cities with the current
// city ticked and a city's counties. Written to <build>/gallery/catalogue/ for people to look at;
// the test checks only that every picture was written.

#include <gtest/gtest.h>

#include "app/catalogue/KZLocationHelper.h"
#include "app/catalogue/TQAreaListModel.h"
#include "app/catalogue/TQCityModel.h"
#include "app/catalogue/TQHotAreaModel.h"
#include "app/catalogue/TQProvinceModel.h"
#include "app/catalogue/TQSelectCityViewController.h"
#include "app/core/session/TQAreaModel.h"
#include "app/uikit/KZMutableTableView.h"
#include "app/uikit/TQView.h"
#include "app/uikit/TQViewController.h"
#include "platform/ui/color.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/gallery.h"
#include "tests/support/ui/screen_harness.h"

namespace {

struct Picture {
  const char* state;
  qvtest::Phone phone;
  unsigned type;
  bool searchBar;
  // Rows chosen one after another: a province id, then a city id (0: none).
  int64_t province;
  int64_t city;
};

TEST(CityPickerGalleryTest, Levels) {
  const Picture pictures[] = {
      {"level0", qvtest::Phone::Standard, 0, false, 0, 0},
      {"level0-320", qvtest::Phone::Small, 0, false, 0, 0},
      {"search-bar", qvtest::Phone::Standard, 1, true, 0, 0},
      {"hot-group", qvtest::Phone::Standard, 0, false, -1, 0},
      {"province", qvtest::Phone::Standard, 0, false, 440000, 0},
      {"counties", qvtest::Phone::Standard, 3, false, 440000, 440100},
  };
  TQCityModel::setCurrentLocationCity(TQCityModel::loadModelByCityId(110100));
  for (const char* city : {"310100", "440300"}) {
    TQAreaModel::setRecentlyArea(TQAreaModel::areaModelWithCityid(city));
  }
  for (const auto& p : pictures) {
    SCOPED_TRACE(p.state);
    qvtest::ScreenHarness harness(p.phone);
    auto navigator = TQViewController::create();
    TQViewController::setSharedNavigator(navigator);
    harness.show(navigator->view());
    auto home = TQView::create(navigator->vMain()->bounds());
    home->setBackgroundColor(ui::Color::white());
    navigator->openView(home, 0, 0);
    auto picker = TQSelectCityViewController::create(navigator->vMain()->bounds(), p.type,
                                                     p.searchBar,
                                                     TQAreaModel::areaModelWithCityid("440100"));
    navigator->openView(picker, 0, 0);
    qvtest::advance(TQSelectCityViewController::kSlideDuration);
    harness.settle();
    auto choose = [&](const std::shared_ptr<base::Model>& row, const char* title, int64_t level) {
      qvtest::advance(1);  // past the tap debounce
      picker->didSelectModel(row, title, {0, 0}, level);
      harness.settle();
      qvtest::advance(KZMutableTableView::kSlideDuration);
      harness.settle();
    };
    if (p.province == -1) {
      choose(std::shared_ptr<base::Model>(TQAreaListModel::loadModel()->HotAera.at(3)), "", 0);
    } else if (p.province != 0) {
      choose(std::shared_ptr<base::Model>(TQProvinceModel::loadModelByProvinceId(p.province)), "G", 0);
    }
    if (p.city != 0) choose(std::shared_ptr<base::Model>(TQCityModel::loadModelByCityId(p.city)), "", 1);
    EXPECT_FALSE(qvtest::Gallery("catalogue")
                     .addScreen("TQSelectCityViewController", p.state)
                     .empty());

    picker->closeSelf();
    qvtest::advance(TQSelectCityViewController::kSlideDuration);
    harness.settle();
    qvtest::advance(TQViewController::durationOfOption(0));
    harness.settle();
    KZLocationHelper::shareLocationHelper()->stopLocation();
    TQViewController::setSharedNavigator(nullptr);
    picker.reset();
    home.reset();
    navigator.reset();
    harness.close();
  }
}

}  // namespace
