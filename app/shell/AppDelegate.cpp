#include "app/shell/AppDelegate.h"

#include "app/core/network/APIHelper.h"
#include "app/core/session/TQAreaModel.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/KZCacheManager.h"
#include "app/core/util/TQConfigHelper.h"
#include "app/shell/LowerLayerSlots.h"
#include "app/shell/MainViewController.h"
#include "app/shell/RootViewController.h"
#include "app/shell/TQAppLaunchHandler.h"
#include "app/stats/log/KZCollectAgent.h"
#include "platform/base/bundle.h"
#include "platform/base/date_format.h"
#include "platform/base/dispatch_queue.h"
#include "platform/base/notification_center.h"
#include "platform/base/sandbox.h"
#include "platform/base/user_defaults.h"
#include "platform/base/value.h"
#include "platform/device/analytics.h"
#include "platform/device/feedback.h"
#include "platform/device/image_loading.h"
#include "platform/device/map.h"
#include "platform/device/services.h"
#include "platform/device/speech.h"
#include "platform/net/image_cache.h"
#include "platform/ui/display_changes.h"
#include "platform/ui/font.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"
#include "platform/web/page_host.h"

QV_REGISTER_CLASS(AppDelegate)

namespace {

constexpr int kReportPolicy = 0;
constexpr int kSpeechNoLogFile = -1;

// Both faces at the sizes the screens' text uses.
std::vector<ui::Font> screenFonts() {
  std::vector<ui::Font> fonts;
  for (double size = 10; size <= 20; ++size) {
    fonts.push_back(ui::Font::systemFont(size));
    fonts.push_back(ui::Font::boldSystemFont(size));
  }
  return fonts;
}

}  // namespace

std::shared_ptr<AppDelegate> AppDelegate::sharedAppDelegate() {
  return std::dynamic_pointer_cast<AppDelegate>(device::Services::application()->delegate());
}

AppDelegate::~AppDelegate() { base::NotificationCenter::defaultCenter().removeObserver(this); }

bool AppDelegate::didFinishLaunching(const device::LaunchOptions& options) {
  // The home tab is a page, and the web engine's start is the longest part of the launch: its
  // host starts before the rest, so that the page is drawn behind the advert.
  web::PageHost::start();
  fillLowerLayerSlots();
  ui::StatusBar::shared().setHidden(false);
  std::weak_ptr<AppDelegate> weak = weakSelf();
  base::NotificationCenter::defaultCenter().addObserver(
      self(), kLogoutNotification, nullptr, [weak](const base::Notification& notification) {
        if (auto delegate = weak.lock()) delegate->onLogout(notification);
      });
  register3rdPartySDK();
  net::ImageCache::shared().setMaxDiskBytes(kImageDiskCacheBytes);
  net::ImageCache::shared().setMaxMemoryBytes(kImageMemoryCacheBytes);
  // Image views show what the cache downloads as pictures of the UI layer.
  device::installImageDecoder();
  // Before any screen makes a web view, so that every page sees the application's user agent.
  TQConfigHelper::setTQUserAgent();
  UserInfoModel::transferToLatestUserInfoModel();
  // A user who never changed the first password has to sign in again.
  if (auto user = UserInfoModel::loadModel(); user && user->islogin == "0") {
    UserInfoModel::deleteModel();
  }
  if (auto area = TQAreaModel::currentArea(); !area || area->isNull()) startLocation();
  const auto bounds = ui::Screen::main().bounds();
  TQAppLaunchHandler::sharedHandler()->registerPUSH();
  APIHelper::setPushRegistrationHandler(
      [] { TQAppLaunchHandler::sharedHandler()->registerPUSH(); });
  startLogAgent(options);
  window_ = ui::Window::create(bounds);
  window_->setBackgroundColor(ui::Color::white());
  vcRoot_ = RootViewController::initWithLaunchOptions(options);
  window_->setRootViewController(vcRoot_);
  window_->makeKeyAndVisible();
  if (KZCacheManager::sharedCacheManagerForApp()->currentDeviceid() < 1) {
    if (auto navigator = MainViewController::sharedVCMain()) navigator->registDevice();
  }
  ui::afterFirstFrame([] {
    base::DispatchQueue::global(base::DispatchQueue::Priority::Background)
        .async(&base::prepareDateParsing);
    // A screen's first text at a size would otherwise load the face at it, several times on a
    // first opening. The faces load in the launch's gaps (while it awaits its pages), not in the
    // idle stretch after it, whose work the frame of the next touch would wait behind.
    ui::prepareFonts(screenFonts());
  });
  return true;
}

void AppDelegate::register3rdPartySDK() {
  device::Services::map()->start(kMapAccessKey);
  auto speech = device::Services::speech();
  speech->setLogging(kSpeechNoLogFile, true, base::Sandbox::caches());
  speech->createUtility(std::string("appid=") + kSpeechAppId + ",timeout=2000");
  speech->startCrashCollection(kSpeechAppId, true, true);
  auto analytics = device::Services::analytics();
  analytics->startWithAppkey(kAnalyticsAppKey, kReportPolicy, kLogChannel);
  analytics->setAppVersion(base::Bundle::mainBundle().shortVersion());
  device::Services::feedback()->setAppkey(kAnalyticsAppKey, true);
  std::weak_ptr<AppDelegate> weak = weakSelf();
  base::NotificationCenter::defaultCenter().addObserver(
      self(), device::kOnlineConfigDidFinishedNotification, nullptr,
      [weak](const base::Notification& notification) {
        if (auto delegate = weak.lock()) delegate->onlineConfigCallBack(notification.userInfo());
      });
}

void AppDelegate::startLogAgent(const device::LaunchOptions& options) {
  std::uint64_t startType = KZCollectAgent::kStartLaunch;
  const bool fromPush = options.remoteNotification && options.remoteNotification->is_object() &&
                        !options.remoteNotification->empty();
  if (fromPush || options.localNotification) {
    device::Services::analytics()->event(kOpenPushEvent);
    startType = KZCollectAgent::kStartFromNotification;
  }
  KZCollectAgent::startWithAppkey(kLogAppKey, kLogChannel, startType);
}
