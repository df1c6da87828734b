// The gallery of the sale-car edit form: a dealer's car in edit mode scrolled through page by
// page with the price server's prices in the band, another account's car, a new car, a car without
// dates and one with the inspection report and the warranty open; then the edit form at work: each
// selector open, the camera-or-album sheet in its three heights, the red titles of a refused check
// and the leave, failed-submit and saved alerts; and the full form hosted in the photo check
// screen: new, filled and with red titles from top to bottom, its pickers, the salesperson panel,
// the licence chooser, the comment's history, the microphone alert, the checklist and the failure
// alert. Written to <build>/gallery/saleforms/<Class>-<state>.png for people to look at; the tests
// check only that every picture was written.

#include <gtest/gtest.h>

#include "app/core/network/APIServers.h"
#include "app/saleforms/CommentHistory.h"
#include "app/saleforms/TQSaleCarEditView.h"
#include "app/saleforms/tests/FullFormPhotos.h"
#include "app/saleforms/tests/SaleCarEditScreen.h"
#include "app/saleforms/tests/SaleCarFormStage.h"
#include "platform/device/standin/media_stand_ins.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/button.h"
#include "platform/ui/placeholder_text_view.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/scroll_view.h"
#include "platform/web/web_view.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/gallery.h"

namespace saleedittest {
namespace {

// The first band of the program starts the web engine, which on a busy machine took longer than
// runUntil's usual ten seconds: a limit against a hang, not a measure of speed.
constexpr double kBandTimeout = 60;

// Lets the band show the price server's answer.
void awaitPrices(TQSaleCarEditView& form) {
  auto& band = *form.wvReferencePrice();
  EXPECT_TRUE(qvtest::runUntil(
      [&] {
        return !band.isLoading() &&
               band.stringByEvaluatingJavaScriptFromString("document.body.textContent")
                       .find("11.35") != std::string::npos;
      },
      kBandTimeout));
}

// Writes the form at each screenful of its scroll view, from the top to the bottom.
template <typename Form>
void addScrolledThrough(const qvtest::Gallery& gallery, const std::string& state, Form& form) {
  auto& scroll = *form.svMain();
  const double top = -scroll.contentInset().top;
  const double bottom = scroll.contentSize().height - scroll.bounds().height();
  int page = 1;
  for (double y = top;; y += scroll.bounds().height() - scroll.contentInset().top) {
    scroll.setContentOffset({0, std::min(y, bottom)});
    EXPECT_FALSE(gallery.add(form.className(), state + "-" + std::to_string(page++), form).empty());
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

// ---- The full form ----

namespace fullformgallery {

using saleformtest::Phone;
using saleformtest::SaleCarFormStage;

// Fills the rows as a dealer would, through the form's own fields, taps and picks.
void fillIn(SaleCarFormStage& screen) {
  auto& form = *screen.form;
  screen.type(TQSaleCarView::kTagVin, "lsvam4187c2184032");
  screen.type(TQSaleCarView::kTagMileage, "3.5");
  screen.type(TQSaleCarView::kTagPrice, "9.8");
  form.onClickRadio(*form.sellDealerPair()[1]);
  screen.type(TQSaleCarView::kTagWholesale, "8.5");
  form.onClickColour(*form.colourButtons()[1].button);
  form.onClickRadio(*form.warrantyPair()[1]);
  ASSERT_TRUE(form.textView()->becomeFirstResponder());
  form.textView()->insertText("一手车，原版原漆，定期保养，无事故无泡水");
  form.endEditing(true);
  qvtest::advanceFrameByFrame(0.5);
}

// The form scrolled so that `row` shows near the top.
void scrollTo(TQSaleCarView& form, const ui::View& row) {
  const double y = row.convertRectToView(row.bounds(), form.contentView().get()).minY() - 20;
  const double bottom = form.svMain()->contentSize().height - form.svMain()->bounds().height();
  form.svMain()->setContentOffset({0, std::max(0.0, std::min(y, bottom))});
}

TEST(SaleFormsGalleryTest, FullFormInItsStates) {
  qvtest::Gallery gallery{"saleforms"};
  const auto screenshot = [&](const std::string& state) {
    qvtest::advanceFrameByFrame(0.5);
    EXPECT_FALSE(gallery.addScreen("TQSaleCarView", state).empty());
  };
  {
    SaleCarFormStage screen;
    addScrolledThrough(gallery, "new", *screen.form);
    fillIn(screen);
    addScrolledThrough(gallery, "filled", *screen.form);
    // Each picker as it opens on its row.
    const struct {
      int tag;
      const char* state;
    } pickers[] = {{TQSaleCarView::kTagFirstReg, "picker-firstreg"},
                   {TQSaleCarView::kTagTax, "picker-tax"},
                   {TQSaleCarView::kTagPurpose, "picker-use"},
                   {TQSaleCarView::kTagWarranty, "picker-warranty"}};
    for (const auto& picker : pickers) {
      auto field = screen.field(picker.tag);
      scrollTo(*screen.form, *field);
      ASSERT_TRUE(screen.focus(*field));
      screenshot(picker.state);
      screen.form->endEditing(true);
    }
    screen.form->onClickChoosePhotoButton(*screen.form->vUploadDrivingLicense());
    screenshot("licence-chooser");
    screen.form->onClickChoosePhoto(nullptr);
    screen.form->onClickConfig();
    screenshot("checklist");
  }
  {
    Phone phone;
    phone.region = false;
    phone.salespersons = 0;
    SaleCarFormStage screen(phone);
    fillIn(screen);
    ASSERT_TRUE(screen.focus(TQSaleCarView::kTagFirstReg));
    screen.form->endEditing(true);
    screen.form->onClickButton(*screen.form->btnDone());
    // The hand-entered model without its name, the place and the salesperson.
    EXPECT_EQ(ui::ProgressHUD::status(), "还有3项未填写");
    ui::ProgressHUD::dismiss();
    addScrolledThrough(gallery, "red-titles", *screen.form);
  }
  {
    Phone phone;
    phone.salespersons = 3;
    // The history belongs to the user, who is signed in first.
    saleformtest::saveUser(phone);
    comment_history::save("车况良好，无事故，可随时看车");
    comment_history::save("一手车，原版原漆，定期保养");
    SaleCarFormStage withHistory(phone);
    auto& form = *withHistory.form;
    scrollTo(form, *form.salesPicker());
    EXPECT_FALSE(gallery.add("TQSaleCarView", "salesperson-panel", form).empty());
    scrollTo(form, *form.mCommentView());
    form.onClickHistoryInput();
    form.vSelector()->selectRow(1, 0, false);
    screenshot("comment-history");
    form.endEditing(true);

    device::StandIns::audioSession().setRecordPermission(device::RecordPermission::Denied);
    form.onClickVoiceInput(*std::static_pointer_cast<ui::Button>(
        withHistory.driver()
            .findAll([](const ui::View& view) {
              return view.tag() == TQSaleCarView::kTagComment &&
                     dynamic_cast<const ui::Button*>(&view);
            })
            .front()));
    EXPECT_TRUE(qvtest::runUntil([] { return !ui::AlertView::shownAlerts().empty(); }));
    screenshot("microphone-alert");
    for (const auto& alert : ui::AlertView::shownAlerts()) {
      alert->dismissWithClickedButtonIndex(0, false);
    }
  }
  {
    Phone phone;
    phone.photos = fullformphotos::photos(1);
    SaleCarFormStage screen(phone);
    fullformphotos::upload(screen, 1);
    screen.server.on("POST", "/wdx/v1/car/releasecarinfo.ashx",
                     qvtest::Reply::json(R"({"returncode":1,"message":"车辆信息有误"})"));
    screen.form->releaseCar();
    EXPECT_TRUE(qvtest::runUntil([] { return !ui::AlertView::shownAlerts().empty(); }));
    screenshot("failure-alert");
    for (const auto& alert : ui::AlertView::shownAlerts()) {
      alert->dismissWithClickedButtonIndex(0, false);
    }
  }
}

}  // namespace fullformgallery
}  // namespace saleedittest
