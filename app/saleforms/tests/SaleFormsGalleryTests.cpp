// The gallery of the sale-car edit form: a dealer's car in edit mode scrolled through page by
// page with the price server's prices in the band, another account's car, a new car, a car without
// dates and one with the inspection report and the warranty open, written to
// <build>/gallery/saleforms/<Class>-<state>.png for people to look at; then the form at work: each
// selector open, the camera-or-album sheet in its three heights, the red titles of a refused check
// and the leave, failed-submit and saved alerts. The tests check only that every picture was
// written.

#include <gtest/gtest.h>

#include "app/core/network/APIServers.h"
#include "app/saleforms/TQSaleCarEditView.h"
#include "app/saleforms/tests/SaleCarEditScreen.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/scroll_view.h"
#include "platform/web/web_view.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/gallery.h"

namespace saleedittest {
namespace {

// Lets the band show the price server's answer.
void awaitPrices(TQSaleCarEditView& form) {
  auto& band = *form.wvReferencePrice();
  EXPECT_TRUE(qvtest::runUntil([&] {
    return !band.isLoading() &&
           band.stringByEvaluatingJavaScriptFromString("document.body.textContent").find("11.35") !=
               std::string::npos;
  }));
}

// Writes the form at each screenful of its scroll view, from the top to the bottom.
void addScrolledThrough(const qvtest::Gallery& gallery, const std::string& state,
                        TQSaleCarEditView& form) {
  auto& scroll = *form.svMain();
  const double top = -scroll.contentInset().top;
  const double bottom = scroll.contentSize().height - scroll.bounds().height();
  int page = 1;
  for (double y = top;; y += scroll.bounds().height() - scroll.contentInset().top) {
    scroll.setContentOffset({0, std::min(y, bottom)});
    EXPECT_FALSE(
        gallery.add("TQSaleCarEditView", state + "-" + std::to_string(page++), form).empty());
    if (y >= bottom) break;
  }
}

TEST(SaleFormsGalleryTest, EditFormInItsStates) {
  qvtest::Gallery gallery{"saleforms"};
  {
    SaleCarEditScreen screen(Account::Dealer);
    auto& form = screen.open(fullCar());
    awaitPrices(form);
    addScrolledThrough(gallery, "dealer", form);
  }
  {
    SaleCarEditScreen screen(Account::Personal);
    auto& form = screen.open(fullCar());
    awaitPrices(form);
    addScrolledThrough(gallery, "personal", form);
  }
  {
    SaleCarEditScreen screen(Account::Dealer);
    EXPECT_FALSE(gallery.add("TQSaleCarEditView", "newcar", screen.open(nullptr)).empty());
  }
  {
    SaleCarEditScreen screen(Account::Personal);
    auto car = fullCar();
    car->firstregtime = car->verifytime = car->insurancedate = car->veticaltaxtime = std::nullopt;
    auto& form = screen.open(car);
    form.svMain()->setContentOffset({0, form.vCarLicense()->frame().minY() - 200});
    EXPECT_FALSE(gallery.add("TQSaleCarEditView", "nodates", form).empty());
  }
  {
    SaleCarEditScreen screen(Account::Dealer);
    auto car = fullCar();
    car->certificatetype = 10;
    car->isExtendedrepair = true;
    car->qualityassdate = 12;
    car->qualityassmile = 2;
    car->driverlicenseimage = std::nullopt;
    auto& form = screen.open(car);
    form.svMain()->setContentOffset({0, form.vCarLicense()->frame().minY() - 20});
    EXPECT_FALSE(gallery.add("TQSaleCarEditView", "report-warranty-open", form).empty());
  }
}

TEST(SaleFormsGalleryTest, EditFormAtWork) {
  qvtest::Gallery gallery{"saleforms"};
  const auto shot = [&](const std::string& state) {
    qvtest::advance(0.5);
    EXPECT_FALSE(gallery.addScreen("TQSaleCarEditView", state).empty()) << state;
  };
  {
    SaleCarEditScreen screen(Account::Dealer);
    auto& form = screen.open(fullCar());
    const std::pair<int, const char*> selectors[] = {
        {TQSaleCarEditView::kTagColour, "selector-colour"},
        {TQSaleCarEditView::kTagPurpose, "selector-use"},
        {TQSaleCarEditView::kTagContactName, "selector-salesperson"},
        {TQSaleCarEditView::kTagLicenseRow, "selector-first-registration"},
        {TQSaleCarEditView::kTagLicenseRow + 1, "selector-inspection"},
        {TQSaleCarEditView::kTagLicenseRow + 2, "selector-insurance"},
        {TQSaleCarEditView::kTagLicenseRow + 3, "selector-tax"},
    };
    awaitPrices(form);
    for (const auto& [tag, state] : selectors) {
      // The row near the top, as a person scrolls to it before tapping.
      auto row = screen.tagged(tag);
      const double y = row->convertRectToView(row->bounds(), form.svMain().get()).minY();
      form.svMain()->setContentOffset({0, std::max(0.0, y - 150)});
      ASSERT_TRUE(row->becomeFirstResponder()) << state;
      shot(state);
      form.endEditing(true);
      qvtest::advance(0.5);
    }
    form.onClickChoosePhotoButton(*form.vUploadDrivingLicense());
    shot("sheet-licence");
    form.onClickCancelUploadBtn();
    qvtest::advance(0.5);
    form.onClickChoosePhotoButton(*form.vUploadPhotos());
    if (!form.isShowExamplePhoto()) form.onClickSetShowExamplePhotoBtn();
    shot("sheet-photos-unfolded");
    form.onClickSetShowExamplePhotoBtn();
    shot("sheet-photos-folded");
    form.onClickCancelUploadBtn();
    qvtest::advance(0.5);
  }
  {
    // A car without mileage, colour and use: the check stops at the unfilled rows.
    SaleCarEditScreen screen(Account::Dealer);
    auto car = fullCar();
    car->imgurls = "http://img.test/1.jpg";
    car->usercomment = "一手车，原版原漆，定期保养，无事故无泡水";
    car->colorid = 0;
    car->purposeid = 0;
    car->drivemileage = base::Json();
    auto& form = screen.open(car);
    form.onClickRelease();
    shot("check-red-titles");
    ui::ProgressHUD::dismiss();
    form.svMain()->setContentOffset({0, form.vCarBasic()->frame().minY() - 10});
    shot("check-red-titles-basic");
  }
  const auto closeAlerts = [] {
    for (const auto& alert : ui::AlertView::shownAlerts()) {
      alert->dismissWithClickedButtonIndex(0, false);
    }
    ui::ProgressHUD::dismiss();
    qvtest::advance(1);
  };
  {
    SaleCarEditScreen screen(Account::Dealer);
    auto& form = screen.open(nullptr);
    screen.tagged<ui::TextField>(TQSaleCarEditView::kTagCar)->setText("速腾 2012款");
    form.onClickCancel();
    shot("alert-leave");
    closeAlerts();
  }
  {
    SaleCarEditScreen screen(Account::Dealer);
    APIServers::setAddress(APIServers::kApi, screen.prices.baseUrl());
    screen.prices.on("POST", "/wdx/v1/car/releasecarinfo.ashx", qvtest::Reply::json(""));
    auto& form = screen.open(nullptr);
    form.releaseCar();
    EXPECT_TRUE(qvtest::runUntil([] { return !ui::AlertView::shownAlerts().empty(); }, 5));
    shot("alert-failed-submit");
    closeAlerts();
    APIServers::reset();
  }
  {
    SaleCarEditScreen screen(Account::Dealer);
    APIServers::setAddress(APIServers::kApi, screen.prices.baseUrl());
    screen.prices.on("POST", "/wdx/v1/car/editCar.ashx",
                     qvtest::Reply::json(R"({"returncode": 0, "message": "", "result": {}})"));
    screen.form = TQSaleCarEditView::create(ui::Screen::main().bounds(), fullCar(), true, 1);
    screen.harness.show(screen.form).releaseCar();
    EXPECT_TRUE(qvtest::runUntil([] { return !ui::AlertView::shownAlerts().empty(); }, 5));
    shot("alert-saved");
    closeAlerts();
    APIServers::reset();
  }
}

}  // namespace
}  // namespace saleedittest
