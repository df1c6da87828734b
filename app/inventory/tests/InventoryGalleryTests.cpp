// The gallery of the own-car views: the card in every style and case (the expiry warning, a car
// being recommended, a clue user's card, a two-line rejection reason, drafts without and with a
// local photo), the "更多" panel open with its title, and the picker in both modes, written to
// <build>/gallery/inventory/<Class>-<state>.png for people to look at. The test checks only that
// every picture was written.

#include <gtest/gtest.h>

#include "app/core/storage/TQCacheManager.h"
#include "app/inventory/TQCarOperateView.h"
#include "app/inventory/TQCarSourceViewCell.h"
#include "app/inventory/TQSalersListView.h"
#include "app/inventory/tests/InventoryCars.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/records/TQFilterModel.h"
#include "app/uikit/TQViewController.h"
#include "platform/ui/image.h"
#include "platform/ui/screen.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/gallery.h"
#include "tests/support/ui/screen_harness.h"

namespace {

// Each call builds a new car from carOnSale, so a change made for one picture can't reach another.
// daysLeft counts from the test's clock: 3 gives the car of the expiry warning, 40 the ordinary
// one. The view count becomes 126 instead of 12.
std::shared_ptr<TQCarInfoEditModel> galleryCar(double daysLeft) {
  auto car = inventorytest::carOnSale(inventorytest::daysFromNow(daysLeft));
  car->viewsText = "126";
  return car;
}

TEST(InventoryGalleryTest, CardsPanelAndPicker) {
  qvtest::Gallery gallery{"inventory"};
  // Stored before the loop because the draft-localphoto card names this same file in imgurls.
  ASSERT_TRUE(TQCacheManager::saveImageWhitName("local_gallery.png",
                                                *ui::Image::named("carsource_solded")->pngData()));
  struct Card {
    const char* state;
    unsigned style;
    bool isclue;
    // Applied to a fresh 40-day car before the cell gets it. Left empty where that car is already
    // right.
    std::function<void(TQCarInfoEditModel&)> change;
  };
  // The changes that assign *galleryCar(3) replace the whole car, so a field set before such an
  // assignment would be lost; the others touch one field. The onsale-warning and onsale-clue rows
  // have the same car and style and differ only in the signed-in dealer.
  const Card cards[] = {
      {"onsale", TQCarStatusListViewStyleOnSale, false, {}},
      {"onsale-warning", TQCarStatusListViewStyleOnSale, false,
       [](auto& car) { car = *galleryCar(3); }},
      {"onsale-recommending", TQCarStatusListViewStyleOnSale, false,
       [](auto& car) { car.isrecommend = "10"; }},
      {"onsale-clue", TQCarStatusListViewStyleOnSale, true,
       [](auto& car) { car = *galleryCar(3); }},
      {"rejected", TQCarStatusListViewStyleRejected, false,
       [](auto& car) {
         // The adjacent literals join into one string without a line break, so a second line on
         // the card comes only from wrapping at its width.
         car.errortextText =
             "车辆照片不清晰，请重新上传车辆左前方、正后方和内"
             "饰照片后再次提交审核，谢谢配合";
       }},
      {"sold", TQCarStatusListViewStyleSold, false, {}},
      {"draft-nophoto", TQCarStatusListViewStyleDrafts, false, {}},
      {"draft-localphoto", TQCarStatusListViewStyleDrafts, false,
       [](auto& car) { car.imgurls = "local_gallery.png"; }},
      {"inreview", TQCarStatusListViewStyleInReview, false, {}},
      {"takendown", TQCarStatusListViewStyleTakenDown, false, {}},
  };
  for (const auto& c : cards) {
    qvtest::ScreenHarness harness(qvtest::Phone::Standard);
    // The cell is never handed isclue; it can learn of it only through the saved user, so the
    // sign-in comes before the cell is made.
    inventorytest::signInDealer(c.isclue);
    auto car = galleryCar(40);
    // Calling an empty std::function throws, hence the test.
    if (c.change) c.change(*car);
    const double width = ui::Screen::main().bounds().width();
    auto cell = TQCarSourceViewCell::create("car", c.style, width);
    cell->setCarInfo(car, c.style);
    // The height is worked out from the car as changed and the same width the cell was made with,
    // so this has to follow the change.
    cell->setFrame({0, 0, width, TQCarSourceViewCell::GetSourceViewHeight(c.style, *car, width)});
    gallery.add("TQCarSourceViewCell", c.state, harness.show(cell));
  }
  {
    qvtest::ScreenHarness harness(qvtest::Phone::Standard);
    // A list page under the panel, for the backdrop to blur.
    auto page = ui::View::create(ui::Screen::main().bounds());
    page->setBackgroundColor(ui::Color::white());
    const double width = page->bounds().width();
    // Cards 128 high every 136 points leave gaps of 8: the tops are at 64, 200, 336 and 472, and
    // the last card ends at 600.
    for (int row = 0; row < 4; ++row) {
      auto cell = TQCarSourceViewCell::create("car", TQCarStatusListViewStyleOnSale, width);
      cell->setCarInfo(galleryCar(40), TQCarStatusListViewStyleOnSale);
      cell->setFrame({0, 64 + row * 136.0, width, 128});
      page->addSubview(cell);
    }
    harness.show(page);
    auto panel = TQCarOperateView::create();
    panel->setTitle("宝马3系 2015款 320i 时尚型");
    panel->openOperateView();
    qvtest::advanceFrameByFrame(0.4);
    // The condition never holds, so this just lets the 0.2 seconds run out, and the result is
    // ignored on purpose.
    qvtest::runUntil([] { return false; }, 0.2);  // the backdrop's blur
    gallery.addScreen("TQCarOperateView", "open-title");
    panel->hideOperateView(false);
  }
  for (bool isReason : {true, false}) {
    qvtest::ScreenHarness harness(qvtest::Phone::Standard);
    auto navigator = TQViewController::create();
    TQViewController::setSharedNavigator(navigator);
    harness.show(navigator->view());
    // One filter field is set for each mode. Salesperson 8 is the second of the three people
    // passed to the picker below, so the filter names a row that exists; both modes get the same
    // people.
    TQFilterModel filter;
    if (isReason)
      filter.soldout = 1;
    else
      filter.salesid = 8;
    auto picker = TQSalersListView::create(
        navigator->vMain()->bounds(), filter, isReason,
        base::Json::parse(
            R"([{"salesid": 7, "salesname": "王五"}, {"salesid": 8, "salesname": "赵六"},
                              {"salesid": 9, "salesname": "孙七"}])"));
    navigator->openView(picker, 4, 0);
    qvtest::advance(1);
    harness.settle();
    gallery.addScreen("TQSalersListView", isReason ? "reason" : "salesperson");
    // The picker, the shared navigator and the local one are let go while the harness still
    // exists, and the next mode starts with a navigator of its own.
    picker.reset();
    TQViewController::setSharedNavigator(nullptr);
    navigator.reset();
  }
}

}  // namespace
