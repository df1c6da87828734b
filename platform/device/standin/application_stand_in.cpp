/*
 * Keeps the application's activation state and turns intake calls into delegate calls, each state
 * change followed by its notification. Events that bring the application forward go through
 * comeToFront(), which delivers them between entering the foreground and becoming active.
 * Registration answers and suspends are posted to the main run loop, local notifications wait on
 * timers, and background tasks share one expiry request measured from the moment the background
 * was entered. Work that may outlive the object checks alive_ or is cancelled in the destructor.
 */
#include "platform/device/standin/application_stand_in.h"

#include <algorithm>
#include <limits>

#include "platform/base/clock.h"
#include "platform/base/notification_center.h"
#include "platform/base/run_loop.h"
#include "platform/base/timer.h"
#include "platform/device/services.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/device/standin/telephony_stand_in.h"
#include "platform/device/url_scheme.h"

namespace device {
namespace {

// Names the one delayed request for background expiry, so it can be cancelled without touching
// others made for this object.
const char* const kBackgroundExpiry = "backgroundExpiry";

// Schemes the system itself takes; telephone schemes only on devices that can call.
bool isSystemScheme(const std::string& scheme) {
  static const std::set<std::string> kSystem = {"http",      "https",         "mailto",
                                                "sms",       "prefs",         "app-settings",
                                                "itms-apps", "itms-services", "maps"};
  if (kSystem.count(scheme)) return true;
  return (scheme == "tel" || scheme == "telprompt") && Services::profile().canMakePhoneCalls();
}

std::vector<unsigned char> defaultDeviceToken() {
  std::vector<unsigned char> token(32);
  // The largest product is 31 * 7 = 217, so each value fits a byte. The token begins 0x5a, 0x5d
  // and is the same on every run, which lets tests compare it.
  for (size_t i = 0; i < token.size(); ++i) token[i] = static_cast<unsigned char>(0x5a ^ (i * 7));
  return token;
}

}  // namespace

ApplicationStandIn::ApplicationStandIn() : deviceToken_(defaultDeviceToken()) {}

ApplicationStandIn::~ApplicationStandIn() {
  *alive_ = false;
  // The expiry request captures this without the alive_ flag, so cancelling it here is what keeps
  // it from running on a destroyed object.
  base::cancelPreviousPerformRequests(this);
  for (auto& entry : scheduled_) entry.timer->invalidate();
}

void ApplicationStandIn::setDelegate(std::shared_ptr<ApplicationDelegate> delegate) {
  delegate_ = std::move(delegate);
}

std::shared_ptr<ApplicationDelegate> ApplicationStandIn::delegate() const { return delegate_; }

ApplicationState ApplicationStandIn::applicationState() const { return state_; }

long ApplicationStandIn::applicationIconBadgeNumber() const { return badge_; }

void ApplicationStandIn::setApplicationIconBadgeNumber(long number) { badge_ = number; }

bool ApplicationStandIn::canOpenURL(const std::string& url) const {
  std::string scheme = urlScheme(url);
  // A URL without a scheme is refused. Installed schemes went through urlScheme() as well, so both
  // sides are compared in the same form.
  return !scheme.empty() && (isSystemScheme(scheme) || installedSchemes_.count(scheme));
}

bool ApplicationStandIn::openURL(const std::string& url) {
  bool opened = canOpenURL(url);
  // Refused URLs are recorded too, with opened false.
  opened_.push_back({url, opened});
  std::string scheme = urlScheme(url);
  if (opened && (scheme == "tel" || scheme == "telprompt")) StandIns::telephony().dialURL(url);
  return opened;
}

void ApplicationStandIn::registerForRemoteNotifications() {
  ++remoteRegistrations_;
  answerRemoteRegistration();
}

void ApplicationStandIn::registerForRemoteNotificationTypes(NotificationTypes types) {
  ++remoteRegistrations_;
  // The legacy types are settled at once, without waiting for the posted answer; a user who
  // refused leaves none.
  legacyTypes_ = notificationsAllowed_ ? types : kNotificationTypeNone;
  answerRemoteRegistration();
}

void ApplicationStandIn::answerRemoteRegistration() {
  // With neither a token nor a failure set, nothing is posted and the registration stays
  // unanswered.
  if (!deviceToken_ && !registrationFailure_) return;
  base::RunLoop::main().post([this, alive = alive_] {
    if (!*alive || !delegate_) return;
    // A failure wins when a token is set as well. Both are read when the posted work runs, so a
    // change made after the request still decides the answer.
    if (registrationFailure_) {
      delegate_->didFailToRegisterForRemoteNotifications(*registrationFailure_);
    } else if (deviceToken_) {
      // Set before the delegate is told, so that it already finds the application registered. A
      // failure leaves an earlier registration standing.
      registeredForRemote_ = true;
      delegate_->didRegisterForRemoteNotifications(*deviceToken_);
    }
  });
}

void ApplicationStandIn::registerUserNotificationSettings(
    const UserNotificationSettings& settings) {
  settingsRequests_.push_back(settings);
  // The settings are captured by value because the caller's reference may be gone when the loop
  // runs this. Until then currentUserNotificationSettings() returns the old ones.
  base::RunLoop::main().post([this, alive = alive_, settings] {
    if (!*alive) return;
    currentSettings_ = settings;
    if (!notificationsAllowed_) currentSettings_.types = kNotificationTypeNone;
    if (delegate_) delegate_->didRegisterUserNotificationSettings(currentSettings_);
  });
}

UserNotificationSettings ApplicationStandIn::currentUserNotificationSettings() const {
  return currentSettings_;
}

NotificationTypes ApplicationStandIn::enabledRemoteNotificationTypes() const {
  return legacyTypes_;
}

bool ApplicationStandIn::isRegisteredForRemoteNotifications() const { return registeredForRemote_; }

void ApplicationStandIn::scheduleLocalNotification(LocalNotification notification) {
  if (notification.identifier.empty()) {
    // Cancelling and firing find a notification by its identifier, so one without a name gets
    // "local-1", "local-2" and so on.
    notification.identifier = "local-" + std::to_string(nextLocalIdentifier_++);
  }
  // A missing date gives 0 and a past one a negative delay, raised to 0 below: a date of 100 at
  // time 130 gives -30, so the timer is due immediately.
  double delay = notification.fireDate ? *notification.fireDate - base::now() : 0;
  // Copied out for the timer's callback, because the notification itself is moved into the list
  // below.
  std::string identifier = notification.identifier;
  auto timer = base::Timer::schedule(std::max(delay, 0.0), false,
                                     [this, alive = alive_, identifier](base::Timer&) {
                                       if (*alive) fireLocalNotification(identifier);
                                     });
  scheduled_.push_back({std::move(notification), std::move(timer)});
}

void ApplicationStandIn::fireLocalNotification(const std::string& identifier) {
  auto it = std::find_if(scheduled_.begin(), scheduled_.end(), [&](const Scheduled& s) {
    return s.notification.identifier == identifier;
  });
  if (it == scheduled_.end()) return;
  // Moved out and erased before anyone is told, since the delegate may schedule or cancel
  // notifications and so invalidate the iterator.
  LocalNotification notification = std::move(it->notification);
  scheduled_.erase(it);
  if (state_ == ApplicationState::Active) {
    if (delegate_) delegate_->didReceiveLocalNotification(notification);
  } else {
    // Zero means the notification carries no badge and leaves the number as it was.
    if (notification.applicationIconBadgeNumber) badge_ = notification.applicationIconBadgeNumber;
    presentedLocal_.push_back(std::move(notification));
  }
}

std::vector<LocalNotification> ApplicationStandIn::scheduledLocalNotifications() const {
  std::vector<LocalNotification> result;
  for (const auto& entry : scheduled_) result.push_back(entry.notification);
  return result;
}

void ApplicationStandIn::cancelLocalNotification(const std::string& identifier) {
  // Removes every entry with this identifier, stopping each timer before its entry goes.
  std::erase_if(scheduled_, [&](const Scheduled& s) {
    if (s.notification.identifier != identifier) return false;
    s.timer->invalidate();
    return true;
  });
}

void ApplicationStandIn::cancelAllLocalNotifications() {
  for (auto& entry : scheduled_) entry.timer->invalidate();
  scheduled_.clear();
}

BackgroundTaskIdentifier ApplicationStandIn::beginBackgroundTask(
    std::function<void()> expirationHandler) {
  BackgroundTaskIdentifier task = nextBackgroundTask_++;
  backgroundTasks_[task] = std::move(expirationHandler);
  // enterBackground() schedules the expiry only if tasks were running by then, so a task begun
  // later has to do it here. It gets what is left of the allowance: begun 100 seconds in, it has
  // 180 - 100 = 80.
  if (state_ == ApplicationState::Background) scheduleBackgroundExpiry();
  return task;
}

void ApplicationStandIn::endBackgroundTask(BackgroundTaskIdentifier task) {
  backgroundTasks_.erase(task);
}

double ApplicationStandIn::backgroundTimeRemaining() const {
  // Outside the background there is no limit, expressed as the largest double.
  if (state_ != ApplicationState::Background) return std::numeric_limits<double>::max();
  return std::max(0.0, backgroundSince_ + kBackgroundAllowance - base::now());
}

void ApplicationStandIn::scheduleBackgroundExpiry() {
  // Replaces any pending request, so at most one expiry is outstanding however many tasks begin.
  base::cancelPreviousPerformRequests(this, kBackgroundExpiry);
  double remaining = backgroundTimeRemaining();
  base::performAfterDelay(
      this, remaining, [this] { expireBackgroundTime(); }, kBackgroundExpiry);
}

void ApplicationStandIn::expireBackgroundTime() {
  // Tests may call this directly; dropping the pending request keeps the handlers from being run a
  // second time by it.
  base::cancelPreviousPerformRequests(this, kBackgroundExpiry);
  // Handlers end their tasks while we walk, so walk a copy.
  auto tasks = backgroundTasks_;
  for (auto& [task, handler] : tasks) {
    // The live map is consulted because an earlier handler may have ended this task. A task begun
    // without a handler is passed over, and tasks stay registered until endBackgroundTask().
    if (backgroundTasks_.count(task) && handler) handler();
  }
}

std::vector<ShortcutItem> ApplicationStandIn::shortcutItems() const { return shortcutItems_; }

void ApplicationStandIn::setShortcutItems(std::vector<ShortcutItem> items) {
  shortcutItems_ = std::move(items);
}

void ApplicationStandIn::suspend() {
  ++suspends_;
  // The phone leaves the application's current work first, then goes to the home screen.
  base::RunLoop::main().post([this, alive = alive_] {
    if (*alive) enterBackground();
  });
}

// ---- Intake ----

void ApplicationStandIn::changeState(ApplicationState state) { state_ = state; }

void ApplicationStandIn::notify(const char* name) {
  // The object has two base classes whose addresses can differ, so the cast fixes the sender as
  // the Application pointer.
  base::NotificationCenter::defaultCenter().post(name, static_cast<Application*>(this));
}

bool ApplicationStandIn::launch(LaunchOptions options) {
  changeState(ApplicationState::Inactive);
  // The delegate runs while the state is still Inactive, and its answer decides whether the URL
  // and shortcut are delivered below. A false answer withholds them, but the application becomes
  // active all the same. Without a delegate the launch counts as accepted.
  bool proceed = delegate_ ? delegate_->didFinishLaunching(options) : true;
  notify(kApplicationDidFinishLaunchingNotification);
  if (proceed && delegate_) {
    if (options.url) delegate_->openURL(*options.url, options.sourceApplication);
    if (options.shortcutItem)
      delegate_->performActionForShortcutItem(*options.shortcutItem, [](bool) {});
  }
  becomeActive();
  return proceed;
}

void ApplicationStandIn::resignActive() {
  // Only an active application can resign, so enterBackground() and terminate() may call this in
  // any state without sending a second callback.
  if (state_ != ApplicationState::Active) return;
  changeState(ApplicationState::Inactive);
  if (delegate_) delegate_->willResignActive();
  notify(kApplicationWillResignActiveNotification);
}

void ApplicationStandIn::becomeActive() {
  if (state_ == ApplicationState::Active) return;
  changeState(ApplicationState::Active);
  if (delegate_) delegate_->didBecomeActive();
  notify(kApplicationDidBecomeActiveNotification);
}

void ApplicationStandIn::enterBackground() {
  if (state_ == ApplicationState::Background) return;
  // From Active, the delegate hears willResignActive before didEnterBackground; from Inactive this
  // does nothing.
  resignActive();
  changeState(ApplicationState::Background);
  // Set before the delegate is told, because backgroundTimeRemaining() and tasks begun in
  // didEnterBackground() count from it.
  backgroundSince_ = base::now();
  if (delegate_) delegate_->didEnterBackground();
  notify(kApplicationDidEnterBackgroundNotification);
  // Gives tasks that began before the background was entered their expiry; with no tasks there is
  // nothing to expire.
  if (!backgroundTasks_.empty()) scheduleBackgroundExpiry();
}

void ApplicationStandIn::enterForeground() {
  if (state_ == ApplicationState::Background) {
    // The allowance ends with the stay in the background; the next entry starts a full one.
    base::cancelPreviousPerformRequests(this, kBackgroundExpiry);
    changeState(ApplicationState::Inactive);
    if (delegate_) delegate_->willEnterForeground();
    notify(kApplicationWillEnterForegroundNotification);
  }
  becomeActive();
}

void ApplicationStandIn::terminate() {
  resignActive();
  if (delegate_) delegate_->willTerminate();
  notify(kApplicationWillTerminateNotification);
}

// From the background the order is willEnterForeground, delivery, didBecomeActive, so the delegate
// handles the event while still Inactive. When already active, only the delivery has an effect.
// The delivery runs before this returns, which lets callers capture locals by reference.
void ApplicationStandIn::comeToFront(const std::function<void()>& delivery) {
  if (state_ == ApplicationState::Background) {
    base::cancelPreviousPerformRequests(this, kBackgroundExpiry);
    changeState(ApplicationState::Inactive);
    if (delegate_) delegate_->willEnterForeground();
    notify(kApplicationWillEnterForegroundNotification);
  }
  delivery();
  becomeActive();
}

bool ApplicationStandIn::openURLFromApplication(const std::string& url,
                                                const std::string& sourceApplication) {
  bool handled = false;
  comeToFront([&] {
    if (delegate_) handled = delegate_->openURL(url, sourceApplication);
  });
  return handled;
}

std::optional<bool> ApplicationStandIn::chooseShortcut(const ShortcutItem& item) {
  // The answer is shared because the delegate may keep the completion and call it after this
  // function has returned. The caller then gets nullopt, and the late answer is written to storage
  // that still exists.
  auto answer = std::make_shared<std::optional<bool>>();
  comeToFront([&] {
    if (delegate_)
      delegate_->performActionForShortcutItem(item, [answer](bool handled) { *answer = handled; });
  });
  return *answer;
}

void ApplicationStandIn::applyBadge(const base::Json& payload) {
  auto aps = payload.find("aps");
  if (aps == payload.end() || !aps->is_object()) return;
  auto badge = aps->find("badge");
  // A payload of {"aps": {"badge": 3}} sets 3, and a badge of 0 clears the number. A missing badge
  // or one given as text changes nothing.
  if (badge != aps->end() && badge->is_number_integer()) badge_ = badge->get<long>();
}

void ApplicationStandIn::receiveRemoteNotification(const base::Json& payload, bool userTapped) {
  // An active application gets the payload directly and its badge stays untouched, whatever
  // userTapped says.
  if (state_ == ApplicationState::Active) {
    if (delegate_) delegate_->didReceiveRemoteNotification(payload);
    return;
  }
  // The badge changes even when the user ignores the notification; the delegate hears of it only
  // after a tap.
  applyBadge(payload);
  if (!userTapped) return;
  comeToFront([&] {
    if (delegate_) delegate_->didReceiveRemoteNotification(payload);
  });
}

void ApplicationStandIn::receiveLocalNotification(const LocalNotification& notification,
                                                  bool userTapped) {
  if (state_ == ApplicationState::Active) {
    if (delegate_) delegate_->didReceiveLocalNotification(notification);
    return;
  }
  // As when a scheduled one fires, zero leaves the badge alone; a remote payload's explicit zero
  // clears it.
  if (notification.applicationIconBadgeNumber) badge_ = notification.applicationIconBadgeNumber;
  if (!userTapped) return;
  comeToFront([&] {
    if (delegate_) delegate_->didReceiveLocalNotification(notification);
  });
}

void ApplicationStandIn::setDeviceToken(std::optional<std::vector<unsigned char>> token) {
  deviceToken_ = std::move(token);
}

void ApplicationStandIn::setRemoteRegistrationFailure(std::optional<base::Error> error) {
  registrationFailure_ = std::move(error);
}

void ApplicationStandIn::deliverDeviceToken(const std::vector<unsigned char>& token) {
  // Delivers a token without a registration and within the call; unlike a posted answer, it marks
  // the application registered even with no delegate.
  registeredForRemote_ = true;
  if (delegate_) delegate_->didRegisterForRemoteNotifications(token);
}

void ApplicationStandIn::rotateDevice(DeviceOrientation orientation) {
  changeDeviceOrientation(orientation);
}

void ApplicationStandIn::receiveMemoryWarning() {
  if (delegate_) delegate_->didReceiveMemoryWarning();
  notify(kApplicationDidReceiveMemoryWarningNotification);
}

// Applies to later answers only; types already granted or refused stay as they are.
void ApplicationStandIn::setNotificationsAllowed(bool allowed) { notificationsAllowed_ = allowed; }

void ApplicationStandIn::installApplication(const std::string& scheme) {
  // The colon makes a bare scheme parse as a URL, so "weixin" is read from "weixin:" and stored in
  // the form canOpenURL() looks up.
  installedSchemes_.insert(urlScheme(scheme + ":"));
}

void ApplicationStandIn::removeApplication(const std::string& scheme) {
  installedSchemes_.erase(urlScheme(scheme + ":"));
}

void ApplicationStandIn::openMapsWithDrivingDirections(Coordinate destination, bool showsTraffic) {
  // Only recorded: no URL is opened, the state does not change and openedURLs() does not show it.
  mapsHandOffs_.push_back({destination, showsTraffic});
}

std::vector<ApplicationStandIn::OpenedURL> ApplicationStandIn::openedURLs() const {
  return opened_;
}

}  // namespace device
