// The gallery of the valuation form and its result page, republishing and the manual model
// entry, written to <build>/gallery/publishing/.

#include <gtest/gtest.h>

#include "app/catalogue/TQSelectedCarModel.h"
#include "app/photos/TQCarSourceUploadView.h"
#include "app/publishing/TQAutonomyAddView.h"
#include "app/publishing/TQCarRePublishViewController.h"
#include "app/publishing/TQEvaluationDetailView.h"
#include "app/publishing/TQEvaluationPriceModel.h"
#include "app/publishing/TQEvaluationView.h"
#include "app/publishing/tests/PublishingPhone.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/records/TQEvaluationModel.h"
#include "app/uikit/TQTopBar.h"
#include "platform/ui/action_sheet.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/scroll_view.h"
#include "tests/support/ui/gallery.h"

namespace publishingtest {
namespace {

// Time is moved on and the screen settled after the dismissal, so that the message of one step
// does not linger into the next picture.
void clearToast(PublishingPhone& phone) {
  ui::ProgressHUD::dismiss();
  qvtest::advance(1);
  phone.settle();
}

// One form goes through the whole sequence, so each picture builds on the steps before it. The
// empty form has to be submitted first: once fields are filled, the "missing" state can no longer
// be shown.
TEST(ValuationGalleryTest, FormInItsStates) {
  PublishingPhone phone;
  qvtest::Gallery gallery("publishing");
  auto form = TQEvaluationView::create(phone.bounds());
  phone.open(form, 1, 0);
  gallery.addScreen("TQEvaluationView", "empty");
  phone.driver().tap(form->btnEvaluate());
  phone.settle();
  gallery.addScreen("TQEvaluationView", "missing");
  clearToast(phone);
  // Settling before the tap lets the previous step come to rest, and settling after it lets the
  // tapped field's reaction finish before a picture is taken.
  auto tap = [&](int tag) {
    phone.settle();
    phone.driver().tap(form->field(tag));
    phone.settle();
  };
  tap(TQEvaluationView::kDateTag);
  gallery.addScreen("TQEvaluationView", "date-selector");
  tap(TQEvaluationView::kCityTag);
  gallery.addScreen("TQEvaluationView", "city-selector");
  tap(TQEvaluationView::kMileageTag);
  phone.driver().typeText("5.2");
  // The car is assembled by hand and handed to the form through its picker callback. The picker is
  // created only because the callback takes a reference to one; it is never opened here.
  auto selection = std::make_shared<TQSelectedCarModel>();
  selection->mBrand->Name = "宝马";
  selection->mSeries->SeriesId = "66";
  selection->mSeries->Name = "宝马3系";
  auto spec = std::make_shared<TQYearModel>();
  spec->SpecId = "20001";
  spec->Name = "2015款 320Li 时尚型";
  selection->models.push_back(spec);
  auto picker = TQSelectCarViewController::create(2, 1);
  form->selectCarViewController(*picker, selection);
  // Typing the mileage was the last input, so the keyboard is closed before the "filled" picture.
  form->closeKeyBoard();
  phone.settle();
  gallery.addScreen("TQEvaluationView", "filled");
  // The lambda above captures this pointer by reference, so it must not be called after the reset.
  form.reset();
}

TEST(ValuationGalleryTest, ResultWithPricesAndWithout) {
  PublishingPhone phone;
  qvtest::Gallery gallery("publishing");
  TQEvaluationModel evaluation;
  evaluation.seriesidText = "宝马3系";
  evaluation.specidText = "2015款 320Li 时尚型";
  evaluation.pidText = "北京";
  evaluation.cidText = "北京";
  evaluation.mileageText = "5.2万公里";
  evaluation.firstregtimeText = "2015年";
  struct Case {
    const char* state;
    const char* reference;
    const char* floor;
  };
  // Both cases carry a reference price; "no-data" differs by its empty newcarprice, which is
  // filled from the member called floor.
  for (const Case c : {Case{"prices", "9.35", "15.98"}, Case{"no-data", "12.5", ""}}) {
    auto page = TQEvaluationDetailView::create(phone.bounds(), evaluation);
    auto price = std::make_shared<TQEvaluationPriceModel>();
    price->referenceprice = c.reference;
    price->newcarprice = c.floor;
    // The prices are set before the page is opened, so its first picture already has them.
    page->reloadPriceView(price);
    phone.open(page, 1, 0);
    gallery.addScreen("TQEvaluationDetailView", c.state);
    // Both cases share one phone, so the page is closed before the next one opens.
    phone.navigator->closeView(page, 0);
    phone.settle();
  }
}

TEST(ValuationGalleryTest, RepublishWithItsRowsTilesAndSheets) {
  qvtest::Gallery gallery("publishing");
  // The first pass has neither VIN nor licence picture and goes through all the tile and sheet
  // states. The second has both on file and stops after one picture. Each pass gets a fresh phone
  // and car.
  for (bool onFile : {false, true}) {
    PublishingPhone phone;
    auto car = TQCarInfoEditModel::create();
    car->carid = 3100007;
    car->carname = "速腾 2018款 280TSI 自动舒适型";
    car->bookprice = 9.8;
    car->bookpriceText = "9.8";
    if (onFile) {
      car->vincode = "LFV79F3CB3A1JRH5N";
      car->driverlicenseimage = "http://img.qv.test/license.jpg";
    }
    auto screen = TQCarRePublishViewController::create(phone.bounds(), car);
    phone.open(screen, 1, 0);
    if (onFile) {
      gallery.addScreen("TQCarRePublishViewController", "vin-and-licence-on-file");
      continue;
    }
    gallery.addScreen("TQCarRePublishViewController", "all-rows");
    auto& form = *screen->vRepublish();
    auto shot = ui::Image::named("carsource_republish_uploadimage");
    // As the picture names tell, state 1 is an upload under way, 2 a failed one and, further down,
    // 3 a finished one.
    form.addLicensePhoto(shot)->setUploadState(1);
    form.addUploadPhoto(shot)->setUploadState(2);
    auto& scroll = *screen->svMain();
    // Scrolls to the very end: content 1000 high in a view 600 high gives an offset of 400.
    scroll.setContentOffset({0, scroll.contentSize().height - scroll.bounds().size.height});
    phone.settle();
    gallery.addScreen("TQCarRePublishViewController", "uploading-and-failed");
    form.vUploadPhoto()->setUploadState(3);
    phone.settle();
    gallery.addScreen("TQCarRePublishViewController", "uploaded");
    // Only the first entry spells out std::pair; it fixes the element type that the second pair of
    // braces takes.
    for (const auto& [state, change] : {std::pair{"pick-sheet", false}, {"change-sheet", true}}) {
      change ? screen->replaceUploadPhoto() : screen->getUploadPhoto();
      // The sheet slides in, so the picture waits for the length of that movement.
      phone.driver().wait(ui::ActionSheet::kSlideDuration);
      gallery.addScreen("TQCarRePublishViewController", state);
      // Cancelling removes the sheet, so that the next round starts from the bare screen.
      phone.driver().tap(phone.driver().findOne<ui::Button>("取消"));
      phone.settle();
    }
  }
}

TEST(ValuationGalleryTest, ManualEntryEmptyMissingAndWheel) {
  PublishingPhone phone;
  qvtest::Gallery gallery("publishing");
  auto entry = TQAutonomyAddView::create(phone.bounds());
  phone.open(entry, 4, 0);
  gallery.addScreen("TQAutonomyAddView", "empty");
  qvtest::advance(1);
  phone.driver().tap(entry->tbTop()->btnRight());
  phone.settle();
  gallery.addScreen("TQAutonomyAddView", "missing");
  clearToast(phone);
  phone.driver().tap(entry->tfDisplacement());
  // The rows are set on the selector directly instead of by dragging, which makes the picture
  // repeatable.
  entry->vSelector()->selectRow(1, 0, false);
  entry->vSelector()->selectRow(6, 2, false);
  phone.settle();
  gallery.addScreen("TQAutonomyAddView", "wheel");
  entry.reset();
}

}  // namespace
}  // namespace publishingtest
