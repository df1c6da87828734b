// The start-up views on their own: the advert view, the full-screen advert and the welcome guide.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/shell/TQAdView.h"
#include "app/shell/TQPreLaunchView.h"
#include "app/shell/TQWelcome.h"
#include "app/uikit/ImageUtil.h"
#include "platform/device/device_profile.h"
#include "platform/device/image_loading.h"
#include "platform/device/services.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/page_control.h"
#include "platform/ui/screen.h"
#include "platform/web/web_view.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/net/net_test.h"
#include "tests/support/net/test_server.h"
#include "tests/support/ui/screen_harness.h"
#include "tests/support/ui/view_driver.h"

namespace {

using qvtest::Reply;

device::DeviceProfile profileOf(double width, double height, bool tablet = false,
                                const char* system = "9.3") {
  device::DeviceProfile profile;
  profile.screenSize = {width, height};
  profile.idiom = tablet ? device::UserInterfaceIdiom::Pad : device::UserInterfaceIdiom::Phone;
  profile.systemVersion = system;
  return profile;
}

class StartupRecorder : public TQPreLaunchViewDelegate {
 public:
  void preLaunchViewDidClickAdImage(TQPreLaunchView&) override { calls.push_back("image"); }
  void preLaunchViewDidClickSkip(TQPreLaunchView&) override { calls.push_back("skip"); }
  std::vector<std::string> calls;
};

// Only the skip: a delegate may leave either operation out.
class SkipOnly : public TQPreLaunchViewDelegate {
 public:
  void preLaunchViewDidClickSkip(TQPreLaunchView&) override { ++skips; }
  int skips = 0;
};

using StartupViewsTest = qvtest::NetTest;

// The launch image and the strip under the advert follow the device: the picture the system
// showed at start, so that the advert screen takes over unseen.
TEST_F(StartupViewsTest, LaunchImageAndStripFollowTheDevice) {
  struct Case {
    const char* name;
    device::DeviceProfile profile;
    const char* image;
    double strip;
  };
  const Case cases[] = {
      {"480", profileOf(320, 480), "LaunchImage", 108},
      {"568", profileOf(320, 568), "LaunchImage-700-568h", 108},
      {"667", profileOf(375, 667), "LaunchImage-800-667h", 140},
      {"736", profileOf(414, 736), "LaunchImage-800-Portrait-736h", 162},
      {"tablet", profileOf(768, 1024, true), "LaunchImage-700-Portrait", 162},
      {"old tablet", profileOf(768, 1024, true, "6.1"), "LaunchImage-Portrait", 162},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    qvtest::ScreenHarness harness(c.profile);
    auto& view = harness.show(TQPreLaunchView::create(ui::Screen::main().bounds()));
    ASSERT_TRUE(ui::Image::named(c.image)) << "the bundle has the picture";
    EXPECT_EQ(view.vBgImage()->image(), ui::Image::named(c.image));
    EXPECT_EQ(view.vBgImage()->frame(), view.bounds());
    EXPECT_EQ(TQPreLaunchView::adViewBottomGap(), c.strip);
    const double height = ui::Screen::main().bounds().size.height;
    EXPECT_EQ(view.vAdImage()->frame(),
              (ui::Rect{0, 0, view.bounds().size.width, height - c.strip}));
    EXPECT_EQ(view.vWeb()->frame(), view.vAdImage()->frame());
  }
}

// Before the advert nothing but the launch image shows and no tap reaches the delegate; with it
// the picture and the skip area (10 points past the label below and on both sides) answer.
TEST_F(StartupViewsTest, AdvertViewTakesTapsOnlyOnceTheAdvertShows) {
  qvtest::ScreenHarness harness;
  auto& view = harness.show(TQPreLaunchView::create(ui::Screen::main().bounds()));
  auto recorder = std::make_shared<StartupRecorder>();
  view.setDelegate(recorder);
  auto& driver = harness.driver();
  const ui::Rect label{375 - 100, 10, 80, 20};
  const ui::Point inside{label.origin.x + 40, label.origin.y + 10};
  driver.tapAt(inside);
  driver.tapAt({187, 200});
  EXPECT_TRUE(recorder->calls.empty());
  EXPECT_TRUE(view.labSkip()->isHidden());
  EXPECT_TRUE(view.vAdImage()->isHidden());

  view.setAdImage(ImageUtil::imageWithColor(ui::Color::red(), {10, 10}));
  view.setTimerCount(3);
  harness.settle();
  EXPECT_EQ(view.labSkip()->text(), "点击跳过3s");
  EXPECT_EQ(view.labSkip()->frame(), label);
  EXPECT_FALSE(view.vAdImage()->isHidden());
  EXPECT_TRUE(view.vWeb()->isHidden());
  for (const ui::Point point : {inside, ui::Point{label.origin.x - 9, 12},
                                ui::Point{label.maxX() + 9, 12}, ui::Point{315, 30 + 24}})
    driver.tapAt(point);
  driver.tapAt({187, 200});
  driver.tapAt({187, 667 - 70});  // the strip: the launch image, which takes nothing
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"skip", "skip", "skip", "skip", "image"}));

  auto skipOnly = std::make_shared<SkipOnly>();
  view.setDelegate(skipOnly);
  driver.tapAt({187, 200});
  driver.tapAt(inside);
  EXPECT_EQ(skipOnly->skips, 1);
}

// An animated advert plays in the web view from the bytes the cache manager keeps; taps on it
// count as taps on the advert.
TEST_F(StartupViewsTest, AnimatedAdvertPlaysInTheWebViewAndTakesTaps) {
  qvtest::ScreenHarness harness;
  auto& view = harness.show(TQPreLaunchView::create(ui::Screen::main().bounds()));
  auto recorder = std::make_shared<StartupRecorder>();
  view.setDelegate(recorder);
  view.setAdGifWithPath("http://example.com/ad.gif");
  harness.settle();
  EXPECT_TRUE(view.vAdImage()->isHidden());
  EXPECT_FALSE(view.vWeb()->isHidden());
  EXPECT_FALSE(view.labSkip()->isHidden());
  harness.driver().tapAt({187, 200});
  EXPECT_EQ(recorder->calls, std::vector<std::string>{"image"});
}

class AdViewTest : public qvtest::NetTest {
 protected:
  qvtest::TestServer server;
};

// Only an advert with an image address beginning with "http" (in that case) is built; the detail
// button only with a page.
TEST_F(AdViewTest, BuildsOnlyAnAdvertWithAnImageAddress) {
  struct Case {
    const char* name;
    base::Json content;
    bool built;
    bool button;
  };
  const Case cases[] = {
      {"nothing", nullptr, false, false},
      {"empty", base::Json::object(), false, false},
      {"no image", {{"linkurl", "http://a.example/"}}, false, false},
      {"capitals", {{"imageurl", "HTTP://a.example/a.png"}}, false, false},
      {"not the web", {{"imageurl", "ftp://a.example/a.png"}}, false, false},
      {"image only", {{"imageurl", "http://127.0.0.1:9/a.png"}}, true, false},
      {"with page",
       {{"imageurl", "http://127.0.0.1:9/a.png"}, {"linkurl", "http://a.example/"}},
       true,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    qvtest::ScreenHarness harness;
    auto& advert = harness.show(TQAdView::create(ui::Screen::main().bounds()));
    EXPECT_EQ(advert.loadAdContent(c.content), c.built);
    harness.settle();
    auto button = harness.driver().find<ui::Button>(TQAdView::kDetailTitle);
    EXPECT_EQ(button != nullptr, c.button);
    if (button) {
      EXPECT_EQ(button->frame(), (ui::Rect{375 - 90, 10, 80, 30}));
    }
  }
}

// The launch image stands in until the advert comes, which then fills the view, drawn at twice
// the view's size; the detail button records its tap.
TEST_F(AdViewTest, ShowsTheAdvertOverTheLaunchImage) {
  device::installImageDecoder();
  auto png = ImageUtil::imageWithColor(ui::Color::blue(), {30, 60})->pngData();
  Reply reply = Reply::bytes(std::string(png->begin(), png->end()), "image/png");
  reply.gate = "image";
  server.on("GET", "/ad.png", reply);
  qvtest::ScreenHarness harness;
  auto& advert = harness.show(TQAdView::create(ui::Screen::main().bounds()));
  ASSERT_TRUE(advert.loadAdContent(
      {{"imageurl", server.baseUrl() + "/ad.png"}, {"linkurl", server.baseUrl() + "/page"}}));
  auto picture =
      harness.driver().findOne<ui::ImageView>([](const ui::ImageView&) { return true; });
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->image(), ui::Image::named("LaunchImage-800-667h"));
  auto& analytics = device::StandIns::analytics();
  analytics.clear();

  server.openGate("image");
  ASSERT_TRUE(qvtest::runUntil(
      [&] { return picture->image() != ui::Image::named("LaunchImage-800-667h"); }, 5));
  EXPECT_EQ(picture->image()->size(), (ui::Size{750, 1334}));
  EXPECT_EQ(analytics.eventIds(), std::vector<std::string>{"adShow"});

  harness.driver().tap(harness.driver().findOne<ui::Button>(TQAdView::kDetailTitle));
  EXPECT_TRUE(advert.isEnterDetail());
  EXPECT_EQ(analytics.eventIds(), (std::vector<std::string>{"adShow", "adClick"}));
}

class WelcomeDelegate : public TQWelcomeDelegate {
 public:
  void didCloseWelcomeView(TQWelcome&) override { ++closes; }
  int closes = 0;
};

TEST_F(StartupViewsTest, GuidePagesFollowTheScreenHeight) {
  struct Case {
    device::DeviceProfile profile;
    const char* first;
  };
  for (const auto& c :
       {Case{profileOf(320, 480), "640x960-1"}, Case{profileOf(320, 568), "640x1136-1"},
        Case{profileOf(375, 667), "750x1334-1"}, Case{profileOf(414, 736), "1242x2208-1"},
        Case{profileOf(768, 1024, true), "1242x2208-1"}}) {
    SCOPED_TRACE(c.first);
    qvtest::ScreenHarness harness(c.profile);
    auto& guide = harness.show(TQWelcome::create(ui::Screen::main().bounds()));
    EXPECT_EQ(TQWelcome::pageImageName(1), c.first);
    const auto pages = guide.svScroll()->subviews();
    std::vector<std::shared_ptr<ui::Image>> shown;
    for (const auto& page : pages)
      if (auto picture = std::dynamic_pointer_cast<ui::ImageView>(page))
        shown.push_back(picture->image());
    ASSERT_EQ(shown.size(), 3u);
    for (long n = 1; n <= 3; ++n) {
      ASSERT_TRUE(ui::Image::named(TQWelcome::pageImageName(n)));
      EXPECT_EQ(shown[n - 1], ui::Image::named(TQWelcome::pageImageName(n)));
    }
  }
}

// The close button pops in on the last page, goes again on the way back, and closing tells the
// delegate and the analytics package on which page it happened.
TEST_F(StartupViewsTest, GuideCloseButtonPopsInOnTheLastPage) {
  qvtest::ScreenHarness harness;
  auto& guide = harness.show(TQWelcome::create(ui::Screen::main().bounds()));
  auto delegate = std::make_shared<WelcomeDelegate>();
  guide.setDelegate(delegate);
  auto& driver = harness.driver();
  // Where a swipe comes to rest, the scroll view says so.
  auto settleOn = [&](int page) {
    guide.svScroll()->setContentOffset({375.0 * page, 0});
    guide.scrollViewDidEndDecelerating(*guide.svScroll());
  };
  const auto& button = guide.btnClose();
  EXPECT_TRUE(button->isHidden());
  EXPECT_EQ(button->frame().maxY(), 667 - 88);
  EXPECT_EQ(button->center().x, 187.5);
  EXPECT_EQ(guide.pageControl()->frame().maxY(), 667 - 45);

  settleOn(1);
  EXPECT_EQ(guide.pageControl()->currentPage(), 1);
  driver.wait(TQWelcome::kPopInDuration);
  EXPECT_TRUE(button->isHidden());
  settleOn(2);
  EXPECT_EQ(guide.pageControl()->currentPage(), 2);
  EXPECT_FALSE(button->isHidden());
  EXPECT_EQ(button->transform(), ui::AffineTransform::makeScale(1.2, 1.2)) << "popping in";
  // The settling starts when the popping in ends: one step each on the test clock.
  driver.wait(TQWelcome::kPopInDuration);
  driver.wait(TQWelcome::kSettleDuration);
  EXPECT_EQ(button->transform(), ui::AffineTransform::identity());

  settleOn(1);
  EXPECT_FALSE(button->isHidden()) << "shrinking first";
  driver.wait(TQWelcome::kPopInDuration + 0.1);
  EXPECT_TRUE(button->isHidden());
  settleOn(2);
  driver.wait(TQWelcome::kPopInDuration);
  driver.wait(TQWelcome::kSettleDuration);
  ASSERT_FALSE(button->isHidden());

  auto& analytics = device::StandIns::analytics();
  analytics.clear();
  EXPECT_TRUE(driver.tap(button));
  EXPECT_EQ(delegate->closes, 1);
  ASSERT_EQ(analytics.events().size(), 1u);
  EXPECT_EQ(analytics.events()[0].id, "welcomeView");
  EXPECT_EQ(analytics.events()[0].attributes, (base::Json{{"number", "3"}}));
}

}  // namespace
