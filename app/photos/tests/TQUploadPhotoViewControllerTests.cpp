// The publish step: button states of restored drafts, the upload pass with a failure and its
// retry, the hand-over to the web form on the very model, leaving with or without a draft, the
// files of a stored draft through deletions and a kill, and no swipe back.

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <filesystem>

#include "app/catalogue/TQBrandModel.h"
#include "app/catalogue/TQSelectedCarModel.h"
#include "app/core/network/APIHelper.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/TQUtitly.h"
#include "app/photos/AMPhotoPickerController.h"
#include "app/photos/TQUploadPhotoViewController.h"
#include "app/photos/tests/NavigatorStage.h"
#include "app/photos/tests/PhotosTest.h"
#include "app/records/ScreenArguments.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/dispatch_queue.h"
#include "platform/base/files.h"
#include "platform/base/sandbox.h"
#include "platform/device/image_picker_controller.h"
#include "platform/device/standin/media_stand_ins.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_alert_view.h"
#include "platform/ui/scroll_view.h"
#include "tests/support/base/class_stand_in.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/gallery.h"

namespace phototest {
namespace {

// Stands in for the web form, which lives in a module above this one.
class StandInWebForm : public TQView {
  QV_CLASS(StandInWebForm, TQView)
};

class DraftsList : public base::Object, public TQUploadPhotoViewControllerDelegate {
  QV_CLASS(DraftsList, base::Object)

 public:
  void uploadPhotoViewControllerReleaseCarSuccess(TQUploadPhotoViewController&,
                                                  std::shared_ptr<TQCarInfoEditModel>) override {
    ++released;
  }
  void uploadPhotoViewControllerCloseView(TQUploadPhotoViewController&,
                                          std::shared_ptr<TQCarInfoEditModel> car) override {
    // Stays null until the step reports that it closes, so a null value also shows that the
    // delegate was not told.
    closed = car;
  }
  int released = 0;
  std::shared_ptr<TQCarInfoEditModel> closed;
};

// A button without a title for the normal state gives an empty string, so a missing title fails a
// comparison instead of throwing.
std::string title(const ui::Button& button) {
  return button.titleForState(ui::ControlState::Normal).value_or("");
}

class UploadPhotoStepTest : public PhotosTest {
 protected:
  qvtest::ClassStandIn formStandIn_{
      TQUploadPhotoViewController::kFormClass,
      {"TQView", [] {
         return std::static_pointer_cast<base::Object>(ui::makeView<StandInWebForm>(ui::Rect{}));
       }}};
  std::shared_ptr<TQCarInfoEditModel> namedCar(std::optional<std::string> imgurls) {
    // A car with brand, series and product named, as the upload needs. No value for imgurls means
    // a car without photos. The list of local files is left unset, and tests that need it fill it
    // in themselves.
    auto car = TQCarInfoEditModel::create();
    car->brandname = "大众";
    car->seriesname = "朗逸";
    car->productname = "2016款 1.6L 自动舒适版";
    car->imgurls = std::move(imgurls);
    return car;
  }
  std::shared_ptr<TQUploadPhotoViewController> open(std::shared_ptr<TQCarInfoEditModel> car,
                                                    unsigned fromType) {
    // In these tests from-type 1 is a new car, which asks before it is stored, and 2 is a resumed
    // draft, which is stored without asking.
    return stage.open(TQUploadPhotoViewController::create(stage.bounds(), car, fromType), 1);
  }
  void tapBack(TQUploadPhotoViewController& screen) {
    // Calls the handler of the back button and then lets time pass, so that either the screen has
    // closed or the prompt is up when the caller goes on.
    screen.onClickBtnBack();
    qvtest::advanceFrameByFrame(0.6);
  }
  void tapAlertButton(const std::string& title) {
    // Waits for the alert to appear before looking for it, and again after the tap so that its
    // effect has taken place. A failed assertion here ends this helper only, and the calling test
    // continues.
    qvtest::advanceFrameByFrame(0.6);
    auto alerts = ui::AlertView::shownAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    const auto& buttons = alerts[0]->buttons();
    for (size_t i = 0; i < buttons.size(); ++i) {
      if (alerts[0]->buttonTitleAtIndex(int(i)) == title) stage.driver().tap(buttons[i]);
    }
    qvtest::advanceFrameByFrame(0.6);
  }
  // A stored draft of a named car whose photos are `count` local files.
  std::shared_ptr<TQCarInfoEditModel> storedDraftOfLocalPhotos(size_t count) {
    auto car = namedCar(std::nullopt);
    std::string names;
    for (size_t i = 0; i < count; ++i) names += (i ? "," : "") + storedPhoto();
    // The same names go into both fields: imgurls is what the grid restores and localImgurls is
    // what the file checks read.
    car->imgurls = car->localImgurls = names;
    // Replaces the whole list of drafts, so afterwards this car is the only one stored.
    EXPECT_TRUE(TQCacheManager::setCurrentCarInfoEditDrafts(TQCacheManager::Drafts{car}));
    // Returns the draft as the cache hands it out, which is what a drafts list would pass to the
    // step.
    return TQCacheManager::currentCarInfoEditDrafts().at(0);
  }
  static std::vector<std::string> names(const std::shared_ptr<TQCarInfoEditModel>& car) {
    // Splits the local names at the commas. A car without local names gives an empty list.
    return TQUtitly::shareTQUtitly()
        .imageUrls(car->localImgurls.value_or(""), ",")
        .value_or(std::vector<std::string>{});
  }

  NavigatorStage stage{qvtest::Phone::Standard};
};

TEST_F(UploadPhotoStepTest, ARestoredDraftOpensInTheStateOfItsAddresses) {
  struct Case {
    const char* name;
    bool model;
    std::optional<std::string> imgurls;
    int state;
    const char* title;
  };
  const base::Bytes jpeg = *picture(120, 90)->jpegData(0.9);
  // Two addresses are answered with a real picture. The third one used below, /gone.jpg, has no
  // route, so its fetch fails and leads to state 2.
  for (const char* path : {"/a.jpg", "/b.jpg"})
    server.on("GET", path,
              qvtest::Reply::bytes(std::string(jpeg.begin(), jpeg.end()), "image/jpeg"));
  const std::string a = server.url("/a.jpg"), b = server.url("/b.jpg");
  // State 0 means there is something to upload, 2 a failure and 3 ready to go on. A named car
  // without photos is already in 3 because nothing is left to send, while a single local photo
  // among uploaded ones is enough for 0.
  const Case cases[] = {
      {"no model", false, std::nullopt, 0, "上传图片"},
      {"named, no photo", true, std::nullopt, 3, "下一步"},
      {"all on the server", true, a + "," + b, 3, "下一步"},
      {"one local photo", true, a + "," + storedPhoto(), 0, "上传图片"},
      {"on the server, not fetched", true, server.url("/gone.jpg"), 2, "获取预览图失败，请重试"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto screen = open(c.model ? namedCar(c.imgurls) : nullptr, 2);
    // The state holds once the photos are fetched as well.
    ASSERT_TRUE(qvtest::runUntil([&] { return !screen->vUploads()->isUploading(); }));
    EXPECT_EQ(screen->buttonState(), c.state);
    EXPECT_EQ(title(*screen->btnUpload()), c.title);
    // Closed before the next case, so that one step at a time is on the stage.
    stage.navigator->closeView(screen, 0);
    qvtest::advanceFrameByFrame(0.6);
  }
}

TEST_F(UploadPhotoStepTest, RowsHintsAndButtonAreLaidOutAndEachStateHasItsTitleAndColour) {
  auto screen = open(namedCar(storedPhoto()), 1);
  auto& driver = stage.driver();
  // The car row ends at 15 + 45 = 60 and the hint follows 5 points below, at 65. The width of 345
  // is 375 less a margin of 15 on both sides.
  EXPECT_EQ(screen->vCarInfo()->frame(), (ui::Rect{0, 15, 375, 45}));
  EXPECT_EQ(driver.findOne<ui::Label>("点击可编辑图片 长按可改变图片顺序")->frame(),
            (ui::Rect{15, 65, 345, 20}));
  // The rows below hang on the actual bottom of the grid, which moves with the number of photos,
  // so they are checked relative to it.
  const double gridBottom = screen->vUploads()->frame().maxY();
  EXPECT_EQ(driver.findOne<ui::Label>("上传16张图片，车辆展示排序更靠前")->frame(),
            (ui::Rect{15, gridBottom + 5, 345, 20}));
  // The hint above ends at gridBottom + 25, which leaves a gap of 20 before the button.
  EXPECT_EQ(screen->btnUpload()->frame(), (ui::Rect{15, gridBottom + 45, 345, 35}));
  struct Case {
    int state;
    const char* title;
    ui::Rgba colour;
  };
  const ui::Rgba blue{11, 149, 255, 255}, red{248, 73, 73, 255};
  const Case cases[] = {{0, "上传图片", blue},
                        {1, "图片上传中", blue},
                        {2, "图片上传失败，点击重试", red},
                        {3, "下一步", blue}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // Sets the state directly, so the four looks are checked without any upload.
    screen->updateUploadBtnState(c.state);
    EXPECT_EQ(title(*screen->btnUpload()), c.title);
    auto background = screen->btnUpload()->backgroundImageForState(ui::ControlState::Normal);
    ASSERT_NE(background, nullptr);
    // The colour is read from a pixel of the image, as the background is a bitmap and not a colour
    // property.
    EXPECT_EQ(background->bitmap().rgba(1, 1), c.colour);
    // The grid is locked only while an upload runs, so that photos cannot change under the pass.
    // The failed state unlocks it again.
    EXPECT_EQ(screen->vUploads()->enable(), c.state != 1);
  }
  // A named car without a photo has nothing to hand on.
  auto empty = open(namedCar(std::nullopt), 1);
  // State 3 alone does not mean that there are photos, so the check for an empty grid has to
  // happen on the click.
  ASSERT_EQ(empty->buttonState(), 3);
  empty->onClickBtnUpload();
  EXPECT_NE(driver.findByText("请选择车辆图片"), nullptr);
  // The step is still on top, so the form was not opened.
  EXPECT_EQ(stage.navigator->vTop(), empty);
  qvtest::advanceFrameByFrame(2.5);
}

TEST_F(UploadPhotoStepTest, LeavingDuringAnUploadKeepsTheStepAndSaysWhy) {
  // Starts with no draft, so that the empty list further down proves that leaving stored nothing.
  TQCacheManager::setCurrentCarInfoEditDrafts(TQCacheManager::Drafts{});
  // The reply is held at a named gate, which keeps the upload running for as long as the test
  // needs.
  answerUploads(acceptedAnswer("http://img.qv.test/a.jpg"), "held");
  auto screen = open(namedCar(storedPhoto()), 2);
  screen->onClickBtnUpload();
  // Waits until the request has reached the server. Going back earlier could meet a step that is
  // not yet uploading.
  ASSERT_TRUE(qvtest::runUntil([&] { return server.waitingAt("held") == 1; }));
  screen->onClickBtnBack();
  qvtest::advanceFrameByFrame(0.6);
  EXPECT_NE(stage.driver().findByText("上传中，请等待上传完成"), nullptr);
  EXPECT_EQ(stage.navigator->vTop(), screen);
  EXPECT_TRUE(TQCacheManager::currentCarInfoEditDrafts().empty());
  // The held upload is let through and finished before the test ends, so no request outlives the
  // screen it belongs to.
  server.openGate("held");
  ASSERT_TRUE(qvtest::runUntil([&] { return screen->buttonState() == 3; }));
  qvtest::advanceFrameByFrame(2.5);
}

TEST_F(UploadPhotoStepTest, AFailedPhotoEndsThePassInTheRetryStateAndTheRetrySendsOnlyIt) {
  const std::string sent = "http://img.qv.test/2ru/u_car1.jpg";
  const base::Bytes jpeg = *picture(120, 90)->jpegData(0.9);
  server.on("GET", "/a.jpg",
            qvtest::Reply::bytes(std::string(jpeg.begin(), jpeg.end()), "image/jpeg"));
  // The first photo is already on the server and the second is a local file, so a pass has exactly
  // one photo to send.
  auto car = namedCar(server.url("/a.jpg") + "," + storedPhoto());
  auto screen = open(car, 1);
  // A preview fetch that ends after the pass would set the button again.
  ASSERT_TRUE(qvtest::runUntil([&] { return !screen->vUploads()->isUploading(); }));
  // An answer with this return code counts as a refused photo, although the request itself went
  // through.
  answerUploads(R"({"returncode":1})");
  screen->onClickBtnUpload();
  EXPECT_EQ(screen->buttonState(), 1);
  EXPECT_FALSE(screen->vUploads()->enable());
  ASSERT_TRUE(qvtest::runUntil([&] { return screen->buttonState() == 2; }));
  EXPECT_EQ(title(*screen->btnUpload()), "图片上传失败，点击重试");
  // This count includes the preview fetch and the refused upload, so the retry is measured as a
  // difference from here.
  const size_t uploads = server.requestCount();

  // Replaces the refusing answer, so the same click now succeeds.
  answerUploads(acceptedAnswer(sent));
  screen->onClickBtnUpload();
  ASSERT_TRUE(qvtest::runUntil([&] { return screen->buttonState() == 3; }));
  EXPECT_EQ(title(*screen->btnUpload()), "下一步");
  // One request more: the photo that already had an address is not sent again.
  EXPECT_EQ(server.requestCount(), uploads + 1);

  // "下一步" hands the very model over with the addresses in grid order.
  screen->onClickBtnUpload();
  qvtest::advanceFrameByFrame(0.6);
  auto form = std::dynamic_pointer_cast<StandInWebForm>(stage.navigator->vTop());
  ASSERT_NE(form, nullptr);
  // Compares pointers, so the form must hold the same object and not an equal copy. Changes made
  // in the form then reach the car the step knows.
  EXPECT_EQ(screen_arguments::object<TQCarInfoEditModel>(*form, "carInfoModel"), car);
  EXPECT_EQ(base::integerValue(base::member(screen_arguments::of(*form), "fromType")), 1);
  // The new address takes the place of the local file name, so the order of the grid survives the
  // upload.
  EXPECT_EQ(car->imgurls, server.url("/a.jpg") + "," + sent);
  stage.navigator->closeView(form, 0);
  form.reset();
  qvtest::advanceFrameByFrame(0.6);
}

TEST_F(UploadPhotoStepTest, LeavingKeepsOneDraftPerCarAndAnEmptyGridClearsThePhotos) {
  TQCacheManager::setCurrentCarInfoEditDrafts(TQCacheManager::Drafts{});
  // A resumed draft saves without asking, in place, and tells the list.
  auto car = namedCar(server.url("/a.jpg"));
  TQCacheManager::setCurrentCarInfoEditDrafts(TQCacheManager::Drafts{car});
  auto list = std::make_shared<DraftsList>();
  {
    auto screen = open(car, 2);
    // The delegate must be set before the step is left, as closing is when it is told.
    screen->setDelegate(list);
    // The only photo is deleted: it must not come back from the draft.
    auto tile = screen->vUploads()->arrPhotoView().front();
    screen->vUploads()->uploadPhotoViewDidSelectDeleteBtn(*tile, *tile->btnDel());
    tile.reset();
    qvtest::advanceFrameByFrame(0.5);
    tapBack(*screen);
  }
  EXPECT_EQ(list->closed, car);
  auto drafts = TQCacheManager::currentCarInfoEditDrafts();
  ASSERT_EQ(drafts.size(), 1u);
  // The fallback "?" tells a missing value from an empty one. The draft must carry an empty
  // string, which clears the old photos.
  EXPECT_EQ(drafts[0]->imgurls.value_or("?"), "");

  // A new car asks first; "保存" stores it in front.
  {
    // The car has a name but no photo, and the name alone is enough for the prompt.
    auto screen = open(namedCar(std::nullopt), 1);
    tapBack(*screen);
    auto alerts = ui::AlertView::shownAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->message(), "是否保存至草稿箱");
    const auto& buttons = alerts[0]->buttons();
    for (size_t i = 0; i < buttons.size(); ++i) {
      if (alerts[0]->buttonTitleAtIndex(int(i)) == "保存") stage.driver().tap(buttons[i]);
    }
    qvtest::advanceFrameByFrame(0.6);
  }
  // The new car is added beside the resumed one, which was stored in place and so did not add a
  // second entry.
  EXPECT_EQ(TQCacheManager::currentCarInfoEditDrafts().size(), 2u);

  // No car and no photo: no prompt, no draft.
  {
    // With neither car nor photo there is nothing to lose, so the step closes at once.
    auto screen = open(nullptr, 1);
    tapBack(*screen);
    EXPECT_TRUE(ui::AlertView::shownAlerts().empty());
  }
  EXPECT_EQ(TQCacheManager::currentCarInfoEditDrafts().size(), 2u);
}

// On a full disk a draft cannot be stored: the user is told, and the screen stays with the car,
// its photos and their files, so that leaving again once there is room keeps it.
TEST_F(UploadPhotoStepTest, ADraftThatCannotBeStoredKeepsTheScreenOpenAndSaysSo) {
  struct Case {
    const char* name;
    unsigned fromType;
  };
  // Both ways of storing are covered: the one behind the prompt and the silent one.
  const Case cases[] = {{"a new car's 保存", 1}, {"a resumed draft", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TQCacheManager::setCurrentCarInfoEditDrafts(TQCacheManager::Drafts{});
    const std::string photo = storedPhoto();
    auto car = namedCar(photo);
    // The local name is filled in as well, because the stored draft is compared by that field at
    // the end.
    car->localImgurls = photo;
    if (c.fromType == 2) {
      ASSERT_TRUE(TQCacheManager::setCurrentCarInfoEditDrafts(TQCacheManager::Drafts{car}));
    }
    // This is 0 for the new car and 1 for the resumed draft. The failed attempt must leave either
    // number unchanged.
    const auto draftsBefore = TQCacheManager::currentCarInfoEditDrafts().size();
    auto list = std::make_shared<DraftsList>();
    auto screen = open(car, c.fromType);
    screen->setDelegate(list);
    // Leaving takes one more step for a new car, whose prompt has to be answered. A resumed draft
    // is stored by the back button itself.
    auto leave = [&] {
      tapBack(*screen);
      if (c.fromType == 1) tapAlertButton("保存");
    };
    // From here each write that passes through the hook fails as if the disk were full.
    base::files::setWriteFaultHookForTesting([](const std::string&) { return ENOSPC; });
    leave();
    // An empty hook ends the fault at once, so that the later attempt can write again.
    base::files::setWriteFaultHookForTesting({});
    EXPECT_NE(stage.driver().findByText("存储空间不足，草稿未保存"), nullptr);
    EXPECT_EQ(stage.navigator->vTop(), screen);
    // The delegate must not hear of a close that did not happen, or the list would go on without
    // the car.
    EXPECT_EQ(list->closed, nullptr);
    EXPECT_EQ(screen->arrPhotos().size(), 1u);
    EXPECT_FALSE(fileBytes(photo).empty());
    EXPECT_EQ(TQCacheManager::currentCarInfoEditDrafts().size(), draftsBefore);

    // Lets time pass before the second attempt, which now finds room.
    qvtest::advanceFrameByFrame(3);
    leave();
    EXPECT_NE(stage.navigator->vTop(), screen);
    // Releases the screen before the files are checked, so that anything its end removes is
    // already gone by then.
    screen.reset();
    const auto drafts = TQCacheManager::currentCarInfoEditDrafts();
    // One draft in both cases: the new car was added to an empty list, and the resumed one
    // replaced its own entry instead of doubling it.
    ASSERT_EQ(drafts.size(), 1u);
    EXPECT_EQ(drafts[0]->localImgurls, photo);
    EXPECT_FALSE(fileBytes(photo).empty());
  }
}

TEST_F(UploadPhotoStepTest, WithoutACarNameTheButtonStartsNothing) {
  auto screen = open(nullptr, 1);
  screen->onClickBtnUpload();
  // The state stays at 0, not 1, and no request was made, so the click ended before the pass
  // began.
  EXPECT_EQ(screen->buttonState(), 0);
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(UploadPhotoStepTest, APickedSpecNamesTheCarInBlueAndAFourCharacterYearIsLeftOut) {
  struct Case {
    const char* year;
    base::Json carYear;
  };
  // "2016款" has five characters and gives the number 2016. The plain "2016" has four and leaves
  // carYear as an empty value.
  const Case cases[] = {{"2016款", base::Json(2016)}, {"2016", base::Json()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    auto screen = open(nullptr, 1);
    // The brand and series objects exist already and are only filled in, while the specs are a
    // list that is set as a whole. The ids are strings here and are read back from the car as
    // numbers.
    auto selection = std::make_shared<TQSelectedCarModel>();
    selection->mBrand->BrandId = "1";
    selection->mBrand->Name = "大众";
    selection->mSeries->SeriesId = "2";
    selection->mSeries->Name = "朗逸";
    auto spec = std::make_shared<TQYearModel>();
    spec->SpecId = "3";
    spec->Name = "2016款 1.6L 自动舒适版";
    spec->Year = c.year;
    selection->models = {spec};
    // The picker only serves as the sender of the callback and is not shown. The step is told of
    // the choice directly.
    auto picker = TQSelectCarViewController::create(2, 1);
    screen->selectCarViewController(*picker, selection);
    // The step was opened without a car, so the choice has to create one.
    const auto& car = screen->carInfoEditModel();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(base::integerValue(car->brandid), 1);
    EXPECT_EQ(base::integerValue(car->seriesid), 2);
    EXPECT_EQ(base::integerValue(car->productid), 3);
    EXPECT_EQ(car->carYear, c.carYear);
    auto value = screen->vCarInfo()->getInfoBarCountLabelWithInfoBarButtonTag(
        TQUploadPhotoViewController::kCarRowTag);
    // The row must show what the car itself gives as its display name, so the two cannot drift
    // apart.
    EXPECT_EQ(value->text(), car->getCarDisplayName());
    EXPECT_EQ(value->textColor(), ui::Color::fromRGB(11, 149, 255));
    stage.navigator->closeView(screen, 0);
    qvtest::advanceFrameByFrame(0.6);
  }
}

TEST_F(UploadPhotoStepTest, OpenedByNameItTakesItsCarFromTypeAndDelegateFromItsArguments) {
  // A screen made by name gets no constructor arguments. Its frame and arguments are therefore set
  // afterwards, but before it is opened, when it reads them.
  auto byName = [&](const base::Json& arguments) {
    auto screen = std::dynamic_pointer_cast<TQUploadPhotoViewController>(
        base::ClassRegistry::create("TQUploadPhotoViewController"));
    EXPECT_NE(screen, nullptr);
    screen->setFrame(stage.bounds());
    screen_arguments::set(*screen, arguments);
    return screen;
  };
  // The drafts list: its draft, from-type 2 and itself as the delegate.
  auto car = storedDraftOfLocalPhotos(2);
  auto list = std::make_shared<DraftsList>();
  auto screen = byName({{"fromType", 2}});
  // The car and the delegate travel as objects beside the plain values, so the step gets the very
  // draft and not a copy built from fields.
  screen_arguments::setObject(*screen, "mCarInfoEdit", car);
  screen_arguments::setDelegate(*screen, "delegate", list);
  stage.open(screen, 1);
  EXPECT_EQ(screen->carInfoEditModel(), car);
  EXPECT_EQ(screen->arrPhotos().size(), 2u);
  // From-type 2 came through the arguments: leaving stores the draft without a prompt and tells
  // the delegate, which came the same way.
  tapBack(*screen);
  EXPECT_TRUE(ui::AlertView::shownAlerts().empty());
  EXPECT_EQ(list->closed, car);

  // A script: the car as its fields and no from-type, a new car that asks before it is stored.
  screen = byName({{"mCarInfoEdit", {{"brandname", "大众"}, {"seriesname", "朗逸"}}}});
  stage.open(screen, 1);
  // Without an argument the from-type falls back to 1, the new car.
  EXPECT_EQ(screen->fromType(), 1u);
  ASSERT_NE(screen->carInfoEditModel(), nullptr);
  // A car built from fields has no number yet and gets a negative one.
  EXPECT_LT(base::doubleValue(screen->carInfoEditModel()->carid), 0);
  EXPECT_EQ(screen->vCarInfo()
                ->getInfoBarCountLabelWithInfoBarButtonTag(TQUploadPhotoViewController::kCarRowTag)
                ->text(),
            screen->carInfoEditModel()->getCarDisplayName());
  tapBack(*screen);
  // Giving the car up closes the step without storing it.
  tapAlertButton("取消");
  screen.reset();
}

TEST_F(UploadPhotoStepTest, TheStepCannotBeSwipedAway) {
  auto screen = open(namedCar(std::nullopt), 1);
  EXPECT_FALSE(screen->isSupportGesturesToBack());
  // The drag starts 10 points from the left edge and goes most of the way across, as a swipe back
  // would.
  stage.driver().drag({{10, 400}, {300, 400}}, 0.3);
  qvtest::advanceFrameByFrame(0.5);
  EXPECT_EQ(stage.navigator->vTop(), screen);
  // The screen must also be back at its place, as being on top does not rule out that it stayed
  // shifted.
  EXPECT_EQ(screen->frame().minX(), 0);
}

TEST_F(UploadPhotoStepTest, AFileAStoredDraftNamesGoesOnlyOnceTheDraftIsStoredWithoutIt) {
  struct Case {
    const char* name;
    bool resumed;
    bool bySheet;
  };
  const Case cases[] = {{"resumed, delete button", true, false},
                        {"resumed, the sheet's 删除", true, true},
                        {"a new car's photo", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TQCacheManager::setCurrentCarInfoEditDrafts(TQCacheManager::Drafts{});
    auto car = storedDraftOfLocalPhotos(2);
    // The names are read before anything is deleted, since the car's own list changes with the
    // photos.
    const auto files = names(car);
    // For the new car the draft is taken out of the store again. Its files exist, but no stored
    // draft names them.
    if (!c.resumed) TQCacheManager::setCurrentCarInfoEditDrafts(TQCacheManager::Drafts{});
    auto screen = open(car, c.resumed ? 2 : 1);
    auto first = screen->vUploads()->arrPhotoView().front();
    if (c.bySheet) {
      // Deletes by way of the photo's sheet, which must treat the file just as the delete button
      // does.
      screen->vUploads()->uploadPhotoViewDidPickingPhoto(*first);
      tapAlertButton("删除");
    } else {
      stage.driver().tap(first->btnDel());
    }
    first.reset();
    qvtest::advanceFrameByFrame(0.5);
    ASSERT_EQ(screen->arrPhotos().size(), 1u);
    // A kill now must find every photo the stored draft names.
    EXPECT_EQ(fileBytes(files[0]).empty(), !c.resumed);
    tapBack(*screen);
    if (!c.resumed) tapAlertButton("保存");
    EXPECT_TRUE(fileBytes(files[0]).empty()) << "stored without it, it goes";
    EXPECT_FALSE(fileBytes(files[1]).empty());
    // The stored draft now names only the second file, and that file is still there.
    EXPECT_EQ(TQCacheManager::currentCarInfoEditDrafts().at(0)->localImgurls, files[1]);
  }
}

// "取消" gives a new car up: the photo files it owned go, never one a stored draft names.
TEST_F(UploadPhotoStepTest, ACancelledNewCarTakesItsPhotoFilesButNoneADraftNames) {
  TQCacheManager::setCurrentCarInfoEditDrafts(TQCacheManager::Drafts{});
  // The stored draft and the new car share one file, so giving up the car must look at the drafts
  // before deleting.
  auto drafted = storedDraftOfLocalPhotos(1);
  const std::string kept = names(drafted).at(0);
  auto car = namedCar(std::nullopt);
  const std::string own = storedPhoto();
  // The car's own file comes first and the shared one second, so a clean-up that treated both
  // alike would fail one of the two checks below.
  car->imgurls = car->localImgurls = own + "," + kept;
  {
    auto screen = open(car, 1);
    ASSERT_EQ(screen->arrPhotos().size(), 2u);
    tapBack(*screen);
    tapAlertButton("取消");
  }
  EXPECT_TRUE(fileBytes(own).empty());
  EXPECT_FALSE(fileBytes(kept).empty());
  // Cancelling stores nothing and removes nothing: the earlier draft is still the only one.
  EXPECT_EQ(TQCacheManager::currentCarInfoEditDrafts().size(), 1u);
}

// Everything a new car's photos made on the disk, the camera's own copies included: the car given
// up or published takes it all along, a stored draft keeps exactly the files it names.
TEST_F(UploadPhotoStepTest, ACarGoneTakesEveryFileItsPhotosMadeAndADraftKeepsItsOwn) {
  // The four ways in which the photos of a new car can end. The switch further down plays each of
  // them, and the number of files left is then compared.
  enum class Ending { CameraCancelled, Cancelled, Drafted, Published };
  struct Case {
    const char* name;
    Ending ending;
  };
  const Case cases[] = {{"camera cancelled", Ending::CameraCancelled},
                        {"car cancelled", Ending::Cancelled},
                        {"kept as a draft", Ending::Drafted},
                        {"published", Ending::Published}};
  const auto folder =
      *TQCacheManager::sharedCacheManagerForApp()->getCacheDirPath(TQCacheManager::kImageDir);
  auto imageFiles = [&folder] {
    std::vector<std::string> files;
    // With the error code, a folder that does not exist gives an empty list instead of an
    // exception, which is right when no photo was stored yet.
    std::error_code ignored;
    for (const auto& file : std::filesystem::directory_iterator(folder, ignored))
      files.push_back(file.path().filename().string());
    return files;
  };
  answerUploads(acceptedAnswer("http://img.qv.test/sent.jpg"));
  // Access is granted beforehand for both the camera and the library, so the camera opens without
  // a permission question in between.
  device::StandIns::camera().setAuthorizationStatus(device::MediaAuthorization::Authorized);
  device::StandIns::photoLibrary().setAuthorizationStatus(device::MediaAuthorization::Authorized);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TQCacheManager::setCurrentCarInfoEditDrafts(TQCacheManager::Drafts{});
    auto screen = open(namedCar(std::nullopt), 1);
    auto grid = screen->vUploads();
    // Goes the way of a user, from the add tile through the sheet to the camera, so the camera is
    // set up by the grid itself.
    grid->uploadPhotoViewDidPickingPhoto(*grid->vAddPhoto());
    tapAlertButton("拍照");
    auto camera =
        std::dynamic_pointer_cast<AMPhotoPickerController>(stage.navigator->presentedViewController());
    ASSERT_NE(camera, nullptr);
    // Two shots are handed to the camera controller as the system picker would deliver them. Each
    // must leave one copy in the image folder before the user has confirmed anything.
    for (int shot = 0; shot < 2; ++shot)
      camera->imagePickerController(*camera, {device::kMediaTypeImage, picture(400, 300)});
    ASSERT_EQ(imageFiles().size(), 2u) << "the camera's copies";
    if (c.ending == Ending::CameraCancelled) {
      // The grid is told of the cancel as the delegate of the camera, before any tile exists for
      // the shots.
      grid->photoPickerControllerDidCancel(*camera);
    } else {
      // "完成", then "不用了" to the plate prompt.
      grid->photoPickerControllerDidFinishPickingMediaWithInfos(*camera, &*camera->photoInfos());
      qvtest::advanceFrameByFrame(ui::AlertView::kFadeDuration);
      auto processing =
          std::dynamic_pointer_cast<ui::ProgressAlertView>(ui::AlertView::shownAlerts().at(0));
      ASSERT_NE(processing, nullptr);
      ASSERT_TRUE(qvtest::runUntil([&] { return processing->message() == "图片处理完成"; }));
      processing.reset();
      // The prompt about the plates follows the finished message after a pause, and tapAlertButton
      // expects to find just that one alert.
      qvtest::advanceFrameByFrame(1.5);
      tapAlertButton("不用了");
      ASSERT_EQ(screen->arrPhotos().size(), 2u);
    }
    // Released before the files are counted, because a camera controller held here could keep its
    // photos alive.
    camera.reset();
    qvtest::advanceFrameByFrame(0.6);
    switch (c.ending) {
      case Ending::CameraCancelled:
        EXPECT_TRUE(screen->arrPhotos().empty());
        // Comparing with an empty list instead of a count prints the names of the leftover files
        // on a failure.
        EXPECT_EQ(imageFiles(), std::vector<std::string>{});
        tapBack(*screen);
        tapAlertButton("取消");
        break;
      case Ending::Cancelled:
        tapBack(*screen);
        tapAlertButton("取消");
        break;
      case Ending::Drafted:
        tapBack(*screen);
        tapAlertButton("保存");
        break;
      case Ending::Published:
        // Uploaded and handed to the form; the published car's screens close together.
        screen->onClickBtnUpload();
        // The first click uploads and the second hands over, so the test has to wait for state 3
        // between them.
        ASSERT_TRUE(qvtest::runUntil([&] { return screen->buttonState() == 3; }));
        screen->onClickBtnUpload();
        qvtest::advanceFrameByFrame(0.6);
        ASSERT_NE(std::dynamic_pointer_cast<StandInWebForm>(stage.navigator->vTop()), nullptr);
        stage.navigator->closeView(screen, 0);
        qvtest::advanceFrameByFrame(0.6);
        break;
    }
    // The references of the test go before the count, since the clean-up may depend on the screen
    // and the grid being destroyed.
    screen.reset();
    grid.reset();
    // Stays empty unless the car was kept as a draft, so the comparison below expects no file in
    // the other three cases and two in that one.
    std::vector<std::string> drafted;
    if (c.ending == Ending::Drafted) {
      drafted = names(TQCacheManager::currentCarInfoEditDrafts().at(0));
      EXPECT_EQ(drafted.size(), 2u);
    }
    EXPECT_EQ(imageFiles().size(), drafted.size());
    for (const auto& name : drafted) {
      EXPECT_TRUE(TQCacheManager::isExistsImage(name)) << name;
      // Removes the draft's files, because the next case expects exactly two files after its own
      // two shots.
      TQCacheManager::deleteImageWhitName(name);
    }
  }
}

TEST_F(UploadPhotoStepTest, AResumedDraftKilledMidUploadOpensAgainWithItsPhotosAndSendsThem) {
  auto car = storedDraftOfLocalPhotos(3);
  const auto files = names(car);
  // Atomic, as the handler need not run on the thread of the test.
  std::atomic<int> uploads{0};
  server.on("POST", kUploadPath, [&uploads](const qvtest::ReceivedRequest&) {
    qvtest::Reply reply = qvtest::Reply::json(acceptedAnswer("http://img.qv.test/first.jpg"));
    // The first upload is answered at once and later ones wait at the gate, which stops the pass
    // at the second photo.
    if (++uploads > 1) reply.gate = "kill";
    return reply;
  });
  auto screen = open(car, 2);
  screen->onClickBtnUpload();
  ASSERT_TRUE(qvtest::runUntil([&] { return server.waitingAt("kill") == 1; }));

  // What a kill leaves: the sandbox as it is while the second photo is on its way.
  namespace fs = std::filesystem;
  const fs::path killed = qvtest::sandboxRoot() + "-killed";
  // Removes what an earlier run may have left, which would otherwise mix with the fresh copy.
  fs::remove_all(killed);
  fs::copy(qvtest::sandboxRoot(), killed, fs::copy_options::recursive);
  // The first screen is closed and its held request finished while the old sandbox is still in
  // use. Otherwise its late answer could write into the copy that is checked next.
  stage.navigator->closeView(screen, 0);
  screen.reset();
  qvtest::advanceFrameByFrame(0.6);
  server.openGate("kill");
  ASSERT_TRUE(qvtest::runUntil([&] { return APIHelper::runningCount() == 0; }));

  // From here the cache reads and writes the copied folder, as the app would on its next start
  // after the kill.
  base::Sandbox::open(killed.string());
  const auto drafts = TQCacheManager::currentCarInfoEditDrafts();
  ASSERT_EQ(drafts.size(), 1u);
  // All three files are still named, including that of the photo already accepted, because the
  // draft was not stored again during the upload.
  EXPECT_EQ(names(drafts[0]), files);
  answerUploads(acceptedAnswer("http://img.qv.test/again.jpg"));
  // Forgets the uploads of the first pass, so the count below covers the second one only.
  server.clearRequests();
  auto again = open(drafts[0], 2);
  ASSERT_EQ(again->arrPhotos().size(), 3u);
  // A picture in each tile shows that the files themselves came along and not only their names.
  for (const auto& tile : again->arrPhotos()) EXPECT_NE(tile->getDisplayImage(), nullptr);
  again->onClickBtnUpload();
  ASSERT_TRUE(qvtest::runUntil([&] { return again->buttonState() == 3; }));
  // Three uploads, not two: the address from the first pass was lost with the kill, so that photo
  // is sent again.
  EXPECT_EQ(server.requestsFor(kUploadPath).size(), 3u);
  EXPECT_EQ(again->vUploads()->uploadedNumber(), 3u);
  stage.navigator->closeView(again, 0);
  again.reset();
  qvtest::advanceFrameByFrame(0.6);
  // Workers may still write the screen's log events into the sandbox in use.
  ASSERT_TRUE(qvtest::finishWork());
  std::error_code ignored;
  fs::remove_all(killed, ignored);
}

// The step's pictures, written to <build>/gallery/photos/TQUploadPhotoViewController-<state>.png.
TEST_F(UploadPhotoStepTest, Gallery) {
  qvtest::Gallery gallery{"photos"};
  const char* kStep = "TQUploadPhotoViewController";
  auto dismissAlerts = [] {
    for (const auto& alert : ui::AlertView::shownAlerts())
      alert->dismissWithClickedButtonIndex(-1, false);
    qvtest::advanceFrameByFrame(0.5);
  };
  // Takes the pointer by reference so that the caller's own reference is dropped too. Open alerts
  // go first, so none shows up in the next picture.
  auto close = [&](std::shared_ptr<TQUploadPhotoViewController>& screen) {
    dismissAlerts();
    stage.navigator->closeView(screen, 0);
    screen.reset();
    qvtest::advanceFrameByFrame(0.6);
  };
  auto localPhotos = [](size_t count) {
    std::string names;
    for (size_t i = 0; i < count; ++i) names += (i ? "," : "") + storedPhoto();
    return names;
  };
  {
    auto screen = open(nullptr, 1);
    EXPECT_FALSE(gallery.addScreen(kStep, "empty").empty());
    close(screen);
  }
  // One photo gives a single row, seven give three rows and sixteen the full grid without the add
  // tile.
  for (size_t tiles : {1, 7, 16}) {
    auto screen = open(namedCar(localPhotos(tiles)), 2);
    const std::string name = std::to_string(tiles) + "-tiles";
    EXPECT_FALSE(gallery.addScreen(kStep, name).empty());
    if (tiles == 16) {
      // The grid lies in a content view inside the scroll view, so the scroll view is two steps
      // up. The assertion fails if that nesting changes.
      auto body =
          std::dynamic_pointer_cast<ui::ScrollView>(screen->vUploads()->superview()->superview());
      ASSERT_NE(body, nullptr);
      // The content height less the visible height is the furthest regular offset, which brings
      // the button at the end into view.
      body->setContentOffset({0, body->contentSize().height - body->bounds().height()});
      qvtest::advanceFrameByFrame(0.1);
      EXPECT_FALSE(gallery.addScreen(kStep, name + "-end").empty());
    }
    // Only the screen with seven photos goes on to the button states, the sheets and the dialogs.
    if (tiles != 7) {
      close(screen);
      continue;
    }
    for (int state : {0, 1, 2, 3}) {
      screen->updateUploadBtnState(state);
      qvtest::advanceFrameByFrame(0.1);
      EXPECT_FALSE(gallery.addScreen(kStep, "state-" + std::to_string(state)).empty());
    }
    // Returns to the state that fits photos not yet sent, in which the grid takes touches.
    screen->updateUploadBtnState(0);
    // The sheets of the add tile and of a photo that is not the cover.
    screen->vUploads()->uploadPhotoViewDidPickingPhoto(*screen->vUploads()->vAddPhoto());
    qvtest::advanceFrameByFrame(0.5);
    EXPECT_FALSE(gallery.addScreen(kStep, "sheet-source").empty());
    dismissAlerts();
    // Index 2 is not the cover, so this is the sheet of an ordinary photo.
    screen->vUploads()->uploadPhotoViewDidPickingPhoto(*screen->arrPhotos()[2]);
    qvtest::advanceFrameByFrame(0.5);
    EXPECT_FALSE(gallery.addScreen(kStep, "sheet-photo").empty());
    dismissAlerts();
    // New photos being processed, processed, then the mask prompt.
    screen->vUploads()->uploadPhotoViewDidPickingPhoto(*screen->vUploads()->vAddPhoto());
    dismissAlerts();
    screen->vUploads()->saveImages({{TQImageModel::create(), picture(64, 48)}});
    qvtest::advanceFrameByFrame(ui::AlertView::kFadeDuration);
    // Taken once the dialog has faded in. Only after this picture does the test wait for the work
    // to end.
    EXPECT_FALSE(gallery.addScreen(kStep, "dialog-processing").empty());
    auto processing =
        std::dynamic_pointer_cast<ui::ProgressAlertView>(ui::AlertView::shownAlerts().at(0));
    ASSERT_TRUE(qvtest::runUntil([&] { return processing->message() == "图片处理完成"; }));
    qvtest::advanceFrameByFrame(0.1);
    EXPECT_FALSE(gallery.addScreen(kStep, "dialog-processed").empty());
    qvtest::advanceFrameByFrame(1.5);
    EXPECT_FALSE(gallery.addScreen(kStep, "dialog-mask").empty());
    dismissAlerts();
    close(screen);
  }
  {
    // A named new car is enough to bring up the prompt about the draft, even without a photo.
    auto screen = open(namedCar(std::nullopt), 1);
    screen->onClickBtnBack();
    qvtest::advanceFrameByFrame(0.5);
    EXPECT_FALSE(gallery.addScreen(kStep, "dialog-draft").empty());
    close(screen);
  }
}

}  // namespace
}  // namespace phototest
