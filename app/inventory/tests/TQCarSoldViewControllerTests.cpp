// The mark-as-sold screen and its form: layout for cars with and without licence and VIN, the
// input rules typed through the keyboard, photos picked, kept, uploaded, retried, replaced and
// deleted, and the submit with what it waits for and what it tells its delegate.

#include <gtest/gtest.h>

#include <atomic>

#include "app/core/storage/TQCacheManager.h"
#include "app/inventory/TQCarSoldView.h"
#include "app/inventory/TQCarSoldViewController.h"
#include "app/inventory/TQCarSourceViewCell.h"
#include "app/inventory/tests/InventoryCars.h"
#include "app/inventory/tests/InventoryScreenTest.h"
#include "app/photos/AMPhotoPickerController.h"
#include "app/photos/TQCarSourceUploadView.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/dispatch_queue.h"
#include "platform/base/files.h"
#include "platform/device/album_picker_controller.h"
#include "platform/device/standin/media_stand_ins.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/action_sheet.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/button.h"
#include "platform/ui/collection_view.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"
#include "platform/ui/image_bitmap.h"
#include "platform/ui/modal_presentation.h"
#include "platform/ui/pasteboard.h"
#include "platform/ui/scroll_view.h"
#include "tests/support/base/test_environment.h"

namespace inventorytest {
namespace {

constexpr const char* kSoldV14Path = "/wdx/v14/car/setcarsaled.ashx";
constexpr const char* kUploadPath = "/wdx/v1/uploadimage.ashx";

// Keeps one line per call, the car's id with YES or NO. An empty list therefore means the delegate
// was not told at all, which differs from being told of a failure.
struct Outcomes : TQCarSoldViewControllerDelegate {
  std::vector<std::string> told;
  void carSoldViewController(TQCarSoldViewController&,
                             const std::shared_ptr<TQCarInfoEditModel>& car,
                             bool success) override {
    told.push_back(base::stringValue(car->carid) + (success ? " YES" : " NO"));
  }
};

// A picture file for the photo library, of a colour of its own.
std::string pictureFile(int number, int width, int height) {
  ui::Bitmap bitmap(width, height);
  // The blue part depends on the number, 60 for picture 3 for example, so different pictures give
  // different bytes and a test can tell their uploads apart. From 13 on the product no longer fits
  // the byte and wraps.
  bitmap.fill({30, 120, std::uint8_t(20 * number), 255});
  const std::string path = qvtest::sandboxRoot() + "/p" + std::to_string(number) + ".png";
  EXPECT_TRUE(base::files::writeAtomically(path, *ui::Image::create(std::move(bitmap))->pngData()));
  return path;
}

// Runs the sold screen against the loopback server. A test adjusts `car`, calls openSold(), works
// the form through the helpers, and then reads the server's requests and `outcomes`.
class SoldScreenTest : public InventoryScreenTest {
 protected:
  void SetUp() override {
    InventoryScreenTest::SetUp();
    TQCacheManager::sharedCacheManagerForApp()->setDeviceid(42);
    car = carOnSale(daysFromNow(20));
    car->bookpriceText = "18.80";
    server.on("POST", kUploadPath, [this](const qvtest::ReceivedRequest&) {
      // The number counts requests in order of arrival, refused ones included. After two failed
      // uploads the next successful one is therefore answered with 3.jpg.
      const int n = ++uploads;
      if (failUploads) return qvtest::Reply::json(R"({"returncode":1,"message":"","result":{}})");
      return qvtest::Reply::json(
          R"({"returncode":0,"message":"","result":{"img":"http://img.qv.test/up/)" +
          std::to_string(n) + R"(.jpg"}})");
    });
    auto& library = device::StandIns::photoLibrary();
    // Both permissions are granted beforehand, so the album and the camera can open straight from
    // the sheet.
    library.setAuthorizationStatus(device::MediaAuthorization::Authorized);
    device::StandIns::camera().setAuthorizationStatus(device::MediaAuthorization::Authorized);
  }
  void TearDown() override {
    // A test may end with a picker still on top. It is dismissed and given time to go before the
    // screen beneath it is released.
    if (auto presented = navigator->presentedViewController())
      presented->dismissViewController(false);
    qvtest::advance(1);
    sold.reset();
    InventoryScreenTest::TearDown();
  }
  // The form chooses its rows from the car it is created with, so licence, VIN and price must be
  // set on `car` before this call.
  TQCarSoldViewController& openSold() {
    sold = TQCarSoldViewController::create(home->bounds(), car);
    sold->setDelegate(outcomes);
    open(sold, 1);
    return *sold;
  }
  // Usable only between openSold() and sold.reset(), since it dereferences the screen.
  TQCarSoldView& form() { return *sold->vSold(); }
  // Null when the form has no row with this tag, as for the VIN row of a car that already has a
  // VIN.
  std::shared_ptr<ui::TextField> field(int tag) { return form().field(tag); }
  // The wait covers a sheet sliding in or out after the tap, so the next tap meets a sheet at
  // rest.
  void tapTitle(const std::string& title) {
    driver().tap(driver().findOne<ui::Button>(title));
    driver().wait(ui::ActionSheet::kSlideDuration + 0.1);
  }
  void tapTile(const std::shared_ptr<TQCarSourceUploadView>& tile) {
    qvtest::advance(0.4);  // past the tap debounce
    driver().tap(tile->btnUpload());
    driver().wait(ui::ActionSheet::kSlideDuration + 0.1);
  }
  // Adds `count` new pictures to the library and picks the newest `count` through the album.
  void pickFromAlbum(int count, int width = 1600, int height = 1200) {
    auto& library = device::StandIns::photoLibrary();
    // `pictures` keeps counting through the whole test, so a second pick adds new pictures rather
    // than repeating the first ones.
    for (int i = 0; i < count; ++i) library.addPhoto(pictureFile(pictures++, width, height));
    tapTitle("相册选择");
    auto album = std::dynamic_pointer_cast<device::AlbumPickerController>(
        navigator->presentedViewController());
    // A failed ASSERT leaves only this helper. The calling test goes on, and its own checks then
    // fail as well.
    ASSERT_TRUE(album);
    ASSERT_TRUE(qvtest::runUntil([&] { return !album->assets().empty(); }));
    driver().wait(0.5);
    // The newest pictures come first in the grid, so items 0 to count - 1 are the ones just added.
    for (int i = 0; i < count; ++i)
      driver().tap(album->grid()->cellForItemAtIndexPath(ui::IndexPath::forItem(i, 0)));
    // The button's title carries the number of chosen pictures, such as 完成(2). Finding it also
    // confirms that each tap on the grid was counted.
    tapTitle("完成(" + std::to_string(count) + ")");
    driver().wait(0.5);
    // The picks land once workers have decoded them.
    ASSERT_TRUE(qvtest::finishWork());
    driver().wait(0.5);
  }
  // Closes the keyboard and scrolls the button into sight, then taps it past the debounce.
  void tapSubmit() {
    driver().wait(0.3);
    // The close button is tapped only while the keyboard is up.
    if (sold->keyboardHeight() > 0) driver().tap(sold->btnCloseKeyboard());
    driver().wait(0.3);
    auto& scroll = *sold->svMain();
    // Scrolls to the very end, where the submit button lies. The lower bound of 0 covers a form
    // shorter than the visible area, whose difference would be negative.
    scroll.setContentOffset(
        {0, std::max(0.0, scroll.contentSize().height - scroll.frame().height())});
    qvtest::advance(0.4);
    driver().tap(sold->btnUpload());
  }
  // State 1 is an upload under way; the tests below see 2 after a failure and 3 after a success.
  // Settled thus includes failed tiles, and with no photo tiles the answer is true straight away.
  // The licence tile is not among these tiles.
  bool uploadsSettled() {
    return qvtest::runUntil([&] {
      for (const auto& tile : form().photoTiles())
        if (tile->uploadState() == 1) return false;
      return true;
    });
  }
  std::vector<double> tileXs() {
    std::vector<double> xs;
    for (const auto& tile : form().photoTiles()) xs.push_back(tile->frame().minX());
    return xs;
  }

  std::shared_ptr<TQCarInfoEditModel> car;
  std::shared_ptr<Outcomes> outcomes = std::make_shared<Outcomes>();
  std::shared_ptr<TQCarSoldViewController> sold;
  // Atomic, so that the server's handler may use the counter and the flag from a thread other than
  // the test's.
  std::atomic<int> uploads{0};
  std::atomic<bool> failUploads{false};
  int pictures = 0;
};

TEST_F(SoldScreenTest, TheFormAsksForLicenceAndVinOnlyWhenTheCarLacksThem) {
  struct Case {
    const char* name;
    std::optional<std::string> licence, vin;
    bool licenceTile;
    size_t buyerRows;
  };
  // The first case mixes a missing licence with an empty VIN, since a value that is absent and one
  // that is empty must both count as lacking.
  const Case cases[] = {{"lacking both", std::nullopt, "", true, 3},
                        {"with both", "http://img.qv.test/lic.jpg", "LSVAB4187E2123456", false, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    car->driverlicenseimage = c.licence;
    car->vincode = c.vin;
    auto& screen = openSold();
    EXPECT_EQ(screen.tbTop()->btnTitle()->currentTitle(), "填写售出信息");
    EXPECT_EQ(screen.svMain()->frame(), ui::Rect(0, 64, 375, 667 - 64));
    EXPECT_EQ(screen.cvCarSource()->frame(), ui::Rect(0, 0, 375, 84));
    // The form begins 10 below the car's cell, which is 84 high.
    EXPECT_EQ(form().frame().minY(), 94);
    EXPECT_EQ(form().vUploadDriverlicense() != nullptr, c.licenceTile);
    if (c.licenceTile) {
      EXPECT_EQ(form().vUploadDriverlicense()->frame().size, ui::Size(345, 223));
    }
    // The VIN row is the third buyer row, so it exists exactly where the case expects three.
    EXPECT_EQ(field(TQCarSoldView::kVinTag) != nullptr, c.buyerRows == 3);
    EXPECT_EQ(field(TQCarSoldView::kPriceTag)->text(), "18.80");
    ASSERT_TRUE(form().addTile());
    EXPECT_EQ(form().addTile()->frame(), ui::Rect(15, 0, 90, 60));
    // Null in the second case too, although that car has a licence picture: the form reports only
    // a picture added on this screen.
    EXPECT_EQ(form().getLicenseImageUrl(), std::nullopt);
    // The button spans the width less 15 on each side, 375 - 30 = 345, and follows the form, whose
    // height differs between the two cases.
    EXPECT_EQ(screen.btnUpload()->frame(), ui::Rect(15, form().frame().maxY() + 20, 345, 45));
    EXPECT_EQ(screen.svMain()->contentSize().height, screen.btnUpload()->frame().maxY() + 80);
    driver().tap(screen.tbTop()->btnLeft());
    qvtest::advance(1);
    EXPECT_EQ(stack(), std::vector<std::string>{"TQView"});
    sold.reset();
  }
  EXPECT_EQ(server.requestCount(), 0u) << "backing out sends nothing";
  EXPECT_TRUE(outcomes->told.empty());
}

TEST_F(SoldScreenTest, TypingFollowsTheInputRules) {
  // `typed` goes in through the keyboard with the cursor at `cursor`. `shown` and `cursorAfter`
  // are the text and the cursor that must result.
  struct Case {
    int tag;
    std::string start;
    size_t cursor;
    std::string typed;
    std::string shown;
    size_t cursorAfter;
  };
  // Typed characters are judged one by one, and a refused one does not stop the next: after "0"
  // the 5 is dropped but the point is taken, giving "0.". A price must stay below 10000 with two
  // decimals at most. So "9999.9" may grow to "9999.99", while a 1 in front would make 19999.9 and
  // is refused. A mobile number stops at 11 digits and a VIN at 17 characters, with its dash
  // dropped and its letters raised to capitals.
  const Case cases[] = {
      {TQCarSoldView::kPriceTag, "", 0, ".", "", 0},
      {TQCarSoldView::kPriceTag, "0", 1, "5.", "0.", 2},
      {TQCarSoldView::kPriceTag, "12.34", 5, "5", "12.34", 5},
      {TQCarSoldView::kPriceTag, "12.3", 1, "4", "142.3", 2},
      {TQCarSoldView::kPriceTag, "1000", 4, "0", "1000", 4},
      {TQCarSoldView::kPriceTag, "9999.9", 6, "9", "9999.99", 7},
      {TQCarSoldView::kPriceTag, "9999.9", 0, "1", "9999.9", 0},
      {TQCarSoldView::kPriceTag, "12", 2, " ", "12", 2},
      {TQCarSoldView::kBuyerNameTag, "A.", 2, ".b", "A.b", 3},
      {TQCarSoldView::kBuyerNameTag, "A.bc", 4, "d", "A.bc", 4},
      {TQCarSoldView::kBuyerNameTag, "李", 1, "雷", "李雷", 2},
      {TQCarSoldView::kBuyerMobileTag, "1380013800", 10, "09", "13800138000", 11},
      {TQCarSoldView::kVinTag, "", 0, "ls-v", "LSV", 3},
      {TQCarSoldView::kVinTag, "LSVAB4187E212345", 16, "67", "LSVAB4187E2123456", 17},
  };
  // Without a VIN on the car the form has the VIN row, which the last cases of the table need.
  car->vincode = std::nullopt;
  openSold();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.tag) + " " + c.start + " + " + c.typed);
    auto input = field(c.tag);
    input->becomeFirstResponder();  // the lower rows lie under the keyboard
    driver().wait(0.3);
    input->setText(c.start);
    input->setSelectedRange({c.cursor, 0});
    driver().typeText(c.typed);
    EXPECT_EQ(input->text(), c.shown);
    // The cursor is checked as well, because a refused character must leave it in place and one
    // inserted in the middle must move it by one, not to the end.
    EXPECT_EQ(input->selectedRange(), (ui::Range{c.cursorAfter, 0}));
  }
  // A pasted VIN that the rules let through is upper-cased by the form as it changes.
  auto vin = field(TQCarSoldView::kVinTag);
  vin->becomeFirstResponder();
  vin->setText("");
  ui::Pasteboard::general().setString("lsvab");
  vin->performAction(ui::EditAction::Paste);
  EXPECT_EQ(vin->text(), "LSVAB");
  // Deleting stays possible while the rest is below 10000.
  auto price = field(TQCarSoldView::kPriceTag);
  price->becomeFirstResponder();
  price->setText("9999.99");
  price->setSelectedRange({7, 0});
  // Removes both decimals and leaves a trailing point, which the rules must accept as a stage of
  // editing.
  driver().deleteBackward(2);
  EXPECT_EQ(price->text(), "9999.");
}

TEST_F(SoldScreenTest, AFocusedFieldIsScrolledAboveTheKeyboard) {
  openSold();
  auto vin = field(TQCarSoldView::kVinTag);
  vin->becomeFirstResponder();
  driver().wait(0.5);
  const double keyboard = sold->keyboardHeight();
  // With a keyboard height of 0 the position checks below could pass without any scrolling, so the
  // test stops here if no keyboard came up.
  ASSERT_GT(keyboard, 0);
  EXPECT_EQ(sold->svMain()->contentInset().bottom, keyboard);
  const ui::Rect onScreen = vin->convertRectToView(vin->bounds(), nullptr);
  EXPECT_LE(onScreen.maxY(), 667 - keyboard) << "the VIN row shows above the keyboard";
  // The close button reaches 5 points below the keyboard's upper edge.
  EXPECT_EQ(sold->btnCloseKeyboard()->frame().maxY(), 667 - keyboard + 5);
  driver().tap(sold->btnCloseKeyboard());
  driver().wait(0.5);
  EXPECT_FALSE(vin->isFirstResponder());
  EXPECT_EQ(sold->svMain()->contentInset().bottom, 0);
  EXPECT_EQ(sold->btnCloseKeyboard()->alpha(), 0);
}

TEST_F(SoldScreenTest, AlbumPhotosAreKeptApartUploadedAndLaidOutInTheStrip) {
  openSold();
  tapTile(form().addTile());
  // Type 1 stands for the proof photos in the strip, while the licence tile sets type 0. The pick
  // limit is the number of places left, here all three.
  EXPECT_EQ(sold->photoType(), 1u);
  EXPECT_EQ(sold->maxPickerNumber(), 3u);
  // Larger than the upload limit on purpose: 2400 × 1800 must arrive halved, as 1200 × 900, with
  // its proportions kept.
  pickFromAlbum(2, 2400, 1800);
  ASSERT_EQ(form().photoTiles().size(), 2u);
  // A tile is 90 wide with a gap of 10, so the positions go up by 100 from 15 and the add tile
  // takes the next one, 215.
  EXPECT_EQ(tileXs(), (std::vector<double>{15, 115}));
  EXPECT_EQ(form().addTile()->frame().minX(), 215);
  ASSERT_TRUE(uploadsSettled());
  const auto requests = server.requestsFor(kUploadPath);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_NE(requests[0].part("imagefile")->data, requests[1].part("imagefile")->data)
      << "each tile its own photo";
  for (const auto& request : requests) {
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.part("classid"), nullptr) << "no photo kind";
    const auto& bytes = request.part("imagefile")->data;
    // The picked files are PNGs, so these first two bytes show that the photo was encoded anew for
    // the upload.
    EXPECT_TRUE(bytes.starts_with("\xFF\xD8")) << "a JPEG";
    auto image = ui::Image::fromData(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), ui::Size(1200, 900)) << "within 1200 × 1200";
  }
  // The two uploads race; each tile holds the address of its own.
  auto address = [&](size_t i) { return form().photoTiles()[i]->strImageUrl().value_or(""); };
  EXPECT_NE(address(0), address(1));
  // The addresses are joined in tile order, whichever upload was answered first.
  EXPECT_EQ(form().getPhotosUrl(), address(0) + "," + address(1));

  tapTile(form().addTile());
  EXPECT_EQ(sold->maxPickerNumber(), 1u);
  pickFromAlbum(1);
  EXPECT_EQ(form().pickedPhotosCount(), 3u);
  EXPECT_FALSE(form().addTile()) << "three photos: no add tile";
  ASSERT_TRUE(uploadsSettled());

  // Read before the deletion, because address(i) looks up the present tiles and index 2 is gone
  // afterwards.
  const std::string first = address(0), last = address(2);
  auto middle = form().photoTiles()[1];
  tapTile(middle);
  tapTitle("删除");
  // The test gives up its own hold on the deleted tile. The last tile then moves from 215 to 115
  // and the add tile returns in the place it left.
  middle.reset();
  EXPECT_EQ(tileXs(), (std::vector<double>{15, 115}));
  ASSERT_TRUE(form().addTile());
  EXPECT_EQ(form().addTile()->frame().minX(), 215);
  EXPECT_EQ(form().getPhotosUrl(), first + "," + last);
}

TEST_F(SoldScreenTest, AFailedTileIsRetriedByATapAndASkippedPhotoStaysOut) {
  failUploads = true;
  openSold();
  tapTile(form().addTile());
  pickFromAlbum(2);
  ASSERT_TRUE(uploadsSettled());
  auto first = form().photoTiles()[0];
  EXPECT_EQ(first->uploadState(), 2u);
  // A tile whose upload failed adds nothing to the list, not even a comma.
  EXPECT_EQ(form().getPhotosUrl(), "");
  failUploads = false;
  tapTile(first);
  EXPECT_FALSE(driver().find<ui::Button>("更换照片")) << "a retry, not the sheet";
  ASSERT_TRUE(uploadsSettled());
  EXPECT_EQ(first->uploadState(), 3u);
  // The retry is the third request, after two failures, hence 3.jpg. The second tile was not
  // retried and is left out of the result.
  EXPECT_EQ(form().getPhotosUrl(), "http://img.qv.test/up/3.jpg");
}

TEST_F(SoldScreenTest, AReplacedProofPhotoStaysInItsTileAndUploadsAgain) {
  openSold();
  tapTile(form().addTile());
  pickFromAlbum(1);
  ASSERT_TRUE(uploadsSettled());
  auto tile = form().photoTiles()[0];
  tapTile(tile);
  EXPECT_EQ(tile->btnUpload()->tag(), 4001) << "a photo tile's button is never the add tile's";
  // A replacement allows exactly one picture, although two places in the strip are still free.
  EXPECT_EQ(sold->maxPickerNumber(), 1u);
  tapTitle("更换照片");
  pickFromAlbum(1);
  // The tile must be the same object as before: the new photo goes into it, and no tile is added
  // or recreated.
  EXPECT_EQ(form().photoTiles(), std::vector{tile});
  ASSERT_TRUE(uploadsSettled());
  EXPECT_EQ(server.requestsFor(kUploadPath).size(), 2u);
  EXPECT_EQ(form().getPhotosUrl(), "http://img.qv.test/up/2.jpg");
}

TEST_F(SoldScreenTest, TheLicenceCanBeReplacedAndDeletedBackToItsPlaceholder) {
  openSold();
  auto licence = form().vUploadDriverlicense();
  tapTile(licence);
  EXPECT_EQ(sold->photoType(), 0u);
  EXPECT_EQ(sold->maxPickerNumber(), 1u);
  EXPECT_TRUE(driver().findOne<ui::Button>("拍照"));
  pickFromAlbum(1);
  // The licence tile has to be waited for by itself, since uploadsSettled() looks only at the
  // strip's photo tiles.
  ASSERT_TRUE(qvtest::runUntil([&] { return licence->uploadState() == 3; }));
  EXPECT_TRUE(form().canChangeLicenseImage());
  EXPECT_EQ(form().getLicenseImageUrl(), "http://img.qv.test/up/1.jpg");
  // A refusal keeps the screen open, so the same form can go on to delete the licence after the
  // submit.
  server.on("POST", kSoldV14Path, qvtest::Reply::json(R"({"returncode":1})"));
  tapSubmit();
  ASSERT_TRUE(waitForRequests(kSoldV14Path, 1));
  EXPECT_EQ(server.requestsFor(kSoldV14Path)[0].formValue("vinpic"), "http://img.qv.test/up/1.jpg");
  EXPECT_EQ(server.requestsFor(kSoldV14Path)[0].formValue("vincode"), "")
      << "the car has none and none was typed";
  // The answer must have come back before the toast is allowed to pass. Otherwise the toast could
  // still appear later and get in the way of the taps that follow.
  ASSERT_TRUE(qvtest::runUntil([&] { return !outcomes->told.empty(); }));
  settleToast();
  tapTile(licence);
  tapTitle("删除");
  EXPECT_FALSE(form().canChangeLicenseImage());
  EXPECT_EQ(form().getLicenseImageUrl(), std::nullopt);
  tapTile(licence);
  EXPECT_TRUE(driver().findOne<ui::Button>("相册选择")) << "the source sheet again";
  tapTitle("取消");
}

TEST_F(SoldScreenTest, TheCameraTakesOneShotOfType14AndRefusesMore) {
  openSold();
  tapTile(form().addTile());
  tapTitle("拍照");
  auto camera =
      std::dynamic_pointer_cast<AMPhotoPickerController>(navigator->presentedViewController());
  ASSERT_TRUE(camera);
  EXPECT_EQ(camera->vieStyle(), 14u);
  EXPECT_EQ(camera->maxPickerNumber(), 3u);
  // The picker's callbacks are called directly, so no real shot is needed. The number in the toast
  // follows the pick limit, 3 here and 1 for the licence.
  camera->photoDelegate()->photoPickerControllerBeyondMaxNumber(*camera);
  EXPECT_EQ(toast(), "最多只能添加3张照片");
  settleToast();
  auto shot = std::make_shared<PhotoEntry>();
  shot->originalImage =
      ui::Image::fromData(*ui::GraphicsContext({400, 300}, true, 1).takeImage()->pngData());
  PhotoEntries shots{shot};
  camera->photoDelegate()->photoPickerControllerDidFinishPickingMediaWithInfos(*camera, &shots);
  driver().wait(1);
  // The screen itself must dismiss the camera once it has taken over the shot.
  EXPECT_FALSE(navigator->presentedViewController());
  EXPECT_EQ(form().pickedPhotosCount(), 1u);
  ASSERT_TRUE(uploadsSettled());

  tapTile(form().vUploadDriverlicense());
  tapTitle("拍照");
  camera = std::dynamic_pointer_cast<AMPhotoPickerController>(navigator->presentedViewController());
  ASSERT_TRUE(camera);
  EXPECT_EQ(camera->maxPickerNumber(), 1u);
  camera->photoDelegate()->photoPickerControllerBeyondMaxNumber(*camera);
  EXPECT_EQ(toast(), "最多只能添加1张照片");
  camera->photoDelegate()->photoPickerControllerDidCancel(*camera);
  driver().wait(1);
}

TEST_F(SoldScreenTest, TheSubmitSendsTheSignedV14RequestAndTellsTheDelegate) {
  struct Case {
    const char* name;
    qvtest::Reply reply;
    bool closes;
    std::vector<std::string> told;
    const char* toast;
  };
  // A refusal by the server and a transport failure show the same toast and both keep the screen
  // open. Only the refusal tells the delegate NO; after the transport failure it hears nothing.
  const Case cases[] = {
      {"accepted",
       qvtest::Reply::json(R"({"returncode":0,"message":"","result":null})"),
       true,
       {"4711 YES"},
       "已成功改为已售"},
      {"refused",
       qvtest::Reply::json(R"({"returncode":1,"message":"no","result":null})"),
       false,
       {"4711 NO"},
       "失败啦，再试试"},
      {"transport", qvtest::Reply::withStatus(500, "oops"), false, {}, "失败啦，再试试"},
  };
  // With both values on the car the form asks for neither, so the request below must take them
  // from the car.
  car->driverlicenseimage = "http://img.qv.test/lic.jpg";
  car->vincode = "LSVAB4187E2123456";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.on("POST", kSoldV14Path, c.reply);
    openSold();
    field(TQCarSoldView::kBuyerNameTag)->becomeFirstResponder();
    driver().typeText("李雷");
    tapSubmit();
    ASSERT_TRUE(waitForRequests(kSoldV14Path, 1));
    ASSERT_TRUE(qvtest::runUntil([&] { return toast() == c.toast; }));
    const auto request = server.requestsFor(kSoldV14Path)[0];
    EXPECT_EQ(request.method, "POST");
    // Fields left untouched are sent too: the price as prefilled from the car, the mobile number
    // and the photo list as empty strings.
    const std::vector<std::pair<const char*, std::string>> expected = {
        {"carid", "4711"},
        {"price", "18.80"},
        {"buyname", "李雷"},
        {"buymobile", ""},
        {"vincode", "LSVAB4187E2123456"},
        {"sourcepic", ""},
        {"vinpic", "http://img.qv.test/lic.jpg"},
        {"userkey", "UK-1"}};
    for (const auto& [key, value] : expected) EXPECT_EQ(request.formValue(key), value) << key;
    EXPECT_TRUE(request.formValue("_sign"));
    EXPECT_TRUE(request.formValue("udid"));
    qvtest::advance(1);
    EXPECT_EQ(outcomes->told, c.told);
    EXPECT_EQ(stack().back(), c.closes ? "TQView" : "TQCarSoldViewController");
    // Only an accepted submit leaves the screen by itself. In the other cases the test goes back
    // by hand, so the next case starts from the plain home screen.
    if (!c.closes) {
      driver().tap(sold->tbTop()->btnLeft());
      qvtest::advance(1);
    }
    outcomes->told.clear();
    // Without this the next case would find the old request at once, and index 0 would be the
    // wrong one.
    server.clearRequests();
    sold.reset();
    settleToast();
  }
}

TEST_F(SoldScreenTest, TheSubmitWaitsForPhotosStillUploading) {
  openSold();
  // A price of blanks counts as missing, so the submit ends in a toast that asks for it.
  field(TQCarSoldView::kPriceTag)->setText("   ");
  tapSubmit();
  EXPECT_EQ(toast(), "请填写售价");
  settleToast();
  field(TQCarSoldView::kPriceTag)->setText("17");

  // Takes the place of the upload answer from SetUp and holds each reply at a gate, which keeps
  // the photo uploading for as long as the test needs.
  server.on("POST", kUploadPath, [](const qvtest::ReceivedRequest&) {
    qvtest::Reply reply = qvtest::Reply::json(
        R"({"returncode":0,"message":"","result":{"img":"http://img.qv.test/up/late.jpg"}})");
    reply.gate = "upload";
    return reply;
  });
  server.on("POST", kSoldV14Path, qvtest::Reply::json(R"({"returncode":0})"));
  tapTile(form().addTile());
  pickFromAlbum(1);
  // The submit must come while the upload is truly under way, so the test waits until the request
  // stands at the gate.
  ASSERT_TRUE(qvtest::runUntil([&] { return server.waitingAt("upload") == 1; }));
  tapSubmit();
  EXPECT_EQ(toast(), "正在提交中...");
  driver().wait(1);
  EXPECT_TRUE(server.requestsFor(kSoldV14Path).empty()) << "waits for the photo";
  // No second tap follows: once the photo's address arrives, the waiting submit must go out on its
  // own and carry it.
  server.openGate("upload");
  ASSERT_TRUE(waitForRequests(kSoldV14Path, 1));
  EXPECT_EQ(server.requestsFor(kSoldV14Path)[0].formValue("sourcepic"),
            "http://img.qv.test/up/late.jpg");
  EXPECT_EQ(server.requestsFor(kSoldV14Path)[0].formValue("price"), "17");
  // The screen reports and closes after the answer. Waiting for both keeps that work from running
  // into the teardown.
  ASSERT_TRUE(qvtest::runUntil([&] { return !outcomes->told.empty(); }));
  qvtest::advance(1);
}

}  // namespace
}  // namespace inventorytest
