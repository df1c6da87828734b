/*
 * Tests the screen that puts a car on sale again, against a loopback server that plays the photo
 * upload and the car update. The fixture signs a dealer in, opens the screen by class name with a
 * car and a delegate, and offers helpers for typing, uploading and submitting. A submit needs a
 * price, a VIN and an uploaded plate photo; the answer then decides whether the car model changes,
 * who is told and whether the screen closes. Gated replies hold an answer back where a test has to
 * look at the state in between.
 */
#include <gtest/gtest.h>

#include "app/core/network/APIServers.h"
#include "app/core/network/KZNetworkManager.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/photos/AMPhotoPickerController.h"
#include "app/photos/TQCarSourceUploadView.h"
#include "app/publishing/TQCarRePublishViewController.h"
#include "app/publishing/tests/PublishingPhone.h"
#include "app/records/ScreenArguments.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/records/TQCarRePublishViewControllerDelegate.h"
#include "app/uikit/TQTopBar.h"
#include "platform/base/notification_center.h"
#include "platform/base/value.h"
#include "platform/device/image_loading.h"
#include "platform/ui/action_sheet.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/image_bitmap.h"
#include "platform/ui/progress_hud.h"
#include "tests/support/net/net_test.h"
#include "tests/support/net/test_server.h"

namespace publishingtest {
namespace {

constexpr const char* kUpdatePath = "/wdx/v14/car/updatecar.ashx";
constexpr const char* kUploadPath = "/wdx/v1/uploadimage.ashx";
constexpr const char* kPlateUrl = "http://img.qv.test/2ru/u_plate.jpg";

// None while no toast is up, so a text left over from a dismissed toast cannot satisfy a check.
std::optional<std::string> shownToast() {
  if (!ui::ProgressHUD::isVisible()) return std::nullopt;
  return ui::ProgressHUD::status();
}

// A plain 40 by 30 picture drawn in memory, so the upload tests need neither a camera nor a file.
std::shared_ptr<ui::Image> photo() {
  ui::Bitmap bitmap(40, 30);
  bitmap.fill({40, 120, 200, 255});
  return ui::Image::create(std::move(bitmap));
}

// The address is pasted into the JSON unescaped, so it must not contain quotes or backslashes.
std::string uploadAnswer(const std::string& img) {
  return R"({"returncode":0,"message":"","result":{"img":")" + img + R"("}})";
}

// What is left out decides the form's rows: a car without a VIN gets a VIN field and one without a
// licence picture gets a licence tile. The price is set both as a number and as text, and an
// accepted republish has to change both.
std::shared_ptr<TQCarInfoEditModel> onSaleCar(bool withVin, bool withLicense) {
  auto car = TQCarInfoEditModel::create();
  car->carid = 3100007;
  car->carname = "速腾 2018款 280TSI 自动舒适型";
  car->bookprice = 9.8;
  car->bookpriceText = "9.8";
  if (withVin) car->vincode = "LFV79F3CB3A1JRH5N";
  if (withLicense) car->driverlicenseimage = "http://img.qv.test/license.jpg";
  return car;
}

// Records the success flag of each call. An empty list means the delegate was not called, which
// differs from a recorded false.
class Outcomes : public base::Object, public TQCarRePublishViewControllerDelegate {
  QV_CLASS(Outcomes, base::Object)

 public:
  std::vector<bool> heard;
  void carRePublishViewController(TQCarRePublishViewController&,
                                  std::shared_ptr<TQCarInfoEditModel>, bool success) override {
    heard.push_back(success);
  }
};

class TQCarRePublishTest : public qvtest::NetTest {
 protected:
  void SetUp() override {
    qvtest::NetTest::SetUp();
    APIServers::reset();
    // Only the API address is redirected here; both the upload and the update go through it.
    APIServers::setAddress(APIServers::kApi, server.baseUrl());
    auto user = std::make_shared<UserInfoModel>();
    user->userid = 1001;
    user->userkey = "UK-republish";
    user->type = 1;
    ASSERT_TRUE(UserInfoModel::saveModel(user));
    TQCacheManager::sharedCacheManagerForApp()->setDeviceid(42);
    device::installImageDecoder();
  }
  void TearDown() override {
    // Requests still under way are given up to five seconds to finish, so none of them reaches the
    // next test's server or a screen that has gone.
    EXPECT_TRUE(qvtest::runUntil(
        [] { return KZNetworkManager::sharedManager().operationCount() == 0; }, 5));
    ui::ProgressHUD::dismiss();
    qvtest::advance(3);
    // The screen goes before the phone, because the phone's harness checks on its way out that
    // everything was freed.
    screen.reset();
    phone.reset();
    APIServers::reset();
    qvtest::NetTest::TearDown();
  }
  // Opened the way the status list opens it: by class name, with its car and delegate.
  TQCarRePublishViewController& open(std::shared_ptr<TQCarInfoEditModel> car) {
    // The new phone is built before a previous one is destroyed, and a phone's destructor clears
    // the shared navigator. Tests that open several screens therefore reset the old phone first;
    // otherwise the new one would be left without a navigator.
    phone = std::make_unique<PublishingPhone>();
    this->car = car;
    screen = std::dynamic_pointer_cast<TQCarRePublishViewController>(
        base::ClassRegistry::create("TQCarRePublishViewController"));
    // A screen made by class name starts without a frame of its own choosing, so it gets one
    // before it is opened, along with its arguments.
    screen->setFrame(phone->bounds());
    screen_arguments::setObject(*screen, "mCarSource", car);
    screen_arguments::setDelegate(*screen, "delegate", outcomes);
    phone->open(screen, 1, 0);
    return *screen;
  }
  void typeInto(const std::shared_ptr<ui::TextField>& field, const std::string& keys) {
    phone->driver().tap(field);
    // Typed one key at a time, so the edit rule judges each against the text so far. The split is
    // by byte, so keys must be ASCII.
    for (char key : keys) phone->driver().typeText(std::string(1, key));
  }
  // The plate photo taken and uploaded.
  void uploadPlate() {
    server.on("POST", kUploadPath, qvtest::Reply::json(uploadAnswer(kPlateUrl)));
    // The flag picks the tile: false is the plate photo, true the licence. Upload state 3 is the
    // finished one, and submitting before it is refused.
    screen->saveImage(photo(), false);
    ASSERT_TRUE(qvtest::runUntil(
        [&] { return screen->vRepublish()->vUploadPhoto()->uploadState() == 3; }, 5));
  }
  void tapSubmit() {
    auto& scroll = *screen->svMain();
    // The button lies below the form and may be off screen, so the view is scrolled to its end
    // first: content 900 high in a window of 600 needs an offset of 300.
    scroll.setContentOffset({0, scroll.contentSize().height - scroll.bounds().size.height});
    phone->settle();
    qvtest::advance(1);  // past the debounce
    phone->driver().tap(screen->btnUpload());
  }
  std::shared_ptr<ui::ActionSheet> sheet() {
    // Waits for the slide to end so that the sheet can be tapped where it rests; the result is
    // null when no sheet is visible.
    phone->driver().wait(ui::ActionSheet::kSlideDuration);
    return phone->driver().find<ui::ActionSheet>(
        [](const ui::ActionSheet& sheet) { return sheet.isVisible(); });
  }
  static std::vector<std::string> titles(const ui::ActionSheet& sheet) {
    std::vector<std::string> found;
    for (int index = 0; index < sheet.numberOfButtons(); ++index)
      found.push_back(sheet.buttonTitleAtIndex(index));
    // Sorted, so the comparisons depend on which buttons there are and not on their order in the
    // sheet.
    std::sort(found.begin(), found.end());
    return found;
  }

  qvtest::TestServer server;
  std::unique_ptr<PublishingPhone> phone;
  std::shared_ptr<TQCarRePublishViewController> screen;
  std::shared_ptr<TQCarInfoEditModel> car;
  std::shared_ptr<Outcomes> outcomes = std::make_shared<Outcomes>();
};

TEST_F(TQCarRePublishTest, RowsFollowWhatTheCarHasOnFile) {
  struct Case {
    bool vin, license;
  };
  for (const Case c : {Case{true, true}, Case{false, false}, Case{true, false}}) {
    SCOPED_TRACE(std::to_string(c.vin) + std::to_string(c.license));
    auto& view = open(onSaleCar(c.vin, c.license));
    auto& form = *view.vRepublish();
    // The row is the inverse of the car's data: a VIN on file means no VIN field, and the same
    // holds for the licence tile on the next line.
    EXPECT_EQ(form.vinField() == nullptr, c.vin);
    EXPECT_EQ(form.vUploadDriverlicense() == nullptr, c.license);
    EXPECT_EQ(form.priceField()->text(), "9.8");
    EXPECT_EQ(form.frame().origin.y, 94);
    // The button hangs 20 below the form, so it has to move with the form's height as rows come
    // and go.
    EXPECT_DOUBLE_EQ(view.btnUpload()->frame().origin.y, form.frame().maxY() + 20);
    EXPECT_NE(phone->driver().findOne<ui::Button>("提交"), nullptr);
    // Both are released here so that the next turn's phone is built after the old one has cleared
    // the shared navigator.
    screen.reset();
    phone.reset();
  }
}

// A script hands the car's fields rather than the model object.
TEST_F(TQCarRePublishTest, CarFieldsInTheArgumentsMakeTheScreensCar) {
  phone = std::make_unique<PublishingPhone>();
  screen = std::dynamic_pointer_cast<TQCarRePublishViewController>(
      base::ClassRegistry::create("TQCarRePublishViewController"));
  screen->setFrame(phone->bounds());
  // The price comes as a number with no text beside it, and the field still has to read exactly
  // "4.11". The VIN is given and the licence is not, so only the licence tile appears.
  screen_arguments::set(*screen, {{"mCarSource",
                                   {{"carid", 3100007},
                                    {"carname", "速腾 2018款 280TSI 自动舒适型"},
                                    {"bookprice", 4.11},
                                    {"vincode", "LFV79F3CB3A1JRH5N"}}}});
  phone->open(screen, 1, 0);
  ASSERT_NE(screen->mCarSource(), nullptr);
  EXPECT_EQ(screen->vRepublish()->priceField()->text(), "4.11");
  EXPECT_EQ(screen->vRepublish()->vinField(), nullptr);
  EXPECT_NE(screen->vRepublish()->vUploadDriverlicense(), nullptr);
}

TEST_F(TQCarRePublishTest, PriceAndVinKeystrokesFollowTheRules) {
  struct Case {
    int tag;
    const char* keys;
    const char* shown;
  };
  // A refused key leaves the text as it was and typing goes on. In "12345.67" the 5 would make
  // 12345 and is refused, while the point and both decimals still fit, giving "1234.67". In "05"
  // the 5 may not follow a leading zero, and in ".5" the point is refused but the 5 is taken. A
  // VIN takes letters and digits, turns them into capitals and stops at 17.
  const Case cases[] = {
      {TQCarRePublishView::kPriceTag, "05", "0"},
      {TQCarRePublishView::kPriceTag, "0.5", "0.5"},
      {TQCarRePublishView::kPriceTag, "1.234", "1.23"},
      {TQCarRePublishView::kPriceTag, "12345.67", "1234.67"},  // 10000 or more refused
      {TQCarRePublishView::kPriceTag, "123.4567", "123.45"},
      {TQCarRePublishView::kPriceTag, "5 ", "5"},
      {TQCarRePublishView::kPriceTag, ".5", "5"},
      {TQCarRePublishView::kVinTag, "lfv79f3cb3a1jrh5", "LFV79F3CB3A1JRH5"},
      {TQCarRePublishView::kVinTag, "lfv79f3cb3a1jrh5n", "LFV79F3CB3A1JRH5N"},
      {TQCarRePublishView::kVinTag, "LFV79F3CB3A1JRH5NX", "LFV79F3CB3A1JRH5N"},
      {TQCarRePublishView::kVinTag, "LFV-79", "LFV79"},
  };
  auto& view = open(onSaleCar(false, false));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    auto field = c.tag == TQCarRePublishView::kPriceTag ? view.vRepublish()->priceField()
                                                        : view.vRepublish()->vinField();
    // The cases share one screen, so the field is emptied first; setText is not held to the typing
    // rules.
    field->setText("");
    typeInto(field, c.keys);
    EXPECT_EQ(field->text(), c.shown);
  }
  // Pasted text obeys the same rules.
  auto vin = view.vRepublish()->vinField();
  vin->setText("");
  // The first paste holds a hyphen and the second is 19 characters long, two over the limit.
  EXPECT_FALSE(TQCarRePublishViewController::acceptsEdit(*vin, {0, 0}, "LFV-9"));
  EXPECT_FALSE(TQCarRePublishViewController::acceptsEdit(*vin, {0, 0}, "LFV79F3CB3A1JRH5NXY"));
  // The answer is false although the VIN is fine. Nothing but acceptsEdit touches the field here,
  // so the text checked below was written by the rule itself, in capitals; answering true would
  // have the field apply the paste as well.
  EXPECT_FALSE(TQCarRePublishViewController::acceptsEdit(*vin, {0, 0}, "lfv79f3cb3a1jrh5n"));
  EXPECT_EQ(vin->text(), "LFV79F3CB3A1JRH5N");
}

// The checks run price, VIN, photo and stop at the first gap, so each filled field brings up the
// next message. A price of spaces counts as missing.
TEST_F(TQCarRePublishTest, SubmitNamesWhatIsMissingInOrderAndSendsNothing) {
  auto& view = open(onSaleCar(false, false));
  auto& form = *view.vRepublish();
  form.priceField()->setText("  ");
  tapSubmit();
  EXPECT_EQ(shownToast(), "请填写售价");
  form.priceField()->setText("9.5");
  tapSubmit();
  EXPECT_EQ(shownToast(), "请填写VIN码");
  // Twelve characters are enough to get past the VIN check, as the photo message that follows
  // shows.
  form.vinField()->setText("LFV79F3CB3A1");
  tapSubmit();
  EXPECT_EQ(shownToast(), TQCarRePublishViewController::kPhotoMissing);
  // Still uploading counts as missing.
  qvtest::Reply held = qvtest::Reply::json(uploadAnswer(kPlateUrl));
  // The gate holds the upload's answer, which keeps the tile in state 1 while the button is
  // tapped.
  held.gate = "upload";
  server.on("POST", kUploadPath, held);
  view.saveImage(photo(), false);
  EXPECT_EQ(form.vUploadPhoto()->uploadState(), 1u);
  tapSubmit();
  EXPECT_EQ(shownToast(), TQCarRePublishViewController::kPhotoMissing);
  // Covers all four taps of this test, as the server keeps the requests it has received.
  EXPECT_TRUE(server.requestsFor(kUpdatePath).empty());
  // Without this the upload would still be open at the end, and the wait in TearDown for the
  // network to go quiet would fail.
  server.openGate("upload");
}

TEST_F(TQCarRePublishTest, AcceptedRepublishChangesTheListsCarAndCloses) {
  // Held, so that the tap's own turns of the loop cannot take the answer before the wait shows.
  qvtest::Reply accepted = qvtest::Reply::json(R"({"returncode":0,"message":"ok"})");
  accepted.gate = "update";
  server.on("POST", kUpdatePath, accepted);
  // The car has a licence picture but no VIN, so the VIN field is there to be filled while the
  // plate is the only photo to upload.
  auto& view = open(onSaleCar(false, true));
  uploadPlate();
  view.vRepublish()->priceField()->setText("8.5");
  view.vRepublish()->vinField()->setText("LFV79F3CB3A1");  // short VINs go out as typed
  tapSubmit();
  EXPECT_EQ(shownToast(), "正在提交中...");
  server.openGate("update");
  // Waits for the delegate rather than the toast, since its call marks the answer as handled.
  ASSERT_TRUE(qvtest::runUntil([&] { return !outcomes->heard.empty(); }, 5));
  const auto request = server.requestsFor(kUpdatePath).at(0);
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.formValue("carid"), "3100007");
  EXPECT_EQ(request.formValue("price"), "8.5");
  EXPECT_EQ(request.formValue("vincode"), "LFV79F3CB3A1");
  EXPECT_TRUE(request.formValue("sourcepic").has_value());
  // The field is absent from the form altogether; one sent empty would not compare equal to none.
  EXPECT_EQ(request.formValue("vinpic"), std::nullopt);
  EXPECT_TRUE(request.formValue("_sign").has_value());
  EXPECT_EQ(outcomes->heard, std::vector<bool>{true});
  // This is the list's own car object, shared with the screen, so the new price shows there
  // without a reload, in the number and in the text.
  EXPECT_DOUBLE_EQ(base::doubleValue(car->bookprice), 8.5);
  EXPECT_EQ(car->bookpriceText, "8.5");
  EXPECT_EQ(shownToast(), "重新发布成功，库存车需要审核，请耐心等待");
  phone->settle();
  // Only the plain screen at the bottom is left, so the form has closed itself.
  EXPECT_EQ(phone->stack(), std::vector<std::string>{"TQView"});
}

// The list that opens the screen with a delegate tells the tabs that count the dealer's cars
// itself; opened without one, as the own-car search opens it, the screen tells them once accepted.
TEST_F(TQCarRePublishTest, AnAcceptedRepublishWithoutADelegateTellsTheCarCounts) {
  std::vector<base::Json> statuses;
  // Keeps the user info of each notification, so a test can compare both how many were sent and
  // what they carried.
  auto token = base::NotificationCenter::defaultCenter().observe(
      &statuses, "refreshCarStatus", nullptr,
      [&](const base::Notification& note) { statuses.push_back(note.userInfo()); });
  struct Case {
    const char* name;
    const char* answer;
    bool withDelegate;
    std::vector<base::Json> told;
  } cases[] = {
      {"accepted, no delegate", R"({"returncode":0})", false, {{{"style", 1}}}},
      {"accepted, the list's delegate", R"({"returncode":0})", true, {}},
      {"refused, no delegate", R"({"returncode":3,"message":"审核中"})", false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.on("POST", kUpdatePath, qvtest::Reply::json(c.answer));
    statuses.clear();
    outcomes->heard.clear();
    auto& view = open(onSaleCar(true, true));
    // open always hands the delegate over, so the cases without one take it away again before
    // anything is submitted.
    if (!c.withDelegate) view.setDelegate(nullptr);
    uploadPlate();
    tapSubmit();
    // The cases end in different messages, so the wait is for whatever replaces the submitting
    // toast and not for one particular text.
    ASSERT_TRUE(
        qvtest::runUntil([&] { return shownToast() && *shownToast() != "正在提交中..."; }, 5));
    phone->settle();
    EXPECT_EQ(statuses, c.told);
    // With no delegate set, the recorder must stay empty whether the server accepted or refused.
    EXPECT_EQ(outcomes->heard.size(), c.withDelegate ? 1u : 0u);
    // The toast and its remaining time are cleared so that the next case starts with none on
    // screen.
    ui::ProgressHUD::dismiss();
    qvtest::advance(3);
    screen.reset();
    phone.reset();
    server.clearRequests();
  }
}

// Both failures show the same toast and keep the screen, but only a refusal reaches the delegate,
// as false. Without an answer the outcome is unknown, and the delegate hears nothing.
TEST_F(TQCarRePublishTest, RefusedOrUnansweredRepublishKeepsTheScreen) {
  struct Case {
    const char* name;
    qvtest::Reply reply;
    std::vector<bool> heard;
  };
  qvtest::Reply dropped = qvtest::Reply::json("");
  // The server takes the request and then ends the connection without a reply, which makes this a
  // network failure and not a refusal.
  dropped.drop = qvtest::Reply::Drop::WithoutAnswer;
  const Case cases[] = {
      {"refused", qvtest::Reply::json(R"({"returncode":3,"message":"审核中"})"), {false}},
      {"no answer", dropped, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.on("POST", kUpdatePath, c.reply);
    outcomes->heard.clear();
    auto& view = open(onSaleCar(true, true));  // the stored VIN goes out
    uploadPlate();
    tapSubmit();
    ASSERT_TRUE(
        qvtest::runUntil([&] { return shownToast() == TQCarRePublishViewController::kFailed; }, 5));
    EXPECT_EQ(outcomes->heard, c.heard);
    // With a VIN on file there is no field to read, so the value sent has to come from the car
    // model.
    EXPECT_EQ(server.requestsFor(kUpdatePath).back().formValue("vincode"), "LFV79F3CB3A1JRH5N");
    // The model keeps its old price, as it changes only once the server has accepted.
    EXPECT_DOUBLE_EQ(base::doubleValue(car->bookprice), 9.8);
    phone->settle();
    EXPECT_EQ(phone->stack(), (std::vector<std::string>{"TQView", "TQCarRePublishViewController"}));
    EXPECT_EQ(view.vRepublish()->priceField()->text(), "9.8");
    ui::ProgressHUD::dismiss();
    screen.reset();
    phone.reset();
  }
}

TEST_F(TQCarRePublishTest, TilesOfferPickingOrChangingAndAFailedOneRetries) {
  auto& view = open(onSaleCar(false, false));
  auto plate = view.vRepublish()->vUploadPhoto();
  phone->driver().tap(plate->btnUpload());
  auto pick = sheet();
  ASSERT_NE(pick, nullptr);
  EXPECT_EQ(titles(*pick), (std::vector<std::string>{"取消", "拍照", "相册选择"}));
  // The tap has noted which tile it came from, which is how a photo picked later finds its place.
  EXPECT_EQ(view.photoType(), TQCarRePublishViewController::kPlatePhoto);
  phone->driver().tap(phone->driver().findOne<ui::Button>("取消"));
  phone->settle();

  // The upload turns the same tile's sheet from picking a photo into changing or deleting one.
  uploadPlate();
  phone->driver().tap(plate->btnUpload());
  auto change = sheet();
  ASSERT_NE(change, nullptr);
  EXPECT_EQ(titles(*change), (std::vector<std::string>{"删除", "取消", "更换照片"}));
  phone->driver().tap(phone->driver().findOne<ui::Button>("删除"));
  phone->settle();
  EXPECT_EQ(plate->placeholderImage(), TQCarRePublishView::kPhotoPlaceholder);
  // Deleting has to drop the address along with the picture; if it stayed, the next submit would
  // still count the plate as uploaded.
  EXPECT_EQ(view.vRepublish()->getPhotosUrl(), std::nullopt);

  // A failed upload: the tap retries without a sheet.
  server.on("POST", kUploadPath, qvtest::Reply::json(R"({"returncode":1,"message":""})"));
  view.saveImage(photo(), true);
  auto license = view.vRepublish()->vUploadDriverlicense();
  // State 2 is a failed upload, the one state in which a tap starts the upload again directly.
  ASSERT_TRUE(qvtest::runUntil([&] { return license->uploadState() == 2; }, 5));
  // Counted before the tap, so the retry shows as exactly one further request on top of the
  // plate's and the failed one.
  const size_t uploads = server.requestsFor(kUploadPath).size();
  phone->driver().tap(license->btnUpload());
  // Gives a sheet the time it would need to slide in, so finding none means that none was opened.
  phone->driver().wait(ui::ActionSheet::kSlideDuration);
  EXPECT_EQ(view.photoType(), TQCarRePublishViewController::kLicensePhoto);
  EXPECT_EQ(phone->driver().find<ui::ActionSheet>(
                [](const ui::ActionSheet& sheet) { return sheet.isVisible(); }),
            nullptr);
  ASSERT_TRUE(
      qvtest::runUntil([&] { return server.requestsFor(kUploadPath).size() == uploads + 1; }, 5));

  auto camera = AMPhotoPickerController::create(TQCarRePublishViewController::kSingleShotCamera);
  // Called directly in the camera's place, to check the message for a pick beyond the limit of one
  // photo.
  view.photoPickerControllerBeyondMaxNumber(*camera);
  EXPECT_EQ(shownToast(), "最多只能选择1张照片");
}

}  // namespace
}  // namespace publishingtest
