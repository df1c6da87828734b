#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/network/KZNetworkManager.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/LaunchApplication.h"
#include "app/shell/LaunchViewController.h"
#include "app/shell/MainViewController.h"
#include "app/shell/RootViewController.h"
#include "app/shell/TQMainView.h"
#include "app/shell/TQPreLaunchDetailViewController.h"
#include "app/shell/TQPreLaunchModel.h"
#include "app/shell/TQPreLaunchView.h"
#include "app/shell/TQPreLaunchViewController.h"
#include "app/shell/tests/ShellTest.h"
#include "app/uikit/ImageUtil.h"
#include "app/uikit/TQTopBar.h"
#include "platform/base/notification_center.h"
#include "platform/net/image_cache.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "platform/web/page_host.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/view_driver.h"

namespace {

using qvtest::Reply;
using Screen = TQPreLaunchViewController;

constexpr const char* kAdvertPath = "/wdx/v14/Advert/GetAdvert.ashx";
constexpr const char* kImagePath = "/ads/spring.png";
constexpr const char* kPagePath = "/ads/spring.html";
constexpr const char* kHomePagePath = "/wdx/index/";
constexpr const char* kDidClose = LaunchViewController::kPreLaunchDidClose;
constexpr const char* kDetailDidClose = LaunchViewController::kPreLaunchDetailDidClose;

class PreLaunchTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    for (const char* name : {kDidClose, kDetailDidClose}) {
      tokens.push_back(base::NotificationCenter::defaultCenter().observe(
          this, name, nullptr,
          [this](const base::Notification& note) { posted.push_back(note.name); }));
    }
    auto png = ImageUtil::imageWithColor(ui::Color::fromRGB(240, 90, 40), {40, 60})->pngData();
    image = std::string(png->begin(), png->end());
    server.on("GET", kImagePath, imageReply());
    server.on("GET", kPagePath, Reply::text("<title>春季特卖</title><p>特卖</p>", "text/html"));
  }

  // The advert answer with an image and a page on the test server.
  base::Json advert() const {
    return {{"name", "春季特卖"},
            {"url", server.baseUrl() + kPagePath},
            {"img", server.baseUrl() + kImagePath},
            {"adid", "ad7"}};
  }
  void answer(const base::Json& result, long returncode = 0, const std::string& gate = "") {
    Reply reply = Reply::json(
        base::Json{{"returncode", returncode}, {"message", ""}, {"result", result}}.dump());
    reply.gate = gate;
    server.on("GET", kAdvertPath, reply);
  }
  Reply imageReply(const std::string& gate = "") const {
    Reply reply = Reply::bytes(image, "image/png");
    reply.gate = gate;
    return reply;
  }

  // Starts the application and lets the advert screen ask for its advert.
  void start() {
    launchApplication();
    host = LaunchViewController::sharedVCMain();
    screen = std::dynamic_pointer_cast<Screen>(host.lock()->vTop());
    ASSERT_TRUE(screen.lock());
    ASSERT_TRUE(waitForRequests(kAdvertPath));
  }
  // The advert screen while it is on the launch host's stack.
  std::shared_ptr<Screen> shown() const {
    auto launch = host.lock();
    if (!launch) return nullptr;
    for (const auto& view : launch->vMain()->subviews())
      if (auto advert = std::dynamic_pointer_cast<Screen>(view)) return advert;
    return nullptr;
  }
  bool showsAdvert() const {
    auto advert = shown();
    return advert && !advert->vPreLaunch()->labSkip()->isHidden();
  }
  std::string skipText() const { return shown()->vPreLaunch()->labSkip()->text().value_or(""); }
  // Waits in real time for what the network brings, the test clock standing still.
  bool waitForAdvert() {
    return qvtest::runUntil([this] { return showsAdvert(); }, 5);
  }
  bool waitForImageLoads() {
    return qvtest::runUntil([] { return net::ImageCache::shared().downloadCount() == 0; }, 5);
  }
  bool waitForAnswer() {
    return qvtest::runUntil([] { return KZNetworkManager::sharedManager().operationCount() == 0; },
                            5);
  }
  static bool statusBarHidden() { return ui::StatusBar::shared().isHidden(); }

  std::vector<base::ObserverToken> tokens;
  std::vector<std::string> posted;
  std::string image;
  std::weak_ptr<LaunchViewController> host;
  std::weak_ptr<Screen> screen;
};

// The advert shows from its image's arrival, counts down from 5 at once and closes five seconds
// later; the status bar is hidden all the while and back after the close.
TEST_F(PreLaunchTest, ShowsTheAdvertFiveSecondsFromItsImage) {
  answer(advert());
  server.on("GET", kImagePath, imageReply("image"));
  start();
  EXPECT_TRUE(statusBarHidden());
  EXPECT_FALSE(showsAdvert());

  qvtest::advance(1);
  server.openGate("image");
  ASSERT_TRUE(waitForAdvert());
  EXPECT_EQ(skipText(), "点击跳过5s");
  EXPECT_EQ(shown()->mPreLaunch()->adid, "ad7");
  // One less every second; the three-second close was called off.
  for (const char* text : {"点击跳过4s", "点击跳过3s", "点击跳过2s", "点击跳过1s"}) {
    qvtest::advance(Screen::kCountdownInterval);
    EXPECT_EQ(skipText(), text);
  }
  qvtest::advance(0.99);
  EXPECT_TRUE(showsAdvert());
  EXPECT_TRUE(posted.empty());
  EXPECT_TRUE(statusBarHidden());

  qvtest::advance(0.01);
  EXPECT_EQ(posted, std::vector<std::string>{kDidClose});
  EXPECT_FALSE(statusBarHidden());
  EXPECT_EQ(ui::StatusBar::shared().lastAnimation(), ui::StatusBarAnimation::Fade);
  qvtest::advance(TQViewController::kShortDuration);  // sliding out to the left
  EXPECT_EQ(shown(), nullptr);
  qvtest::advance(RootViewController::kLaunchFadeDuration + 5);
  EXPECT_EQ(posted.size(), 1u);
  EXPECT_FALSE(screen.lock()) << "the closed screen is freed";
}

// Without an advert to show the screen closes 0.3 s after the answer: a refusal, no record, no
// usable image address. An address in capitals is still one.
TEST_F(PreLaunchTest, ClosesShortlyAfterAnAnswerWithoutAnAdvert) {
  struct Case {
    const char* name;
    base::Json result;
    long returncode;
    bool shows;
  };
  base::Json noImage = advert();
  noImage.erase("img");
  base::Json ftpImage = advert();
  ftpImage["img"] = "ftp://example.com/a.png";
  base::Json capitals = advert();
  capitals["img"] = "HTTP" + capitals["img"].get<std::string>().substr(4);
  const Case cases[] = {
      {"refused", advert(), 1, false},    {"no record", nullptr, 0, false},
      {"no image", noImage, 0, false},    {"not the web", ftpImage, 0, false},
      {"in capitals", capitals, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    freshSandbox(c.name);
    posted.clear();
    answer(c.result, c.returncode);
    start();
    ASSERT_TRUE(waitForAnswer());
    if (c.shows) {
      EXPECT_TRUE(waitForAdvert());
      qvtest::advance(Screen::kShowTime + 1);
      continue;
    }
    qvtest::advance(Screen::kNoAdvertDelay - 0.01);
    EXPECT_TRUE(posted.empty());
    qvtest::advance(0.01);
    EXPECT_EQ(posted, std::vector<std::string>{kDidClose});
    EXPECT_FALSE(statusBarHidden());
    qvtest::advance(1);
  }
}

// No answer within three seconds: the screen closes and cancels the request, whose failure then
// closes nothing more. An image that comes after the close starts nothing.
TEST_F(PreLaunchTest, ClosesOnceAtThreeSecondsWhateverComesLater) {
  for (const char* late : {"answer", "image"}) {
    SCOPED_TRACE(late);
    freshSandbox(late);
    posted.clear();
    answer(advert(), 0, std::string(late) == "answer" ? "late" : "");
    server.on("GET", kImagePath, imageReply(std::string(late) == "image" ? "late" : ""));
    start();
    if (std::string(late) == "image") {
      ASSERT_TRUE(waitForAnswer());
    }
    qvtest::advance(Screen::kWaitTime - 0.01);
    EXPECT_TRUE(posted.empty());
    qvtest::advance(0.01);
    EXPECT_EQ(posted, std::vector<std::string>{kDidClose});
    EXPECT_FALSE(statusBarHidden());

    server.openGate("late");
    EXPECT_TRUE(waitForAnswer());
    EXPECT_TRUE(waitForImageLoads());
    qvtest::advance(Screen::kShowTime + 1);
    EXPECT_EQ(posted.size(), 1u);
    EXPECT_FALSE(statusBarHidden());
    EXPECT_FALSE(screen.lock()) << "the closed screen is freed";
    server.closeGate("late");
  }
}

TEST_F(PreLaunchTest, SkipClosesAtOnceAndSaysSoOnce) {
  answer(advert());
  start();
  ASSERT_TRUE(waitForAdvert());
  qvtest::advance(2);
  qvtest::ViewDriver driver;
  // The skip area reaches past the label: a tap just below it skips too.
  auto label = shown()->vPreLaunch()->labSkip();
  const ui::Point below = driver.screenPointOf(*label) + ui::Point{0, 15};
  EXPECT_TRUE(driver.tapAt(below));
  EXPECT_EQ(posted, std::vector<std::string>{kDidClose});
  EXPECT_FALSE(statusBarHidden());
  qvtest::advance(Screen::kShowTime + 1);
  EXPECT_EQ(posted.size(), 1u);
}

// The home tab's page is asked for behind the advert, its engine running, so that it can be
// drawn by the skip; the navigator stays covered until the advert closes and shows only then.
TEST_F(PreLaunchTest, TheHomePageLoadsBehindTheAdvertAndShowsOnlyAfterIt) {
  signIn(1);
  answer(advert());
  start();
  ASSERT_TRUE(waitForAdvert());
  EXPECT_TRUE(web::PageHost::running()) << "the engine starts beside the launch";
  ASSERT_TRUE(waitForRequests(kHomePagePath)) << "the page's request goes out during the advert";
  EXPECT_EQ(server.requestsFor(kHomePagePath).front().queryValue("cid"), "110100")
      << "the located city's page, not the nationwide one first";
  auto root = AppDelegate::sharedAppDelegate()->vcRoot();
  std::weak_ptr<ui::View> home = TQMainView::sharedMainView()->vHome();
  EXPECT_TRUE(showsAdvert()) << "the page's arrival leaves the advert up";
  EXPECT_TRUE(root->vcMain()->view()->isHidden());

  qvtest::ViewDriver driver;
  ASSERT_TRUE(driver.tapAt(driver.screenPointOf(*shown()->vPreLaunch()->labSkip())));
  EXPECT_FALSE(root->vcMain()->view()->isHidden());
  qvtest::advance(RootViewController::kLaunchFadeDuration);
  EXPECT_EQ(root->vcLaunch(), nullptr);
  EXPECT_EQ(root->view()->subviews(),
            (std::vector<std::shared_ptr<ui::View>>{root->vcMain()->view()}));
  EXPECT_TRUE(home.lock()->window()) << "the home tab is what shows";
  EXPECT_EQ(server.requestsFor(kHomePagePath).size(), 1u) << "the skip loads nothing again";
}

// A tap opens the advert's page from the right on the launch host in the advert's place; the
// advert's own close then posts nothing, and the page's going away lets the launch host go.
TEST_F(PreLaunchTest, TapOpensTheAdvertPageWhichEndsTheLaunch) {
  answer(advert());
  start();
  ASSERT_TRUE(waitForAdvert());
  qvtest::ViewDriver driver;
  ASSERT_TRUE(driver.tapAt(driver.screenPointOf(*shown()->vPreLaunch()->vAdImage())));
  auto page = std::dynamic_pointer_cast<TQPreLaunchDetailViewController>(host.lock()->vTop());
  ASSERT_TRUE(page);
  EXPECT_FALSE(statusBarHidden());
  EXPECT_TRUE(page->isForLaunchVC());
  EXPECT_EQ(page->url(), server.baseUrl() + kPagePath);
  // Sliding in from the right takes the short duration; then the advert has left the stack.
  qvtest::advance(TQViewController::kShortDuration);
  EXPECT_EQ(page->frame().origin.x, 0);
  EXPECT_EQ(shown(), nullptr) << "the advert left the stack";

  qvtest::advance(Screen::kShowTime);
  EXPECT_TRUE(posted.empty());
  EXPECT_EQ(host.lock()->vTop(), page);

  ASSERT_TRUE(driver.tap(page->btnBack()));
  qvtest::advance(TQViewController::kShortDuration);
  EXPECT_EQ(posted, std::vector<std::string>{kDetailDidClose});
  page.reset();
  qvtest::advance(RootViewController::kLaunchFadeDuration);
  EXPECT_FALSE(screen.lock());
}

// An advert without a page takes no taps and runs its five seconds.
TEST_F(PreLaunchTest, AdvertWithoutAPageIgnoresTaps) {
  base::Json withoutPage = advert();
  withoutPage["url"] = "";
  answer(withoutPage);
  start();
  ASSERT_TRUE(waitForAdvert());
  qvtest::ViewDriver driver;
  driver.tapAt(driver.screenPointOf(*shown()->vPreLaunch()->vAdImage()));
  EXPECT_TRUE(shown());
  EXPECT_TRUE(showsAdvert());
  qvtest::advance(Screen::kShowTime);
  EXPECT_EQ(posted, std::vector<std::string>{kDidClose});
}

// The older advert path puts an advert over the navigator for four seconds, then fades it out
// in one; without an advert it answers that the start may go on.
TEST_F(PreLaunchTest, OlderAdvertPathCoversTheNavigatorForFourSeconds) {
  signIn(1);
  launchApplication();
  passLaunchHost();
  const auto before = navigatorStack();
  server.on("GET", "/wdx/v1/startad.ashx", Reply::json(R"({"returncode":0,"result":{}})"));
  EXPECT_TRUE(LaunchViewController::dealWithAdView());
  EXPECT_EQ(navigatorStack(), before);

  server.on("GET", "/wdx/v1/startad.ashx",
            Reply::json(base::Json{{"returncode", 0},
                                   {"result",
                                    {{"imageurl", server.baseUrl() + kImagePath},
                                     {"linkurl", server.baseUrl() + kPagePath}}}}
                            .dump()));
  EXPECT_FALSE(LaunchViewController::dealWithAdView());
  ASSERT_EQ(navigatorStack().back(), "TQAdView");
  std::weak_ptr<ui::View> advert = MainViewController::sharedVCMain()->vTop();
  qvtest::advance(LaunchViewController::kAdViewTime);
  EXPECT_EQ(advert.lock()->alpha(), 0) << "fading";
  EXPECT_EQ(navigatorStack().back(), "TQAdView");
  qvtest::advance(LaunchViewController::kAdViewFadeDuration);
  qvtest::advance(TQViewController::kLongDuration);  // the close without animation option
  EXPECT_EQ(navigatorStack(), before);
  EXPECT_FALSE(statusBarHidden());
  EXPECT_TRUE(waitForImageLoads());
  EXPECT_FALSE(advert.lock());
}

}  // namespace
