// The publish step: button states of restored drafts, the upload pass with a failure and its
// retry, the hand-over to the web form on the very model, and leaving with or without a draft.

#include <gtest/gtest.h>

#include "app/catalogue/TQBrandModel.h"
#include "app/catalogue/TQSelectedCarModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/photos/TQUploadPhotoViewController.h"
#include "app/photos/tests/NavigatorStage.h"
#include "app/photos/tests/PhotosTest.h"
#include "app/records/ScreenArguments.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "tests/support/base/test_environment.h"

namespace phototest {
namespace {

// Stands in for the web form, which lives in a module above this one.
class StandInWebForm : public TQView {
  QV_CLASS(StandInWebForm, TQView)
};

[[maybe_unused]] const bool kStandInWebForm =
    base::ClassRegistry::contains(TQUploadPhotoViewController::kFormClass) ||
    base::ClassRegistry::add(TQUploadPhotoViewController::kFormClass, "TQView", [] {
      return std::static_pointer_cast<base::Object>(ui::makeView<StandInWebForm>(ui::Rect{}));
    });

class DraftsList : public base::Object, public TQUploadPhotoViewControllerDelegate {
  QV_CLASS(DraftsList, base::Object)

 public:
  void uploadPhotoViewControllerReleaseCarSuccess(TQUploadPhotoViewController&,
                                                  std::shared_ptr<TQCarInfoEditModel>) override {
    ++released;
  }
  void uploadPhotoViewControllerCloseView(TQUploadPhotoViewController&,
                                          std::shared_ptr<TQCarInfoEditModel> car) override {
    closed = car;
  }
  int released = 0;
  std::shared_ptr<TQCarInfoEditModel> closed;
};

std::string title(const ui::Button& button) {
  return button.titleForState(ui::ControlState::Normal).value_or("");
}

class UploadPhotoStepTest : public PhotosTest {
 protected:
  std::shared_ptr<TQCarInfoEditModel> namedCar(std::optional<std::string> imgurls) {
    auto car = TQCarInfoEditModel::create();
    car->brandname = "大众";
    car->seriesname = "朗逸";
    car->productname = "2016款 1.6L 自动舒适版";
    car->imgurls = std::move(imgurls);
    return car;
  }
  std::shared_ptr<TQUploadPhotoViewController> open(std::shared_ptr<TQCarInfoEditModel> car,
                                                    unsigned fromType) {
    return stage.open(TQUploadPhotoViewController::create(stage.bounds(), car, fromType), 1);
  }
  void tapBack(TQUploadPhotoViewController& screen) {
    screen.onClickBtnBack();
    qvtest::advanceFrameByFrame(0.6);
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
  for (const char* path : {"/a.jpg", "/b.jpg"})
    server.on("GET", path,
              qvtest::Reply::bytes(std::string(jpeg.begin(), jpeg.end()), "image/jpeg"));
  const std::string a = server.url("/a.jpg"), b = server.url("/b.jpg");
  const Case cases[] = {{"no model", false, std::nullopt, 0, "上传图片"},
                        {"named, no photo", true, std::nullopt, 3, "下一步"},
                        {"all on the server", true, a + "," + b, 3, "下一步"},
                        {"one local photo", true, a + "," + storedPhoto(), 0, "上传图片"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto screen = open(c.model ? namedCar(c.imgurls) : nullptr, 2);
    // The state holds once the photos are fetched as well.
    ASSERT_TRUE(qvtest::runUntil([&] { return !screen->vUploads()->isUploading(); }));
    EXPECT_EQ(screen->buttonState(), c.state);
    EXPECT_EQ(title(*screen->btnUpload()), c.title);
    stage.navigator->closeView(screen, 0);
    qvtest::advanceFrameByFrame(0.6);
  }
}

TEST_F(UploadPhotoStepTest, AFailedPhotoEndsThePassInTheRetryStateAndTheRetrySendsOnlyIt) {
  const std::string sent = "http://img.qv.test/2ru/u_car1.jpg";
  auto car = namedCar(server.url("/a.jpg") + "," + storedPhoto());
  auto screen = open(car, 1);
  answerUploads(R"({"returncode":1})");
  screen->onClickBtnUpload();
  EXPECT_EQ(screen->buttonState(), 1);
  EXPECT_FALSE(screen->vUploads()->enable());
  ASSERT_TRUE(qvtest::runUntil([&] { return screen->buttonState() == 2; }));
  EXPECT_EQ(title(*screen->btnUpload()), "图片上传失败，点击重试");
  const size_t uploads = server.requestCount();

  answerUploads(acceptedAnswer(sent));
  screen->onClickBtnUpload();
  ASSERT_TRUE(qvtest::runUntil([&] { return screen->buttonState() == 3; }));
  EXPECT_EQ(title(*screen->btnUpload()), "下一步");
  EXPECT_EQ(server.requestCount(), uploads + 1);

  // "下一步" hands the very model over with the addresses in grid order.
  screen->onClickBtnUpload();
  qvtest::advanceFrameByFrame(0.6);
  auto form = std::dynamic_pointer_cast<StandInWebForm>(stage.navigator->vTop());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(screen_arguments::object<TQCarInfoEditModel>(*form, "carInfoModel"), car);
  EXPECT_EQ(base::integerValue(base::member(screen_arguments::of(*form), "fromType")), 1);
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
  EXPECT_EQ(drafts[0]->imgurls.value_or("?"), "");

  // A new car asks first; "保存" stores it in front.
  {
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
  EXPECT_EQ(TQCacheManager::currentCarInfoEditDrafts().size(), 2u);

  // No car and no photo: no prompt, no draft.
  {
    auto screen = open(nullptr, 1);
    tapBack(*screen);
    EXPECT_TRUE(ui::AlertView::shownAlerts().empty());
  }
  EXPECT_EQ(TQCacheManager::currentCarInfoEditDrafts().size(), 2u);
}

TEST_F(UploadPhotoStepTest, WithoutACarNameTheButtonStartsNothing) {
  auto screen = open(nullptr, 1);
  screen->onClickBtnUpload();
  EXPECT_EQ(screen->buttonState(), 0);
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(UploadPhotoStepTest, APickedSpecNamesTheCarInBlueAndAFourCharacterYearIsLeftOut) {
  struct Case {
    const char* year;
    base::Json carYear;
  };
  const Case cases[] = {{"2016款", base::Json(2016)}, {"2016", base::Json()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    auto screen = open(nullptr, 1);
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
    auto picker = TQSelectCarViewController::create(2, 1);
    screen->selectCarViewController(*picker, selection);
    const auto& car = screen->carInfoEditModel();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(base::integerValue(car->brandid), 1);
    EXPECT_EQ(base::integerValue(car->seriesid), 2);
    EXPECT_EQ(base::integerValue(car->productid), 3);
    EXPECT_EQ(car->carYear, c.carYear);
    auto value = screen->vCarInfo()->getInfoBarCountLabelWithInfoBarButtonTag(
        TQUploadPhotoViewController::kCarRowTag);
    EXPECT_EQ(value->text(), car->getCarDisplayName());
    EXPECT_EQ(value->textColor(), ui::Color::fromRGB(11, 149, 255));
    stage.navigator->closeView(screen, 0);
    qvtest::advanceFrameByFrame(0.6);
  }
}

}  // namespace
}  // namespace phototest
