// The gallery of the start-up screens: the start-up advert before and while it shows, the
// full-screen advert and the pages of the welcome guide, written to
// <build>/gallery/shell/<Class>-<state>.png. The test checks only that every picture was written.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "app/shell/LaunchApplication.h"
#include "app/shell/LaunchViewController.h"
#include "app/shell/TQAdView.h"
#include "app/shell/TQPreLaunchView.h"
#include "app/shell/TQPreLaunchViewController.h"
#include "app/shell/TQWelcome.h"
#include "app/shell/tests/ShellTest.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/gallery.h"
#include "tests/support/ui/screen_harness.h"

namespace {

using qvtest::Reply;

class StartupGalleryTest : public shelltest::ShellTest {};

TEST_F(StartupGalleryTest, StartUpAdvertFullScreenAdvertAndGuide) {
  std::ifstream file(std::string(QV_SOURCE_DIR) + "/resources/sandbox/advert/spring.png",
                     std::ios::binary);
  // Reads the whole file into the reply's body. The binary mode set on the stream keeps the
  // picture's bytes as they are on every platform.
  Reply picture = Reply::bytes(std::string(std::istreambuf_iterator<char>(file), {}), "image/png");
  // The gate holds this answer back until openGate("picture"), so the launch image can be pictured
  // while the advert's picture is still under way.
  picture.gate = "picture";
  server.on("GET", "/spring.png", picture);
  // The advert's description is answered at once and points the picture's address at this same
  // server, which leads the application on to the gated request.
  server.on("GET", "/wdx/v14/Advert/GetAdvert.ashx",
            Reply::json(base::Json{{"returncode", 0},
                                   {"result",
                                    {{"name", "春季车展"},
                                     {"url", server.baseUrl() + "/spring.html"},
                                     {"img", server.baseUrl() + "/spring.png"},
                                     {"adid", "1"}}}}
                            .dump()));
  qvtest::Gallery gallery("shell");
  launchApplication();
  // Once the picture has been requested, the description has been handled, and the closed gate
  // still keeps the advert from showing.
  ASSERT_TRUE(waitForRequests("/spring.png"));
  gallery.addScreen("TQPreLaunchViewController", "launch-image");

  // The pictures' names count the seconds advanced here: 1 before the gate opens, then 3 more make
  // the 4 of "advert-at-4s".
  qvtest::advance(1);
  server.openGate("picture");
  auto advert = std::dynamic_pointer_cast<TQPreLaunchViewController>(
      LaunchViewController::sharedVCMain()->vTop());
  ASSERT_TRUE(advert);
  // The skip label stays hidden until the advert shows, so its appearing tells that the picture
  // has arrived and been set.
  ASSERT_TRUE(qvtest::runUntil([&] { return !advert->vPreLaunch()->labSkip()->isHidden(); }, 5));
  gallery.addScreen("TQPreLaunchViewController", "advert-at-1s");
  qvtest::advance(3);
  gallery.addScreen("TQPreLaunchViewController", "advert-at-4s");
  // Gives up the test's own hold on the controller, so that the test does not keep it alive while
  // the launch goes on.
  advert.reset();
  qvtest::advance(3);
}

// Needs neither the server nor a running application, so it is a plain test outside the fixture,
// with each view shown alone in a harness.
TEST(StartupViewsGallery, FullScreenAdvertAndGuidePages) {
  qvtest::Gallery gallery("shell");
  {
    // The enclosing block ends this harness before the guide gets its own.
    qvtest::ScreenHarness harness;
    auto& advert = harness.show(TQAdView::create(ui::Screen::main().bounds()));
    // An address nothing answers: the launch image stays, with the detail button over it.
    advert.loadAdContent({{"imageurl", "http://127.0.0.1:9/ad.png"}, {"linkurl", "http://a/"}});
    gallery.add("TQAdView", "loading", advert);
  }
  qvtest::ScreenHarness harness;
  auto& guide = harness.show(TQWelcome::create(ui::Screen::main().bounds()));
  const double width = ui::Screen::main().bounds().size.width;
  for (int page = 0; page < 3; ++page) {
    // One page is one screen width: at a width of 375 the offsets are 0, 375 and 750.
    guide.svScroll()->setContentOffset({width * page, 0});
    // Moving the offset in code is no swipe, so the test itself reports the end of the movement,
    // on which the guide updates its page and its close button.
    guide.scrollViewDidEndDecelerating(*guide.svScroll());
    // Gives the close button time to pop in on the last page before the picture is taken.
    qvtest::advance(1);
    gallery.add("TQWelcome", "page-" + std::to_string(page + 1), guide);
  }
}

}  // namespace
