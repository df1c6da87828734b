// The photo browser on a view stack with five full-size and five thumbnail pictures on the test
// server: opening at a page, requests by network, swiping past the end, zoom, saving, turning and
// closing.

#include <gtest/gtest.h>

#include <cmath>

#include "app/uikit/TQImageBrowseView.h"
#include "app/uikit/TQViewController.h"
#include "platform/device/application_intake.h"
#include "platform/device/image_loading.h"
#include "platform/device/photos.h"
#include "platform/device/services.h"
#include "platform/device/standin/media_stand_ins.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/net/reachability.h"
#include "platform/ui/button.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "platform/ui/status_bar_orientation.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/net/net_test.h"
#include "tests/support/net/test_server.h"
#include "tests/support/ui/screen_harness.h"
#include "tests/support/ui/scroll_driver.h"

namespace {

using qvtest::Reply;

// Drives the photo browser against a local server of generated pictures, with network status,
// device orientation, photo library and clock under the tests' control. The fixture fills the
// server and lays a plain view at the bottom of the navigator's stack; open() puts the browser
// above it, and waitForPicture() holds a test back until a page has its picture. Full-size
// pictures are 400 × 300 and thumbnails 80 × 60, so a picture's size tells which list it came
// from, and the server's request log tells what was asked for.
std::string photoBytes(ui::Size size) {
  ui::GraphicsContext context(size, true, 1);
  context.setFillColor(ui::Color::blue());
  context.fillRect({{0, 0}, size});
  const auto png = context.takeImage()->pngData();
  return std::string(png->begin(), png->end());
}

// Frame by frame, so that what a timer starts runs from its own moment.
void playBrowser(double seconds) {
  // Steps are whole frames, so the clock can end up to a frame past the time asked for.
  for (double t = 0; t < seconds; t += 1.0 / 60) qvtest::advance(1.0 / 60);
}

class TQImageBrowseViewTest : public qvtest::NetTest {
 protected:
  void SetUp() override {
    qvtest::NetTest::SetUp();
    device::installImageDecoder();
    // Wi-Fi makes the pages ask for the full-size pictures; the cellular test overrides this
    // before it opens the browser.
    net::Reachability::forceStatus(net::NetworkStatus::ReachableViaWiFi);
    for (int i = 0; i < 5; ++i) {
      server.on("GET", "/full/" + std::to_string(i) + ".png",
                Reply::bytes(photoBytes({400, 300}), "image/png"));
      server.on("GET", "/thumb/" + std::to_string(i) + ".png",
                Reply::bytes(photoBytes({80, 60}), "image/png"));
      full.push_back(server.url("/full/" + std::to_string(i) + ".png"));
      thumbs.push_back(server.url("/thumb/" + std::to_string(i) + ".png"));
    }
    TQViewController::setSharedNavigator(nav);
    harness.show(nav->view());
    // This view stays below the browser and is the one subview left after closing.
    nav->openView(TQView::create(nav->vMain()->bounds()), 0, 0);
    qvtest::advance(1);
  }
  void TearDown() override {
    // Orientation and status bar belong to the process, not to the fixture. A test may end in
    // landscape with the status bar hidden, and the next one would start that way.
    device::Services::applicationIntake()->rotateDevice(device::DeviceOrientation::Portrait);
    ui::setStatusBarOrientation(ui::InterfaceOrientation::Portrait, false);
    ui::StatusBar::shared().setHidden(false);
    browser.reset();
    qvtest::NetTest::TearDown();
  }

  // The index counts from 0 while the title counts from 1: index 2 of five shows "3/5".
  void open(long index, std::vector<std::string> thumbnails, std::vector<std::string> images) {
    browser = TQImageBrowseView::create(nav->vMain()->bounds(), index, std::move(thumbnails),
                                        std::move(images));
    nav->openView(browser, 1, 0);
    // Past the opening and the turn to the phone's orientation 0.3 s later.
    playBrowser(0.8);
  }
  // A failed ASSERT returns from this helper only; the calling test runs on.
  void waitForPicture(long page) {
    ASSERT_TRUE(qvtest::runUntil([&] { return browser->pageImageAt(page)->image() != nullptr; }));
    playBrowser(0.3);
  }
  std::vector<std::string> requestedPaths(const std::string& prefix) const {
    std::vector<std::string> paths;
    for (const auto& request : server.requests()) {
      if (request.path.starts_with(prefix)) paths.push_back(request.path);
    }
    // Requests of neighbouring pages can arrive in any order, so they are sorted for comparison.
    // Duplicates stay in, so a page requested twice fails an exact match.
    std::sort(paths.begin(), paths.end());
    return paths;
  }

  qvtest::ScreenHarness harness;
  std::shared_ptr<TQViewController> nav = TQViewController::create();
  qvtest::TestServer server;
  std::vector<std::string> full, thumbs;
  std::shared_ptr<TQImageBrowseView> browser;
};

TEST_F(TQImageBrowseViewTest, OpensAtItsPageAndRequestsThatPageAndItsNeighbours) {
  open(2, thumbs, full);
  waitForPicture(2);
  EXPECT_EQ(browser->labTitle()->text(), "3/5");
  EXPECT_EQ(browser->ivBackgroundBox()->frame().minX(), 183);
  // The neighbours' requests may reach the server after the page's own picture has come.
  qvtest::runUntil([&] { return requestedPaths("/full/").size() >= 3; });
  // The exact list also shows that pages 0 and 4, two steps away, were not requested.
  EXPECT_EQ(requestedPaths("/full/"),
            (std::vector<std::string>{"/full/1.png", "/full/2.png", "/full/3.png"}));
  EXPECT_TRUE(browser->btnRight()->isEnabled());
}

TEST_F(TQImageBrowseViewTest, NeighbourRequestsStopAtTheEndsOfTheList) {
  open(0, thumbs, full);
  waitForPicture(0);
  // The first page has one neighbour, so two requests are all to wait for. The list does not wrap
  // here: page 4 is not fetched, although a swipe past the end does go round.
  qvtest::runUntil([&] { return requestedPaths("/full/").size() >= 2; });
  EXPECT_EQ(requestedPaths("/full/"), (std::vector<std::string>{"/full/0.png", "/full/1.png"}));
}

TEST_F(TQImageBrowseViewTest, ATapHidesBothBarsAndInLandscapeTheStatusBarStaysHidden) {
  open(0, thumbs, full);
  waitForPicture(0);
  auto& driver = harness.driver();
  driver.tap(browser->pageImageAt(0));
  playBrowser(0.6);
  // The top bar moves up by its own height of 64, and the thumbnails go down to 667, the bottom
  // edge of the screen.
  EXPECT_EQ(browser->vBar()->frame().minY(), -64);
  EXPECT_EQ(browser->vThumbnail()->frame().minY(), 667);
  EXPECT_TRUE(ui::StatusBar::shared().isHidden());
  driver.tap(browser->pageImageAt(0));
  playBrowser(0.6);
  EXPECT_EQ(browser->vBar()->frame().minY(), 0);
  EXPECT_FALSE(ui::StatusBar::shared().isHidden());

  device::Services::applicationIntake()->rotateDevice(device::DeviceOrientation::LandscapeRight);
  playBrowser(0.6);
  EXPECT_EQ(browser->vBrowse()->transform(), ui::AffineTransform::makeRotation(3 * M_PI / 2));
  // The first tap hides the bars and the second brings them back; in landscape the status bar does
  // not return with them.
  driver.tap(browser->pageImageAt(0));
  playBrowser(0.6);
  driver.tap(browser->pageImageAt(0));
  playBrowser(0.6);
  EXPECT_EQ(browser->vBar()->frame().minY(), 0);
  EXPECT_TRUE(ui::StatusBar::shared().isHidden());
}

TEST_F(TQImageBrowseViewTest, OnCellularThePagesLoadTheThumbnails) {
  // Set before opening, since the first pages are requested as the browser opens.
  net::Reachability::forceStatus(net::NetworkStatus::ReachableViaWWAN);
  open(2, thumbs, full);
  waitForPicture(2);
  EXPECT_TRUE(requestedPaths("/full/").empty());
  EXPECT_EQ(browser->pageImageAt(2)->image()->size(), ui::Size(80, 60));
}

TEST_F(TQImageBrowseViewTest,
       WithoutFullSizePicturesThePagesAreTheThumbnailsAndEmptyListsBreakNothing) {
  open(1, thumbs, {});
  waitForPicture(1);
  EXPECT_EQ(browser->labTitle()->text(), "2/5");
  EXPECT_EQ(browser->pageImageAt(1)->image()->size(), ui::Size(80, 60));

  // Index 3 lies outside an empty list: the title falls back to "1/0", there is no page to return
  // and nothing to save.
  auto emptyBrowser = TQImageBrowseView::create(nav->vMain()->bounds(), 3, {}, {});
  EXPECT_EQ(emptyBrowser->labTitle()->text(), "1/0");
  EXPECT_FALSE(emptyBrowser->btnRight()->isEnabled());
  EXPECT_FALSE(emptyBrowser->pageAt(0));
}

TEST_F(TQImageBrowseViewTest, SwipingPastTheLastPageShowsTheFirst) {
  open(4, thumbs, full);
  waitForPicture(4);
  // Index 4 is the last of five, so a flick onwards has no next page and comes round to index 0.
  qvtest::scrollBy(harness.driver(), *browser->svPhoto(), {300, 0}, qvtest::Release::Flick);
  qvtest::waitForScrollToSettle(harness.driver(), *browser->svPhoto());
  EXPECT_EQ(browser->currentPage(), 0);
  EXPECT_EQ(browser->labTitle()->text(), "1/5");
}

TEST_F(TQImageBrowseViewTest, ADoubleTapZoomsToThreeOnceThePictureIsThere) {
  open(0, thumbs, full);
  auto page = browser->pageAt(0);
  waitForPicture(0);
  auto& driver = harness.driver();
  // No time is played between the taps, so they count as one double tap and not as two single
  // ones, which would hide and show the bars.
  driver.tap(browser->pageImageAt(0));
  driver.tap(browser->pageImageAt(0));
  playBrowser(0.5);
  EXPECT_DOUBLE_EQ(page->zoomScale(), 3);
}

TEST_F(TQImageBrowseViewTest, SavingPutsThePictureInTheAlbumOrSaysAccessWasRefused) {
  open(0, thumbs, full);
  waitForPicture(0);
  auto& driver = harness.driver();
  auto& library = device::StandIns::photoLibrary();
  library.setAuthorizationStatus(device::MediaAuthorization::Denied);
  driver.tap(browser->btnRight());
  ASSERT_TRUE(
      qvtest::runUntil([&] { return driver.findByText("保存失败，未允许访问相册") != nullptr; }));
  // A refusal leaves the button enabled, so the same picture can be tried again.
  EXPECT_TRUE(browser->btnRight()->isEnabled());
  playBrowser(2);

  library.setAuthorizationStatus(device::MediaAuthorization::Authorized);
  driver.tap(browser->btnRight());
  ASSERT_TRUE(qvtest::runUntil([&] { return driver.findByText("图片已保存到本地") != nullptr; }));
  const auto albums = library.albumNames();
  EXPECT_NE(std::find(albums.begin(), albums.end(), "Marlento"), albums.end());
  // One asset after two tries: the refused one stored nothing.
  EXPECT_EQ(library.assetsInAlbum("Marlento").size(), 1u);
  // Once saved, the page's index is remembered and its button stays disabled.
  EXPECT_FALSE(browser->btnRight()->isEnabled());
  EXPECT_EQ(browser->savedPhotos(), std::vector<long>{0});
  playBrowser(2);
}

TEST_F(TQImageBrowseViewTest, TurningToLandscapeTurnsTheBrowserAndFaceUpChangesNothing) {
  open(0, thumbs, full);
  waitForPicture(0);
  auto intake = device::Services::applicationIntake();
  intake->rotateDevice(device::DeviceOrientation::LandscapeLeft);
  playBrowser(0.5);
  EXPECT_TRUE(browser->isHorizontal());
  EXPECT_EQ(browser->vBrowse()->transform(), ui::AffineTransform::makeRotation(M_PI / 2));
  // The frames are in the turned view's own coordinates, so the 375 × 667 screen reads 667 × 375.
  // The bar is 44 high here, against 64 in portrait, where the status bar shows.
  EXPECT_EQ(browser->svPhoto()->frame(), ui::Rect(0, 0, 667, 375));
  EXPECT_EQ(browser->vBar()->frame(), ui::Rect(0, 0, 667, 44));
  EXPECT_TRUE(ui::StatusBar::shared().isHidden());

  // Face up says nothing about which way the screen is turned, so the browser has to keep its
  // landscape layout rather than fall back to portrait.
  intake->rotateDevice(device::DeviceOrientation::FaceUp);
  playBrowser(0.5);
  EXPECT_TRUE(browser->isHorizontal());
  EXPECT_EQ(browser->vBar()->frame(), ui::Rect(0, 0, 667, 44));

  intake->rotateDevice(device::DeviceOrientation::Portrait);
  playBrowser(0.5);
  EXPECT_FALSE(browser->isHorizontal());
  EXPECT_EQ(browser->vBar()->frame(), ui::Rect(0, 0, 375, 64));
  EXPECT_FALSE(ui::StatusBar::shared().isHidden());
}

TEST_F(TQImageBrowseViewTest, BackClosesTheBrowserFromTheRight) {
  open(0, thumbs, full);
  waitForPicture(0);
  std::weak_ptr<TQImageBrowseView> watch = browser;
  harness.driver().tap(browser->btnLeft());
  // Drops the fixture's own reference, so the weak pointer expires only if the navigator and the
  // closing animation have let go of the browser too.
  browser.reset();
  playBrowser(0.3);
  EXPECT_EQ(nav->vMain()->subviews().size(), 1u);
  EXPECT_TRUE(watch.expired());
}

}  // namespace
