/*
 * Turns launch options, pushes, shortcuts and app-scheme links into screens on the main navigator.
 * handleLaunchOptions records what a start asks for and makeLaunchHandler routes it afterwards, so
 * they must run in that order. Pushes and shortcuts are rewritten as addresses and meet the links
 * in handleSchemeOpenUrl, which checks scheme, sign-in and navigator before routeFor picks the
 * screen. The LinkSource handed along decides which web pages may open. The badge, permission and
 * local-notification methods work directly on the state the system application object holds.
 */
#include "app/shell/TQAppLaunchHandler.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <string_view>

#include "app/buying/TQCarDetailView.h"
#include "app/core/network/WebDomains.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/util/CoreHelpers.h"
#include "app/core/util/KZCore.h"
#include "app/inventory/TQCarStatusListView.h"
#include "app/inventory/TQInventoryManagementController.h"
#include "app/leads/TQSalesChanceController.h"
#include "app/records/TQCarInfoModel.h"
#include "app/services/TQSysNotiList.h"
#include "app/services/TQWalletController.h"
#include "app/shell/MainViewController.h"
#include "app/shell/TQUrlSchemeModel.h"
#include "app/shop/TQShopSalesListView.h"
#include "app/shop/TQShopViewController.h"
#include "app/web/TQWebDetailViewController.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/base/user_defaults.h"
#include "platform/base/value.h"
#include "platform/device/services.h"
#include "platform/net/url.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/banner_view.h"

QV_REGISTER_CLASS(TQAppLaunchHandler)

namespace {

// Alert, badge and sound.
constexpr device::NotificationTypes kPushTypes = device::kNotificationTypeAlert |
                                                 device::kNotificationTypeBadge |
                                                 device::kNotificationTypeSound;
// The settings page of this application.
constexpr const char* kSettingsUrl = "app-settings:";
// User-defaults flag: once set, registerLocalNotificationWithType no longer removes the scheduled
// daily notification.
constexpr const char* kLocalPushOnceKey = "KlocalPushOnce";
constexpr long long kDailyLocalPush = 100;
constexpr long long kOnceLocalPush = 101;
// In the units of base::now(), since it is compared with a fire date minus the current time.
constexpr double kTodayWindow = 75'600;

std::string lowercase(std::string text) {
  // The cast matters: std::tolower is undefined for negative values, which a plain char may hold
  // for bytes outside ASCII.
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool endsWith(std::string_view text, std::string_view end) {
  // The length test comes first because the sizes are unsigned; with a shorter text the
  // subtraction would wrap round.
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// What routeFor decided. A null screen means that nothing is opened; animateOption goes unchanged
// to the navigator's openView.
struct Route {
  std::shared_ptr<TQView> screen;
  int animateOption = 1;
};

// The decoded "param" of an address; an empty object when it is missing or not a dictionary.
base::Json decodedParam(const TQUrlSchemeModel& model) {
  const auto& text = base::member(model.params, "param");
  if (!text.is_string()) return base::Json::object();
  auto json = KZCore::jsonObjectFromJsonString(text.get<std::string>());
  return json && json->is_object() ? *json : base::Json::object();
}

std::shared_ptr<TQView> carStatusList(const ui::Rect& frame, int style, const char* title) {
  auto list = TQCarStatusListView::create(frame, style);
  list->setTitle(title);
  return list;
}

std::shared_ptr<TQView> routerInventory(const ui::Rect& frame) {
  auto inventory = TQInventoryManagementController::create(frame, true);
  inventory->setHideLoadingToast(true);
  return inventory;
}

// Whether the "web" route may show `url` for a link from `source`: web pages only, and for a link
// from outside only those of the platform's own sites.
bool mayOpenWebPage(const std::string& url, TQAppLaunchHandler::LinkSource source) {
  // This test must stay first: the parsed address below is dereferenced without a check, so only
  // text already accepted as a web address may get there.
  if (!TQWebViewController::isWebPageAddress(url)) return false;
  return source == TQAppLaunchHandler::LinkSource::Platform ||
         WebDomains::isPlatformHost(net::parseUrl(url)->host);
}

// The screen a function opens, with its animation option; no screen for an unknown function, a
// "cardetail" or "web" without a usable parameter, or a "web" page the link may not open.
Route routeFor(const std::string& function, const ui::Rect& frame, const base::Json& param,
               TQAppLaunchHandler::LinkSource source) {
  // Names are compared exactly and in lower case; handleSchemeOpenUrl lowers the function before
  // it calls. A new route needs a lower-case name here.
  if (function == "msglist") return {TQSysNotiList::create(frame)};
  if (function == "salechance") return {TQSalesChanceController::create(frame, true)};
  if (function == "salecar") return {routerInventory(frame), 0};
  if (function == "carstorage") return {routerInventory(frame)};
  if (function == "cardetail") {
    if (param.empty()) return {};
    auto car = std::make_shared<TQCarInfoModel>();
    // Only the id is filled in; the other fields of the record keep their defaults.
    car->carid = base::integerValue(base::member(param, "carid"));
    return {TQCarDetailView::create(frame, car)};
  }
  if (function == "carlistnotpassed") return {carStatusList(frame, 2, "审核未通过车源")};
  if (function == "carlistonsale") return {carStatusList(frame, 1, "在售车源")};
  if (function == "carlistsold") return {carStatusList(frame, 6, "下架车源")};
  if (function == "carlistdraft") return {carStatusList(frame, 4, "草稿箱")};
  if (function == "carlistreviewing") return {carStatusList(frame, 5, "审核中车源")};
  if (function == "mywallet") return {TQWalletController::create(frame)};
  if (function == "mystaff") return {TQShopSalesListView::create(frame)};
  if (function == "tool") return {TQShopViewController::create(frame, true)};
  if (function == "web") {
    if (param.empty()) return {};
    const auto& url = base::member(param, "url");
    // A param without a usable url, such as one holding just a title, skips the address check; the
    // page is then opened with nothing loaded.
    const bool hasUrl = url.is_string() && !url.get_ref<const std::string&>().empty();
    if (hasUrl && !mayOpenWebPage(url.get<std::string>(), source)) {
      std::fprintf(stderr, "TQAppLaunchHandler: not opening %s for a link from %s\n",
                   url.get_ref<const std::string&>().c_str(),
                   source == TQAppLaunchHandler::LinkSource::Platform ? "the platform" : "outside");
      return {};
    }
    auto page = TQWebDetailViewController::create(frame);
    const auto& title = base::member(param, "title");
    if (title.is_string() && !title.get_ref<const std::string&>().empty()) {
      // A title given by the link is meant to stay, so automatic title updates are turned off
      // before it is set.
      page->setAutoUpdateTitle(false);
      page->setMidTitle(title.get<std::string>());
    }
    if (hasUrl) page->loadWebPageWithURL(url.get<std::string>());
    return {page};
  }
  return {};
}

// The notification-permission prompt's buttons: the one besides cancel opens the settings.
class PushPromptDelegate : public ui::AlertViewDelegate {
 public:
  void alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) override {
    if (index != alert.cancelButtonIndex()) device::Services::application()->openURL(kSettingsUrl);
  }
};

long long typeOf(const device::LocalNotification& notification) {
  return base::integerValue(base::member(notification.userInfo, "t"));
}

}  // namespace

std::shared_ptr<TQAppLaunchHandler> TQAppLaunchHandler::sharedHandler() {
  // Allocated once and not freed, so the handlers are not destroyed among the other statics at
  // exit. Each sandbox gets its own slot, filled on first use.
  static auto* shared = new core_helpers::PerSandbox<std::shared_ptr<TQAppLaunchHandler>>();
  auto& handler = shared->get();
  if (!handler) handler = std::make_shared<TQAppLaunchHandler>();
  return handler;
}

TQAppLaunchHandler::~TQAppLaunchHandler() = default;

void TQAppLaunchHandler::handleLaunchOptions(const device::LaunchOptions& options) {
  dicOptions_ = options;
  // Each test below overwrites the one before, so their order is the ranking: a start with both an
  // address and a push ends as Push. The reset keeps an earlier start's type from surviving.
  launchType_ = LaunchType::None;
  if (options.shortcutItem) launchType_ = LaunchType::Shortcut;
  if (options.url) launchType_ = LaunchType::Url;
  if (options.remoteNotification) launchType_ = LaunchType::Push;
}

void TQAppLaunchHandler::makeLaunchHandler() {
  // The optionals are dereferenced unchecked because launchType_ is set only when the matching
  // option is present. The type is not reset afterwards, so a second call routes the same request
  // again.
  switch (launchType_) {
    case LaunchType::Push:
      handlePUSHNotificationWithKeyDict(*dicOptions_.remoteNotification);
      break;
    case LaunchType::Url:
      handleSchemeOpenUrl(*dicOptions_.url, LinkSource::Outside);
      break;
    case LaunchType::Shortcut:
      handleShortcutItemWithKeyDict({{"type", dicOptions_.shortcutItem->type},
                                     {"title", dicOptions_.shortcutItem->localizedTitle}});
      break;
    case LaunchType::None:
      break;
  }
}

// Reads the type "t", the subtype "st" and the text "ext" inside "args". For example, t 3, st 4
// and ext "123" give the function "cardetail" with the param {"carid": "123"}. A function without
// a param entry gets an empty object.
std::optional<std::string> TQAppLaunchHandler::schemeUrlForPush(const base::Json& payload) {
  const long long type = base::integerValue(base::member(payload, "t"));
  const long long subtype = base::integerValue(base::member(payload, "st"));
  const auto& extValue = base::member(base::member(payload, "args"), "ext");
  const std::string ext = extValue.is_string() ? extValue.get<std::string>() : std::string();
  // A missing, empty or non-text ext gives an empty object, and routeFor opens no screen for
  // "cardetail" or "web" with an empty param.
  auto withExt = [&](const char* key) {
    return ext.empty() ? base::Json::object() : base::Json{{key, ext}};
  };
  std::string function;
  base::Json param = base::Json::object();
  switch (type) {
    case 1:
      if (subtype == 0 || subtype == 1) function = "msglist";
      if (subtype == 1) param = withExt("id");
      break;
    case 2:
      if (subtype == 0) function = "salechance";
      break;
    case 3: {
      // The subtype is the index, so the order is part of the push format: 0 is "carstorage", 4
      // "cardetail", 7 "carlistreviewing". Append new entries at the end.
      static constexpr std::array<const char*, 8> kFunctions = {
          "carstorage", "carlistnotpassed", "carlistonsale", "carlistsold",
          "cardetail",  "salecar",          "carlistdraft",  "carlistreviewing"};
      // The subtype comes from the payload, so both ends are checked before it is used as an
      // index; -1 or 8 leaves the function empty.
      if (subtype >= 0 && subtype < static_cast<long long>(kFunctions.size()))
        function = kFunctions[subtype];
      if (subtype == 4) param = withExt("carid");
      break;
    }
    case 4:
      // "launch" names no screen: handleSchemeOpenUrl returns early on it, so such a push just
      // clears the badge.
      if (subtype == 0) function = "launch";
      if (subtype == 1) function = "mywallet";
      if (subtype == 2) function = "mystaff";
      break;
    case 5:
      function = "launch";
      break;
    case 6:
      function = "web";
      param = withExt("url");
      break;
    default:
      break;
  }
  // Reached with no function for an unknown type and also for an unknown subtype, such as t 2 with
  // st 1.
  if (function.empty()) return std::nullopt;
  return TQUrlSchemeModel::schemeURLwithFunctionString(function, param);
}

void TQAppLaunchHandler::handlePUSHNotificationWithKeyDict(const base::Json& payload) {
  // Done before routing, so the badge is cleared even when the push names no screen or nobody is
  // signed in.
  clearIconBadgeNumber();
  if (auto url = schemeUrlForPush(payload)) handleSchemeOpenUrl(*url, LinkSource::Platform);
}

std::string TQAppLaunchHandler::alertText(const base::Json& payload) {
  const auto& alert = base::member(base::member(payload, "aps"), "alert");
  // An alert that is a dictionary instead of plain text counts as empty, and such a push shows no
  // banner.
  return alert.is_string() ? base::trimWhitespace(alert.get<std::string>()) : std::string();
}

void TQAppLaunchHandler::handleActiveStatePUSHNotificationWithKeyDict(const base::Json& payload) {
  auto navigator = MainViewController::sharedVCMain();
  if (!navigator) return;
  const std::string text = alertText(payload);
  // A push with nothing to read (a silent one, a bare route) shows no empty banner.
  if (text.empty()) return;
  auto banner = ui::BannerView::create(text, std::nullopt, ui::BannerStyle::Info);
  banner->setTitleFont(ui::Font::systemFont(18));
  banner->setDuration(kBannerDuration);
  std::weak_ptr<TQAppLaunchHandler> weak = weakSelf();
  // The handler keeps the banner in miniNoti_, so a strong pointer here would make the two keep
  // each other alive. The payload is copied because the tap comes after this call has returned.
  banner->setTapHandler([weak, payload] {
    if (auto handler = weak.lock()) handler->handlePUSHNotificationWithKeyDict(payload);
  });
  // The former banner is hidden before its pointer is replaced, so two pushes in quick succession
  // do not leave two banners up.
  if (miniNoti_) miniNoti_->hide(false);
  miniNoti_ = banner;
  banner->showInView(navigator->vMain());
}

void TQAppLaunchHandler::handleShortcutItemWithKeyDict(const base::Json& shortcut) {
  const auto& typeValue = base::member(shortcut, "type");
  const std::string type = typeValue.is_string() ? typeValue.get<std::string>() : std::string();
  const char* function = nullptr;
  // Only the ending counts, so a type may carry any prefix: "app.SaleCar" gives "salecar". The
  // match minds the case, and an unknown ending opens nothing.
  if (endsWith(type, "SaleCar")) {
    function = "salecar";
  } else if (endsWith(type, "Store")) {
    function = "tool";
  } else if (endsWith(type, "SaleChance")) {
    function = "salechance";
  }
  if (!function) return;
  if (auto url = TQUrlSchemeModel::schemeURLwithFunctionString(function, base::Json())) {
    handleSchemeOpenUrl(*url, LinkSource::Platform);
  }
}

bool TQAppLaunchHandler::handleSchemeOpenUrl(const std::string& url, LinkSource source) {
  const auto model = TQUrlSchemeModel::fromUrl(url);
  // Scheme and function are both lowered before comparing, so "SaleCar" and "salecar" reach the
  // same screen. Addresses of another scheme are ignored, and the result is still true.
  if (lowercase(model.scheme) != TQUrlSchemeModel::kScheme) return true;
  const std::string function = lowercase(model.function);
  // Tested before any screen is built, so a signed-out user gets none. The request is dropped
  // here; it is not kept for after sign-in.
  if (function == "launch" || !isLogined()) return true;
  auto navigator = MainViewController::sharedVCMain();
  // The main view is needed as well as the navigator, because its bounds become the new screen's
  // frame.
  if (!navigator || !navigator->vMain()) return true;
  auto route = routeFor(function, navigator->vMain()->bounds(), decodedParam(model), source);
  if (route.screen) navigator->openView(route.screen, route.animateOption, 0);
  return true;
}

bool TQAppLaunchHandler::isLogined() {
  // Signed in means that a stored user exists and has a non-empty userkey.
  auto user = UserInfoModel::loadModel();
  return user && user->userkey && !user->userkey->empty();
}

void TQAppLaunchHandler::registerPUSH() {
  auto application = device::Services::application();
  application->registerForRemoteNotifications();
  application->registerUserNotificationSettings({kPushTypes, {}});
}

void TQAppLaunchHandler::checkPUSHStatus() {
  auto application = device::Services::application();
  // With any notification type allowed there is nothing to ask for; a prompt still on screen from
  // an earlier check is taken down through its cancel button, so the settings are not opened.
  if (application->currentUserNotificationSettings().types != device::kNotificationTypeNone) {
    if (pushAlert_ && pushAlert_->isVisible()) {
      pushAlert_->dismissWithClickedButtonIndex(pushAlert_->cancelButtonIndex(), true);
    }
    return;
  }
  // Made once and owned by the handler, so later prompts share it.
  if (!pushAlertDelegate_) pushAlertDelegate_ = std::make_shared<PushPromptDelegate>();
  pushAlert_ = ui::AlertView::create(kPushPromptTitle, kPushPromptMessage, pushAlertDelegate_,
                                     kPushPromptLater, {kPushPromptOpen});
  pushAlert_->show();
}

void TQAppLaunchHandler::clearIconBadgeNumber() {
  auto application = device::Services::application();
  if (application->applicationIconBadgeNumber() > 0) application->setApplicationIconBadgeNumber(0);
}

void TQAppLaunchHandler::setIconBadgeNumber(long number) {
  // Negative counts are stored as 0.
  device::Services::application()->setApplicationIconBadgeNumber(number < 0 ? 0 : number);
}

void TQAppLaunchHandler::decreaseIconBadgeBy1() {
  auto application = device::Services::application();
  const long badge = application->applicationIconBadgeNumber();
  // A badge of 3 becomes 2, while 0 is left alone, so the count cannot go below zero.
  if (badge > 0) application->setApplicationIconBadgeNumber(badge - 1);
}

void TQAppLaunchHandler::removeAllLocalNotification() {
  device::Services::application()->cancelAllLocalNotifications();
}

// Despite its name it returns the notification itself: a copy of the first scheduled one whose "t"
// matches, or none.
std::optional<device::LocalNotification> TQAppLaunchHandler::isLocalNotificationWithType(
    long long type) const {
  for (auto& notification : device::Services::application()->scheduledLocalNotifications()) {
    if (typeOf(notification) == type) return notification;
  }
  return std::nullopt;
}

void TQAppLaunchHandler::removeLocalNotificationWithType(long long type) {
  auto application = device::Services::application();
  // Goes on after a match, so duplicates of the type are all cancelled.
  for (const auto& notification : application->scheduledLocalNotifications()) {
    if (typeOf(notification) == type) application->cancelLocalNotification(notification.identifier);
  }
}

// Moves the first notification of the type to fireTime from now; fireTime is an offset, not a
// date. With none scheduled it does nothing, so it cannot be used to create one.
void TQAppLaunchHandler::updateLocalNotificationWithType(long long type, double fireTime) {
  auto notification = isLocalNotificationWithType(type);
  if (!notification) return;
  auto application = device::Services::application();
  // The found copy is changed and scheduled again; without this cancel the old entry would still
  // fire at its former time.
  application->cancelLocalNotification(notification->identifier);
  notification->fireDate = base::now() + fireTime;
  application->scheduleLocalNotification(*notification);
}

// Schedules nothing itself: it clears old entries of the two known types and returns the user
// info, with a mark added where due. Input that is not a dictionary counts as an empty one.
base::Json TQAppLaunchHandler::registerLocalNotificationWithType(long long type,
                                                                 const base::Json& aps) {
  base::Json info = aps.is_object() ? aps : base::Json::object();
  if (type == kOnceLocalPush) removeLocalNotificationWithType(kOnceLocalPush);
  if (type == kDailyLocalPush) {
    // This look-up must come before the removal below, which could delete the notification it asks
    // about. One due in 3,600 gets the mark, one due in 80,000 does not; an overdue one gives a
    // negative difference and is marked too.
    if (auto daily = isLocalNotificationWithType(kDailyLocalPush);
        daily && daily->fireDate && *daily->fireDate - base::now() < kTodayWindow) {
      info["isTodayLanch"] = true;
    }
    auto& defaults = base::UserDefaults::standardUserDefaults();
    // Runs once per installation's defaults: the first daily registration drops what was scheduled
    // before, and later ones leave it.
    if (!defaults.boolForKey(kLocalPushOnceKey)) {
      removeLocalNotificationWithType(kDailyLocalPush);
      defaults.setBool(true, kLocalPushOnceKey);
    }
  }
  return info;
}
