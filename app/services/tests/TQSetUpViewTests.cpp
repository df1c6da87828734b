// The settings screen: rows and logout by user type, what each row opens and reports, the image
// cache's size and clearing (sparing the photos of stored drafts, and never a no-op while the
// size is still being measured), and the logout that names the screen; the about screen's image
// and its hidden entry.

#include <gtest/gtest.h>

#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/photos/CarDrafts.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/services/TQAboutUs.h"
#include "app/services/TQSetUpView.h"
#include "app/services/tests/ServicesScreenTest.h"
#include "app/uikit/ImageUtil.h"
#include "app/uikit/ShellSlots.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/bundle.h"
#include "platform/base/files.h"
#include "platform/base/notification_center.h"
#include "platform/base/sandbox.h"
#include "platform/device/services.h"
#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"
#include "tests/support/base/test_environment.h"

namespace {

using servicestest::ServicesScreenTest;

// Opens the settings and about screens, taps their rows and buttons, and checks the navigator's
// stack, the analytics, the toasts and the image files left on disk. SetUpTest holds the open
// settings screen and finds its rows; SetUpCacheTest adds a stored draft and five image files
// before each test. The cache's size arrives some time after the screen opens, so the tests either
// wait for it or deliberately act before it. A test gives up its own reference to a screen before
// checking that the screen is freed.
constexpr std::size_t kPhotoBytes = 100 * 1024;

class SetUpTest : public ServicesScreenTest {
 protected:
  // The events of the opening are left in place, so a test that compares analytics first calls
  // takeAnalytics().
  TQSetUpView& openSetUp() {
    screen = TQSetUpView::create(navigator->vMain()->bounds());
    open(screen);
    return *screen;
  }
  std::vector<std::shared_ptr<ui::Button>> rows() {
    std::vector<std::shared_ptr<ui::Button>> found;
    // Probes ten tags, twice the longest list expected here, and skips those without a button. The
    // rows come back in tag order, which the title comparison relies on.
    for (int tag = TQSetUpView::kFirstRowTag; tag < TQSetUpView::kFirstRowTag + 10; ++tag) {
      if (auto row = std::dynamic_pointer_cast<ui::Button>(driver().findByTag(tag)))
        found.push_back(row);
    }
    return found;
  }
  // Clears the old toast before the tap and lets a second pass after it, so that an opened screen
  // has finished coming in.
  void tapRow(const std::string& title) {
    settleToast();
    driver().tap(driver().findOne<ui::Button>(title));
    qvtest::advance(1);
    harness->settle();
  }
  std::string cacheText() { return screen->labCache()->text().value_or(""); }
  // Moves the fixture's reference out, since the view could not be freed while `screen` held it.
  void closeSetUp() {
    std::shared_ptr<TQView> view = std::move(screen);
    closeAndCheckFreed(std::move(view));
  }

  std::shared_ptr<TQSetUpView> screen;
};

TEST_F(SetUpTest, RowsAndLogoutFollowTheUserType) {
  struct Case {
    int type;
    std::vector<std::string> titles;
    double blockHeight;
    std::optional<std::string> logout;
  };
  // Each row adds 45 to the block: five rows make 225 and three make 135. Only type 1 has the
  // notification and password rows, and type 0 has no logout.
  const Case cases[] = {
      {1, {"消息通知", "修改密码", "清理缓存", "检查更新", "关于我们"}, 225, "退出当前账号"},
      {2, {"清理缓存", "检查更新", "关于我们"}, 135, "退出当前账号"},
      {3, {"清理缓存", "检查更新", "关于我们"}, 135, "退出当前手机号"},
      {0, {"清理缓存", "检查更新", "关于我们"}, 135, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    // The user type has to be set before the screen is created for its rows to follow it.
    signIn(c.type);
    openSetUp();
    std::vector<std::string> titles;
    for (const auto& row : rows())
      titles.push_back(row->titleForState(ui::ControlState::Normal).value_or(""));
    EXPECT_EQ(titles, c.titles);
    EXPECT_EQ(rows().back()->superview()->frame().height(), c.blockHeight);
    for (const char* logout : {"退出当前账号", "退出当前手机号"}) {
      auto button = driver().find<ui::Button>(logout);
      // An empty optional equals no text, so type 0 expects both buttons to be absent, and type 3
      // expects only the one naming the phone number.
      EXPECT_EQ(button != nullptr, c.logout == logout) << logout;
      if (button) {
        EXPECT_EQ(button->backgroundColor(), ui::Color::fromRGB(255, 74, 74));
      }
    }
    EXPECT_EQ(screen->labVersion()->text(),
              "当前为" + base::Bundle::mainBundle().shortVersion() + "版");
    closeSetUp();
  }
}

TEST_F(SetUpTest, RowsReportTheirTitleAfterTheBackEventAndOpenTheirScreens) {
  std::vector<bool> updateChecks;
  // Records the call in place of the shell's update check. The lambda refers to a local vector, so
  // the slot must be emptied again before the test returns.
  ShellSlots::slots().checkUpdateWithToast = [&](bool toast) { updateChecks.push_back(toast); };
  openSetUp();
  takeAnalytics();
  struct Case {
    const char* title;
    const char* opened;  // the screen on top afterwards
  };
  // The update check opens no screen, so the settings screen itself stays on top.
  const Case cases[] = {{"消息通知", "TQPushSettingView"},
                        {"修改密码", "TQUpdatePassword"},
                        {"关于我们", "TQAboutUs"},
                        {"检查更新", "TQSetUpView"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    tapRow(c.title);
    // The screen opened may report its own view after these.
    auto events = takeAnalytics();
    // Keeps the first two events. The min matters for a shorter list, which resize would otherwise
    // fill up with empty strings.
    events.resize(std::min<std::size_t>(events.size(), 2));
    EXPECT_EQ(events, (std::vector<std::string>{
                          "mineSettingBack",
                          std::string("mineSettingClick {\"text\":\"") + c.title + "\"}"}));
    EXPECT_EQ(stack().back(), c.opened);
    // Closes what the row opened until the settings screen is on top again; for the update check
    // the loop does not run.
    while (stack().back() != "TQSetUpView") {
      navigator->closeView(std::static_pointer_cast<TQView>(navigator->vMain()->subviews().back()),
                           0);
      qvtest::advance(1);
    }
    // Drops the events left over from this row and from closing its screen, so that the next case
    // starts empty.
    takeAnalytics();
  }
  // One call for four rows: only the update row uses the slot, and it asks for a toast.
  EXPECT_EQ(updateChecks, (std::vector<bool>{true}));
  ShellSlots::slots().checkUpdateWithToast = nullptr;

  settleToast();
  driver().tap(driver().findOne<ui::Button>("返回"));
  qvtest::advance(1);
  EXPECT_EQ(takeAnalytics(), (std::vector<std::string>{"mineSettingBack"}));
  EXPECT_EQ(stack(), (std::vector<std::string>{"TQView"}));
  std::weak_ptr<TQSetUpView> weak = screen;
  screen.reset();
  harness->settle();
  EXPECT_TRUE(weak.expired());
}

// A stored draft names two local photos; three downloaded images lie beside them.
class SetUpCacheTest : public SetUpTest {
 protected:
  void SetUp() override {
    SetUpTest::SetUp();
    // Filler bytes, not a real image; the tests look at a file's size and presence only.
    const std::vector<std::uint8_t> bytes(kPhotoBytes, 7);
    for (const char* name :
         {"local1700000000001.jpg", "local1700000000002.jpg", "http://img.example/a.jpg",
          "http://img.example/b.jpg", "http://img.example/c.jpg"})
      ASSERT_TRUE(TQCacheManager::saveImageWhitName(name, bytes));
    auto draft = std::make_shared<TQCarInfoEditModel>();
    draft->carid = -1700000000;
    // The draft names one local photo here and the other in localImgurls, so both fields must be
    // read to spare both. It also names a.jpg, which is a downloaded image and is cleared all the
    // same.
    draft->imgurls = "local1700000000001.jpg,http://img.example/a.jpg";
    draft->localImgurls = "local1700000000002.jpg";
    ASSERT_TRUE(storeCarDraft(draft).stored);
  }
  std::vector<std::string> imageFiles() {
    auto files = base::files::contentsOfDirectory(base::Sandbox::caches() + "/Image");
    std::sort(files.begin(), files.end());
    return files;
  }
  bool kept(const char* name) { return TQCacheManager::isExistsImage(name); }
};

TEST_F(SetUpCacheTest, ClearingSparesTheDraftsPhotosAndShowsWhatItRemoves) {
  openSetUp();
  // The size is measured away from the main thread, and the placeholder text stands until the
  // result is shown.
  ASSERT_TRUE(qvtest::runUntil([&] { return cacheText() != TQSetUpView::kMeasuringText; }));
  // Three files of 100 KiB are 307200 bytes, and divided by 1048576 that is 0.29. With the draft's
  // two photos it would be 0.49.
  EXPECT_EQ(cacheText(), "0.29MB") << "the three downloaded images only";

  tapRow("清理缓存");
  ASSERT_TRUE(qvtest::runUntil([&] { return toast() == "缓存清理成功"; }));
  EXPECT_EQ(cacheText(), TQSetUpView::kNoCacheText);
  // Of the five files saved in SetUp, the two local photos remain.
  EXPECT_EQ(imageFiles().size(), 2u);
  EXPECT_TRUE(kept("local1700000000001.jpg"));
  EXPECT_TRUE(kept("local1700000000002.jpg"));
  EXPECT_FALSE(kept("http://img.example/a.jpg"));

  // Nothing left to clear: the same message at once, and the photos stay.
  tapRow("清理缓存");
  // Read without waiting: tapRow cleared the earlier toast, so this one comes from the second tap.
  EXPECT_EQ(toast(), "缓存清理成功");
  EXPECT_EQ(imageFiles().size(), 2u);
  closeSetUp();

  // Opened again, the folder holding only the drafts' photos has no cache.
  openSetUp();
  ASSERT_TRUE(qvtest::runUntil([&] { return cacheText() != TQSetUpView::kMeasuringText; }));
  EXPECT_EQ(cacheText(), TQSetUpView::kNoCacheText);
  closeSetUp();
}

TEST_F(SetUpCacheTest, ATapWhileMeasuringClears) {
  screen = TQSetUpView::create(navigator->vMain()->bounds());
  // Opened directly, because the helper lets the screen settle and the size could be known by
  // then.
  navigator->openView(screen, 0, 0);
  // Laid out without running the main loop, so that the measurement, however quick its worker,
  // cannot have been shown yet.
  navigator->view()->layoutIfNeeded();
  ASSERT_EQ(cacheText(), TQSetUpView::kMeasuringText) << "the size is not known yet";
  // tapRow would not do here either, as it settles the toast first and could let the measurement
  // through.
  driver().tap(driver().findOne<ui::Button>("清理缓存"));
  ASSERT_TRUE(qvtest::runUntil([&] { return toast() == "缓存清理成功"; }));
  // Gives a measurement that finishes late its chance to overwrite the text before the text is
  // checked.
  qvtest::drainMainLoop();
  EXPECT_EQ(cacheText(), TQSetUpView::kNoCacheText) << "the stale measurement does not return";
  EXPECT_EQ(imageFiles().size(), 2u);
  closeSetUp();
}

TEST_F(SetUpTest, LogoutPostsTheSignOutNamingTheScreenAndCloses) {
  server.on("POST", "/wdx/v1/car/userexit.ashx",
            qvtest::Reply::json(R"({"returncode": 0, "message": "", "result": null})"));
  const void* sender = nullptr;
  int posted = 0;
  // Listens for the name without asking for a particular sender, so the check of the sender below
  // can really fail.
  auto token = base::NotificationCenter::defaultCenter().observe(
      this, "NotificationLogout", nullptr, [&](const base::Notification& notice) {
        ++posted;
        sender = notice.object;
      });
  openSetUp();
  // Taken while the screen is alive and later compared as an address only, never followed.
  const void* self = screen.get();
  settleToast();
  driver().tap(driver().findOne<ui::Button>("退出当前账号"));
  ASSERT_TRUE(qvtest::runUntil([&] { return posted == 1; }));
  EXPECT_EQ(sender, self);
  // The signed-in user is already gone from storage by the time the notification has arrived.
  EXPECT_EQ(UserInfoModel::loadModel(), nullptr);
  qvtest::advance(1);
  EXPECT_EQ(stack(), (std::vector<std::string>{"TQView"}));
  std::weak_ptr<TQSetUpView> weak = screen;
  // Logout closes the screen by itself, so the fixture only drops its reference and the weak one
  // must expire.
  screen.reset();
  harness->settle();
  EXPECT_TRUE(weak.expired());
}

// Adds nothing to the base fixture; each test creates and holds its own about screen.
class AboutUsTest : public ServicesScreenTest {};

TEST_F(AboutUsTest, TheLaunchImageFollowsTheScreenHeight) {
  // The heights 568, 667 and 736 have an image of their own; 480 gets the plain name.
  const std::pair<double, const char*> cases[] = {{568, "LaunchImage-700-568h"},
                                                  {667, "LaunchImage-800-667h"},
                                                  {736, "LaunchImage-800-Portrait-736h"},
                                                  {480, "LaunchImage"}};
  for (const auto& [height, name] : cases)
    EXPECT_EQ(ImageUtil::launchImageNameForHeight(height), name);

  auto about = TQAboutUs::create(navigator->vMain()->bounds());
  open(about);
  // Picks the image out by its height of 667, which ties this check to the height of the test's
  // screen.
  auto image = driver().findOne<ui::ImageView>(
      [](const ui::ImageView& view) { return view.frame().height() == 667; });
  EXPECT_EQ(image->center().y, about->bounds().height() / 2 - 10);
  EXPECT_EQ(about->btnStrip()->frame(),
            ui::Rect(0, about->bounds().height() - 44, about->bounds().width(), 44));
  closeAndCheckFreed(std::move(about));
}

TEST_F(AboutUsTest, TheSixthTapOnTheBottomStripOpensTheReportFromTheBottom) {
  auto about = TQAboutUs::create(navigator->vMain()->bounds());
  open(about);
  // The middle of the screen lies well above the strip, which covers only the bottom 44 points.
  const ui::Point middle = driver().screenPointOf(*about);
  for (int i = 0; i < 3; ++i) driver().tapAt(middle);  // elsewhere: not counted
  for (int tap = 1; tap <= 5; ++tap) {
    qvtest::advance(0.5);
    driver().tap(about->btnStrip());
  }
  // Five taps are counted and nothing opens; the three taps in the middle did not add to them.
  EXPECT_EQ(about->touchCount(), 5);
  EXPECT_EQ(stack().back(), "TQAboutUs");
  qvtest::advance(0.5);
  driver().tap(about->btnStrip());
  EXPECT_EQ(stack().back(), "TQTestView");
  // Opening the report sets the count back, so six new taps are needed to open it again.
  EXPECT_EQ(about->touchCount(), 0);
  // The report opens from the bottom, keeping the screens below.
  EXPECT_EQ(navigator->vMain()->subviews().size(), 3u);
  qvtest::advance(1);
  auto report = std::static_pointer_cast<TQView>(navigator->vMain()->subviews().back());
  // The report goes first, so that the about screen is on top again when it is closed and checked.
  navigator->closeView(report, 4);
  report.reset();
  closeAndCheckFreed(std::move(about));
}

}  // namespace
