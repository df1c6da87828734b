#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/base/notification_center.h"
#include "platform/device/application.h"
#include "platform/device/services.h"
#include "platform/device/standin/application_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "tests/support/base/test_environment.h"

namespace {

using device::ApplicationState;

const char* stateName(ApplicationState state) {
  // Without a default label, a compiler can warn when a new enumerator has no name here; the
  // return at the end covers values outside the enumeration.
  switch (state) {
    case ApplicationState::Active:
      return "active";
    case ApplicationState::Inactive:
      return "inactive";
    case ApplicationState::Background:
      return "background";
  }
  return "";
}

// Writes every delegate call (with the state the application was in) into one log.
class LoggingDelegate : public device::ApplicationDelegate {
 public:
  std::vector<std::string> log;
  bool handleURLs = true;

  bool didFinishLaunching(const device::LaunchOptions& options) override {
    // Written without add(), so launch entries carry no state; " push" marks a launch whose
    // options hold a remote notification.
    log.push_back(std::string("didFinishLaunching") + (options.remoteNotification ? " push" : ""));
    return true;
  }
  void didBecomeActive() override { add("didBecomeActive"); }
  void willResignActive() override { add("willResignActive"); }
  void didEnterBackground() override { add("didEnterBackground"); }
  void willEnterForeground() override { add("willEnterForeground"); }
  void willTerminate() override { add("willTerminate"); }
  void didReceiveMemoryWarning() override { add("didReceiveMemoryWarning"); }
  bool openURL(const std::string& url, const std::string& source) override {
    add("openURL " + url + " from " + source);
    return handleURLs;
  }
  void performActionForShortcutItem(const device::ShortcutItem& item,
                                    std::function<void(bool)> completion) override {
    add("shortcut " + item.type);
    // Answered inside the call, so chooseShortcut can already return the value.
    completion(true);
  }
  void didReceiveRemoteNotification(const base::Json& payload) override {
    // A payload without "t" logs an empty name. A "t" that is not a string makes value() throw, so
    // the pushes sent here use strings.
    add("push " + payload.value("t", std::string()));
  }
  void didReceiveLocalNotification(const device::LocalNotification& n) override {
    add("local " + n.alertBody);
  }
  void didRegisterUserNotificationSettings(const device::UserNotificationSettings& s) override {
    add("settings " + std::to_string(s.types));
  }
  void didRegisterForRemoteNotifications(const std::vector<unsigned char>& token) override {
    // Just the length is logged, which keeps the expectations independent of the token's bytes.
    add("token " + std::to_string(token.size()));
  }
  void didFailToRegisterForRemoteNotifications(const base::Error& error) override {
    add("token failed " + std::to_string(error.code));
  }

 private:
  void add(std::string entry) {
    // The state is read at the moment of the call, so an entry such as "willResignActive
    // (inactive)" also proves that the state changed before the delegate was told.
    log.push_back(entry + " (" + stateName(device::Services::application()->applicationState()) +
                  ")");
  }
};

// Installs the logging delegate before each test, which then launches the application itself if it
// needs to.
class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app().setDelegate(delegate);
    for (const char* name : {device::kApplicationDidBecomeActiveNotification,
                             device::kApplicationWillResignActiveNotification,
                             device::kApplicationDidEnterBackgroundNotification,
                             device::kApplicationWillEnterForegroundNotification,
                             device::kApplicationDidReceiveMemoryWarningNotification}) {
      tokens.push_back(base::NotificationCenter::defaultCenter().observe(
          this, name, nullptr,
          [this](const base::Notification& n) { delegate->log.push_back("notice " + n.name); }));
    }
  }
  device::ApplicationStandIn& app() { return device::StandIns::application(); }
  // Returns the entries so far and leaves an empty log behind.
  std::vector<std::string> takeLog() { return std::exchange(delegate->log, {}); }

  std::shared_ptr<LoggingDelegate> delegate = std::make_shared<LoggingDelegate>();
  std::vector<base::ObserverToken> tokens;
};

TEST_F(ApplicationTest, LaunchByURLOpensItAfterLaunchingAndBeforeBecomingActive) {
  device::LaunchOptions options;
  options.url = "tesmarin://launch";
  options.sourceApplication = "com.example.browser";
  EXPECT_TRUE(app().launch(options));
  // The URL arrives while the application is still inactive, so a delegate handles it before it is
  // told that it became active.
  EXPECT_EQ(takeLog(), (std::vector<std::string>{
                           "didFinishLaunching",
                           "openURL tesmarin://launch from com.example.browser (inactive)",
                           "didBecomeActive (active)",
                           "notice UIApplicationDidBecomeActiveNotification",
                       }));
}

TEST_F(ApplicationTest, TripToTheBackgroundAndBackFollowsThePhonesOrder) {
  app().launch();
  // Discards the launch entries, so the expected list holds the round trip alone.
  takeLog();
  app().enterBackground();
  app().enterForeground();
  // Four steps give eight entries: in each step the delegate comes first, then the notice. Both
  // directions pass through the inactive state.
  EXPECT_EQ(takeLog(), (std::vector<std::string>{
                           "willResignActive (inactive)",
                           "notice UIApplicationWillResignActiveNotification",
                           "didEnterBackground (background)",
                           "notice UIApplicationDidEnterBackgroundNotification",
                           "willEnterForeground (inactive)",
                           "notice UIApplicationWillEnterForegroundNotification",
                           "didBecomeActive (active)",
                           "notice UIApplicationDidBecomeActiveNotification",
                       }));
}

// A warning in the background leaves the application there: the delegate hears it, then the notice.
TEST_F(ApplicationTest, MemoryWarningReachesTheDelegateBeforeItsNotice) {
  app().launch();
  // The warning has to come while the application is in the background, to show that it does not
  // bring it forward.
  app().enterBackground();
  takeLog();
  app().receiveMemoryWarning();
  EXPECT_EQ(takeLog(), (std::vector<std::string>{
                           "didReceiveMemoryWarning (background)",
                           "notice UIApplicationDidReceiveMemoryWarningNotification",
                       }));
}

TEST_F(ApplicationTest, URLsAndShortcutsFromTheBackgroundArriveBetweenForegroundAndActive) {
  app().launch();
  app().enterBackground();
  takeLog();
  EXPECT_TRUE(app().openURLFromApplication("wx123://pay", "com.tencent.xin"));
  // Opening the URL brought the application to the front, so it must go back before the shortcut
  // can be tried from the background.
  app().enterBackground();
  // The inner value is what the delegate passed to its completion; the optional can also say that
  // no answer was given.
  EXPECT_EQ(app().chooseShortcut({"com.quorvane.dealer.SaleCar", "发车"}),
            std::optional<bool>(true));

  std::vector<std::string> log;
  for (auto& entry : takeLog()) {
    // rfind with position 0 tests the start of the entry, so the notices drop out and the delegate
    // calls remain.
    if (entry.rfind("notice", 0) != 0) log.push_back(entry);
  }
  EXPECT_EQ(log, (std::vector<std::string>{
                     "willEnterForeground (inactive)",
                     "openURL wx123://pay from com.tencent.xin (inactive)",
                     "didBecomeActive (active)",
                     "willResignActive (inactive)",
                     "didEnterBackground (background)",
                     "willEnterForeground (inactive)",
                     "shortcut com.quorvane.dealer.SaleCar (inactive)",
                     "didBecomeActive (active)",
                 }));
}

TEST_F(ApplicationTest, PushIsDeliveredByStateAndTap) {
  app().launch();
  takeLog();
  app().receiveRemoteNotification({{"t", "active"}});
  // An active application gets the push directly, with no change of state around it.
  EXPECT_EQ(takeLog(), std::vector<std::string>{"push active (active)"});

  app().enterBackground();
  takeLog();
  // The false means that the user does not tap the notification: the delegate hears nothing, yet
  // the badge in the payload is applied.
  app().receiveRemoteNotification({{"t", "unseen"}, {"aps", {{"alert", "hi"}, {"badge", 3}}}},
                                  false);
  EXPECT_TRUE(takeLog().empty());
  EXPECT_EQ(app().applicationIconBadgeNumber(), 3);

  // Tapped by default, so the application comes forward and gets the push on the way.
  app().receiveRemoteNotification({{"t", "tapped"}});
  std::vector<std::string> log = takeLog();
  // Guards the indexes below: entry 0 is the foreground call, entry 1 its notice and entry 2 the
  // push, still before the application is active.
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[0], "willEnterForeground (inactive)");
  EXPECT_EQ(log[2], "push tapped (inactive)");
  EXPECT_EQ(app().applicationState(), ApplicationState::Active);
}

TEST_F(ApplicationTest, LaunchByPushCarriesItOnlyInTheOptions) {
  device::LaunchOptions options;
  options.remoteNotification = base::Json{{"t", "3"}};
  app().launch(options);
  std::vector<std::string> log = takeLog();
  EXPECT_EQ(log.front(), "didFinishLaunching push");
  // Counts entries that begin with "push". The launch entry merely ends with it, so 0 shows that
  // the payload was not delivered a second time.
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](auto& e) { return e.rfind("push", 0) == 0; }),
            0);
}

TEST_F(ApplicationTest, PushTokenArrivesLaterOnTheMainLoop) {
  app().launch();
  takeLog();
  device::Services::application()->registerForRemoteNotifications();
  // Looks at the log without emptying it, before the main loop has had a chance to run.
  EXPECT_TRUE(delegate->log.empty()) << "the token must not arrive inside the registration call";
  qvtest::drainMainLoop();
  EXPECT_EQ(takeLog(), std::vector<std::string>{"token 32 (active)"});
  EXPECT_TRUE(device::Services::application()->isRegisteredForRemoteNotifications());

  // From here on a registration ends in the failure callback, which also waits for the main loop.
  app().setRemoteRegistrationFailure(base::Error("NSCocoaErrorDomain", 3010));
  device::Services::application()->registerForRemoteNotifications();
  qvtest::drainMainLoop();
  EXPECT_EQ(takeLog(), std::vector<std::string>{"token failed 3010 (active)"});
  // Counts requests rather than successes, so the failed one is included.
  EXPECT_EQ(app().remoteRegistrationCount(), 2);
}

TEST_F(ApplicationTest, NotificationSettingsFollowTheUsersAnswer) {
  auto application = device::Services::application();
  application->registerUserNotificationSettings({7, {}});
  qvtest::drainMainLoop();
  EXPECT_EQ(application->currentUserNotificationSettings().types, 7u);

  app().setNotificationsAllowed(false);
  application->registerUserNotificationSettings({7, {}});
  qvtest::drainMainLoop();
  // A refusal leaves no types granted, replacing the 7 from the earlier answer.
  EXPECT_EQ(application->currentUserNotificationSettings().types, 0u);
  // The application was not launched in this test, hence the inactive state in both entries.
  EXPECT_EQ(takeLog(),
            (std::vector<std::string>{"settings 7 (inactive)", "settings 0 (inactive)"}));
  // Both requests are kept as they were made, including the refused one.
  EXPECT_EQ(app().requestedNotificationSettings().size(), 2u);
}

TEST_F(ApplicationTest, BackgroundTaskExpiresWhenTheAllowanceRunsOut) {
  app().launch();
  auto application = device::Services::application();
  int expired = 0;
  // Declared before the handler that captures it by reference. The handler runs later, when the
  // identifier returned by beginBackgroundTask is already stored here.
  device::BackgroundTaskIdentifier task = device::kInvalidBackgroundTask;
  task = application->beginBackgroundTask([&] {
    ++expired;
    application->endBackgroundTask(task);
  });
  EXPECT_NE(task, device::kInvalidBackgroundTask);
  app().enterBackground();
  // One second short of the allowance: nothing may have expired, and about 1 second must remain.
  // The tolerance absorbs floating-point error in the clock.
  qvtest::advance(device::ApplicationStandIn::kBackgroundAllowance - 1);
  EXPECT_EQ(expired, 0);
  EXPECT_NEAR(application->backgroundTimeRemaining(), 1, 1e-6);
  qvtest::advance(1);
  EXPECT_EQ(expired, 1);
  // The handler ended its own task, so none is left running.
  EXPECT_EQ(app().runningBackgroundTaskCount(), 0u);
}

TEST_F(ApplicationTest, ReturningToTheForegroundKeepsBackgroundTasksAlive) {
  app().launch();
  int expired = 0;
  device::Services::application()->beginBackgroundTask([&] { ++expired; });
  app().enterBackground();
  qvtest::advance(60);
  app().enterForeground();
  // 60 seconds in the background plus a full allowance afterwards exceeds the limit, so the task
  // would expire here if returning to the front had not stopped the countdown.
  qvtest::advance(device::ApplicationStandIn::kBackgroundAllowance);
  EXPECT_EQ(expired, 0);
  // Still counted because nothing ended it; coming back to the foreground does not do so.
  EXPECT_EQ(app().runningBackgroundTaskCount(), 1u);
}

TEST_F(ApplicationTest, LocalNotificationsFireByTheClock) {
  app().launch();
  takeLog();
  auto application = device::Services::application();
  device::LocalNotification soon;
  soon.alertBody = "soon";
  soon.fireDate = base::now() + 10;
  soon.userInfo = {{"t", 100}};
  // A copy made before scheduling, so the two notifications differ just in the fields set below
  // and must still receive different identifiers.
  device::LocalNotification later = soon;
  later.alertBody = "later";
  later.fireDate = base::now() + 100;
  later.applicationIconBadgeNumber = 2;
  application->scheduleLocalNotification(soon);
  application->scheduleLocalNotification(later);
  auto scheduled = application->scheduledLocalNotifications();
  ASSERT_EQ(scheduled.size(), 2u);
  EXPECT_NE(scheduled[0].identifier, scheduled[1].identifier);
  EXPECT_EQ(scheduled[0].userInfo["t"], 100);

  // Lands exactly on the first fire date; the second is still 90 seconds away.
  qvtest::advance(10);
  EXPECT_EQ(takeLog(), std::vector<std::string>{"local soon (active)"});
  app().enterBackground();
  qvtest::advance(90);
  // 10 + 90 seconds reaches the second fire date in the background, where the notification is
  // presented. The count of 1 shows that the one delivered to the active application is not among
  // them.
  EXPECT_EQ(app().presentedLocalNotifications().size(), 1u);
  EXPECT_EQ(app().applicationIconBadgeNumber(), 2);
  // A notification that has fired leaves the schedule.
  EXPECT_TRUE(application->scheduledLocalNotifications().empty());
}

TEST_F(ApplicationTest, CancelledLocalNotificationNeverFires) {
  app().launch();
  takeLog();
  auto application = device::Services::application();
  device::LocalNotification n;
  n.alertBody = "x";
  n.fireDate = base::now() + 5;
  application->scheduleLocalNotification(n);
  // The identifier is read back from the schedule, as the local n was not given one. at(0) throws
  // if the schedule is empty, which fails the test cleanly.
  application->cancelLocalNotification(application->scheduledLocalNotifications().at(0).identifier);
  // Goes past the fire date at 5 seconds, so silence means that it was cancelled and not merely
  // that it is not due.
  qvtest::advance(10);
  EXPECT_TRUE(takeLog().empty());
}

TEST_F(ApplicationTest, OpensOnlyURLsThatAnApplicationTakes) {
  // Makes the "baidumap" rows openable; "iosamap" is left out on purpose as the scheme nobody
  // takes.
  app().installApplication("baidumap");
  struct Case {
    const char* url;
    bool phone;
    bool pad;
  };
  // The last two columns are the expected answers on a phone and on a pad. They differ for the
  // calling schemes alone, and the upper-case row shows that the case of a scheme does not matter.
  const Case cases[] = {
      {"https://m.example.com/a", true, true},
      {"tel://13800138000", true, false},
      {"TELPROMPT://10086", true, false},
      {"prefs:root", true, true},
      {"baidumap://map/direction?x=1", true, true},
      {"iosamap://navi", false, false},
      {"no scheme here", false, false},
      {"://missing", false, false},
  };
  for (const auto& c : cases) {
    // The streamed URL names the failing row, since the rows share one line of code.
    EXPECT_EQ(device::Services::application()->canOpenURL(c.url), c.phone) << c.url;
  }
  device::DeviceProfile pad;
  pad.idiom = device::UserInterfaceIdiom::Pad;
  pad.model = "iPad";
  // Swapping the profile must change the answers of the same application object without a restart.
  device::Services::setProfile(pad);
  for (const auto& c : cases) {
    EXPECT_EQ(device::Services::application()->canOpenURL(c.url), c.pad) << c.url;
  }
  EXPECT_FALSE(device::Services::application()->openURL("iosamap://navi"));
  EXPECT_TRUE(device::Services::application()->openURL("baidumap://map"));
  auto opened = app().openedURLs();
  // The refused attempt is recorded along with the successful one, while the canOpenURL questions
  // above leave no trace.
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_FALSE(opened[0].opened);
  EXPECT_TRUE(opened[1].opened);
}

TEST_F(ApplicationTest, SuspendSendsTheApplicationHome) {
  app().launch();
  device::Services::application()->suspend();
  // suspend() only asks: the state stays active until the main loop runs, so the caller can finish
  // its work first.
  EXPECT_EQ(app().applicationState(), ApplicationState::Active);
  qvtest::drainMainLoop();
  EXPECT_EQ(app().applicationState(), ApplicationState::Background);
  EXPECT_EQ(app().suspendCount(), 1);
}

TEST_F(ApplicationTest, TestsReplaceTheApplicationInOneLine) {
  auto fake = std::make_shared<device::ApplicationStandIn>();
  device::Services::setApplication(fake);
  EXPECT_EQ(device::Services::application(), fake);
  device::Services::setApplication(nullptr);
  EXPECT_EQ(device::Services::application().get(), &app());
}

}  // namespace
