// Company pictures: the rows built from the working list, picks, deletions and finished uploads
// changing it, what a save sends and what each answer leaves behind; and the photo source panel
// the rows ask through: its frames, the question off Wi-Fi, the hand-off of a choice and a close
// that calls nobody.

#include <gtest/gtest.h>

#include "app/core/session/UserInfoModel.h"
#include "app/photos/AMPhotoPickerController.h"
#include "app/photos/LocalPhotoFiles.h"
#include "app/photos/TQUploadPhotosView.h"
#include "app/shop/PhotoSourcePanel.h"
#include "app/shop/TQShopImgDetailView.h"
#include "app/shop/tests/ShopScreenTest.h"
#include "app/uikit/ImageUtil.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/device/album_picker_controller.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/device/standin/permissions_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/net/reachability.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/button.h"
#include "platform/ui/control.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"
#include "tests/support/base/test_environment.h"

namespace shoptest {
namespace {

using Json = base::Json;
// A save posts the whole list to this path, while the pictures themselves go one by one to the
// upload path below.
constexpr const char* kPicturesPath = "/wdx/v1/user/UpdateCompanyPic.ashx";
constexpr const char* kUploadPath = "/wdx/v1/uploadimage.ashx";

// The tests sign in a dealer whose "companylogos" field is a comma separated list, open the screen
// on it and change that list by taps or by the screen's own callbacks. Results are read from
// currentUrls, the row strips, the requests the local server received and the stored record.
class PicturesTest : public ShopScreenTest {
 protected:
  std::shared_ptr<TQShopImgDetailView> openWith(const std::string& logos) {
    // The sign-in has to come before create, because the screen takes its first list from the
    // signed-in user's record.
    signIn(dealerRecord({{"companylogos", logos}}));
    auto screen = TQShopImgDetailView::create(navigator->vMain()->bounds());
    open(screen);
    return screen;
  }
  std::string address(int n) const { return server.url("/pic/" + std::to_string(n) + ".jpg"); }
  std::string addresses(int from, int to) const {
    std::string list;
    // The comma goes in front of all entries but the first, so addresses(1, 2) has one comma and a
    // range whose end lies before its start gives an empty string.
    for (int n = from; n <= to; ++n) list += (n == from ? "" : ",") + address(n);
    return list;
  }
  static std::vector<std::shared_ptr<TQUploadPhotosView>> rows(TQShopImgDetailView& screen) {
    std::vector<std::shared_ptr<TQUploadPhotosView>> strips;
    // The container holds other views besides the strips; the cast passes over them. The strips
    // come in subview order, which the tests take as top to bottom.
    for (const auto& view : screen.vCarPhoto()->subviews()) {
      if (auto strip = std::dynamic_pointer_cast<TQUploadPhotosView>(view)) strips.push_back(strip);
    }
    return strips;
  }
  static std::vector<std::string> rowNames(TQShopImgDetailView& screen) {
    std::vector<std::string> names;
    for (const auto& strip : rows(screen)) names.push_back(strip->stringImageUrls().value_or(""));
    return names;
  }
  static std::string storedPicture() {
    // The result is the name of a photo stored on the device. In a list, such a name stands for a
    // picture that has not been uploaded yet. If storing fails, the test is marked as failed and
    // goes on with an empty name.
    auto name = LocalPhotoFiles::save(ImageUtil::imageWithColor(ui::Color::fromRGB(90, 140, 200),
                                                                {40, 30}),
                                      true);
    EXPECT_TRUE(name);
    return name.value_or("");
  }
  void tap(const std::shared_ptr<ui::View>& view, double after = 1) {
    // The clock moves on a second before the touch, so two taps in a row are never closer together
    // than that. The second argument is the time let pass afterwards; small values stop within an
    // animation.
    qvtest::advance(1);
    driver().tap(view);
    settle(after);
  }
  std::shared_ptr<ui::View> backdrop(TQShopImgDetailView& screen) {
    // The dimmed view behind the source panel is found by its tag. Null means that it has left the
    // screen, which is how the tests tell a closed panel from one still sliding down.
    return screen.viewWithTag(12908765);
  }
};

TEST_F(PicturesTest, RowsOfThreeAlwaysLeaveAFreeSlot) {
  struct Case {
    int count;
    std::vector<int> perRow;
  } cases[] = {{0, {0}}, {1, {1}}, {3, {3, 0}}, {4, {3, 1}}, {6, {3, 3, 0}}, {7, {3, 3, 1}}};
  // A full last row is followed by an empty one so that there is still a slot for adding: 3
  // pictures give {3, 0}, while 4 give {3, 1} and need no further row. An empty list still shows
  // one row.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    auto screen = openWith(c.count ? addresses(1, c.count) : "");
    const auto strips = rows(*screen);
    ASSERT_EQ(strips.size(), c.perRow.size());
    // The empty list is asked for as one picture, since both show a single row. For the others the
    // count is the whole threes plus one: 6 / 3 + 1 = 3.
    EXPECT_EQ(TQShopImgDetailView::rowCount(c.count == 0 ? 1 : c.count), int(c.perRow.size()));
    // Rows are 80 high and 90 apart, starting at 18. With two rows the container is 2 * 90 + 26 =
    // 206 high and the last row ends at 188, which leaves 18 below it, as above the first.
    const double height = c.perRow.size() * 90.0 + 26;
    EXPECT_EQ(screen->vCarPhoto()->frame(), (ui::Rect{0, 15, 375, height}));
    EXPECT_GE(screen->mainScrollView()->contentSize().height, 15 + height);
    int first = 1;
    for (size_t i = 0; i < strips.size(); ++i) {
      EXPECT_EQ(strips[i]->frame(), (ui::Rect{0, 18 + 90.0 * i, 375, 80}));
      EXPECT_EQ(strips[i]->viewStyle(), 4u);
      EXPECT_EQ(strips[i]->imgUrls().size(), size_t(c.perRow[i]));
      // The extra free row has no pictures, and front() on its empty list would be undefined.
      if (c.perRow[i]) {
        EXPECT_EQ(strips[i]->imgUrls().front(), address(first));
      }
      // This carries the number of the next picture over to the following row: for 7 pictures the
      // rows start with 1, 4 and 7.
      first += c.perRow[i];
    }
    if (c.count == 0) {
      EXPECT_TRUE(driver().find<ui::Label>("上传公司图片"));
    }
    closeAndCheckFreed(std::move(screen));
  }
}

TEST_F(PicturesTest, PicksDeletionsAndFinishedUploadsChangeTheWorkingList) {
  // All uploads get the same address back, so the finished list has five equal entries. That also
  // shows that the working list does not merge duplicates.
  server.on("POST", kUploadPath, [](const qvtest::ReceivedRequest&) {
    return qvtest::Reply::json(R"({"returncode": 0, "result": {"img": "http://img.qv.test/up.jpg"}})");
  });
  auto screen = openWith(addresses(1, 2));
  std::string picked;
  // The picks arrive as one comma separated string, the same form as the working list, and are
  // appended to it. Two pictures and five picks make 7, hence rows of 3, 3 and 1.
  for (int i = 0; i < 5; ++i) picked += (i ? "," : "") + storedPicture();
  screen->onSelectedPhotos(picked);
  EXPECT_EQ(screen->currentUrls(), addresses(1, 2) + "," + picked);
  const auto strips = rows(*screen);
  ASSERT_EQ(strips.size(), 3u);
  EXPECT_EQ(strips[0]->imgUrls().size(), 3u);
  EXPECT_EQ(strips[1]->imgUrls().size(), 3u);
  EXPECT_EQ(strips[2]->imgUrls().size(), 1u);
  // A finished upload replaces the local name with the returned address, so the uploads are over
  // once no entry contains "local".
  ASSERT_TRUE(qvtest::runUntil([&] {
    return screen->currentUrls().find("local") == std::string::npos;
  }, 20));
  EXPECT_EQ(server.requestsFor(kUploadPath).size(), 5u);
  // This compares pointers, so rows rebuilt with equal content would fail too.
  EXPECT_EQ(rows(*screen), strips) << "an upload renames without a rebuild";
  EXPECT_EQ(screen->currentUrls(), addresses(1, 2) +
                                       ",http://img.qv.test/up.jpg,http://img.qv.test/up.jpg,"
                                       "http://img.qv.test/up.jpg,http://img.qv.test/up.jpg,"
                                       "http://img.qv.test/up.jpg");
  closeAndCheckFreed(std::move(screen));

  // Deleting from the middle, the front and the end checks that no stray comma is left behind.
  // With 4 less 1 the three left fill a row, so the second stays as the free one. The last case
  // has names ending in 11.jpg and 1.jpg: the entry must match as a whole, not by its ending.
  struct Case {
    std::string list;
    std::string deleted;
    std::string left;
    size_t rows;
  } cases[] = {
      {addresses(1, 3), address(2), address(1) + "," + address(3), 1},
      {addresses(1, 3), address(1), addresses(2, 3), 1},
      {addresses(1, 3), address(3), addresses(1, 2), 1},
      {address(1), address(1), "", 1},
      {addresses(1, 4), address(4), addresses(1, 3), 2},
      {address(11) + "," + address(1), address(1), address(11), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list + " less " + c.deleted);
    auto screen = openWith(c.list);
    screen->onDeletePhoto(c.deleted);
    EXPECT_EQ(screen->currentUrls(), c.left);
    EXPECT_EQ(rows(*screen).size(), c.rows);
    closeAndCheckFreed(std::move(screen));
  }
}

TEST_F(PicturesTest, ASaveSendsTheStoredFormsOnlyOnceEverythingIsUploaded) {
  // The answer is a refusal on purpose: a successful save closes the screen by itself, while here
  // it stays open and the cases can all be closed the same way.
  answerPost(kPicturesPath, R"({"returncode": 1, "message": "x", "result": null})");
  // One entry is already an address and the other a stored photo. A single photo not yet uploaded
  // is enough to hold back the save: the message appears and no request goes out.
  auto screen = openWith(address(1) + "," + storedPicture());
  tap(screen->tbTop()->btnRight(), 0.2);
  EXPECT_EQ(overlay(), "公司图片未上传成功");
  EXPECT_TRUE(server.requestsFor(kPicturesPath).empty());
  settle(3);
  closeAndCheckFreed(std::move(screen));

  // The save sends the last path part without its "t_" prefix, so ".../upload/t_a1.jpg" becomes
  // "a1.jpg". Names without a path stay as they are, empty entries between commas are dropped, and
  // an empty list is still sent, as an empty value.
  struct Case {
    std::string list;
    std::string sent;
  } cases[] = {
      {"", ""},
      {"http://img.qv.test/2ru/upload/t_a1.jpg,http://img.qv.test/2ru/b2.jpg", "a1.jpg,b2.jpg"},
      {"x.jpg,,y.jpg", "x.jpg,y.jpg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    // Requests of the case before are removed so that index 0 below is this case's save.
    server.clearRequests();
    auto screen = openWith(c.list);
    tap(screen->tbTop()->btnRight(), 0);
    ASSERT_TRUE(waitForRequests(kPicturesPath, 1));
    EXPECT_EQ(server.requestsFor(kPicturesPath)[0].formValue("companyimg"), c.sent);
    // Waiting for the message makes sure the answer has been handled before the screen is closed.
    ASSERT_TRUE(qvtest::runUntil([] { return overlay() == "x"; }));
    settle(3);
    closeAndCheckFreed(std::move(screen));
  }
}

TEST_F(PicturesTest, EachAnswerLeavesTheRecordTheScreenAndTheOverlayAsItShould) {
  // Code 0 alone counts as saved. Otherwise the done event carries the server's message, or "失败"
  // when there is none to show, and a toast appears just in the case with a message. An unreadable
  // body is treated as a failure without a message.
  struct Case {
    std::string body;
    std::vector<std::string> events;
    std::optional<std::string> toast;
    bool saved;
  } cases[] = {
      {R"({"returncode": 0, "result": null})",
       {"mineManagePicDone 成功", "mineManagePicBack"}, std::nullopt, true},
      {R"({"returncode": 2049020, "message": "图片不合规", "result": null})",
       {"mineManagePicDone 图片不合规"}, "图片不合规", false},
      {R"({"returncode": 5, "result": null})", {"mineManagePicDone 失败"}, std::nullopt, false},
      {"<html>busy</html>", {"mineManagePicDone 失败"}, std::nullopt, false},
      // An empty body reads as a broken one: the overlay must not stay up.
      {"", {"mineManagePicDone 失败"}, std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    answerPost(kPicturesPath, c.body);
    auto screen = openWith(address(1));
    // Deleting the one picture makes the new list differ from the stored one, so the record tells
    // the outcomes apart: empty after a successful save, still address(1) after a failed one.
    screen->onDeletePhoto(address(1));
    // Events logged while the screen opened are dropped, so the comparison below sees the save's
    // own events.
    device::StandIns::analytics().clear();
    tap(screen->tbTop()->btnRight(), 0);
    // The first event shows that the answer has arrived. The half second after it leaves room for
    // the back event that follows a success, and for a second event that should not be there.
    ASSERT_TRUE(qvtest::runUntil([] { return !events().empty(); }));
    settle(0.5);
    EXPECT_EQ(events(), c.events);
    // An absent toast is compared as well: nothing may be left on the overlay, the sign of a save
    // in progress included.
    EXPECT_EQ(overlay(), c.toast);
    // The record is loaded anew, so this checks what was stored and not an object the screen may
    // still be holding.
    EXPECT_EQ(*UserInfoModel::loadModel()->companylogos, c.saved ? "" : address(1));
    if (c.saved) {
      EXPECT_EQ(stack(), (std::vector<std::string>{"TQView"}));
      // The screen has already closed itself, so closeAndCheckFreed has nothing to close. Once the
      // test's own reference is given up, the weak pointer must be empty; otherwise something
      // still holds the screen.
      std::weak_ptr<TQShopImgDetailView> weak = screen;
      screen.reset();
      EXPECT_TRUE(weak.expired());
    } else {
      EXPECT_EQ(stack().back(), "TQShopImgDetailView");
      settle(3);
      closeAndCheckFreed(std::move(screen));
    }
    server.clearRequests();
  }
}

TEST_F(PicturesTest, BackStoresTheWorkingListLocalNamesIncluded) {
  auto screen = openWith(address(1));
  const std::string local = storedPicture();
  screen->onSelectedPhotos(local);
  device::StandIns::analytics().clear();
  tap(screen->tbTop()->btnLeft());
  EXPECT_EQ(events(), (std::vector<std::string>{"mineManagePicBack"}));
  // Unlike a save, going back does not wait for uploads: the stored list keeps the device's name
  // for the new photo next to the address.
  EXPECT_EQ(*UserInfoModel::loadModel()->companylogos, address(1) + "," + local);
  // The strip's upload summary may still stand on the stack's view.
  EXPECT_EQ(std::ranges::count(stack(), "TQShopImgDetailView"), 0);
  std::weak_ptr<TQShopImgDetailView> weak = screen;
  screen.reset();
  EXPECT_TRUE(weak.expired());
}

TEST_F(PicturesTest, ThePanelSlidesUpOverTheWholeScreenWithItsSourcesAndClosesQuietly) {
  // One physical pixel in points. It is both the offset of the buttons from the sheet's top and
  // the tolerance for the divider.
  const double pixel = ui::Screen::main().hairline();
  // Two sizes show that the panel takes its measures from its host: the sheet starts at 667 - 140
  // = 527 or at 568 - 140 = 428, and the two sources are 187.5 or 160 wide.
  for (const ui::Size host : {ui::Size{375, 667}, ui::Size{320, 568}}) {
    SCOPED_TRACE(host.width);
    // The steps of openWith are repeated here because that helper takes the frame from the
    // navigator, while this test needs its own sizes.
    signIn(dealerRecord({{"companylogos", address(1)}}));
    auto screen = TQShopImgDetailView::create({{0, 0}, host});
    open(screen);
    tap(rows(*screen)[0]->btnLastAdd(), 0);
    auto& panel = *screen->panel();
    EXPECT_TRUE(panel.isShowChooseView());
    auto dim = backdrop(*screen);
    ASSERT_TRUE(dim);
    EXPECT_EQ(dim->frame(), screen->bounds());
    // The last subview is drawn on top, so this position is what puts the dimming above the rest.
    EXPECT_EQ(screen->subviews().back(), dim) << "over the top bar too";
    EXPECT_EQ(dim->backgroundColor(), ui::Color::black().withAlpha(0.6));
    EXPECT_EQ(panel.vChoosePhoto()->superview().get(), dim.get());
    EXPECT_EQ(panel.vChoosePhoto()->frame(), (ui::Rect{0, host.height - 140, host.width, 140}));
    EXPECT_EQ(panel.vChoosePhotoBtn()->frame(), (ui::Rect{0, 0, host.width, 140}));
    auto camera = driver().findOne<ui::Button>("拍照");
    auto album = driver().findOne<ui::Button>("从相册选择");
    auto cancel = driver().findOne<ui::Button>("取消");
    // The sources take 95 points from one pixel below the top. The cancel button fills what
    // remains down to 140, which is 45 less that pixel.
    EXPECT_EQ(camera->frame(), (ui::Rect{0, pixel, host.width / 2, 95}));
    EXPECT_EQ(camera->tag(), 0);
    // The tag is the value handed on with the choice: after the album is chosen, the next test
    // finds 1 as the asking row's currentTag.
    EXPECT_EQ(album->tag(), 1);
    EXPECT_EQ(album->frame().minY(), camera->frame().minY());
    EXPECT_EQ(album->frame().size, camera->frame().size);
    EXPECT_EQ(cancel->frame().minY(), album->frame().maxY());
    EXPECT_EQ(cancel->frame().maxY(), 140);
    // This driver starts at the button container, so its search cannot pick up a view of the same
    // height elsewhere on the screen. The divider has no text and is recognised by its height of
    // 55.
    auto divider = qvtest::ViewDriver(panel.vChoosePhotoBtn()).findOne<ui::View>(
        [&](const ui::View& view) { return view.frame().height() == 55; });
    EXPECT_EQ(divider->frame().minX(), camera->frame().maxX());
    EXPECT_NEAR(divider->frame().midY(), camera->frame().midY(), pixel) << "centred";
    for (const auto& source : {camera, album, cancel}) {
      EXPECT_EQ(source->titleColorForState(ui::ControlState::Normal), ui::Color::fromRGB(11, 149, 255));
      // The highlight image must have the button's exact size to cover it from edge to edge while
      // it is pressed.
      const auto pressed = source->backgroundImageForState(ui::ControlState::Highlighted);
      ASSERT_TRUE(pressed);
      EXPECT_EQ(pressed->size(), source->frame().size);
    }
    for (const auto& source : {camera, album}) {
      // A button puts its image and title side by side. The negative insets take back the width of
      // the other part so that both are centred, and 36 from the top and 29 from the bottom then
      // push the title down and the image up. The widths must therefore be the natural ones of the
      // current image and title.
      const double imageWidth = source->imageView()->sizeThatFits({}).width;
      const double titleWidth = source->titleLabel()->sizeThatFits({}).width;
      EXPECT_EQ(source->titleEdgeInsets(), (ui::EdgeInsets{36, -imageWidth, 0, 0}));
      EXPECT_EQ(source->imageEdgeInsets(), (ui::EdgeInsets{0, 0, 29, -titleWidth}));
    }
    panel.onClickCloseChooseViewControl();
    settle();
    closeAndCheckFreed(std::move(screen));
  }

  auto screen = openWith(address(1));
  auto& panel = *screen->panel();
  auto strip = rows(*screen)[0];
  tap(strip->btnLastAdd(), 0);
  auto dim = backdrop(*screen);
  EXPECT_EQ(panel.currentPhotosView(), strip);

  // The dimmed area closes after 0.2 s, calls no strip and forgets the one that asked.
  auto sheet = panel.vChoosePhoto();
  // A tenth of a second is half of the slide. The flag has already changed while the backdrop is
  // still there, so isShowChooseView tells what was asked for and not what is visible. The next
  // 0.2 s cover the rest.
  tap(dim, 0.1);
  EXPECT_FALSE(panel.isShowChooseView());
  EXPECT_TRUE(backdrop(*screen)) << "still sliding down";
  settle(0.2);
  EXPECT_FALSE(backdrop(*screen));
  EXPECT_FALSE(sheet->superview());
  EXPECT_EQ(panel.currentPhotosView(), nullptr);
  // Closing must not count as a choice, so no picker may have been presented.
  EXPECT_FALSE(navigator->presentedViewController());

  // The second opening shows the same sheet; "取消" closes it the same way.
  tap(strip->btnLastAdd());
  // The sheet was taken off its parent but kept by the panel, so the same object comes back with
  // the second opening.
  EXPECT_EQ(panel.vChoosePhoto(), sheet);
  tap(driver().findOne<ui::Button>("取消"));
  EXPECT_FALSE(backdrop(*screen));
  EXPECT_EQ(panel.currentPhotosView(), nullptr);
  EXPECT_FALSE(navigator->presentedViewController());

  // Every call toggles, whatever its argument.
  panel.setShowChoosePhotoView(nullptr);
  EXPECT_TRUE(panel.isShowChooseView());
  panel.setShowChoosePhotoView(strip);
  EXPECT_FALSE(panel.isShowChooseView());
  // The second toggle has only started the slide down; it is left to finish before the screen is
  // closed and checked.
  settle();
  closeAndCheckFreed(std::move(screen));
}

TEST_F(PicturesTest, AChoiceGoesToTheRowThatAskedAfterOneQuestionOffWifi) {
  // Both permissions are granted beforehand so that no permission step stands between the choice
  // and its picker.
  for (auto kind : {device::PermissionKind::PhotoLibrary, device::PermissionKind::Camera})
    device::StandIns::permissions().setStatus(kind, device::MediaAuthorization::Authorized);
  auto screen = openWith(addresses(1, 4));
  // Four pictures give two rows. Asking from the second one matters: a choice wrongly handed to
  // the first row would show up below.
  auto second = rows(*screen)[1];
  // The network state must be set before the tap, because the question comes before the panel
  // opens.
  net::Reachability::forceStatus(net::NetworkStatus::ReachableViaWWAN);
  tap(second->btnLastAdd(), ui::AlertView::kFadeDuration);
  auto alerts = ui::AlertView::shownAlerts();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0]->message(), "非Wifi网络下会消耗较多的流量，是否确认？");
  // The panel has a "取消" of its own, but it is not open yet, so the button found here is the
  // alert's.
  tap(driver().findOne<ui::Button>("取消"), ui::AlertView::kFadeDuration);
  EXPECT_FALSE(backdrop(*screen)) << "\"取消\" opens nothing";

  // A refusal is not remembered: the next tap asks again, and the panel opens only after "确定".
  tap(second->btnLastAdd(), ui::AlertView::kFadeDuration);
  tap(driver().findOne<ui::Button>("确定"), ui::AlertView::kFadeDuration);
  ASSERT_TRUE(backdrop(*screen));
  // Clearing the log here leaves the event of the choice as the one entry to compare.
  device::StandIns::analytics().clear();
  tap(driver().findOne<ui::Button>("从相册选择"), 0.5);
  EXPECT_EQ(events(), (std::vector<std::string>{"mineManagePicClick 相册"}));
  EXPECT_TRUE(ui::AlertView::shownAlerts().empty()) << "no second question";
  EXPECT_FALSE(backdrop(*screen));
  EXPECT_EQ(second->currentTag(), 1) << "the row that asked got the choice";
  // The first row still has its starting value of 0. That is also the camera's tag, which is why
  // the album, with tag 1, is the choice that tells the rows apart.
  EXPECT_EQ(rows(*screen)[0]->currentTag(), 0);
  auto picker =
      std::dynamic_pointer_cast<device::AlbumPickerController>(navigator->presentedViewController());
  ASSERT_TRUE(picker);
  // The picker is dismissed without animation so that nothing is presented when the next choice is
  // made.
  picker->dismissViewController(false);
  settle();

  net::Reachability::forceStatus(net::NetworkStatus::ReachableViaWiFi);
  tap(second->btnLastAdd());
  EXPECT_TRUE(ui::AlertView::shownAlerts().empty()) << "on Wi-Fi nothing is asked";
  device::StandIns::analytics().clear();
  tap(driver().findOne<ui::Button>("拍照"), 0.5);
  EXPECT_EQ(events(), (std::vector<std::string>{"mineManagePicClick 拍照"}));
  // The camera choice presents the app's own controller, while the album above uses the
  // platform's, so the type of the presented controller shows which source was opened.
  auto camera =
      std::dynamic_pointer_cast<AMPhotoPickerController>(navigator->presentedViewController());
  ASSERT_TRUE(camera);
  camera->dismissViewController(false);
  settle();
  closeAndCheckFreed(std::move(screen));
}

}  // namespace
}  // namespace shoptest
