#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/core/network/APIServers.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/photos/LocalPhotoFiles.h"
#include "app/photos/TQCheckPhotosView.h"
#include "app/photos/TQImageModelOld.h"
#include "app/photos/tests/NavigatorStage.h"
#include "app/photos/tests/PhotosTest.h"
#include "app/records/SalesPersonModel.h"
#include "app/records/ScreenArguments.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/uikit/TQTopBar.h"
#include "platform/base/files.h"
#include "platform/base/notification_center.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_ring_view.h"
#include "platform/ui/progress_view.h"
#include "platform/ui/scroll_view.h"
#include "tests/support/base/class_stand_in.h"
#include "tests/support/ui/gallery.h"

namespace {

using phototest::picture;
constexpr const char* kPricePath = "/phone/v34/salesleads/getpricearea.ashx";
constexpr const char* kNewUploadPath = "/wdx/v1/uploadImage.ashx";

// `count` album photos, the i-th 40 + i pixels wide so that each file can be told apart; or,
// for the gallery (`width` 0), the sandbox's drawn car photos in turn.
PhotoEntries photoEntries(int count, int width = 40) {
  static const char* const kDrawn[] = {"hatch-2-front", "hatch-2-rear", "hatch-2-side",
                                       "hatch-5-front", "hatch-5-rear", "hatch-5-side"};
  PhotoEntries entries;
  for (int i = 0; i < count; ++i) {
    auto entry = std::make_shared<PhotoEntry>();
    // Widths count up from the given one: photoEntries(13, 80) yields pictures 80 to 92 wide,
    // which cannot be confused with the default ones from 40 on. The drawn photos repeat after
    // six.
    entry->originalImage =
        width > 0 ? picture(width + i, 30)
                  : ui::Image::fromFile(std::string(QV_SOURCE_DIR) + "/resources/sandbox/photos/" +
                                        kDrawn[i % 6] + ".png");
    entries.push_back(entry);
  }
  return entries;
}

// Stands in for the sale-car form of a later subsystem, made by its class name: it keeps a copy
// of the car and asks the screen to count again, as the form does.
class StandInSaleCarView : public TQView, public TQSaleCarViewProtocol {
  QV_CLASS(StandInSaleCarView, TQView)

 public:
  // The screen keeps its form, so the form refers back weakly; two strong references would keep
  // both alive after closing.
  void setCheckView(std::weak_ptr<TQSaleCarCheckView> checkView) override {
    checkView_ = std::move(checkView);
  }
  void initView() override {
    setBackgroundColor(ui::Color::white());
    ++builds;
  }
  // The copy is stored before the screen is asked to count, because the count reads the car back
  // through mCarInfoEdit. In the other order it would see the previous car or none.
  void setMCarInfo(std::shared_ptr<TQCarInfoEditModel> car) override {
    car_ = car->copyWithZone();
    if (auto check = checkView_.lock()) check->resetModelProress();
  }
  // Null until setMCarInfo has run, which the tests use as the sign that the price answer has been
  // handled.
  std::shared_ptr<TQCarInfoEditModel> mCarInfoEdit() const override { return car_; }
  int builds = 0;

 private:
  std::weak_ptr<TQSaleCarCheckView> checkView_;
  std::shared_ptr<TQCarInfoEditModel> car_;
};

std::string title(const ui::Button& button) {
  return button.titleForState(ui::ControlState::Normal).value_or("");
}

class CheckPhotosTest : public phototest::PhotosTest {
 protected:
  qvtest::ClassStandIn formStandIn_{TQCheckPhotosView::kSaleCarViewClass,
                                    {"TQView", [] {
                                       return std::static_pointer_cast<base::Object>(
                                           ui::makeView<StandInSaleCarView>(ui::Rect{}));
                                     }}};
  void SetUp() override {
    PhotosTest::SetUp();
    // The public site is redirected to the test server, and the price area gets a ready answer.
    // Without that answer the form would not receive its car and CheckScreen would wait in vain.
    APIServers::setAddress(APIServers::kPublicSite, server.baseUrl());
    server.on("GET", kPricePath,
              qvtest::Reply::json(R"({"returncode":0,"message":"","result":{"area":"全国"}})"));
  }

  // The sign-in's user with a city and a province (or without).
  static void setRegion(bool region) {
    // Without a region the city and province names stay as the stored user has them; the province
    // id is set either way, as the price request sends it.
    auto user = UserInfoModel::loadModel();
    if (region) {
      user->cname = "北京";
      user->pname = "北京";
    }
    user->pid = "110000";
    ASSERT_TRUE(UserInfoModel::saveModel(user));
  }
};

// The screen opened over a home screen with `photos` picked, once they are placed and the form
// has the car.
struct CheckScreen {
  explicit CheckScreen(int photos, std::shared_ptr<TQCarInfoEditModel> car = nullptr,
                       int width = 40) {
    // The photos are handed over at creation but placed later, so the label read next shows the
    // percentage worked out from the number of picked photos alone.
    check = TQCheckPhotosView::create(stage.bounds(), std::move(car), photoEntries(photos, width));
    // What the bar shows before the photos and the price answer arrive.
    startPercent = check->mPercentageLabel()->text().value_or("");
    stage.open(check, 1);
    // Two independent pieces of work must end before a test may touch the slots: placing the
    // photos, capped at 16, and the price answer that gives the form its car. Either can be last.
    EXPECT_TRUE(qvtest::runUntil([&] {
      return check->photoCount() == std::min(photos, 16) && check->saleCar()->mCarInfoEdit();
    }));
  }
  // The list is read anew on each call, so after a trade or a deletion the same index can give
  // another slot. An index past the end throws.
  std::shared_ptr<TQNewCarPhotoView> grid(size_t index) const {
    return check->arrCarPhotos().at(index);
  }
  size_t captions() {
    size_t found = 0;
    // Captions are plain labels among the panel's other subviews. They are counted by text, so a
    // layout that adds them again without removing the old ones gives more than six.
    for (const auto& view : check->vCarList()->subviews()) {
      auto label = std::dynamic_pointer_cast<ui::Label>(view);
      for (const char* caption : TQCheckPhotosView::kCaptions)
        found += label && label->text() == caption;
    }
    return found;
  }

  // The stage comes first because the constructor needs its bounds, and because members are
  // destroyed in reverse order: the screen's reference goes before the stage it was opened on.
  phototest::NavigatorStage stage{qvtest::Phone::Standard};
  std::shared_ptr<TQCheckPhotosView> check;
  std::string startPercent;
};

TEST_F(CheckPhotosTest, LaysOutOneEightAndSixteenPhotos) {
  struct Case {
    int photos;
    size_t slots;
    std::string percent;
    ui::Rect addCell;
    double panel;
  };
  // Three columns of 88 points and four equal gaps fill the width of 375: (375 - 3 * 88) / 4 =
  // 27.75. The number is exact in binary, so it can be compared without a tolerance.
  const float g = 27.75f;
  // The grid holds the photos after the first, but at least six cells. One photo leaves all six
  // empty and the add cell starts the third row; eight photos fill seven cells and the add cell
  // stands beside the seventh; sixteen leave no room for it.
  const Case cases[] = {
      {1, 6, "3%", {g, 214, 80, 60}, 305},
      {8, 7, "31%", {g + (g + 88), 214, 80, 60}, 305},
      {16, 15, "63%", {}, 457},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.photos);
    CheckScreen screen(c.photos);
    auto& check = *screen.check;
    EXPECT_EQ(check.gap(), g);
    EXPECT_EQ(screen.startPercent, c.percent);
    ASSERT_EQ(check.arrCarPhotos().size(), c.slots);
    EXPECT_EQ(screen.captions(), 6u);
    EXPECT_EQ(title(*check.btnUpload()), "上传（" + std::to_string(c.photos) + "）");
    EXPECT_EQ(check.vCarList()->frame().height(), c.panel);
    EXPECT_EQ(check.headerPhoto()->frame(), ui::Rect(0, 64, 375, 375 * 0.75));
    EXPECT_TRUE(check.headerPhoto()->hasPhoto());
    // Fifteen cells and the first photo reach the limit, so the add cell is folded to height 0.
    if (c.photos == 16) {
      EXPECT_EQ(check.btnLastAdd()->frame().height(), 0);
      EXPECT_EQ(check.totalImagesCount(), 16);  // the next pick is limited to 16 − 16
      // Index 14 is the third column of the fifth row. The third row starts at 206 and rows are 78
      // apart, which gives 206 + 2 * 78 = 362.
      EXPECT_EQ(screen.grid(14)->frame().origin, ui::Point(g + 2 * (g + 88), 2 * 78 + 206));
    } else {
      EXPECT_EQ(check.btnLastAdd()->frame(), c.addCell);
    }
    if (c.photos == 8) {
      EXPECT_EQ(screen.grid(6)->frame().minY(), 206);
    }
    // The upload button follows the panel, whose height depends on the number of rows, and keeps
    // 10 points below it.
    EXPECT_EQ(check.btnUpload()->frame().minY(), check.vCarList()->frame().maxY() + 10);
  }
}

TEST_F(CheckPhotosTest, EachSlotShowsItsOwnPhotoInThePickedOrder) {
  // The pictures are made off the main thread; photo k is 40 + k points wide.
  CheckScreen screen(6);
  // An empty slot counts as width 0, so a missing picture shows up as a wrong number in the list
  // instead of a null access.
  auto width = [](const std::shared_ptr<TQNewCarPhotoView>& slot) {
    return slot->firstImage() ? slot->firstImage()->size().width : 0.0;
  };
  std::vector<double> shown{width(screen.check->headerPhoto())};
  // Six photos give one header and five grid cells; the sixth cell stays empty and is not
  // compared.
  for (size_t i = 0; i < 5; ++i) shown.push_back(width(screen.grid(i)));
  EXPECT_EQ(shown, (std::vector<double>{40, 41, 42, 43, 44, 45}));

  // Made the first photo, a grid photo trades places with it, pictures and all.
  screen.check->firstCarPhotoName(screen.grid(2));
  // Grid index 2 held the fourth photo, 43 wide. After the trade it is in the header, and the
  // former first photo, 40 wide, is in its cell.
  EXPECT_EQ(width(screen.check->headerPhoto()), 43);
  EXPECT_EQ(width(screen.grid(2)), 40);
}

TEST_F(CheckPhotosTest, CountsCompletenessFromTheFormsCar) {
  // City and province are needed for the last part, where opening the form adds points for them.
  setRegion(true);
  // The price is the one value that varies, so the difference between the first two cases comes
  // from it alone.
  auto full = [](double price) {
    auto car = TQCarInfoEditModel::create();
    car->productid = 30012;
    car->provinceid = 110000;
    car->drivemileage = 3;
    car->colorid = 2;
    car->firstregtime = "2015-06";
    car->bookprice = price;
    car->salesPerson = std::make_shared<SalesPersonModel>();
    car->salesPerson->salesname = "王";
    car->salesPerson->salesphone = "13800000000";
    car->vincode = "LSVAB4182E2000001";
    return car;
  };
  struct Case {
    const char* name;
    std::shared_ptr<TQCarInfoEditModel> car;
    int photos;
    int percent;
  };
  auto few = TQCarInfoEditModel::create();
  few->productid = 30012;
  few->provinceid = 110000;
  few->drivemileage = 2;
  // A price of 0.8 counts as not filled in and costs 4 points, 68 against 64. The third case has
  // one photo and three fields and reaches 29.
  const Case cases[] = {
      {"full", full(5.5), 4, 68},
      {"price under one", full(0.8), 4, 64},
      {"model, province, mileage", few, 1, 29},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CheckScreen screen(c.photos, c.car);
    EXPECT_EQ(screen.check->percent(), c.percent);
    EXPECT_EQ(screen.check->mPercentageLabel()->text(), std::to_string(c.percent) + "%");
    // The bar takes a fraction while the label takes whole percent; both must come from the same
    // count.
    EXPECT_FLOAT_EQ(screen.check->mInfoProgress()->progress(), float(c.percent) / 100);
  }
  // The form's first opening adds 4 for a user with city and province, once; the exact sum,
  // not 0.29 + 0.04 read back as 32.
  CheckScreen screen(1, few);
  // The 29 of the third case becomes 33. The second opening leaves it there, because the bonus is
  // given once per screen.
  screen.check->openEditInfoView();
  EXPECT_EQ(screen.check->mPercentageLabel()->text(), "33%");
  screen.check->openEditInfoView();
  EXPECT_EQ(screen.check->percent(), 33);
}

TEST_F(CheckPhotosTest, SlotSheetsAndDeletion) {
  CheckScreen screen(3);
  auto& driver = screen.stage.driver();
  // The first photo's sheet offers a change and smearing, but not "设为首图", since it already is the
  // first photo.
  screen.check->headerPhoto()->onClickPhoto();
  // Half a second of frames lets the sheet finish its animation, so that its buttons can be found
  // and tapped.
  qvtest::advanceFrameByFrame(0.5);
  EXPECT_TRUE(driver.find<ui::Button>("更换照片"));
  EXPECT_TRUE(driver.find<ui::Button>("涂抹"));
  EXPECT_FALSE(driver.find<ui::Button>("设为首图"));
  driver.tap(driver.find<ui::Button>("取消"));
  qvtest::advanceFrameByFrame(0.5);
  screen.grid(1)->onClickPhoto();
  qvtest::advanceFrameByFrame(0.5);
  EXPECT_TRUE(driver.find<ui::Button>("设为首图"));
  driver.tap(driver.find<ui::Button>("删除"));
  qvtest::advanceFrameByFrame(0.5);
  ASSERT_TRUE(driver.find("是否确认删除图片"));
  // The name is taken before confirming, because afterwards the slot at this index is empty and
  // the file could no longer be looked up.
  const std::string file = *screen.grid(1)->imageName();
  driver.tap(driver.find<ui::Button>("确定"));
  qvtest::advanceFrameByFrame(0.5);
  // One of three gone: six cells, one filled, its file deleted, the captions laid out again.
  EXPECT_EQ(screen.check->arrCarPhotos().size(), 6u);
  // This count covers the grid without the first photo: one is left there, and with the header
  // that makes the 2 in the button's title.
  EXPECT_EQ(screen.check->addedCarPhotosCount(), 1);
  EXPECT_TRUE(phototest::fileBytes(file).empty());
  EXPECT_EQ(screen.captions(), 6u);
  EXPECT_EQ(title(*screen.check->btnUpload()), "上传（2）");
}

TEST_F(CheckPhotosTest, DealersAndOthersUploadToTheirAddresses) {
  // Type 1 uploads to the photo path and type 0 to the newer one.
  for (long type : {1L, 0L}) {
    SCOPED_TRACE(type);
    // The requests of the previous round are dropped, so that exactly one upload can be expected
    // below.
    server.clearRequests();
    UserInfoModel::setCurrentUserType(type);
    // Both addresses answer with success in both rounds. A photo sent to the wrong one would
    // therefore still end, and is caught by the number of requests at the right one.
    answerUploads(phototest::acceptedAnswer("http://img/a.jpg"));
    server.on("POST", kNewUploadPath, qvtest::Reply::json(phototest::acceptedAnswer("http://b")));
    CheckScreen screen(1);
    bool done = false;
    screen.check->headerPhoto()->uploadImageWithBlock([&](bool success) { done = success; });
    ASSERT_TRUE(qvtest::runUntil([&] { return done; }));
    const auto sent = server.requestsFor(type == 1 ? phototest::kUploadPath : kNewUploadPath);
    ASSERT_EQ(sent.size(), 1u);
    if (type == 1) {
      // The two services name the position differently, classid for dealers and serialnum for the
      // others; the first photo sends "0" in both.
      ASSERT_TRUE(sent[0].part("classid"));
      EXPECT_EQ(sent[0].part("classid")->data, "0");
    } else {
      ASSERT_TRUE(sent[0].part("serialnum"));
      EXPECT_EQ(sent[0].part("serialnum")->data, "0");
    }
  }
}

TEST_F(CheckPhotosTest, APassSendsEveryPhotoInOrderAndARetryOpensTheForm) {
  int answered = 0;
  // The counter numbers the uploads by arrival: 1 is the first photo and 2 to 6 are the grid's
  // cells 0 to 4. The accepted address carries the number, so the order can be read from the slots
  // afterwards.
  server.on("POST", phototest::kUploadPath, [&](const qvtest::ReceivedRequest&) {
    ++answered;
    // The third grid photo (the fourth upload) fails the first time.
    if (answered == 4) return qvtest::Reply::json(R"({"returncode":1,"message":"失败"})");
    return qvtest::Reply::json(phototest::acceptedAnswer("http://img/" + std::to_string(answered)));
  });
  CheckScreen screen(6);
  auto& check = *screen.check;
  check.onClickUploadButton();
  EXPECT_TRUE(check.isUploading());
  ASSERT_TRUE(qvtest::runUntil([&] { return !check.isUploading(); }));
  // The failure of the fourth does not end the pass; the fifth and sixth are still sent, and the
  // button reports the failure at the end.
  EXPECT_EQ(answered, 6);
  EXPECT_EQ(title(*check.btnUpload()), TQCheckPhotosView::kFailedTitle);
  EXPECT_EQ(check.btnUpload()->titleColorForState(ui::ControlState::Normal),
            ui::Color::fromRGB(255, 74, 74));
  EXPECT_EQ(screen.grid(2)->uploadState(), TQNewCarPhotoView::kFailed);
  // Cell 3 holds the answer numbered 5, which shows that the photos went one by one in grid order.
  EXPECT_EQ(screen.grid(3)->fullImg(), "http://img/5");

  auto& analytics = device::StandIns::analytics();
  // A tap on a failed slot sends it again instead of opening the sheet. This is the seventh
  // request, so the handler accepts it.
  screen.grid(2)->onClickPhoto();
  EXPECT_EQ(analytics.eventIds().back(), "addCarPhotoRetry");
  ASSERT_TRUE(qvtest::runUntil([&] { return !check.isUploading(); }));
  EXPECT_EQ(title(*check.btnUpload()), TQCheckPhotosView::kSuccessTitle);
  auto form = check.saleCarView();
  // The form is placed just below the visible area when the last photo is through, then slides up
  // until it rests under the top bar.
  EXPECT_EQ(form->frame().minY(), screen.stage.bounds().height());
  qvtest::advanceFrameByFrame(1.3);
  EXPECT_EQ(form->frame().minY(), TQCheckPhotosView::kTopHeight);
}

TEST_F(CheckPhotosTest, ATapDuringAPassTellsWhichPhotoGoesAndAFailedRetryEndsTheUpload) {
  // The gate keeps the first photo on its way, so that the second tap falls inside the pass.
  answerUploads(phototest::acceptedAnswer("http://img/x.jpg"), "held");
  CheckScreen screen(2);
  auto& check = *screen.check;
  check.onClickUploadButton();
  qvtest::advanceFrameByFrame(0.1);
  // This tap starts no second pass. It shows a message naming the photo being sent, here the
  // first.
  check.onClickUploadButton();
  qvtest::advanceFrameByFrame(0.5);
  auto& driver = screen.stage.driver();
  EXPECT_TRUE(driver.find("正在上传首图"));
  // The message goes by itself while the upload is still held, so its end does not depend on the
  // answer.
  qvtest::advanceFrameByFrame(1.5);
  EXPECT_FALSE(driver.find("正在上传首图"));
  server.openGate("held");
  ASSERT_TRUE(qvtest::runUntil([&] { return !check.isUploading(); }));
  EXPECT_EQ(title(*check.btnUpload()), TQCheckPhotosView::kSuccessTitle);
}

TEST_F(CheckPhotosTest, AFailedRetryLeavesTheButtonFreeForTheNextPass) {
  // This answer has a failing code and no message, and stays in force for the pass and for the
  // retry.
  answerUploads(R"({"returncode":1})");
  CheckScreen screen(1);
  auto& check = *screen.check;
  check.onClickUploadButton();
  ASSERT_TRUE(qvtest::runUntil([&] { return !check.isUploading(); }));
  EXPECT_EQ(title(*check.btnUpload()), TQCheckPhotosView::kFailedTitle);
  check.headerPhoto()->onClickPhoto();
  // A retry of one slot marks the whole screen as uploading at once. The mark must also be cleared
  // when the retry fails, or the next tap on the button would be taken for one during a pass.
  EXPECT_TRUE(check.isUploading());
  ASSERT_TRUE(qvtest::runUntil([&] { return check.headerPhoto()->uploadState() == 1; }));
  EXPECT_FALSE(check.isUploading());
  answerUploads(phototest::acceptedAnswer("http://img/h.jpg"));
  check.onClickUploadButton();
  // No message means that the tap was accepted as the start of a new pass.
  EXPECT_FALSE(screen.stage.driver().find("正在上传"));
  // Both conditions are needed: the first photo counts as uploaded on its answer, while the title
  // is settled at the end of the pass.
  ASSERT_TRUE(qvtest::runUntil([&] { return check.headerUploaded() && !check.isUploading(); }));
  EXPECT_EQ(title(*check.btnUpload()), TQCheckPhotosView::kSuccessTitle);
}

}  // namespace

namespace {

// The names are copied in list order, so an earlier result can be compared with the list after a
// drag. An empty cell gives an empty string.
std::vector<std::string> gridNames(const TQCheckPhotosView& check) {
  std::vector<std::string> names;
  for (const auto& slot : check.arrCarPhotos()) names.push_back(slot->imageName().value_or(""));
  return names;
}

TEST_F(CheckPhotosTest, DraggingTradesCellsAndListPlaces) {
  // Seven photos fill the header and all six cells, so each cell in a drag has a photo to trade.
  CheckScreen screen(7);
  auto& check = *screen.check;
  auto& driver = screen.stage.driver();
  const auto before = gridNames(check);
  // Screen points are worked out before the finger goes down, since the cells move during the
  // drag. The first point is doubled: the path {3, 0} becomes three points and takes 0.8 * 2 = 1.6
  // seconds, of which the first part is the hold.
  auto press = [&](std::vector<size_t> path) {
    std::vector<ui::Point> points;
    for (size_t index : path) points.push_back(driver.screenPointOf(*screen.grid(index)));
    points.insert(points.begin(), points.front());  // held still first, then moved
    driver.drag(points, 0.8 * double(points.size() - 1), 6);
    qvtest::advanceFrameByFrame(0.5);
  };
  // Held and let go where it was: nothing changes.
  press({0});
  EXPECT_EQ(gridNames(check), before);
  // The fourth onto the first: the two trade cells and places.
  const ui::Rect first = screen.grid(0)->frame();
  press({3, 0});
  auto traded = before;
  std::swap(traded[0], traded[3]);
  EXPECT_EQ(gridNames(check), traded);
  EXPECT_EQ(screen.grid(0)->frame(), first);
  // Tags follow the place in the list, so after the trade the slot now at the front has the first
  // tag, 100.
  EXPECT_EQ(screen.grid(0)->tag(), 100);
  // The first across the second and the third: second, third, first.
  press({0, 1, 2});
  // Each cell crossed is one trade: from a, b, c the first step gives b, a, c and the second b, c,
  // a. The last three stay untouched.
  EXPECT_EQ(gridNames(check), (std::vector<std::string>{traded[1], traded[2], traded[0], traded[3],
                                                        traded[4], traded[5]}));
  // The columns are one cell and one gap apart, 88 + 27.75 = 115.75.
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(screen.grid(i)->frame().minX(), 27.75 + i * 115.75);
}

TEST_F(CheckPhotosTest, SavesADraftWithThePhotoReferencesInListOrder) {
  answerUploads(phototest::acceptedAnswer("http://img/up.jpg"));
  CheckScreen screen(3);
  auto& check = *screen.check;
  // The first photo and cell 0 are uploaded and cell 1 is not, so the draft has to mix addresses
  // and a local file name.
  for (auto slot : {check.headerPhoto(), screen.grid(0)}) {
    bool done = false;
    slot->uploadImageWithBlock([&](bool) { done = true; });
    ASSERT_TRUE(qvtest::runUntil([&] { return done; }));
  }
  // One stored draft belongs to another car and one to the car on screen. Saving must leave the
  // first alone and replace the second, so there are two drafts afterwards, not three.
  auto other = TQCarInfoEditModel::create();
  other->carid = -5;
  auto same = TQCarInfoEditModel::create();
  same->carid = check.saleCar()->mCarInfoEdit()->carid;
  TQCacheManager::setCurrentCarInfoEditDrafts(TQCacheManager::Drafts{other, same});
  int refreshes = 0;
  // The observer is held in a local variable so that it stays registered until the test ends.
  auto observer = base::NotificationCenter::defaultCenter().observe(
      this, "refreshCarStatus", nullptr, [&](const base::Notification& note) {
        EXPECT_EQ(note.userInfo(), base::Json({{"style", 0}}));
        ++refreshes;
      });
  auto& driver = screen.stage.driver();
  driver.tap(check.mTopBar()->btnLeft());
  qvtest::advanceFrameByFrame(0.5);
  ASSERT_TRUE(driver.find(TQCheckPhotosView::kDraftPrompt));
  driver.tap(driver.find<ui::Button>("确定"));
  qvtest::advanceFrameByFrame(0.5);
  const auto drafts = TQCacheManager::currentCarInfoEditDrafts();
  ASSERT_EQ(drafts.size(), 2u);
  EXPECT_EQ(base::doubleValue(drafts[0]->carid), -5);
  // The list starts with the first photo and goes on in grid order. Uploaded photos appear by
  // their address, the last one by its local file, which the draft needs to find it again.
  EXPECT_EQ(drafts[1]->imgurls,
            "http://img/up.jpg,http://img/up.jpg," + *screen.grid(1)->imageName());
  EXPECT_EQ(refreshes, 1);
}

TEST_F(CheckPhotosTest, ADraftThatCannotBeStoredKeepsTheScreenAndSaysSo) {
  CheckScreen screen(2);
  // The drafts are emptied before the fault is set, since this call has to write too.
  TQCacheManager::setCurrentCarInfoEditDrafts(TQCacheManager::Drafts{});
  int refreshes = 0;
  auto observer = base::NotificationCenter::defaultCenter().observe(
      this, "refreshCarStatus", nullptr, [&](const base::Notification&) { ++refreshes; });
  auto& driver = screen.stage.driver();
  // From here each write reports a full disk, so confirming the prompt reaches the failure of the
  // save itself.
  base::files::setWriteFaultHookForTesting([](const std::string&) { return ENOSPC; });
  driver.tap(screen.check->mTopBar()->btnLeft());
  qvtest::advanceFrameByFrame(0.5);
  driver.tap(driver.find<ui::Button>("确定"));
  qvtest::advanceFrameByFrame(0.5);
  // The hook is global, so it is removed as soon as the save has been tried; left in place it
  // would fail later writes as well.
  base::files::setWriteFaultHookForTesting({});
  EXPECT_NE(driver.findByText("存储空间不足，草稿未保存"), nullptr);
  EXPECT_TRUE(screen.check->superview()) << "the screen and its photos stay";
  EXPECT_TRUE(TQCacheManager::currentCarInfoEditDrafts().empty());
  // No refresh is announced, because nothing was stored that a list could show.
  EXPECT_EQ(refreshes, 0);
  qvtest::advanceFrameByFrame(3);
}

TEST_F(CheckPhotosTest, ADraftBeforeThePriceAnswerKeepsTheScreensCar) {
  // The answer is held, so the form does not get its car. CheckScreen cannot be used here, as its
  // constructor waits for exactly that.
  server.on("GET", kPricePath, qvtest::Reply{.body = "{}", .gate = "price"});
  TQCacheManager::setCurrentCarInfoEditDrafts(TQCacheManager::Drafts{});
  phototest::NavigatorStage stage{qvtest::Phone::Standard};
  auto car = TQCarInfoEditModel::create();
  auto check = stage.open(TQCheckPhotosView::create(stage.bounds(), car, photoEntries(1)), 1);
  // The photo must be in its slot before leaving, or the draft would have no file to name.
  ASSERT_TRUE(qvtest::runUntil([&] { return check->headerImageSelected(); }));
  // This is the state under test: with no car in the form, the draft has to be built from the one
  // given to the screen.
  ASSERT_FALSE(check->saleCar()->mCarInfoEdit());
  auto& driver = stage.driver();
  driver.tap(check->mTopBar()->btnLeft());
  qvtest::advanceFrameByFrame(0.5);
  driver.tap(driver.find<ui::Button>("确定"));
  qvtest::advanceFrameByFrame(0.5);
  const auto drafts = TQCacheManager::currentCarInfoEditDrafts();
  ASSERT_EQ(drafts.size(), 1u);
  EXPECT_EQ(drafts[0]->imgurls, check->headerPhoto()->imageName());
  // The held price request is let go before the screen is dropped, so that it does not stay
  // waiting at the gate.
  server.openGate("price");
  check.reset();
}

TEST_F(CheckPhotosTest, ANewPhotoInASlotCountsAsNotUploaded) {
  answerUploads(phototest::acceptedAnswer("http://img/up.jpg"));
  CheckScreen screen(2);
  auto slot = screen.grid(0);
  bool done = false;
  slot->uploadImageWithBlock([&](bool) { done = true; });
  ASSERT_TRUE(qvtest::runUntil([&] { return done; }));
  // The slot has to be uploaded first, otherwise the change back to not uploaded would prove
  // nothing.
  ASSERT_EQ(slot->uploadState(), TQNewCarPhotoView::kUploaded);
  const std::string old = *slot->imageName();
  auto smeared = TQImageModelOld::initWithImage(picture(60, 40), nullptr, nullptr);
  // The editor's result is handed to the slot directly, as the editor would do on finishing,
  // without opening it.
  slot->TQCarPhotoEditViewDidFinishEditingPhotos(
      *TQCarPhotoEditView::create(screen.stage.bounds(), {smeared}, true), {smeared});
  EXPECT_NE(slot->imageName(), old);
  // The old address belongs to the old picture. If it stayed, a draft or a pass would use the
  // picture from before the smearing.
  EXPECT_FALSE(slot->fullImg());
  EXPECT_EQ(slot->uploadState(), TQNewCarPhotoView::kNotUploaded);
  EXPECT_FALSE(phototest::fileBytes(old).empty());  // a draft may still name it
}

TEST_F(CheckPhotosTest, GridPhotosFillTheFirstGapAndNeverPassFifteenCells) {
  CheckScreen screen(3);
  auto& check = *screen.check;
  // With the first photo gone and two in the grid, the next step meets an empty header.
  check.delCarPhotoName(check.headerPhoto());
  const std::string moved = *screen.grid(0)->imageName();
  // There is nothing to trade with, so the photo moves up and leaves its cell empty; the cell
  // stays in place and hides its delete button.
  check.firstCarPhotoName(screen.grid(0));
  EXPECT_EQ(check.headerPhoto()->imageName(), moved);
  EXPECT_FALSE(screen.grid(0)->hasPhoto());
  EXPECT_TRUE(screen.grid(0)->btnDel()->isHidden());
  EXPECT_EQ(check.totalImagesCount(), 2);
  // A grid photo takes the gap, not a filled cell.
  check.onClickAddCarPhoto();
  qvtest::advanceFrameByFrame(0.5);
  auto album = std::dynamic_pointer_cast<TQAllPhotosView>(
      screen.stage.navigator->vMain()->subviews().back());
  ASSERT_TRUE(album);
  // The album is limited to what still fits, 16 - 2 = 14.
  EXPECT_EQ(album->maxPickerNumber(), 14);
  // One cell is still filled, so 13 more make 14. The first of them, 80 wide, must land in the
  // empty cell 0 and the others after the filled one.
  check.tqImagePickerController(*album, photoEntries(13, 80));
  ASSERT_TRUE(qvtest::runUntil([&] { return check.addedCarPhotosCount() == 14; }));
  EXPECT_EQ(screen.grid(0)->firstImage()->size().width, 80);
  EXPECT_EQ(screen.grid(1)->imageName(), gridNames(check)[1]);
  EXPECT_EQ(check.arrCarPhotos().size(), 14u);

  // A replacement that brings three photos: one replaces, one fills the last cell, one is
  // dropped with its file.
  check.changeImage(screen.grid(4));
  qvtest::advanceFrameByFrame(0.5);
  album = std::dynamic_pointer_cast<TQAllPhotosView>(
      screen.stage.navigator->vMain()->subviews().back());
  ASSERT_TRUE(album);
  // Counting the files in the image folder shows what became of photos that have no slot.
  const auto files = [] {
    const auto folder =
        TQCacheManager::sharedCacheManagerForApp()->getCacheDirPath(TQCacheManager::kImageDir);
    return std::distance(std::filesystem::directory_iterator(*folder),
                         std::filesystem::directory_iterator());
  };
  const auto held = files();
  check.tqImagePickerController(*album, photoEntries(3, 200));
  ASSERT_TRUE(qvtest::runUntil([&] { return check.arrCarPhotos().size() == 15; }));
  // Three files are written and the surplus one is removed, which leaves two more. The replaced
  // picture's file is kept; otherwise the difference would be one.
  EXPECT_TRUE(qvtest::runUntil([&] { return files() == held + 2; }));
  EXPECT_EQ(check.arrCarPhotos().size(), 15u);
  EXPECT_EQ(screen.grid(4)->firstImage()->size().width, 200);
  // Fifteen cells are in use, so the add cell is folded away again.
  EXPECT_EQ(check.btnLastAdd()->frame().height(), 0);
}

TEST_F(CheckPhotosTest, EachIntakeKeepsItsPickMode) {
  phototest::NavigatorStage stage{qvtest::Phone::Standard};
  auto check =
      stage.open(TQCheckPhotosView::create(stage.bounds(), nullptr, photoEntries(3, 40)), 1);
  // A first-photo pick handed over before the photos of creation are placed.
  auto album = TQAllPhotosView::create(stage.bounds(), nullptr);
  // This call sets the pick mode, and the photo is handed over at once while the three photos of
  // creation are still being prepared. Each intake must remember the mode it started with, or the
  // picked photo would end in the grid or a photo of creation in its place.
  check->onClickAddFirstPhoto();
  check->tqImagePickerController(*album, photoEntries(1, 300));
  // The two intakes end in either order; the picked first photo must win whichever ends last.
  ASSERT_TRUE(qvtest::runUntil([&] { return check->addedCarPhotosCount() == 2; }));
  // The count above covers the grid and can be reached before the picked photo is ready, so the
  // header is waited for separately.
  EXPECT_TRUE(qvtest::runUntil([&] {
    auto first = check->headerPhoto() ? check->headerPhoto()->firstImage() : nullptr;
    return first && first->size().width == 300;
  }));
  // The extra time would let an intake that ends late overwrite the header; the width is then
  // checked once more.
  qvtest::advanceFrameByFrame(0.5);
  EXPECT_EQ(check->headerPhoto()->firstImage()->size().width, 300);
  EXPECT_EQ(check->arrCarPhotos().size(), 6u);
  check.reset();
}

TEST_F(CheckPhotosTest, OpensByNameWithTheAlbumsArguments) {
  phototest::NavigatorStage stage{qvtest::Phone::Standard};
  // The registry makes the screen without frame or content, so both are supplied afterwards: the
  // frame directly and the rest as named arguments.
  auto check = std::dynamic_pointer_cast<TQCheckPhotosView>(
      base::ClassRegistry::create(TQAllPhotosView::kCheckScreen));
  ASSERT_TRUE(check);
  check->setFrame(stage.bounds());
  auto photos = std::make_shared<TQPhotoEntryList>();
  photos->entries = photoEntries(2);
  auto car = TQCarInfoEditModel::create();
  car->carname = "大众 朗逸";
  // The arguments are set before the screen is opened, as it builds its slots and the car's name
  // from them.
  screen_arguments::setObject(*check, "carInfo", car);
  screen_arguments::setObject(*check, "carPhotos", photos);
  screen_arguments::setDelegate(*check, "preView", stage.home);
  stage.open(check, 1);
  ASSERT_TRUE(qvtest::runUntil([&] { return check->photoCount() == 2; }));
  // Pointers are compared: the screen holds the very car it was given, while the form works on a
  // copy.
  EXPECT_EQ(check->mCarInfo(), car);
  EXPECT_EQ(check->preView(), stage.home);
  EXPECT_TRUE(stage.driver().find("大众 朗逸"));
  // Without a photo there is no first-photo slot, and every count answers.
  auto empty = TQCheckPhotosView::create(stage.bounds(), nullptr, {});
  EXPECT_FALSE(empty->headerPhoto());
  EXPECT_EQ(empty->photoCount(), 0);
  EXPECT_FALSE(empty->headerUploaded());
  check.reset();
}

}  // namespace

namespace {

// The check screen's pictures, written to <build>/gallery/photos/TQCheckPhotosView-<state>.png.
TEST_F(CheckPhotosTest, Gallery) {
  qvtest::Gallery gallery{"photos"};
  auto car = TQCarInfoEditModel::create();
  car->carname = "大众 朗逸 2016款 1.6L 自动舒适版";
  for (int photos : {1, 8, 16}) {
    // Width 0 asks for the drawn car photos, which look like real content where the plain test
    // pictures would not.
    CheckScreen screen(photos, car, 0);
    const std::string name = std::to_string(photos) + "-photos";
    qvtest::advanceFrameByFrame(0.3);
    EXPECT_FALSE(gallery.addScreen("TQCheckPhotosView", name).empty());
    // The further states are pictured with eight photos alone, so that they are not written three
    // times.
    if (photos != 8) continue;
    // The grid scrolled into view, then each title of the upload button.
    screen.check->svMainView()->setContentOffset(
        {0, screen.check->svMainView()->contentSize().height -
                screen.check->svMainView()->bounds().height()});
    qvtest::advanceFrameByFrame(0.3);
    EXPECT_FALSE(gallery.addScreen("TQCheckPhotosView", "grid").empty());
    const std::pair<const char*, bool> titles[] = {{TQCheckPhotosView::kUploadingTitle, false},
                                                   {TQCheckPhotosView::kSuccessTitle, false},
                                                   {TQCheckPhotosView::kFailedTitle, true},
                                                   {TQCheckPhotosView::kNoFirstPhotoTitle, true}};
    int index = 0;
    for (const auto& [text, red] : titles) {
      // Title and colour are set on the button directly, so all four states can be pictured
      // without running an upload for each.
      screen.check->btnUpload()->setTitle(text, ui::ControlState::Normal);
      screen.check->btnUpload()->setTitleColor(
          red ? ui::Color::fromRGB(255, 74, 74) : ui::Color::white(), ui::ControlState::Normal);
      qvtest::advanceFrameByFrame(0.1);
      EXPECT_FALSE(
          gallery.addScreen("TQCheckPhotosView", "title-" + std::to_string(index++)).empty());
    }
    // Deleting the first photo leaves the header empty, and scrolling back to the top brings it
    // into the picture.
    screen.check->delCarPhotoName(screen.check->headerPhoto());
    screen.check->svMainView()->setContentOffset({0, 0});
    qvtest::advanceFrameByFrame(0.3);
    EXPECT_FALSE(gallery.addScreen("TQCheckPhotosView", "no-first-photo").empty());
    screen.check->openEditInfoView();
    qvtest::advanceFrameByFrame(0.5);
    EXPECT_FALSE(gallery.addScreen("TQCheckPhotosView", "form-slid-up").empty());
  }
}

}  // namespace

namespace {

TEST_F(CheckPhotosTest, DeletingAnUploadingSlotCancelsItWithoutAFailureMark) {
  // The answer is held, so the slot is still uploading when it is deleted.
  answerUploads(phototest::acceptedAnswer("http://img/x.jpg"), "held");
  CheckScreen screen(3);
  auto slot = screen.grid(1);
  // An optional tells a block that has not been called from one called with false.
  std::optional<bool> result;
  slot->uploadImageWithBlock([&](bool success) { result = success; });
  qvtest::advanceFrameByFrame(0.1);
  auto& driver = screen.stage.driver();
  driver.tap(slot->btnDel());
  qvtest::advanceFrameByFrame(0.5);
  driver.tap(driver.find<ui::Button>("确定"));
  // The gate is still closed here, so the result can come from the cancelled request alone and not
  // from an answer.
  ASSERT_TRUE(qvtest::runUntil([&] { return result.has_value(); }));
  EXPECT_FALSE(*result);
  // A progress of -1 is how the ring marks a failure. A deleted photo reports false to its caller
  // but must not leave that mark on the slot.
  EXPECT_NE(slot->vProgress()->progress(), -1);
  EXPECT_EQ(screen.check->addedCarPhotosCount(), 1);
  // The answer still held at the gate is let go before the test ends.
  server.openGate("held");
}

}  // namespace

namespace {

TEST_F(CheckPhotosTest, AsksThePriceAreaOnceAndLeavesWithoutADraftOnCancel) {
  // The price request must carry the province id even when the user's city and province names are
  // not set by the test.
  setRegion(false);
  auto car = TQCarInfoEditModel::create();
  car->productid = 30012;
  TQCacheManager::setCurrentCarInfoEditDrafts(TQCacheManager::Drafts{});
  // The holder is on the heap so that its stage can be taken down by hand at the end, after the
  // inner screens are gone.
  auto holder = std::make_unique<CheckScreen>(1, car);
  const auto asked = server.requestsFor(kPricePath);
  // Opening the screen asks once. The query joins the car's productid, sent as specid, with the
  // user's province id.
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].method, "GET");
  EXPECT_EQ(asked[0].queryValue("specid"), "30012");
  EXPECT_EQ(asked[0].queryValue("pid"), "110000");
  EXPECT_EQ(holder->check->priceDic(), base::Json({{"area", "全国"}}));

  // "取消" of the prompt: the screen the flow came from closes, with this one, and no draft.
  auto& stage = holder->stage;
  // A plain view plays the screen the flow came from. It lies under the check screen and must
  // close together with it.
  auto from = TQView::create(stage.bounds());
  stage.navigator->openView(from, 0, 0);
  auto check = TQCheckPhotosView::create(stage.bounds(), car, photoEntries(1));
  // Leaving uses this link to find the earlier screen; both were opened on the same navigator.
  check->setPreView(from);
  stage.navigator->openView(check, 1, 0);
  qvtest::advanceFrameByFrame(0.5);
  stage.driver().tap(check->mTopBar()->btnLeft());
  qvtest::advanceFrameByFrame(0.5);
  // "取消" declines the draft but does not stay on the screen, so the list of drafts is still empty
  // afterwards.
  stage.driver().tap(stage.driver().find<ui::Button>("取消"));
  qvtest::advanceFrameByFrame(1);
  EXPECT_TRUE(TQCacheManager::currentCarInfoEditDrafts().empty());
  EXPECT_FALSE(from->superview());
  EXPECT_FALSE(check->superview());
  // The weak reference shows whether a closed screen is really freed. The test's own references
  // are dropped first, and the wait allows work still under way to let go of the screen.
  std::weak_ptr<TQCheckPhotosView> gone = check;
  check.reset();
  from.reset();
  EXPECT_TRUE(qvtest::runUntil([&] { return gone.expired(); }));
  // The first screen's reference is dropped before the holder destroys the stage under it.
  holder->check.reset();
  holder.reset();
}

}  // namespace
