// The full form's "完成" as the photo check screen hosts it: the check in its order with its
// messages and red titles, the publish request with the screen's photos and the ticked options,
// what a publish leads to, and the failure alert that keeps the car or sends it again. The next
// pages are the stand-ins that TQSaleCarEditViewOutcomeTests.cpp registers under their names.

#include <gtest/gtest.h>

#include "app/core/network/APIServers.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/photos/LocalPhotoFiles.h"
#include "app/records/ScreenArguments.h"
#include "app/saleforms/CommentHistory.h"
#include "app/saleforms/tests/FullFormPhotos.h"
#include "app/saleforms/tests/SaleCarFormStage.h"
#include "platform/base/notification_center.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/placeholder_text_view.h"
#include "platform/ui/progress_hud.h"

namespace fullform_submit {

using saleformtest::Phone;
using saleformtest::SaleCarFormStage;

constexpr const char* kReleasePath = "/wdx/v1/car/releasecarinfo.ashx";
constexpr const char* kAccountsPath = "/handler/client/WinAppGetData.ashx";
// Twenty characters with the commas, so the filled form passes the check's floor of 15, and the
// cases that shorten the comment fail for that reason alone.
constexpr const char* kComment = "一手车，原版原漆，定期保养，无事故无泡水";
const ui::Color kRed = ui::Color::fromRGB(255, 74, 74);

// The dealer's form with every row the check asks for filled, opened on `count` photos.
struct SubmitStage : SaleCarFormStage {
  // The photos go into the phone before the base class is built, because the base opens the screen
  // on that phone. The body then waits until the check screen reports the same number and fills
  // the car, so a test starts from a form that passes and spoils one thing at a time.
  explicit SubmitStage(Phone phone = {}, int count = 0)
      : SaleCarFormStage(withPhotos(std::move(phone), count)) {
    // Points the dealer tool's address at the local server, so the release request lands where
    // sent() and answerRelease() look for it.
    APIServers::setAddress(APIServers::kDealerTool, server.baseUrl());
    EXPECT_TRUE(qvtest::runUntil([&] { return check->photoCount() == count; }));
    count_ = count;
    auto& edit = car();
    edit.carname = "速腾 手动录入";
    edit.displacement = "1.4T";
    edit.gearbox = "自动";
    edit.firstregtime = "2020-3";
    edit.verifytime = "2027-3";
    edit.insurancedate = "2027-3";
    edit.veticaltaxtime = "2026";
    edit.set(&TQCarInfoEditModel::drivemileage, base::Json(3.5));
    edit.set(&TQCarInfoEditModel::bookprice, base::Json(9.8));
    edit.set(&TQCarInfoEditModel::colorid, base::Json(2));
    // The comment goes into both the text view and the model. The cases below change the model
    // alone and still get the comment messages, so the check reads usercomment rather than the
    // text on screen.
    form->textView()->setText(kComment);
    edit.usercomment = kComment;
  }
  // Alerts and the overlay are reached through static calls and so outlive one form. Without this
  // clean-up, waitForAlert() or a status check in the next stage could meet what the last one
  // left. The clock then moves on by 1 to let the dismissals finish.
  ~SubmitStage() {
    for (const auto& alert : ui::AlertView::shownAlerts()) {
      alert->dismissWithClickedButtonIndex(0, false);
    }
    ui::ProgressHUD::dismiss();
    qvtest::advance(1);
  }
  static Phone withPhotos(Phone phone, int count) {
    phone.photos = fullformphotos::photos(count);
    return phone;
  }
  // Gives the opened photos their addresses. A test with photos that skips this call keeps them
  // without addresses, and the form then refuses to publish.
  void uploadPhotos() { fullformphotos::upload(*this, count_); }
  // Goes straight to the form's click handler with its own done button, so no tap position or
  // layout is involved.
  void submit() { form->onClickButton(*form->btnDone()); }
  std::size_t sent() { return server.requestsFor(kReleasePath).size(); }
  // Returns the last alert in the list, or null once the wait has failed. A failed EXPECT does not
  // stop the test, so callers assert on the result before they use it.
  std::shared_ptr<ui::AlertView> waitForAlert() {
    EXPECT_TRUE(qvtest::runUntil([] { return !ui::AlertView::shownAlerts().empty(); }));
    auto alerts = ui::AlertView::shownAlerts();
    return alerts.empty() ? nullptr : alerts.back();
  }
  // Has to be called before submit(), since the server answers the request with whatever is
  // registered when it comes in.
  void answerRelease(const std::string& body) {
    server.on("POST", kReleasePath, qvtest::Reply::json(body));
  }
  // Uses the title without a null check, so the text passed in must name a row that the form
  // really has.
  bool red(const std::string& title) { return form->leftTitle(title)->textColor() == kRed; }
  long count_ = 0;
};

// Loads the stored user and changes one field, so the other details survive the save. A failed
// ASSERT leaves this helper but not the test that called it.
void saveKind(int kind) {
  auto user = UserInfoModel::loadModel();
  user->kindid = kind;
  ASSERT_TRUE(UserInfoModel::saveModel(user));
}

// A licence strip photo not uploaded yet: its tile holds the local cache name.
void addLocalLicence(TQUploadPhotosView& strip) {
  auto name = LocalPhotoFiles::save(fullformphotos::picture(40), true);
  ASSERT_TRUE(name);
  strip.addCarPhotoName(*name);
}

// Each case opens a fresh, fully filled form and brings in one fault, so the message can come from
// no other row. Cases without a title in the last column show their message and expect no
// particular mark.
TEST(TQSaleCarViewSubmit, TheCheckStopsAtTheFirstFaultWithItsMessageAndMark) {
  struct Case {
    const char* fault;
    std::function<void(SubmitStage&)> change;
    std::string message;
    const char* marked;  // the title turned red, if any
  };
  const Case cases[] = {
      {"photos uploading", [](auto& s) { s.check->setIsUploading(true); }, "请等待车辆照片上传完成",
       nullptr},
      {"agency without a full VIN",
       [](auto& s) {
         // Kind 5 makes the VIN required. This one has 16 characters, one short of the 17 that the
         // later licence case uses to get past the same test.
         saveKind(5);
         s.car().vincode = "LSVAM4187C218403";
       },
       "请填写vin码", "VIN码"},
      {"VIN of digits", [](auto& s) { s.car().vincode = "12345678901234567"; },
       "VIN码不能全部为数字或英文", "VIN码"},
      {"no first registration", [](auto& s) { s.car().firstregtime.reset(); }, "请选择首次上牌时间",
       "首次上牌"},
      {"no mileage", [](auto& s) { s.car().set(&TQCarInfoEditModel::drivemileage, base::Json()); },
       "请输入行驶里程", "行驶里程"},
      {"no price", [](auto& s) { s.car().set(&TQCarInfoEditModel::bookprice, base::Json(0)); },
       "请填写售价", "售价"},
      {"wholesale at the price",
       [](auto& s) {
         // Selling to dealers switches the wholesale check on. The price is also 9.8, which shows
         // that an equal wholesale price is refused and not just a higher one.
         s.car().set(&TQCarInfoEditModel::isSellDealer, base::Json(1));
         s.car().set(&TQCarInfoEditModel::pifaprice, base::Json(9.8));
       },
       "批发价必须小于售价", nullptr},
      {"no wholesale price",
       [](auto& s) { s.car().set(&TQCarInfoEditModel::isSellDealer, base::Json(1)); },
       "请填写批发价", nullptr},
      {"no colour", [](auto& s) { s.car().set(&TQCarInfoEditModel::colorid, base::Json()); },
       "请选择颜色", "颜色"},
      {"agency without licence",
       [](auto& s) {
         saveKind(5);
         // A full 17-character VIN with letters and digits passes the VIN check, so the agency
         // user gets as far as the missing licence.
         s.car().vincode = "LSVAM4187C2184032";
       },
       "请上传行驶证", nullptr},
      {"licence still uploading",
       [](auto& s) { addLocalLicence(*s.form->vUploadDrivingLicense()); }, "行驶证未上传成功",
       nullptr},
      {"no comment", [](auto& s) { s.car().usercomment = ""; }, "请输入商家附言", nullptr},
      {"comment of 14", [](auto& s) { s.car().usercomment = "十四个字的一条附言说明车况良"; },
       "请输入商家附言（至少15个字）", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    SubmitStage stage;
    c.change(stage);
    stage.submit();
    // Read straight after submit() with no waiting, so the check must give its message within the
    // click itself.
    EXPECT_EQ(ui::ProgressHUD::status(), c.message);
    if (c.marked) {
      EXPECT_TRUE(stage.red(c.marked));
    }
    // The place row is filled in all these cases, so its title must keep its colour whatever else
    // is at fault.
    EXPECT_FALSE(stage.red("交易地点"));
    EXPECT_EQ(stage.sent(), 0u);
    // A licence that is not uploaded never goes out as its local name.
    EXPECT_FALSE(stage.car().driverlicenseimage);
  }
}

// With several rows empty the form gives a count instead of one row's message. The three are the
// place, the salesperson and the inspection date: region is off, salespersons is 0 and verifytime
// is reset below.
TEST(TQSaleCarViewSubmit, CountsTheUnfilledRowsAndMarksThePlaceAndTheSalesperson) {
  Phone phone;
  phone.region = false;
  phone.salespersons = 0;
  SubmitStage stage(phone);
  stage.car().verifytime.reset();
  stage.submit();
  EXPECT_EQ(ui::ProgressHUD::status(), "还有3项未填写");
  EXPECT_TRUE(stage.red("交易地点"));
  EXPECT_TRUE(stage.red("销售代表"));
  // First registration is still filled, so marking the missing rows must not spill over to it.
  EXPECT_FALSE(stage.red("首次上牌"));
  EXPECT_EQ(stage.sent(), 0u);
}

// The form is complete and the two photos are there, but uploadPhotos() is not called. The refusal
// can therefore come only from the photos having no addresses.
TEST(TQSaleCarViewSubmit, PhotosWithoutTheirAddressesSendNothing) {
  SubmitStage stage({}, 2);
  stage.submit();
  EXPECT_EQ(ui::ProgressHUD::status(), "图片未上传");
  EXPECT_EQ(stage.sent(), 0u);
}

TEST(TQSaleCarViewSubmit, APublishSendsThePhotosAndOptionsThenKeepsTheCommentAndOpensTheNextPage) {
  SubmitStage stage({}, 3);
  // Fills the history with ten entries, numbered 0 to 9. Publishing adds one more, so the oldest,
  // number 0, must drop out: the list stays at ten, with the new comment in front and number 1 at
  // the back.
  for (int n = 0; n < 10; ++n) comment_history::save("旧附言" + std::to_string(n));
  stage.check->setPreView(stage.stage.home);
  stage.uploadPhotos();
  stage.form->vUploadDrivingLicense()->addCarPhotoName("http://img/licence.jpg");
  // A draft copied from this very car, so the empty list further down shows that publishing
  // removes the car's own draft.
  auto draft = stage.car().copyWithZone();
  TQCacheManager::setCurrentCarInfoEditDrafts(std::vector{draft});
  stage.answerRelease(R"({"returncode":0,"message":"","result":{"carid":3100999,"colorid":2}})");
  qvtest::Reply accounts = qvtest::Reply::json("[]");
  // The gate holds back the accounts answer. That freezes the flow between the successful publish
  // and the next page, so the state in between can be checked without a race.
  accounts.gate = "accounts";
  stage.server.on("GET", kAccountsPath, accounts);
  std::vector<base::Json> statuses;
  auto token = base::NotificationCenter::defaultCenter().observe(
      &statuses, "refreshCarStatus", nullptr,
      [&](const base::Notification& note) { statuses.push_back(note.userInfo()); });

  stage.submit();
  EXPECT_EQ(ui::ProgressHUD::status(), "正在发布…");
  // The accounts request goes out after the release answer has been handled, so its arrival at the
  // gate means the history, drafts and notices below are settled.
  ASSERT_TRUE(qvtest::runUntil([&] { return stage.server.waitingAt("accounts") == 1; }));
  const auto sent = stage.server.requestsFor(kReleasePath);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].formValue("imgurls"), "http://img/1,http://img/2,http://img/3");
  // "isexist" counts by its integer value, so the option given as the text "1" is sent too.
  EXPECT_EQ(sent[0].formValue("configs"), "11,5,13");
  // A car that has not been published yet goes out with the id 0; the form takes over the id from
  // the answer, checked below as 3100999.
  EXPECT_EQ(sent[0].formValue("carid"), "0");
  EXPECT_EQ(sent[0].formValue("driverlicenseimage"), "http://img/licence.jpg");

  const auto history = comment_history::load();
  ASSERT_EQ(history.size(), 10u);
  EXPECT_EQ(history.front(), kComment);
  EXPECT_EQ(history.back(), "旧附言1");
  EXPECT_TRUE(TQCacheManager::currentCarInfoEditDrafts().empty());
  // One notice, with style 1 for a published car. The failure test expects style 0 when the car is
  // kept as a draft.
  EXPECT_EQ(statuses, (std::vector<base::Json>{base::Json{{"style", 1}}}));
  EXPECT_EQ(ui::ProgressHUD::status(), "加载中");
  EXPECT_EQ(stage.form->carid(), "3100999");

  stage.server.openGate("accounts");
  auto navigator = stage.stage.navigator;
  ASSERT_TRUE(qvtest::runUntil([&] {
    auto top = navigator->vMain()->subviews().back();
    return std::string_view(top->className()) == "TQReleaseSucceedView";
  }));
  auto page = navigator->vMain()->subviews().back();
  // The next page must receive the check screen's preView, set to the home screen above, so it
  // knows where to go back to.
  EXPECT_EQ(screen_arguments::liveDelegate(*page, "preView"), stage.stage.home);
  qvtest::advanceFrameByFrame(1);
  // The photo check screen with the form goes below the page.
  EXPECT_FALSE(stage.check->superview());
  EXPECT_FALSE(ui::ProgressHUD::isVisible());
}

// Fails twice on purpose: the first alert is answered with sending again, the second with keeping
// the car, so both buttons are run on one form.
TEST(TQSaleCarViewSubmit, AFailedPublishKeepsTheCarFirstAndLeavesTheFlowDownward) {
  SubmitStage stage({}, 1);
  // The screen the flow started from, below the photo check screen.
  auto start = TQView::create(stage.stage.bounds());
  stage.stage.navigator->vMain()->insertSubviewBelow(start, stage.check.get());
  stage.check->setPreView(start);
  stage.uploadPhotos();
  stage.answerRelease(R"({"returncode":1,"message":"车辆信息有误"})");
  auto other = TQCarInfoEditModel::create();
  // A draft with another id is already stored, so the test can tell that the kept car is put in
  // front of it and does not replace it.
  other->carid = -5;
  TQCacheManager::setCurrentCarInfoEditDrafts(std::vector{other});
  std::vector<std::string> log;
  auto token = base::NotificationCenter::defaultCenter().observe(
      &log, "refreshCarStatus", nullptr, [&](const base::Notification& note) {
        // The drafts are read inside the notice. A count of 2 proves the car was stored before the
        // notice went out, so a listener that reloads at once will find it.
        const auto drafts = TQCacheManager::currentCarInfoEditDrafts();
        log.push_back(note.userInfo().dump() + " drafts " + std::to_string(drafts.size()));
      });

  stage.submit();
  auto alert = stage.waitForAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->message(), "车辆信息有误");
  EXPECT_EQ(alert->buttonTitleAtIndex(0), "保存到未填完");
  EXPECT_EQ(alert->buttonTitleAtIndex(1), "继续发布");
  qvtest::advance(1);
  EXPECT_FALSE(ui::ProgressHUD::isVisible());

  // Sent again as it is, without a new check.
  stage.car().set(&TQCarInfoEditModel::colorid, base::Json());
  // The colour was just cleared, so a new check would stop here and sent() would stay at 1. The
  // handler is called directly and the alert is then dismissed, or waitForAlert() would return
  // this old one again.
  stage.form->alertViewClickedButtonAtIndex(*alert, 1);
  alert->dismissWithClickedButtonIndex(1, false);
  ASSERT_TRUE(qvtest::runUntil([&] { return stage.sent() == 2; }));
  alert = stage.waitForAlert();
  ASSERT_TRUE(alert);

  stage.form->alertViewClickedButtonAtIndex(*alert, 0);
  alert->dismissWithClickedButtonIndex(0, false);
  // A single entry: neither failure posts a notice by itself, and only keeping the car does.
  EXPECT_EQ(log, (std::vector<std::string>{R"({"style":0} drafts 2)"}));
  const auto drafts = TQCacheManager::currentCarInfoEditDrafts();
  ASSERT_EQ(drafts.size(), 2u);
  EXPECT_EQ(base::doubleValue(drafts[0]->carid), base::doubleValue(stage.car().carid));
  EXPECT_TRUE(stage.form->isCloseSaleList());
  qvtest::advanceFrameByFrame(1);
  // The flow's screens went with the one it started from; the home screen is back on top.
  EXPECT_FALSE(stage.check->superview());
  EXPECT_FALSE(start->superview());
  EXPECT_EQ(stage.stage.navigator->vMain()->subviews().back(), stage.stage.home);
}

// Two separate stages: the first must be gone before the second opens, because its destructor
// clears the alert that the last part expects not to find.
TEST(TQSaleCarViewSubmit, AnEmptyAnswerOrAKnownCarsSuccessTakesTheOverlayDown) {
  {
    SubmitStage stage({}, 1);
    stage.uploadPhotos();
    stage.answerRelease("");
    stage.submit();
    auto alert = stage.waitForAlert();
    ASSERT_TRUE(alert);
    // An empty body carries no message from the server, so the form falls back on its own text.
    EXPECT_EQ(alert->message(), "可能是网络或服务器原因导致发车不成功，请随时关注你的车辆信息");
    qvtest::advance(1);
    EXPECT_FALSE(ui::ProgressHUD::isVisible());
  }
  {
    SubmitStage stage({}, 1);
    stage.uploadPhotos();
    // A car that already has an id is an update. It shows a different overlay text, posts the
    // notice, and ends without asking for the accounts that lead a new car to the next page.
    stage.car().set(&TQCarInfoEditModel::carid, base::Json(3100999));
    stage.answerRelease(R"({"returncode":0,"message":"","result":{"carid":3100999}})");
    int published = 0;
    auto token = base::NotificationCenter::defaultCenter().observe(
        &published, "refreshCarStatus", nullptr, [&](const base::Notification&) { ++published; });
    stage.submit();
    EXPECT_EQ(ui::ProgressHUD::status(), "提交中…");
    ASSERT_TRUE(qvtest::runUntil([&] { return published == 1; }));
    qvtest::advance(1);
    EXPECT_FALSE(ui::ProgressHUD::isVisible());
    EXPECT_TRUE(ui::AlertView::shownAlerts().empty());
    EXPECT_TRUE(stage.server.requestsFor(kAccountsPath).empty());
  }
}

}  // namespace fullform_submit
