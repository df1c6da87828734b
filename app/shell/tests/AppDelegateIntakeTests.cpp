#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "app/account/TQUpdatePassword.h"
#include "app/core/session/TQLoginModel.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/KZCacheManager.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/services/TQSetUpView.h"
#include "app/services/TQWalletView.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/LaunchApplication.h"
#include "app/shell/MainViewController.h"
#include "app/shell/TQAppLaunchHandler.h"
#include "app/shell/TQMainView.h"
#include "app/shell/tests/ShellTest.h"
#include "app/uikit/TQTabBar.h"
#include "platform/base/bundle.h"
#include "platform/base/dispatch_queue.h"
#include "platform/base/file_pages.h"
#include "platform/base/notification_center.h"
#include "platform/base/user_defaults.h"
#include "platform/base/value.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/device/standin/application_stand_in.h"
#include "platform/device/standin/share_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/net/image_cache.h"
#include "platform/ui/banner_view.h"
#include "platform/ui/color.h"
#include "platform/ui/display_changes.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/renderer.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/window.h"
#include "tests/support/base/mapped_file_pages.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_frames.h"

namespace {

using shelltest::ShellTest;
using Names = std::vector<std::string>;

// Only the function "mywallet" decides the screen, which is TQWalletController; the host "x" is
// ignored.
constexpr const char* kWalletLink = "tesmarin://x/mywallet";

// Screens are identified by class name in the navigator's stack, so countOf shows whether one was
// opened and also whether it was opened twice.
class IntakeTest : public ShellTest {
 protected:
  device::ApplicationStandIn& intake() { return device::StandIns::application(); }
  size_t countOf(const std::string& name) {
    auto stack = navigatorStack();
    return size_t(std::count(stack.begin(), stack.end(), name));
  }
  void closeTop() {
    auto navigator = MainViewController::sharedVCMain();
    // Closes the topmost view and leaves half a second for it to go, so that later counts start
    // without it.
    navigator->closeView(navigator->vMain()->subviews().back(), 0);
    qvtest::advance(0.5);
  }
};

// A link at launch arrives twice, in the launch options and as an opened address. Only the first
// may open the wallet; the second goes to the share package.
TEST_F(IntakeTest, ALinkAtLaunchIsRoutedOnceAndAfterABackgroundTripByTheRouter) {
  // The share package accepts whatever it is offered, so its list shows which links were handed to
  // it.
  device::StandIns::share().setURLAnswer(true);
  signIn(1);
  device::LaunchOptions options;
  options.url = kWalletLink;
  launchApplication(options);
  passLaunchHost();
  qvtest::advance(0.5);
  EXPECT_EQ(countOf("TQWalletController"), 1u) << "from the launch options only";
  EXPECT_EQ(device::StandIns::share().handledURLs(), (Names{kWalletLink}))
      << "before any trip, links go to the share package";
  closeTop();

  intake().enterBackground();
  // From here until the next activation, links of the application's own scheme belong to the
  // router.
  EXPECT_TRUE(AppDelegate::sharedAppDelegate()->isFromBackgroundForOpenURL());
  EXPECT_NE(AppDelegate::sharedAppDelegate()->backgroundTask(), device::kInvalidBackgroundTask);
  EXPECT_EQ(intake().runningBackgroundTaskCount(), 1u) << "kept running in the background";
  // The scheme is matched without regard to case.
  EXPECT_TRUE(intake().openURLFromApplication("TESMARIN://x/mywallet"));
  qvtest::advance(0.5);
  EXPECT_EQ(countOf("TQWalletController"), 1u);
  // Opening the link made the application active, which ends the router's turn.
  EXPECT_FALSE(AppDelegate::sharedAppDelegate()->isFromBackgroundForOpenURL());
  closeTop();

  // Once active again, links wait for the next trip; other schemes always go to the share package.
  intake().openURLFromApplication(kWalletLink);
  intake().enterBackground();
  intake().openURLFromApplication("wxshare://pay?ok=1");
  EXPECT_EQ(countOf("TQWalletController"), 0u);
  // The link in capitals is missing from the list, because the router took it. The wallet link
  // sent while active is there, and so is the foreign scheme, although that one came after a trip.
  EXPECT_EQ(device::StandIns::share().handledURLs(),
            (Names{kWalletLink, kWalletLink, "wxshare://pay?ok=1"}));
}

// Fills each cache and asserts that it is full before sending the warning; a cache empty from the
// start would pass the later checks without showing anything.
TEST_F(IntakeTest, AMemoryWarningDropsThePicturesNoScreenHolds) {
  launchApplication();
  passLaunchHost();
  constexpr const char* kPicture = "LaunchImage-800-667h";
  // Held to the end of the test, so the picture read after the warning cannot land at the same
  // address and pass for the old one.
  const auto named = ui::Image::named(kPicture);
  ASSERT_TRUE(named);
  // The same object again proves that the name was answered from the cache.
  ASSERT_EQ(ui::Image::named(kPicture), named) << "kept while no warning came";
  auto& downloads = net::ImageCache::shared();
  const auto png = named->pngData();
  ASSERT_TRUE(png);
  // Stored directly under an address, so no download takes part.
  downloads.storeImage(std::string(png->begin(), png->end()), "http://pictures/a.png", true);
  ASSERT_TRUE(downloads.imageFromMemoryCache("http://pictures/a.png"));
  // Drawn at a size other than its own, which is what makes the context keep a scaled copy.
  ui::GraphicsContext({40, 40}, false, 2).drawImage(*named, {0.5, 0.5, 30, 30});
  ASSERT_GT(ui::GraphicsContext::scaledImageBytes(), 0u) << "a scaled copy kept for drawing";
  // Two whole pictures of the screen: the second keeps every layer unchanged since the first.
  // Frames would keep only around what changed between them (the home page's spinner while it
  // loads), which is nothing once the page is in.
  for (int picture = 0; picture < 2; ++picture) ui::snapshotScreen();
  const auto keptBytes = [] {
    std::size_t bytes = 0;
    for (const auto& window : ui::Window::windows()) bytes += ui::keptPixelBytes(*window);
    return bytes;
  };
  ASSERT_GT(keptBytes(), 0u) << "the screen's layers keep what they drew";
  // Shaping this text leaves at least one layout for the warning to drop.
  const ui::TextLayout shaped({.text = ui::AttributedString("宝马3系")});
  // As a library's code is mapped: read and run, never written.
  const qvtest::MappedFilePages code(2 * base::kReleasedFileMappingMinimumBytes,
                                     PROT_READ | PROT_EXEC);
  // Where the pages cannot be mapped as code, this part is skipped and the rest of the test still
  // counts.
  if (code.data()) {
    ASSERT_GT(code.residentKb(), 0);
  }

  intake().receiveMemoryWarning();
  if (code.data()) {
    EXPECT_EQ(code.residentKb(), 0) << "code goes back to the system's cache";
  }
  // The call answers how many layouts it let go, so zero means that the warning had left none.
  EXPECT_EQ(ui::releaseShapedLayouts(), 0u) << "the texts kept shaped went";
  EXPECT_FALSE(downloads.imageFromMemoryCache("http://pictures/a.png"));
  EXPECT_EQ(ui::GraphicsContext::scaledImageBytes(), 0u) << "though its picture is still held";
  EXPECT_EQ(keptBytes(), 0u);
  const auto again = ui::Image::named(kPicture);
  ASSERT_TRUE(again);
  EXPECT_NE(again, named) << "read anew";
  // The picture still loads after the warning; only the kept copy went.
  EXPECT_EQ(again->size(), named->size());
}

// The frame after a warning draws the screen's texts again, which reads their fonts' files anew:
// their pages go again once that frame is on screen, not before.
TEST_F(IntakeTest, AMemoryWarningReleasesWhatTheNextFrameReadsOfDataFiles) {
  launchApplication();
  passLaunchHost();
  // Readable but not executable, like a font file and unlike the code mapped in the test above.
  const qvtest::MappedFilePages font(2 * base::kReleasedFileMappingMinimumBytes, PROT_READ);
  ASSERT_TRUE(font.data());
  const qvtest::DrawingHost host;

  intake().receiveMemoryWarning();
  // The first release comes with the warning itself, before any frame.
  EXPECT_EQ(font.residentKb(), 0);
  font.touch();  // the next frame's texts
  // Lets waiting work run, which would bring out a release that does not wait for the frame.
  EXPECT_TRUE(qvtest::finishWork());
  EXPECT_GT(font.residentKb(), 0) << "kept while the frame is not on screen";
  // This call is the signal that the frame is on screen, and the second release waits for it.
  ui::noteFrameShown();
  EXPECT_TRUE(qvtest::runUntil([&font] { return font.residentKb() == 0; }));
  // The pages are only dropped from memory; read again, they still bring the file's content.
  EXPECT_TRUE(font.holdsTheFile());
}

// A tab not shown lies in no window, yet its layers keep what they drew: a warning lets go of
// that too, and the tab shown again draws the same picture and keeps it again.
TEST_F(IntakeTest, AMemoryWarningReleasesWhatLayersOutOfEveryWindowKept) {
  launchApplication();
  passLaunchHost();
  // Never added to a window, so a release that only walks the windows would miss it.
  auto tab = ui::View::create({0, 0, 160, 100});
  tab->setBackgroundColor(ui::Color::fromRGB(242, 242, 242));
  auto card = ui::View::create({6, 6, 148, 40});
  card->setBackgroundColor(ui::Color::white());
  card->layer()->setCornerRadius(6);
  auto photo = ui::ImageView::create(ui::Image::named("LaunchImage-800-667h"));
  photo->setFrame({3, 3, 40, 34});
  card->addSubview(photo);
  auto title = ui::Label::create({48, 4, 96, 14});
  title->setText("丰田卡罗拉");
  card->addSubview(title);
  tab->addSubview(card);
  // Drawn repeatedly, because layers keep their pixels once they are found unchanged from one
  // picture to the next.
  for (int frame = 0; frame < 3; ++frame) ui::snapshotView(*tab, 2);
  // The reference that the pictures drawn after the warning have to match bit for bit.
  const ui::Bitmap drawn = ui::snapshotView(*tab, 2)->bitmap();
  ASSERT_GT(ui::keptPixelBytes(*tab), 0u) << "kept though in no window";

  intake().receiveMemoryWarning();
  EXPECT_EQ(ui::keptPixelBytes(*tab), 0u);
  // Without a view the count covers all that is kept, with one only that view's tree.
  EXPECT_EQ(ui::keptPixelBytes(), 0u) << "nor anything of the application's window";
  // The first round draws from nothing and later ones can use what was kept again; both ways must
  // give the same picture.
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_TRUE(ui::snapshotView(*tab, 2)->bitmap() == drawn);
  }
  EXPECT_GT(ui::keptPixelBytes(*tab), 0u) << "kept again";
}

// Resident kB of the font files mapped large enough for a release of file pages to take.
long residentFontFileKb() {
  // smaps lists each mapping of the process as a header line followed by lines of counters.
  std::ifstream smaps("/proc/self/smaps");
  long kb = 0;
  bool font = false;
  for (std::string line; std::getline(smaps, line);) {
    unsigned long start = 0, end = 0;
    // Two hexadecimal numbers joined by "-" stand only at the start of a header, so the flag set
    // here holds for the counters up to the next header.
    if (std::sscanf(line.c_str(), "%lx-%lx ", &start, &end) == 2) {
      // Mappings below the limit are left out: a release does not take them, and their pages would
      // keep the sum above zero.
      font = line.find("/fonts/") != std::string::npos &&
             end - start >= base::kReleasedFileMappingMinimumBytes;
    } else if (font && line.rfind("Rss:", 0) == 0) {
      // "Rss:   120 kB" adds 120: stol skips the blanks in front and stops at the unit.
      kb += std::stol(line.substr(4));
    }
  }
  return kb;
}

// The frame after a warning makes its fonts again and reads through much of their files
// (megabytes of the Chinese one): those pages go back once that frame is on screen.
TEST_F(IntakeTest, AMemoryWarningGivesBackTheFontPagesTheFrameAfterItReads) {
  launchApplication();
  passLaunchHost();
  // The home page's last reports would lay the window out, reading its buttons' fonts anew, after
  // the frame below.
  ASSERT_TRUE(waitForHomePage());
  const qvtest::DrawingHost host;
  intake().receiveMemoryWarning();
  auto title = ui::Label::create({0, 0, 200, 20});
  title->setText("丰田卡罗拉 2017款 1.5L");
  ui::snapshotView(*title, 2);
  // Without pages read in by the frame, the wait for zero below would prove nothing.
  ASSERT_GT(residentFontFileKb(), 0) << "the frame read its fonts' files";

  ui::noteFrameShown();
  // Waits up to five seconds, since the pages need not be gone when noteFrameShown returns.
  EXPECT_TRUE(qvtest::runUntil([] { return residentFontFileKb() == 0; }, 5));
}

TEST_F(IntakeTest, ShortcutsRouteOnlyAfterTheFirstTripToTheBackground) {
  signIn(1);
  launchApplication();
  passLaunchHost();
  const device::ShortcutItem store{"com.quorvane.dealer.Store", "我的店铺", "", ""};
  // The choice is answered with true although nothing opens, so the answer does not tell whether
  // it was routed.
  EXPECT_EQ(intake().chooseShortcut(store), true);
  qvtest::advance(0.5);
  EXPECT_EQ(navigatorStack(), (Names{"TQMainView"}));

  intake().enterBackground();
  // Back in the foreground the shortcut still routes: having once been in the background is
  // enough, unlike for links, whose turn ends with activation.
  intake().enterForeground();
  EXPECT_EQ(intake().chooseShortcut(store), true);
  qvtest::advance(0.5);
  EXPECT_EQ(navigatorStack(), (Names{"TQMainView", "TQShopViewController"}));
}

// The same payload is sent twice, so only the state of the application decides between banner and
// route.
TEST_F(IntakeTest, PushesShowABannerWhileActiveAndRouteFromTheBackground) {
  signIn(1);
  launchApplication();
  passLaunchHost();
  const base::Json wallet = {{"t", 4}, {"st", 1}, {"aps", {{"alert", "钱包到账"}}}};
  intake().receiveRemoteNotification(wallet);
  EXPECT_TRUE(AppDelegate::sharedAppDelegate()->isAlert());
  auto banner = TQAppLaunchHandler::sharedHandler()->miniNoti();
  ASSERT_TRUE(banner);
  // While the application is active the push must not take the user off the current screen.
  EXPECT_EQ(countOf("TQWalletController"), 0u);
  qvtest::advance(3);

  intake().enterBackground();
  intake().receiveRemoteNotification(wallet, true);
  qvtest::advance(0.5);
  // Exactly one wallet: the push received while active was not kept and routed later.
  EXPECT_EQ(countOf("TQWalletController"), 1u);
  EXPECT_FALSE(AppDelegate::sharedAppDelegate()->isAlert()) << "cleared on activation";
}

// Covers the ways a push can lack a text: no "aps", no "alert", an empty or blank one, and one
// that is a number. None of them may show a banner or open a screen.
TEST_F(IntakeTest, APushWithoutTextWhileActiveShowsNoBanner) {
  signIn(1);
  launchApplication();
  passLaunchHost();
  const struct {
    const char* name;
    base::Json payload;
  } silent[] = {
      {"no aps", {{"t", 3}, {"st", 4}, {"args", {{"ext", "123"}}}}},
      {"badge only", {{"t", 3}, {"st", 4}, {"aps", {{"badge", 2}}}}},
      {"empty alert", {{"t", 3}, {"st", 4}, {"aps", {{"alert", ""}}}}},
      {"blank alert", {{"t", 3}, {"st", 4}, {"aps", {{"alert", " \n "}}}}},
      {"alert not a text", {{"t", 3}, {"st", 4}, {"aps", {{"alert", 7}}}}},
  };
  for (const auto& push : silent) {
    SCOPED_TRACE(push.name);
    intake().receiveRemoteNotification(push.payload);
    qvtest::advance(0.5);
    EXPECT_FALSE(TQAppLaunchHandler::sharedHandler()->miniNoti());
    EXPECT_EQ(navigatorStack(), (Names{"TQMainView"})) << "no banner and no route";
  }

  // Carries the same "t" and "st" as the silent pushes, so the text alone makes the difference.
  // The blanks around it are trimmed for the title.
  intake().receiveRemoteNotification({{"t", 3}, {"st", 4}, {"aps", {{"alert", " 新的车源 "}}}});
  auto banner = TQAppLaunchHandler::sharedHandler()->miniNoti();
  ASSERT_TRUE(banner);
  qvtest::advance(0.3);
  EXPECT_TRUE(banner->isShowing());
  EXPECT_EQ(banner->titleLabel()->text(), "新的车源");
  // A banner on show is listed in the navigator's stack too, so the stack checks above would also
  // have caught one.
  EXPECT_EQ(countOf("BannerView"), 1u);
}

TEST_F(IntakeTest, PushTokenRegistersTheDeviceOnceThenOnlyChanges) {
  const std::string regUser = "/wdx/v1/Push/regUser.ashx";
  const std::string regPush = "/wdx/v1/Push/regPush.ashx";
  // Waits for the answers, picks out the push requests and clears the record, so that each step
  // sees only its own.
  auto pushRequests = [&] {
    EXPECT_TRUE(waitForAnswers());
    Names paths;
    for (const auto& request : server.requests()) {
      if (request.path.find("/Push/") != std::string::npos) paths.push_back(request.path);
    }
    server.clearRequests();
    return paths;
  };
  // The first token of a start: the device, then the pushes.
  launchApplication();
  passLaunchHost();
  ASSERT_TRUE(waitForRequests(regPush));
  auto paths = pushRequests();
  EXPECT_EQ(paths.back(), regPush);
  // The device is registered before the pushes: it is among the requests, and the last one is the
  // push registration.
  EXPECT_NE(std::find(paths.begin(), paths.end(), regUser), paths.end());
  const auto token = KZCacheManager::sharedCacheManagerForApp()->currentToken();
  ASSERT_TRUE(token && !token->empty());
  // The token is cached as lower-case hexadecimal, two digits a byte.
  EXPECT_EQ(token->find_first_not_of("0123456789abcdef"), std::string::npos) << *token;
  ASSERT_TRUE(TQCacheManager::currentPushStatus());
  // Turned back into bytes, so that the very same token can be delivered again: "ab01ff" would
  // give AB, 01, FF.
  std::vector<unsigned char> bytes;
  for (size_t i = 0; i + 1 < token->size(); i += 2) {
    bytes.push_back(static_cast<unsigned char>(std::stoi(token->substr(i, 2), nullptr, 16)));
  }

  // The known token sends nothing. With the stored push status gone, the same token registers
  // device and pushes anew. A changed token registers the pushes alone and replaces the cached
  // one.
  struct Step {
    std::vector<unsigned char> token;
    bool forgetPushStatus;
    Names requests;
    const char* cached;
  } steps[] = {
      {bytes, false, {}, token->c_str()},
      {bytes, true, {regUser, regPush}, token->c_str()},
      {{0xAB, 0x01, 0xFF}, false, {regPush}, "ab01ff"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.cached);
    if (step.forgetPushStatus)
      base::UserDefaults::standardUserDefaults().removeObjectForKey("kConfigPushStatus");
    intake().deliverDeviceToken(step.token);
    // A step that expects no request has nothing to wait for here; pushRequests then shows that
    // none came.
    if (!step.requests.empty()) {
      ASSERT_TRUE(waitForRequests(step.requests.back()));
    }
    EXPECT_EQ(pushRequests(), step.requests);
    EXPECT_EQ(KZCacheManager::sharedCacheManagerForApp()->currentToken(), step.cached);
  }
}

// Only a user of type 1 who is not on the shop tab is logged in again. The version check and the
// online configuration are asked for in all three cases, in that order.
TEST_F(IntakeTest, ActivationRenewsTheDealersLoginOffTheShopTabThenChecksAndRefreshes) {
  const std::string login = "/wdx/v1/dealer/userlogin.ashx";
  struct Case {
    long long userType;
    bool onShopTab;
    bool logsIn;
  } cases[] = {{1, false, true}, {1, true, false}, {2, false, false}};
  for (const auto& c : cases) {
    // The renewed login answers the same user.
    server.on(
        "POST", login,
        qvtest::Reply::json(R"({"returncode":0,"result":{"userid":1001,"userkey":"k","type":)" +
                            std::to_string(c.userType) + "}}"));
    SCOPED_TRACE(testing::Message() << c.userType << (c.onShopTab ? " shop" : " home"));
    // A sandbox of its own keeps the login and the settings of one case from the next.
    freshSandbox("activation" + std::to_string(c.userType) + (c.onShopTab ? "s" : "h"));
    signIn(c.userType);
    // The renewal logs in with this stored account.
    TQLoginModel::saveLoginInfoWithAccount("dealer01", "secret");
    launchApplication();
    passLaunchHost();
    if (c.onShopTab) TQMainView::sharedMainView()->obTab()->selectItemAtIndex(4);
    signIn(c.userType);  // whatever the launch's own renewal left
    intake().enterBackground();
    // Cleared after the launch and before the activation, so that only what the activation does is
    // counted.
    server.clearRequests();
    analytics().clear();
    intake().enterForeground();
    Names calls;
    // Other analytics records are passed over; the two kinds kept have to come in this order.
    for (const auto& record : analytics().records()) {
      if (record.kind == "checkUpdate" || record.kind == "updateOnlineConfig")
        calls.push_back(record.kind);
    }
    EXPECT_EQ(calls, (Names{"checkUpdate", "updateOnlineConfig"}));
    EXPECT_EQ(
        qvtest::runUntil([&] { return !server.requestsFor(login).empty(); }, c.logsIn ? 5 : 1),
        c.logsIn);
  }
}

TEST_F(IntakeTest, TheScreenHiddenAtResigningShowsAgainWhateverTookTheApplicationAway) {
  signIn(1);
  launchApplication();
  passLaunchHost();
  auto navigator = MainViewController::sharedVCMain();
  auto wallet = TQWalletView::create(navigator->vMain()->bounds());
  navigator->openView(wallet, 0, 0);
  qvtest::advance(0.5);
  // Takes away the page views of the launch and of opening the wallet, so that the checks below
  // see only what follows.
  takePageViews();

  intake().resignActive();  // the notification centre pulled down
  EXPECT_EQ(takePageViews(), (Names{"end TQWalletView"}));
  intake().becomeActive();
  EXPECT_EQ(takePageViews(), (Names{"begin TQWalletView"}));

  intake().enterBackground();
  intake().enterForeground();
  // A trip to the background also gives one end and one begin, not a pair for each stage of
  // leaving and coming back.
  EXPECT_EQ(takePageViews(), (Names{"end TQWalletView", "begin TQWalletView"}));
}

class SignOutTest : public ShellTest {};

// The sender of the sign-out decides message and tab. An expired login reported by the server
// keeps the shop tab and says so, a changed password goes to the first tab and asks for a new
// login, and signing out in the settings shows no toast. In each case the login screen lies on top
// of the screen that was open.
TEST_F(SignOutTest, EachSenderGetsItsMessageAndTheLoginRisesOverTheCurrentScreen) {
  struct Case {
    const char* sender;
    const char* message;  // "" when the toast is hidden
    int selectedTab;
  } cases[] = {
      {"server", AppDelegate::kLoginExpiredText, 4},
      {"TQUpdatePassword", AppDelegate::kSignInAgainText, 0},
      {"TQSetUpView", "", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sender);
    freshSandbox(std::string("signout-") + c.sender);
    signIn(1);
    launchApplication();
    passLaunchHost();
    // Starts on tab 4 in each case, so that ending on 0 is a real change and ending on 4 shows
    // that the tab was left alone.
    TQMainView::sharedMainView()->obTab()->selectItemAtIndex(4);
    auto navigator = MainViewController::sharedVCMain();
    std::shared_ptr<TQView> screen;
    if (std::string(c.sender) == "TQUpdatePassword") {
      screen = TQUpdatePassword::create(navigator->vMain()->bounds(), false);
    } else {
      screen = TQSetUpView::create(navigator->vMain()->bounds());
    }
    navigator->openView(screen, 0, 0);
    qvtest::advance(0.5);
    if (std::string(c.sender) == "server") {
      // The answer to an ordinary push registration carries the code for an expired login, so the
      // sign-out begins on its own and not with a notification from the test.
      server.on("POST", "/wdx/v1/Push/regPush.ashx",
                qvtest::Reply::json(R"({"returncode":2049005,"message":"expired"})"));
      navigator->registPush();
      ASSERT_TRUE(qvtest::runUntil([] { return !UserInfoModel::loadModel(); }, 5));
      // A later case's own push registration, however late it comes, must not sign it out.
      server.on("POST", "/wdx/v1/Push/regPush.ashx",
                qvtest::Reply::json(R"({"returncode":0,"message":"","result":{}})"));
      qvtest::advance(0.01);
    } else {
      const void* sender = screen.get();
      // The sender travels as a bare address. In a class with several bases the address of its
      // TQView part can differ from that of the whole object, so the pointer is first cast to the
      // screen's own class.
      if (auto change = std::dynamic_pointer_cast<TQUpdatePassword>(screen)) sender = change.get();
      if (auto setUp = std::dynamic_pointer_cast<TQSetUpView>(screen)) sender = setUp.get();
      base::NotificationCenter::defaultCenter().post(AppDelegate::kLogoutNotification, sender);
    }
    EXPECT_FALSE(UserInfoModel::loadModel());
    EXPECT_EQ(UserInfoModel::currentUserType(), 0);
    EXPECT_EQ(TQMainView::sharedMainView()->selectedIndex(), c.selectedTab);
    qvtest::advance(0.5);
    if (*c.message) {
      EXPECT_TRUE(ui::ProgressHUD::isVisible());
      EXPECT_EQ(ui::ProgressHUD::status(), c.message);
    } else {
      EXPECT_FALSE(ui::ProgressHUD::isVisible()) << ui::ProgressHUD::status().value_or("");
    }
    const auto stack = navigatorStack();
    // At least the main view, the open screen and the login; it also guards the access to the last
    // but one below.
    ASSERT_GE(stack.size(), 3u);
    EXPECT_EQ(stack.back(), "TQLoginViewController");
    EXPECT_EQ(stack[stack.size() - 2], screen->className()) << "the screens below stay";
  }
}

// Feeds configurations straight to the callback and reads back the stored flags, counting the
// notifications that go with the transport flag.
TEST_F(SignOutTest, OnlineSwitchesStoreTheLogAgentAndTransportFlags) {
  launchApplication();
  passLaunchHost();
  auto delegate = AppDelegate::sharedAppDelegate();
  auto& defaults = base::UserDefaults::standardUserDefaults();
  int posts = 0;
  base::NotificationCenter::defaultCenter().addObserver(
      delegate, AppDelegate::kTurnOnRuruduNotification, nullptr,
      [&posts](const base::Notification&) { ++posts; });

  // The stored flag is the reverse of the sent one: "0" stores true, "1" stores false. An empty
  // text does not turn it on either.
  delegate->onlineConfigCallBack({{"onStopCollectAgent", "0"}});
  EXPECT_TRUE(defaults.boolForKey("onStopCollectAgent"));
  delegate->onlineConfigCallBack({{"onStopCollectAgent", "1"}});
  EXPECT_FALSE(defaults.boolForKey("onStopCollectAgent"));
  delegate->onlineConfigCallBack({{"onStopCollectAgent", ""}});
  EXPECT_FALSE(defaults.boolForKey("onStopCollectAgent"));

  // Switched on from version 3.10 upwards: 3.9 stays off, 3.10 and 3.11 are on.
  const std::string parameter = R"({"minver":"3.10","on":1})";
  struct Case {
    const char* version;
    bool on;
  } cases[] = {{"3.9", false}, {"3.10", true}, {"3.11", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    base::Bundle::setInfoValuesForCurrentSandbox({{base::Bundle::kShortVersionKey, c.version}});
    // Starts from the opposite value, so the expected one can only come from the callback.
    defaults.setBool(!c.on, "turnOnRurUdu");
    posts = 0;
    delegate->onlineConfigCallBack({{"turnOnRurUdu", parameter}});
    EXPECT_EQ(defaults.boolForKey("turnOnRurUdu"), c.on);
    // Posted once whether the flag goes on or off.
    EXPECT_EQ(posts, 1);
  }
  posts = 0;
  // The last case above left the flag on, so finding it still on shows that the broken text did
  // not touch it.
  delegate->onlineConfigCallBack({{"turnOnRurUdu", "{minver: 3"}});
  EXPECT_TRUE(defaults.boolForKey("turnOnRurUdu")) << "text that is not JSON changes nothing";
  EXPECT_EQ(posts, 0);
  // The observer's block refers to the local counter, so it must not outlive this test.
  base::NotificationCenter::defaultCenter().removeObserver(delegate.get());
}

}  // namespace
