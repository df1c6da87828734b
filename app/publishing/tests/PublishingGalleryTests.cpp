// The gallery of publishing: the step editor of the web sale-car page for each kind of step, the
// licence photo's progress alert, the publish-succeeded page with and without its invitation,
// the dealer circle and the sale-help page, written to <build>/gallery/publishing/.

#include <gtest/gtest.h>

#include "app/core/storage/TQCacheManager.h"
#include "app/publishing/TQReleaseSucceedView.h"
#include "app/publishing/TQReleaseToBusiness.h"
#include "app/publishing/TQSaleHelpDetailView.h"
#include "app/publishing/tests/PublishingPhone.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/saleforms/TQSalesCarCoverView.h"
#include "app/saleforms/TQSalesCarJSModel.h"
#include "platform/base/value.h"
#include "platform/ui/image.h"
#include "platform/ui/progress_alert_view.h"
#include "tests/support/ui/gallery.h"

namespace publishingtest {
namespace {

// Builds a step in the shape the page sends: the value sits in an object inside the "data" array.
// It may be a text, a number or, for a city, an object of its own.
base::Json galleryStep(int kind, const char* key, const char* title, base::Json value) {
  return {{"inputtype", kind},   {"key", key},
          {"title", title},      {"data", {{{"value", value}}}},
          {"btn_pre", "上一项"}, {"btn_next", "下一项"}};
}

// One editor goes through all the steps in turn, as it does on the real form, so a picture also
// shows whether the previous kind left anything behind.
TEST(PublishingGalleryTest, StepEditorForEachKind) {
  PublishingPhone phone;
  qvtest::Gallery gallery("publishing");
  auto cover = TQSalesCarCoverView::create(phone.bounds());
  auto page = TQView::create(phone.bounds());
  page->setBackgroundColor(ui::Color::white());
  page->addSubview(cover);
  phone.open(page, 0, 0);
  auto show = [&](base::Json step, const char* state) {
    auto model = TQSalesCarJSModel::modelWithStep(step);
    // Kind 3 stands for both a date and a choice. Only a step with a date format gets its date
    // rows built, and that happens before the editor is given the model.
    if (!model->dateFormat.empty()) model->createRegistDate();
    cover->changeStyleWithModel(model);
    cover->layoutIfNeeded();
    gallery.addScreen("TQSalesCarCoverView", state);
  };
  base::Json mileage = galleryStep(1, "drivemileage", "请填写表显里程", "3.5");
  mileage["unit"] = "万公里";
  show(mileage, "kind1-text");
  // Shown over the mileage step that is still up, so it has to come before the next step replaces
  // it.
  cover->showErrorTipsMessage("请填写正确的格式");
  cover->layoutIfNeeded();
  gallery.addScreen("TQSalesCarCoverView", "kind1-error");
  show(galleryStep(2, "usercomment", "车况描述", "一手车，无事故，按时保养。"), "kind2-long-text");
  base::Json date = galleryStep(3, "firstregtime", "首次上牌时间", "2012-6");
  // The preset 2012-6 lies between the two limits, and this "datepicker" entry is what sets the
  // date step apart from the choice below.
  date["datepicker"] = {{"min", "2008-3"}, {"max", "2016-5"}, {"format", "yyyy-MM"}};
  show(date, "kind3-date");
  base::Json choice = galleryStep(3, "transfercount", "过户次数", 1);
  base::Json rows = base::Json::array();
  // Makes six rows, from "0次" with value 0 to "5次" with value 5; the step's own value 1 matches
  // the second of them.
  for (int i = 0; i < 6; ++i) rows.push_back({{"title", std::to_string(i) + "次"}, {"value", i}});
  choice["option"] = {{{"key", "transfercount"}, {"unit", ""}, {"subvalue", rows}}};
  show(choice, "kind3-choice");
  show(galleryStep(5, "driverlicenseimage", "行驶证", ""), "kind5-empty");
  // A bundled picture serves as the licence photo. It has to be in the cache first, because the
  // editor is given a local name and not the picture.
  auto png = ui::Image::named("addcar_done")->pngData();
  ASSERT_TRUE(png);
  ASSERT_TRUE(TQCacheManager::saveImageWhitName("local1.jpg", *png));
  cover->showLisicenWithImageURL("local1.jpg", true);
  cover->layoutIfNeeded();
  gallery.addScreen("TQSalesCarCoverView", "kind5-photo");
  // The same stored photo with the success flag off gives the retry look, so the two pictures
  // differ only in the upload's outcome.
  cover->showLisicenWithImageURL("local1.jpg", false);
  cover->layoutIfNeeded();
  gallery.addScreen("TQSalesCarCoverView", "kind5-retry");
  base::Json city =
      galleryStep(6, "caraddress", "所在城市",
                  {{"pid", "440000"}, {"pName", "广东"}, {"cid", "440100"}, {"cName", "广州"}});
  city["subtitle"] = "请选择城市";
  show(city, "kind6-city");
  page.reset();
  cover.reset();
}

TEST(PublishingGalleryTest, LicenceProgressAlert) {
  PublishingPhone phone;
  qvtest::Gallery gallery("publishing");
  auto alert = ui::ProgressAlertView::create("处理图片中", "请稍后...", "0 %");
  alert->show();
  // The clock is manual, so the fade has to be waited out or the picture would catch the alert
  // half transparent.
  phone.driver().wait(ui::AlertView::kFadeDuration);
  gallery.addScreen("ProgressAlertView", "start");
  // The bar and its text are set separately; the alert does not work out "42%" from 0.42 here.
  alert->setProgress(0.42, "42%");
  gallery.addScreen("ProgressAlertView", "progress");
  alert->finishWithMessage("图片处理完成");
  gallery.addScreen("ProgressAlertView", "done");
  // Lets the closing message and the fade run to their end, so the alert has left the screen
  // before the phone's harness checks that everything was freed.
  phone.driver().wait(ui::ProgressAlertView::kChangeDuration + ui::AlertView::kFadeDuration);
}

TEST(PublishingGalleryTest, PublishingPages) {
  qvtest::Gallery gallery("publishing");
  // A phone of its own per turn keeps the first page out of the second picture. The page gets a
  // car for the "invitation" picture and null for the "plain" one.
  for (bool withCar : {true, false}) {
    PublishingPhone phone;
    phone.open(
        TQReleaseSucceedView::create(phone.bounds(), true,
                                     withCar ? std::make_shared<TQCarInfoEditModel>() : nullptr),
        0, 0);
    gallery.addScreen("TQReleaseSucceedView", withCar ? "invitation" : "plain");
  }
  {
    PublishingPhone phone;
    phone.open(TQReleaseToBusiness::create(phone.bounds()), 0, 0);
    gallery.addScreen("TQReleaseToBusiness", "six-targets");
  }
  {
    PublishingPhone phone;
    // A blank address keeps the picture independent of any server.
    phone.open(TQSaleHelpDetailView::create(phone.bounds(), "about:blank"), 0, 0);
    gallery.addScreen("TQSaleHelpDetailView", "blank-page");
  }
}

}  // namespace
}  // namespace publishingtest
