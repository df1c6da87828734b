// The gallery of the screens of one car's operation: the status change form in its three modes,
// the mark-as-sold screen for a car lacking licence and VIN (with photos uploaded, uploading and
// failed) and for one with both, and local recommendation with 0, 3 and an unreadable count and
// with the tip over it, written to <build>/gallery/inventory/. The test checks only that every
// picture was written.

#include <gtest/gtest.h>

#include "app/core/session/UserInfoModel.h"
#include "app/inventory/TQCarSoldView.h"
#include "app/inventory/TQCarSoldViewController.h"
#include "app/inventory/TQEditCarSourceStatusView.h"
#include "app/inventory/TQLocalRecommendViewController.h"
#include "app/inventory/tests/InventoryCars.h"
#include "app/inventory/tests/InventoryScreenTest.h"
#include "app/photos/TQCarSourceUploadView.h"
#include "app/records/TQCarInfoEditModel.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/gallery.h"

namespace inventorytest {
namespace {

class OperationsGalleryTest : public InventoryScreenTest {
 protected:
  std::shared_ptr<TQCarInfoEditModel> car() {
    auto made = carOnSale(daysFromNow(20));
    made->bookpriceText = "18.80";
    made->drivemileageText = "3.50";
    made->viewsText = "126";
    made->isnewcar = 1;
    made->haswarranty = 1;
    made->creditid = 3;
    return made;
  }
  // Opens the screen, lets it settle and writes its picture; then closes it.
  void picture(const std::shared_ptr<TQView>& screen, int option, const char* className,
               const char* state, const std::function<void()>& prepare = {}) {
    open(screen, option);
    if (prepare) prepare();
    qvtest::advance(1);
    harness->settle();
    gallery.addScreen(className, state);
    navigator->closeView(screen, 0);
    qvtest::advance(1);
  }

  qvtest::Gallery gallery{"inventory"};
};

TEST_F(OperationsGalleryTest, StatusFormSoldScreenAndRecommendation) {
  qvtest::clock().set(shanghai(2026, 1, 10, 14, 10));
  for (const char* method : {"延长在售", "已售", "下架"}) {
    picture(TQEditCarSourceStatusView::create(home->bounds(), car(), method), 4,
            "TQEditCarSourceStatusView", method);
  }

  auto photo = [](int shade) {
    ui::Bitmap bitmap(400, 300);
    bitmap.fill({std::uint8_t(60 * shade), 140, 200, 255});
    return ui::Image::create(std::move(bitmap));
  };
  {
    auto lacking = car();
    auto sold = TQCarSoldViewController::create(home->bounds(), lacking);
    picture(sold, 1, "TQCarSoldViewController", "lacking-licence-and-vin", [&] {
      auto& form = *sold->vSold();
      form.addLicensePhoto(photo(1))->setUploadState(3);
      for (unsigned state : {3u, 1u, 2u})
        form.addUploadPhoto(photo(int(state)))->setUploadState(state);
    });
  }
  {
    auto complete = car();
    complete->driverlicenseimage = "http://img.qv.test/lic.jpg";
    complete->vincode = "LSVAB4187E2123456";
    picture(TQCarSoldViewController::create(home->bounds(), complete), 1, "TQCarSoldViewController",
            "with-licence-and-vin");
  }

  auto user = UserInfoModel::loadModel();
  user->ispaydealer = 1;
  ASSERT_TRUE(UserInfoModel::saveModel(user));
  struct Count {
    const char* state;
    const char* answer;
  };
  const Count counts[] = {{"count-0", R"({"returncode":0,"result":0})"},
                          {"count-3", R"({"returncode":0,"result":3})"},
                          {"count-failed", R"({"returncode":0,"result":"3"})"}};
  for (const Count& c : counts) {
    answer("GET", "/wdx/v1/car/GetRecommendPackageLeftTimes.ashx", c.answer);
    auto screen = TQLocalRecommendViewController::create(home->bounds(), car());
    picture(screen, 1, "TQLocalRecommendViewController", c.state, [&] {
      qvtest::runUntil([&] {
        return screen->slots() &&
               screen->tipsNumLabel()->text() != TQLocalRecommendViewController::kLoadingCount;
      });
    });
  }
  user->ispaydealer = 0;
  ASSERT_TRUE(UserInfoModel::saveModel(user));
  auto tipped = TQLocalRecommendViewController::create(home->bounds(), car());
  picture(tipped, 1, "TQRecommendMemberTipView", "over-recommendation", [&] {
    qvtest::runUntil([&] {
      return tipped->tipsNumLabel()->text() != TQLocalRecommendViewController::kLoadingCount;
    });
  });
}

}  // namespace
}  // namespace inventorytest
