// Gallery pictures of the photo browser (portrait and landscape), the carousel, the page-turn
// ring, dashed lines, the underlined button and the car panel over its blur. Pictures come from
// the image cache's memory, so no server is needed. The test checks only that they were written.

#include <gtest/gtest.h>

#include "app/uikit/ImageViewExpand.h"
#include "app/uikit/InfiniteScrollView.h"
#include "app/uikit/SHLUnderLineButton.h"
#include "app/uikit/TQCarToastView.h"
#include "app/uikit/TQChangeScrollView.h"
#include "app/uikit/TQImageBrowseView.h"
#include "app/uikit/TQViewController.h"
#include "platform/device/application_intake.h"
#include "platform/device/image_loading.h"
#include "platform/device/services.h"
#include "platform/net/image_cache.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/screen.h"
#include "platform/ui/status_bar_orientation.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/gallery.h"
#include "tests/support/ui/screen_harness.h"

namespace {

// A made-up car photo: sky, road and a car-coloured block, in the photo's own colour.
std::string carPhoto(ui::Size size, const ui::Color& car) {
  // For 800x600 the road starts at y 360 and the car block covers 160 to 640 across and 240 to 420
  // down, so it stands over the horizon. All measures are shares of the size, so photo and
  // thumbnail show the same scene.
  ui::GraphicsContext context(size, true, 1);
  context.setFillColor(ui::Color::fromRGB(135, 190, 235));
  context.fillRect({0, 0, size.width, size.height * 0.6});
  context.setFillColor(ui::Color::fromRGB(90, 90, 90));
  context.fillRect({0, size.height * 0.6, size.width, size.height * 0.4});
  context.setFillColor(car);
  context.addRoundedRect({size.width * 0.2, size.height * 0.4, size.width * 0.6, size.height * 0.3},
                         size.height * 0.05);
  context.fillPath();
  const auto png = context.takeImage()->pngData();
  return std::string(png->begin(), png->end());
}

// Fills the cache with five photos in two sizes before each test and puts the shared state back
// afterwards. full and thumbs list the cache keys; the same index in both names the same car.
class PhotoViewsGalleryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Installed before a view asks for a picture, since the cache is given encoded PNG bytes and
    // not images.
    device::installImageDecoder();
    const ui::Color colours[] = {ui::Color::fromRGB(200, 30, 40), ui::Color::white(),
                                 ui::Color::fromRGB(20, 20, 20), ui::Color::fromRGB(11, 149, 255),
                                 ui::Color::fromRGB(240, 200, 40)};
    for (int i = 0; i < 5; ++i) {
      const std::string name = std::to_string(i) + ".jpg";
      net::ImageCache::shared().storeImage(carPhoto({800, 600}, colours[i]),
                                           "http://gallery.invalid/full/" + name, true);
      net::ImageCache::shared().storeImage(carPhoto({160, 120}, colours[i]),
                                           "http://gallery.invalid/thumb/" + name, true);
      full.push_back("http://gallery.invalid/full/" + name);
      thumbs.push_back("http://gallery.invalid/thumb/" + name);
    }
  }
  // The device, the status bar, the progress HUD and the image cache are shared between tests, so
  // they are reset here even when a test has stopped in landscape. The last second lets what the
  // resets started run out.
  void TearDown() override {
    device::Services::applicationIntake()->rotateDevice(device::DeviceOrientation::Portrait);
    ui::setStatusBarOrientation(ui::InterfaceOrientation::Portrait, false);
    ui::StatusBar::shared().setHidden(false);
    ui::ProgressHUD::dismiss();
    net::ImageCache::shared().reset();
    qvtest::advance(1);
  }

  qvtest::Gallery gallery{"uikit"};
  std::vector<std::string> full, thumbs;
};

TEST_F(PhotoViewsGalleryTest, PhotoBrowserInBothOrientations) {
  qvtest::ScreenHarness harness;
  auto nav = TQViewController::create();
  // Set before the page is shown and the browser opened, so code that asks for the shared
  // navigator meets this one.
  TQViewController::setSharedNavigator(nav);
  harness.show(nav->view());
  auto browser = TQImageBrowseView::create(nav->vMain()->bounds(), 2, thumbs, full);
  nav->openView(browser, 0, 0);
  // A second of frames lets the opening finish; the HUD is then dismissed and gets another half
  // second to go, so that it does not cover the photo. The same pair of waits follows the
  // rotation.
  qvtest::advanceFrameByFrame(1);
  ui::ProgressHUD::dismiss();
  qvtest::advanceFrameByFrame(0.5);
  gallery.addScreen("TQImageBrowseView", "portrait");
  device::Services::applicationIntake()->rotateDevice(device::DeviceOrientation::LandscapeLeft);
  qvtest::advanceFrameByFrame(1);
  ui::ProgressHUD::dismiss();
  qvtest::advanceFrameByFrame(0.5);
  gallery.addScreen("TQImageBrowseView", "landscape");
  // Turned back and given time before the browser is let go, so the return to portrait happens
  // with the browser still alive.
  device::Services::applicationIntake()->rotateDevice(device::DeviceOrientation::Portrait);
  qvtest::advanceFrameByFrame(1);
  browser.reset();
}

TEST_F(PhotoViewsGalleryTest, CarouselRingLinesAndPanel) {
  auto carousel = InfiniteScrollView::create({0, 0, 375, 200}, full);
  carousel->setPageControlEnabled(true);
  gallery.add("InfiniteScrollView", "remote", *carousel);

  auto detail = TQChangeScrollView::create({0, 0, 375, 200}, true);
  detail->setContentSize({375, 400});
  detail->setHeaderText("下拉查看上一辆车", false, "上拉查看下一辆车", false);
  // A negative offset pulls the content 45 down past its top edge, which uncovers the header text
  // about the previous car.
  detail->setContentOffset({0, -45});
  auto pulled = ui::View::create({0, 0, 375, 200});
  pulled->setBackgroundColor(ui::Color::white());
  pulled->addSubview(detail);
  gallery.add("TQChangeScrollView", "pull-down-half", *pulled);

  auto form = ui::View::create({0, 0, 375, 120});
  form->setBackgroundColor(ui::Color::white());
  for (double y : {40.0, 80.0}) {
    auto line = ui::ImageView::create({15, y, 345, 1});
    line->setImage(ImageViewExpand::createDottedLineView(*line));
    form->addSubview(line);
  }
  // The button spans y 45 to 75, between the dashed lines at 40 and 80.
  auto agreement = SHLUnderLineButton::create({15, 45, 200, 30});
  agreement->setTitle("《车商服务协议》", ui::ControlState::Normal);
  agreement->setTitleColor(ui::Color::fromRGB(11, 149, 255), ui::ControlState::Normal);
  agreement->titleLabel()->setFont(ui::Font::systemFont(14));
  form->addSubview(agreement);
  gallery.add("SHLUnderLineButton", "dotted-lines", *form);

  qvtest::ScreenHarness harness(qvtest::Phone::Small);
  auto page = ui::View::create({0, 0, 320, 568});
  page->setBackgroundColor(ui::Color::white());
  auto photo = ui::ImageView::create({0, 0, 320, 240});
  // full[0] is the red car; what comes from the memory cache is decoded here before the image view
  // gets it.
  photo->setImage(device::decodedImage(net::ImageCache::shared().imageFromMemoryCache(full[0])));
  page->addSubview(photo);
  auto title = ui::Label::create({15, 260, 290, 30});
  title->setText(std::string("宝马3系 2015款 320Li 时尚型"));
  title->setFont(ui::Font::boldSystemFont(18));
  page->addSubview(title);
  harness.show(page);
  // The panel opens over a page already on the screen, so its blur has a photo and a title to work
  // on; the second of frames lets it come to rest.
  auto toast = TQCarToastView::create({0, 0, 320, 568}, "立即联系车商", 1);
  toast->showInView(page);
  qvtest::advanceFrameByFrame(1);
  gallery.addScreen("TQCarToastView", "shown");
}

}  // namespace
