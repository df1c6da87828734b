#pragma once
// What the leads galleries share, over any of the leads screen fixtures: the "leads" gallery, a
// picture once the screen has settled, a tap past the tap guard, and the three desired series the
// follow-up forms are pictured with.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/catalogue/TQSelectCarViewController.h"
#include "app/catalogue/TQSelectedCarModel.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/gallery.h"

namespace leadstest {

template <class ScreenTest>
class LeadsGallery : public ScreenTest {
 protected:
  qvtest::Gallery gallery{"leads"};
  void picture(const char* className, const char* state) {
    this->settle();
    gallery.addScreen(className, state);
  }
  void tapAfterGuard(const std::shared_ptr<ui::View>& view) {
    qvtest::advance(1);
    this->driver().tap(view);
  }
  // Picks three series on the series picker the form has opened, then closes it.
  void pickThreeSeries(TQSelectCarViewControllerDelegate& form) {
    auto picker = std::dynamic_pointer_cast<TQSelectCarViewController>(
        this->navigator->presentedViewController());
    ASSERT_TRUE(picker);
    int n = 0;
    for (const char* name : {"宝马3系", "奥迪A4L", "朗逸"}) {
      auto car = std::make_shared<TQSelectedCarModel>();
      car->mBrand->BrandId = std::to_string(++n);
      car->mSeries->SeriesId = std::to_string(n * 10);
      car->mSeries->Name = name;
      form.selectCarViewController(*picker, car);
    }
    picker->closeSelf();
  }
};

}  // namespace leadstest
