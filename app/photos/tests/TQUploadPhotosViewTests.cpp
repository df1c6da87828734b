// The per-kind photo strip: each kind's upload on the test server, the layout at 320 points, the
// names it is made with, the add button at the kind's limit, photos handed to the owner, the
// processing of a batch and the upload sequence with its banner, stopping and deleting.

#include <gtest/gtest.h>

#include <climits>

#include "app/core/storage/TQCacheManager.h"
#include "app/photos/LocalPhotoFiles.h"
#include "app/photos/TQCarPhotoView.h"
#include "app/photos/TQUploadPhotosView.h"
#include "app/photos/tests/StripTest.h"
#include "app/uikit/TQView.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/dispatch_queue.h"
#include "platform/device/album_picker_controller.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/device/standin/media_stand_ins.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/banner_view.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_alert_view.h"
#include "platform/ui/progress_ring_view.h"
#include "platform/ui/screen.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/window.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"

namespace phototest {
namespace {

// Runs one stored photo per row through tryUploadIfNeeded and checks what the server received, the
// banner's words and look, and the state the strip is left in. A new kind is covered by adding a
// row.
TEST_F(StripTest, EachKindUploadsThroughItsOwnOperationAndSummary) {
  struct Case {
    unsigned kind;
    bool business;
    const char* path;
    std::vector<std::pair<const char*, const char*>> parts;  // nullptr: no such part
    const char* summary;
  };
  // The two kind 0 rows differ in the business flag: true sends serialnum 1 with the user key to
  // kUploadPath, false sends serialnum 0 without it to kPlainUploadPath. Kinds 5, 6 and 12 must
  // leave classid out, which a nullptr value asks for. Kind 77 still goes out under its own
  // number, but ends in the general summary that names no document.
  const Case cases[] = {
      {0,
       true,
       kUploadPath,
       {{"classid", "0"}, {"serialnum", "1"}, {"userkey", kUserKey}},
       "车辆图片上传成功"},
      {0,
       false,
       kPlainUploadPath,
       {{"serialnum", "0"}, {"userkey", nullptr}, {"classid", nullptr}},
       "车辆图片上传成功"},
      {1, true, kUploadPath, {{"classid", "1"}, {"userkey", kUserKey}}, "营业执照上传成功"},
      {5, true, kUploadPath, {{"classid", nullptr}, {"userkey", kUserKey}}, "行驶证上传成功"},
      {6, true, kUploadPath, {{"classid", nullptr}, {"serialnum", "1"}}, "检测报告上传成功"},
      {10, true, kUploadPath, {{"classid", "10"}}, "身份证上传成功"},
      {11,
       true,
       kSellerUploadPath,
       {{"title", "1"}, {"userkey", kUserKey}},
       "销售代表头像上传成功"},
      {12, true, kSellerUploadPath, {{"title", "2"}, {"classid", nullptr}}, "评估师头像上传成功"},
      {15, true, kUploadPath, {{"classid", "15"}}, "房屋租赁协议上传成功"},
      {30, true, kUploadPath, {{"classid", "30"}}, "登记证上传成功"},
      {77, true, kUploadPath, {{"classid", "77"}}, "图片上传成功"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Most rows share kUploadPath, so without clearing, the second row on that path would find two
    // requests where exactly one is asserted.
    server.clearRequests();
    // The strip takes the address in this answer as the photo's new name, which stringImageUrls is
    // checked for below. Both fields hold the same address, so the test does not tell which of
    // them is read.
    answer = R"({"returncode":0,"result":{"img":"http://img.qv.test/a.jpg",)"
             R"("fullimg":"http://img.qv.test/a.jpg"}})";
    // Only car photos depend on the business flag, so the other kinds are built without it and
    // their column is merely filled in.
    if (c.kind == 0) {
      carStrip(storedPhoto(), c.business);
    } else {
      kindStrip(c.kind, storedPhoto());
    }
    ASSERT_TRUE(strip->needUpload());
    strip->tryUploadIfNeeded();
    ASSERT_TRUE(sequenceEnded());
    ASSERT_EQ(uploads(), 1u);
    // One upload in total and one request at this path together show that the photo went to the
    // expected address and to no other.
    const auto sent = server.requestsFor(c.path);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_NE(sent[0].part("imagefile"), nullptr);
    for (const auto& [name, value] : c.parts) {
      const auto* part = sent[0].part(name);
      if (!value) {
        EXPECT_EQ(part, nullptr) << name;
      } else {
        // Asserted rather than expected, because the next line dereferences the part.
        ASSERT_NE(part, nullptr) << name;
        EXPECT_EQ(part->data, value) << name;
      }
    }
    EXPECT_EQ(bannerTitle(), c.summary);
    EXPECT_EQ(strip->miniNoti()->style(), ui::BannerStyle::Success);
    EXPECT_EQ(strip->miniNoti()->duration(), 1);
    EXPECT_EQ(strip->miniNoti()->titleLabel()->font().pointSize(), 18);
    EXPECT_EQ(strip->miniNoti()->superview(), navigator->vMain());
    EXPECT_EQ(strip->stringImageUrls(), "http://img.qv.test/a.jpg");
    EXPECT_EQ(strip->notUploadNum(), 0);
    EXPECT_FALSE(strip->needUpload());
    // The banner sits in the navigator's main view, not in the strip, so removing the strip is not
    // enough. Its duration is 1 second, and the 1.5 second wait lets it pass before the next row
    // looks for its own banner.
    strip->removeFromSuperview();
    driver().wait(1.5);
  }
}

// Slot i starts at 12.5 + 102.5 * i, a tile of 90 plus a gap of 12.5. Three tiles and four gaps
// fill the width exactly: 3 * 90 + 4 * 12.5 = 320.
TEST_F(StripTest, LaysSlotsAndLabelsOutAtThreeTilesAWidth) {
  auto& cars = carStrip(std::nullopt);
  EXPECT_DOUBLE_EQ(cars.photoSpace(), 12.5);
  for (long i : {0L, 1L, 2L, 5L}) {
    EXPECT_EQ(cars.frameWhitCarPhotoCount(i), ui::Rect(12.5 + 102.5 * double(i), 15, 90, 70));
  }
  // With no photos the add button starts at 14, not at slot 0's 12.5. Once there are photos it
  // takes the frame of the next free slot.
  EXPECT_DOUBLE_EQ(cars.btnLastAdd()->frame().minX(), 14);
  // The content is wider than the strip even without photos, so the strip can still be scrolled.
  EXPECT_GT(cars.svCarPhoto()->contentSize().width, 320);
  auto label = cars.labTips();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->frame(), ui::Rect(128, 0, 172, 100));
  EXPECT_EQ(label->text(), "添加车辆照片\n上传后可设置首图，涂抹图片");
  const auto text = label->attributedText();
  ASSERT_TRUE(text);
  // The first line has six characters, at 0 to 5, and the line break is at 6. Index 5 is thus the
  // last character of the heading and index 7 the first of the smaller grey text.
  const auto head = text->attributesAt(5);
  EXPECT_EQ(head.font->pointSize(), 15);
  EXPECT_EQ(head.foregroundColor, ui::Color::fromRGB(51, 51, 51));
  const auto rest = text->attributesAt(7);
  EXPECT_EQ(rest.font->pointSize(), 12);
  EXPECT_EQ(rest.foregroundColor, ui::Color::fromRGB(141, 142, 144));
  EXPECT_EQ(rest.paragraphStyle->lineSpacing, 3);
  EXPECT_EQ(cars.subLabTips(), nullptr);

  // Two-label kinds: the title right of the add button, the subtitle under it.
  struct Case {
    unsigned kind;
    std::optional<std::string> tips;
    const char* title;
    const char* subtitle;
  };
  // Kind 15 gets no tip and shows a subtitle of its own. The tip given to kind 1 matches its
  // subtitle, while the one given to kind 3 must not appear at all.
  const Case cases[] = {
      {15, std::nullopt, "房屋租赁协议", "协议甲乙签字页（需盖合同章）"},
      {1, "请上传最新年检的执照", "营业执照", "请上传最新年检的执照"},
      {3, "不用的提示", "联系人授权证明", "上传后便于商家管理车源信息"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    auto& kind = kindStrip(c.kind, std::nullopt, c.tips);
    ASSERT_NE(kind.subLabTips(), nullptr);
    EXPECT_EQ(kind.labTips()->text(), c.title);
    EXPECT_EQ(kind.subLabTips()->text(), c.subtitle);
    EXPECT_DOUBLE_EQ(kind.labTips()->frame().minX(), kind.btnLastAdd()->frame().maxX() + 15);
    EXPECT_DOUBLE_EQ(kind.labTips()->frame().minY(), 25);
    EXPECT_EQ(kind.labTips()->font().pointSize(), 15);
    EXPECT_DOUBLE_EQ(kind.subLabTips()->frame().minX(), kind.labTips()->frame().minX());
    EXPECT_DOUBLE_EQ(kind.subLabTips()->frame().minY(), kind.labTips()->frame().maxY() + 5);
    EXPECT_EQ(kind.subLabTips()->textColor(), ui::Color::fromRGB(141, 142, 144));
    strip->removeFromSuperview();
  }
}

TEST_F(StripTest, SendsOnlyLocalNamesWhoseFileExists) {
  const std::string local = storedPhoto();
  // One web address, one local name without a file and one local name with a file. The middle one
  // is dropped when the strip is built, which leaves two tiles and one photo to upload.
  auto& cars = carStrip("http://img.qv.test/1.jpg,localmissing.jpg," + local);
  ASSERT_EQ(cars.arrCarPhotos().size(), 2u);
  EXPECT_EQ(names(cars.imgUrls()), "http://img.qv.test/1.jpg," + local);
  EXPECT_TRUE(cars.needUpload());
  EXPECT_EQ(cars.notUploadNum(), 1);
  // A web address counts as uploaded from the start, so the sequence passes over this tile and
  // sends only the second.
  EXPECT_EQ(cars.arrCarPhotos()[0]->uploadState(), TQCarPhotoUploadStateUploaded);
  EXPECT_FALSE(cars.arrCarPhotos()[0]->ivFirstIcon()->isHidden());
  EXPECT_TRUE(cars.arrCarPhotos()[1]->ivFirstIcon()->isHidden());

  cars.tryUploadIfNeeded();
  ASSERT_TRUE(sequenceEnded());
  EXPECT_EQ(uploads(), 1u);
  EXPECT_EQ(names(cars.imgUrls()), "http://img.qv.test/1.jpg,http://img.qv.test/up.jpg");
  EXPECT_EQ(cars.stringImageUrls(), "http://img.qv.test/1.jpg,http://img.qv.test/up.jpg");
  // The owner is told both the old and the new name, so it can swap the entry in its own list. The
  // web photo, which was not sent, causes no event.
  EXPECT_EQ(owner->events,
            (std::vector<std::string>{"replace " + local + " http://img.qv.test/up.jpg"}));
  // The file moved with the name: the address shows the photo taken here.
  EXPECT_TRUE(TQCacheManager::isExistsImage("http://img.qv.test/up.jpg"));
  EXPECT_FALSE(TQCacheManager::isExistsImage(local));
  // A finished sequence only shows its summary again.
  cars.setNeedUpload(true);
  cars.tryUploadIfNeeded();
  EXPECT_EQ(uploads(), 1u);
}

// A stored photo is decoded by a worker, not in the frame that builds the strip; a tile given
// another photo before that lands shows the newer one.
TEST_F(StripTest, StoredPhotosShowTheThumbnailAWorkerMadeAndTheLatestNameWins) {
  const std::string local = storedPhoto();
  auto& cars = carStrip(local + "," + storedPhoto());
  ASSERT_EQ(cars.arrCarPhotos().size(), 2u);
  auto shown = [&](size_t tile) { return cars.arrCarPhotos()[tile]->ivCarPhoto()->image(); };
  // The images are empty until the worker's thumbnails land, so the test has to wait for both
  // tiles before it can measure them.
  ASSERT_TRUE(qvtest::runUntil([&] { return shown(0) && shown(1); }));
  EXPECT_EQ(shown(0)->size(), ui::Size(80, 60)) << "the thumbnail, not the stored photo";

  auto renamed = cars.arrCarPhotos()[1];
  // The first call starts the decoding of a stored photo and the second overtakes it before the
  // result can land. The tile must go straight to the placeholder of the web photo.
  renamed->setImageName(local);
  renamed->setImageName("http://img.qv.test/elsewhere.jpg");
  EXPECT_EQ(shown(1), ui::Image::named("display_load"));
  // The check above would pass even if the late thumbnail were wrongly applied afterwards. Letting
  // the worker finish and the run loop turn gives that result its chance, so the repeated check is
  // the one that proves it was discarded.
  EXPECT_TRUE(qvtest::finishWork());
  driver().wait(0.5);
  EXPECT_EQ(shown(1), ui::Image::named("display_load"));
}

// A web photo is kept redrawn at the tile's size, its shape kept, so that drawing the tile
// afresh never resamples the photo again.
TEST_F(StripTest, ADownloadedPhotoShowsRedrawnAtTheTilesSize) {
  const auto png = picture(480, 300)->pngData();
  ASSERT_TRUE(png);
  server.on("GET", "/wide.png",
            qvtest::Reply{.body = std::string(png->begin(), png->end()), .contentType = "image/png"});
  auto& cars = carStrip(server.url("/wide.png"));
  auto shown = [&] { return cars.arrCarPhotos()[0]->ivCarPhoto()->image(); };
  // A tile may show the placeholder while the download runs, so having an image is not enough. The
  // width of 80 tells the redrawn photo apart.
  ASSERT_TRUE(qvtest::runUntil([&] { return shown() && shown()->size().width == 80; }));
  // 480 by 300 divided by 6 gives 80 by 50, so the shape is kept instead of being stretched to the
  // tile.
  EXPECT_EQ(shown()->size(), ui::Size(80, 50));
  EXPECT_EQ(shown()->scale(), ui::Screen::main().scale());
}

// A strip without photos answers nullopt for its names and the largest 64-bit value for its count.
// Zero is the answer of a strip whose photos are all uploaded, so callers can tell the two apart
// but must not use the count in sums unchecked.
TEST_F(StripTest, EmptyStripAnswersNoNamesAndTheLargestCount) {
  auto& cars = carStrip("");
  EXPECT_EQ(cars.stringImageUrls(), std::nullopt);
  EXPECT_EQ(cars.notUploadNum(), 9223372036854775807LL);
  EXPECT_FALSE(cars.needUpload());
  cars.tryUploadIfNeeded();
  // Even when told that an upload is needed, a strip without photos starts no sequence, so no
  // banner is ever created.
  cars.setNeedUpload(true);
  cars.tryUploadIfNeeded();
  EXPECT_EQ(cars.miniNoti(), nullptr);
}

// Sixteen photos reach the car limit, and the button then shares the last tile's frame instead of
// taking a seventeenth slot.
TEST_F(StripTest, AddButtonGoesUnderTheLastTileAtTheLimitAndComesBackOnDeletion) {
  std::vector<std::string> list;
  for (int i = 0; i < 16; ++i) list.push_back("http://img.qv.test/" + std::to_string(i) + ".jpg");
  auto& cars = carStrip(names(list));
  ASSERT_EQ(cars.arrCarPhotos().size(), 16u);
  EXPECT_EQ(cars.btnLastAdd()->frame(), cars.arrCarPhotos()[15]->frame());
  // Deleting the tile before the last makes the last one move. 15.jpg slides from slot 15 to slot
  // 14, and the button takes slot 15 again.
  deleteTile(14);
  // Tiles and button move in an animation, so frames are compared only after it has ended.
  driver().wait(TQUploadPhotosView::kMoveDuration);
  ASSERT_EQ(cars.arrCarPhotos().size(), 15u);
  EXPECT_EQ(cars.btnLastAdd()->frame(), cars.frameWhitCarPhotoCount(15));
  EXPECT_FALSE(cars.btnLastAdd()->isHidden());
  EXPECT_EQ(cars.arrCarPhotos()[14]->imageName(), "http://img.qv.test/15.jpg");
  EXPECT_EQ(cars.arrCarPhotos()[14]->frame(), cars.frameWhitCarPhotoCount(14));
  EXPECT_EQ(cars.imgUrls().size(), 15u);
  // The content ends one gap after the button: slot 15 starts at 12.5 + 102.5 * 15 = 1550, the
  // button ends at 1640, and the width is 1652.5.
  EXPECT_DOUBLE_EQ(cars.svCarPhoto()->contentSize().width,
                   cars.btnLastAdd()->frame().maxX() + cars.photoSpace());
  driver().tap(cars.btnLastAdd());
  EXPECT_EQ(owner->events, (std::vector<std::string>{"choose"}));
}

// In this style the owner holds the list: the strip reports chosen and deleted photos but leaves
// its own tiles as they are until it is rebuilt.
TEST_F(StripTest, CompanyPicturesGoToTheOwnerWithoutLimit) {
  auto& company = place(
      TQUploadPhotosView::initWithNewFrame({0, 100, 320, 100},
                                           "http://img.qv.test/a.jpg,http://img.qv.test/b.jpg,"
                                           "http://img.qv.test/c.jpg"));
  EXPECT_EQ(company.viewStyle(), 4u);
  EXPECT_EQ(company.btnLastAdd()->frame(), company.arrCarPhotos()[2]->frame());
  EXPECT_FALSE(company.svCarPhoto()->isScrollEnabled());
  EXPECT_TRUE(company.labTips()->isHidden());

  ui::Button album;
  // The sender's tag decides the source: 1 opens the album, and a button left at its default tag
  // opens the camera. The strip keeps the tag in currentTag.
  album.setTag(1);
  company.onClickGetPhotoBtn(album);
  auto picker = std::dynamic_pointer_cast<device::AlbumPickerController>(
      navigator->presentedViewController());
  ASSERT_NE(picker, nullptr);
  // No limit is expressed as the largest value of each picker's own type, INT_MAX here and
  // UINT_MAX for the camera.
  EXPECT_EQ(picker->maximumNumberOfSelection(), INT_MAX);
  EXPECT_EQ(company.currentTag(), 1);
  // The album has to be gone before the camera is opened, since both are looked up as the
  // navigator's presented controller.
  picker->dismissViewController(false);
  driver().wait(0.5);
  ui::Button camera;
  company.onClickGetPhotoBtn(camera);
  auto shooter =
      std::dynamic_pointer_cast<AMPhotoPickerController>(navigator->presentedViewController());
  ASSERT_NE(shooter, nullptr);
  EXPECT_EQ(shooter->vieStyle(), 4u);
  EXPECT_EQ(shooter->maxPickerNumber(), UINT_MAX);
  shooter->dismissViewController(false);
  driver().wait(0.5);

  // Only photos that were stored are named to the owner.
  auto shot = std::make_shared<PhotoEntry>();
  shot->originalImage = picture(400, 300);
  // The second entry has no picture, so nothing can be stored for it. The owner must get a single
  // name, which the missing comma confirms.
  PhotoEntries entries{shot, std::make_shared<PhotoEntry>()};
  company.saveImages(TQUploadPhotosView::Photos(entries));
  ASSERT_EQ(owner->events.size(), 1u);
  const std::string named = owner->events[0].substr(std::string("selected ").size());
  EXPECT_TRUE(LocalPhotoFiles::isLocalName(named)) << named;
  EXPECT_EQ(named.find(','), std::string::npos) << named;
  EXPECT_TRUE(TQCacheManager::isExistsImage(named));
  EXPECT_EQ(company.arrCarPhotos().size(), 3u);

  // Deletions go to the owner, who rebuilds.
  deleteTile(0);
  EXPECT_EQ(owner->events.back(), "delete http://img.qv.test/a.jpg");
  EXPECT_EQ(company.arrCarPhotos().size(), 3u);
}

TEST_F(StripTest, CameraAtItsLimitShowsTheKindsToast) {
  struct Case {
    unsigned kind;
    const char* toast;
  };
  // The toast carries the kind's own limit and noun: 16 for car photos, 3 for reports and 1 for
  // the other kinds listed.
  const Case cases[] = {{0, "最多只能添加16张车辆照片"},
                        {2, "最多只能添加1张组织机构代码证件"},
                        {6, "最多只能添加3张检测报告"},
                        {11, "最多只能添加1张员工头像"},
                        {15, "最多只能添加1张房屋租赁协议"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    auto& kind = c.kind == 0 ? carStrip(std::nullopt) : kindStrip(c.kind, std::nullopt);
    ui::Button camera;
    kind.onClickGetPhotoBtn(camera);
    auto shooter =
        std::dynamic_pointer_cast<AMPhotoPickerController>(navigator->presentedViewController());
    ASSERT_NE(shooter, nullptr);
    EXPECT_EQ(shooter->vieStyle(), c.kind);
    // The picker's callback is called directly, so the limit message can be checked without taking
    // that many photos.
    kind.photoPickerControllerBeyondMaxNumber(*shooter);
    EXPECT_NE(driver().findByText(c.toast), nullptr);
    // Events logged while the camera was opened are dropped here, so that what remains comes from
    // the cancel alone.
    device::StandIns::analytics().clear();
    kind.photoPickerControllerDidCancel(*shooter);
    driver().wait(3);
    EXPECT_EQ(navigator->presentedViewController(), nullptr);
    // Only the car camera's cancel is counted.
    EXPECT_EQ(device::StandIns::analytics().eventIds(),
              c.kind == 0 ? std::vector<std::string>{"shootCarQuit"} : std::vector<std::string>{});
    strip->removeFromSuperview();
  }
}

TEST_F(StripTest, DeletionsGoWhereTheKindSays) {
  struct Case {
    unsigned kind;
    std::optional<std::string> tips;
    size_t tilesLeft;
    std::vector<std::string> owner;
  };
  const std::string name = "http://img.qv.test/d.jpg";
  // For kind 2 the tip decides: with this one the tile stays and the owner is asked to delete,
  // without it the strip deletes by itself and tells nobody. Kind 5 does both, removing its tile
  // and then reporting it.
  const Case cases[] = {
      {2, "仅限三证合一", 1, {"delete " + name}},
      {2, std::nullopt, 0, {}},
      {5, std::nullopt, 0, {"deleted"}},
      {15, std::nullopt, 0, {}},
      {0, std::nullopt, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    owner->events.clear();
    auto& kind =
        c.kind == 5
            ? place(TQUploadPhotosView::initDrivingLicenseViewWithFrame({0, 100, 320, 100}, name))
            : kindStrip(c.kind, name, c.tips);
    // "取消" keeps the photo.
    driver().tap(kind.arrCarPhotos()[0]->btnDel());
    driver().wait(ui::AlertView::kFadeDuration);
    EXPECT_NE(driver().findByText("是否确认删除图片"), nullptr);
    driver().tap(driver().findOne<ui::Button>("取消"));
    driver().wait(ui::AlertView::kFadeDuration);
    ASSERT_EQ(kind.arrCarPhotos().size(), 1u);
    EXPECT_EQ(kind.labTips()->isHidden(), c.kind == 0);
    deleteTile(0);
    driver().wait(TQUploadPhotosView::kMoveDuration);
    EXPECT_EQ(kind.arrCarPhotos().size(), c.tilesLeft);
    EXPECT_EQ(owner->events, c.owner);
    // Car photos hide their label while they have photos.
    EXPECT_FALSE(kind.labTips()->isHidden());
    strip->removeFromSuperview();
  }
}

// For kinds 1 and 10 a photo passed in at creation hides the delete button, while a strip created
// empty stays editable. Kind 15 is the counterexample that keeps its button.
TEST_F(StripTest, LicenceAndIdCardMadeWithAPhotoAreReadOnly) {
  for (unsigned kind : {1u, 10u}) {
    SCOPED_TRACE(kind);
    EXPECT_TRUE(
        kindStrip(kind, "http://img.qv.test/a.jpg").arrCarPhotos()[0]->btnDel()->isHidden());
    EXPECT_FALSE(kindStrip(kind, std::nullopt).unable());
  }
  EXPECT_FALSE(kindStrip(15, "http://img.qv.test/a.jpg").arrCarPhotos()[0]->btnDel()->isHidden());
}

TEST_F(StripTest, ProcessesABatchUnderTheProgressAlertThenUploadsIt) {
  // Replies are held at the gate, so the sequence stands still at its first photo long enough to
  // be inspected.
  gate = "hold";
  auto& reports = place(TQUploadPhotosView::create({0, 100, 320, 100}, std::nullopt));
  auto big = std::make_shared<PhotoEntry>();
  big->originalImage = picture(4000, 3000);
  auto small = std::make_shared<PhotoEntry>();
  small->originalImage = picture(1000, 800);
  reports.saveImages(TQUploadPhotosView::Photos(PhotoEntries{big, small}));

  auto alerts = ui::AlertView::shownAlerts();
  ASSERT_EQ(alerts.size(), 1u);
  auto alert = std::dynamic_pointer_cast<ui::ProgressAlertView>(alerts[0]);
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->title(), "处理图片中");
  EXPECT_EQ(alert->message(), "请稍后...");
  EXPECT_EQ(alert->progressText(), "0 %");
  EXPECT_TRUE(alert->buttons().empty());
  // Nothing is processed before the alert is on screen.
  EXPECT_TRUE(reports.arrCarPhotos().empty());
  // Processing begins once the alert has faded in, so without this wait the loop below would have
  // nothing to wait for.
  driver().wait(ui::AlertView::kFadeDuration);

  ASSERT_TRUE(qvtest::runUntil([&] { return alert->message() == "图片处理完成"; }));
  EXPECT_EQ(alert->title(), "");
  EXPECT_EQ(alert->progressText(), "2 / 2");
  ASSERT_EQ(reports.arrCarPhotos().size(), 2u);
  struct Stored {
    double width, height;
  };
  // The large picture is scaled by 0.3, from 4000 by 3000 to 1200 by 900. The small one is under
  // that size and is stored unchanged, not enlarged.
  const Stored stored[] = {{1200, 900}, {1000, 800}};
  for (size_t i = 0; i < 2; ++i) {
    auto image = LocalPhotoFiles::image(reports.imgUrls()[i]);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size(), ui::Size(stored[i].width, stored[i].height)) << i;
  }
  EXPECT_EQ(uploads(), 0u);
  // Two waits separate processing from sending: the alert's change to its final text, then
  // kProcessedDelay during which that text stays readable. Uploading starts only when the alert
  // closes.
  driver().wait(ui::ProgressAlertView::kChangeDuration);
  EXPECT_TRUE(alert->isVisible());
  EXPECT_EQ(uploads(), 0u);
  driver().wait(TQUploadPhotosView::kProcessedDelay);
  EXPECT_FALSE(alert->isVisible());
  // A single waiting request shows that photos are sent one at a time, the second only after the
  // first has its answer.
  ASSERT_TRUE(qvtest::runUntil([&] { return server.waitingAt("hold") == 1; }));
  EXPECT_EQ(reports.uploadIndex(), 0);
  server.openGate("hold");
  ASSERT_TRUE(sequenceEnded());
  EXPECT_EQ(uploads(), 2u);
}

TEST_F(StripTest, CarPhotosFirstAskWhetherToSmear) {
  auto& cars = carStrip(std::nullopt);
  auto shot = std::make_shared<PhotoEntry>();
  shot->originalImage = picture(800, 600);
  cars.saveImages(TQUploadPhotosView::Photos(PhotoEntries{shot}));
  auto ask = std::dynamic_pointer_cast<ui::ProgressAlertView>(ui::AlertView::shownAlerts().at(0));
  ASSERT_NE(ask, nullptr);
  EXPECT_EQ(ask->title(), std::nullopt);
  EXPECT_EQ(ask->message(), "是否需要涂抹");
  // Cancel here declines the smearing, not the photo, which is still stored afterwards.
  EXPECT_EQ(ask->buttonTitleAtIndex(ask->cancelButtonIndex()), "取消");
  driver().wait(ui::AlertView::kFadeDuration);
  driver().tap(driver().findOne<ui::Button>("取消"));
  driver().wait(ui::AlertView::kFadeDuration);
  // Not smeared: stored as taken.
  ASSERT_TRUE(qvtest::runUntil([&] { return cars.arrCarPhotos().size() == 1; }));
}

TEST_F(StripTest, SmearedOrNotThePhotosFromTheEditorAreStoredAndSent) {
  auto& cars = carStrip(std::nullopt);
  // An album photo goes to the editor as its screen-sized picture, and is stored as such.
  device::AlbumPick pick{nullptr, picture(4000, 3000), picture(750, 562)};
  cars.saveImages(TQUploadPhotosView::Photos(std::vector<device::AlbumPick>{pick}));
  driver().wait(ui::AlertView::kFadeDuration);
  driver().tap(driver().findOne<ui::Button>("涂抹"));
  driver().wait(TQViewController::kShortDuration);
  auto editor = std::dynamic_pointer_cast<TQCarPhotoEditView>(navigator->vTop());
  ASSERT_NE(editor, nullptr);
  ASSERT_EQ(editor->photoArray().size(), 1u);
  EXPECT_EQ(editor->frame(), navigator->vMain()->bounds());
  // Closed without smearing: the photos are still stored and sent.
  editor->onClickBackBtn();
  // The editor has to slide away first, then the progress alert has to fade in before processing
  // starts.
  driver().wait(TQViewController::kLongDuration);
  driver().wait(ui::AlertView::kFadeDuration);
  auto processing =
      std::dynamic_pointer_cast<ui::ProgressAlertView>(ui::AlertView::shownAlerts().at(0));
  ASSERT_TRUE(qvtest::runUntil([&] { return processing->message() == "图片处理完成"; }));
  ASSERT_EQ(cars.arrCarPhotos().size(), 1u);
  auto stored = LocalPhotoFiles::image(cars.imgUrls()[0]);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->size(), ui::Size(750, 562));
  driver().wait(ui::ProgressAlertView::kChangeDuration);
  driver().wait(TQUploadPhotosView::kProcessedDelay);
  ASSERT_TRUE(sequenceEnded());
  EXPECT_EQ(uploads(), 1u);
  // With the test's own reference released, the weak pointer expires only if neither the strip nor
  // the navigator still holds the closed editor.
  std::weak_ptr<TQCarPhotoEditView> closed = editor;
  editor.reset();
  EXPECT_TRUE(closed.expired());
}

TEST_F(StripTest, StoppingDuringTheSecondOfFourEndsTheSequenceWithOneFailure) {
  gate = "hold";
  auto& cars = carStrip("http://img.qv.test/1.jpg," + storedPhoto() + "," + storedPhoto() + "," +
                        storedPhoto());
  cars.tryUploadIfNeeded();
  ASSERT_TRUE(qvtest::runUntil([&] { return server.waitingAt("hold") == 1; }));
  // At this moment the first tile is already uploaded, the second is held at the gate and the last
  // two have not been sent.
  cars.stopCarPhotoRequest();
  ASSERT_NE(cars.miniNoti(), nullptr);
  EXPECT_TRUE(cars.miniNoti()->isShowing());
  // The banner counts only the upload that was interrupted. The two photos still waiting are
  // marked failed as well, so notUploadNum answers 3 while the banner says 1.
  EXPECT_EQ(bannerTitle(), "有 1 张图片上传失败，请重试");
  EXPECT_EQ(cars.miniNoti()->style(), ui::BannerStyle::Warning);
  EXPECT_TRUE(cars.needUpload());
  EXPECT_TRUE(cars.isStopCarPhotoRequest());
  EXPECT_EQ(cars.arrCarPhotos()[0]->uploadState(), TQCarPhotoUploadStateUploaded);
  for (size_t i = 1; i < 4; ++i)
    EXPECT_EQ(cars.arrCarPhotos()[i]->uploadState(), TQCarPhotoUploadStateFailed) << i;
  EXPECT_EQ(cars.arrCarPhotos()[1]->vProgress()->progress(), -1);
  EXPECT_EQ(cars.notUploadNum(), 3);
  // While stopped, nothing is sent.
  cars.setUploadIndex(0);
  cars.tryUploadIfNeeded();
  EXPECT_EQ(uploads(), 1u);
}

TEST_F(StripTest, DeletingThePhotoBeingSentLetsTheSequenceSendEveryOtherPhoto) {
  gate = "hold";
  const std::string first = storedPhoto();
  auto& cars = carStrip(first + "," + storedPhoto() + "," + storedPhoto());
  cars.tryUploadIfNeeded();
  ASSERT_TRUE(qvtest::runUntil([&] { return server.waitingAt("hold") == 1; }));
  // Keeps the tile alive after the strip drops it, so its state can still be checked.
  auto deleted = cars.arrCarPhotos()[0];
  driver().wait(1);  // the strip scrolls to the photo it sends
  deleteTile(0);
  EXPECT_TRUE(deleted->isDelCarPhoto());
  // A progress of -1 marks a failed upload, and a deleted photo must not be shown as one.
  EXPECT_NE(deleted->vProgress()->progress(), -1);
  EXPECT_FALSE(TQCacheManager::isExistsImage(first));
  // The deleted photo's request is still held, so two waiting requests mean the next photo went
  // out without waiting for that answer.
  ASSERT_TRUE(qvtest::runUntil([&] { return server.waitingAt("hold") == 2; }));
  server.openGate("hold");
  ASSERT_TRUE(sequenceEnded());
  // The late answer for the deleted photo counts neither as a success nor as a failure in the
  // summary.
  EXPECT_EQ(bannerTitle(), "车辆图片上传成功");
  ASSERT_EQ(cars.arrCarPhotos().size(), 2u);
  for (const auto& tile : cars.arrCarPhotos())
    EXPECT_EQ(tile->uploadState(), TQCarPhotoUploadStateUploaded);
  EXPECT_EQ(cars.notUploadNum(), 0);
  driver().wait(TQUploadPhotosView::kMoveDuration);
  EXPECT_EQ(deleted->superview(), nullptr);
  // The mark of the first photo passes to the tile that moved up into slot 0.
  EXPECT_FALSE(cars.arrCarPhotos()[0]->ivFirstIcon()->isHidden());
}

TEST_F(StripTest, AFailedUploadEndsInTheWarningBannerAndATapRetriesAlone) {
  answer = R"({"returncode":1,"message":"图片上传失败"})";
  auto& cars = carStrip(storedPhoto() + "," + storedPhoto());
  cars.tryUploadIfNeeded();
  ASSERT_TRUE(sequenceEnded());
  // Both photos are counted, so a refused upload does not end the sequence early.
  EXPECT_EQ(bannerTitle(), "有 2 张图片上传失败，请重试");
  EXPECT_TRUE(cars.needUpload());
  // The banner must be gone before the retry, otherwise its later absence would prove nothing.
  driver().wait(2);
  ASSERT_FALSE(cars.miniNoti()->isShowing());
  auto banner = cars.miniNoti();

  answer = acceptedAnswer("http://img.qv.test/again.jpg");
  device::StandIns::analytics().clear();
  // Tapping a failed tile sends that photo by itself: two failed uploads plus this one make three,
  // the first tile stays failed, and the banner is neither replaced nor shown again.
  driver().tap(cars.arrCarPhotos()[1]->ivCarPhoto());
  ASSERT_TRUE(qvtest::runUntil(
      [&] { return cars.arrCarPhotos()[1]->uploadState() == TQCarPhotoUploadStateUploaded; }));
  EXPECT_EQ(uploads(), 3u);
  EXPECT_EQ(cars.miniNoti(), banner);
  EXPECT_FALSE(banner->isShowing());
  EXPECT_EQ(cars.arrCarPhotos()[0]->uploadState(), TQCarPhotoUploadStateFailed);
  EXPECT_EQ(device::StandIns::analytics().eventIds().front(), "addCarPhotoRetry");
}

TEST_F(StripTest, LongPressMakesAPhotoTheFirst) {
  auto& cars = carStrip("http://img.qv.test/a.jpg,http://img.qv.test/b.jpg");
  auto second = cars.arrCarPhotos()[1];
  // Held slightly longer than the threshold so that the press is certain to be recognised.
  driver().longPress(second->ivCarPhoto(), TQCarPhotoView::kLongPressDuration + 0.1);
  driver().wait(ui::ActionSheet::kSlideDuration);
  driver().tap(driver().findOne<ui::Button>("设为首图"));
  driver().wait(TQUploadPhotosView::kMoveDuration);
  EXPECT_EQ(names(cars.imgUrls()), "http://img.qv.test/b.jpg,http://img.qv.test/a.jpg");
  // The same tile object moves to the front together with its name, rather than the tiles being
  // rebuilt, so its image and upload state go with it.
  EXPECT_EQ(cars.arrCarPhotos()[0], second);
  EXPECT_EQ(second->frame(), cars.frameWhitCarPhotoCount(0));
  EXPECT_FALSE(second->ivFirstIcon()->isHidden());
  EXPECT_TRUE(cars.arrCarPhotos()[1]->ivFirstIcon()->isHidden());
  // The first photo stays where it is.
  cars.firstCarPhotoName("http://img.qv.test/b.jpg");
  EXPECT_EQ(cars.arrCarPhotos()[0], second);
}

}  // namespace
}  // namespace phototest
