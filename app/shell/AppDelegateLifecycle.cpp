// The application delegate after start-up: activation and background, links, shortcuts, pushes
// and the push token, the forced sign-out and the online switches.

#include <malloc.h>

#include <cctype>

#include "app/account/TQUpdatePassword.h"
#include "app/account/UserLogInOutHelper.h"
#include "app/core/api/DeviceEndpoints.h"
#include "app/core/network/APIHelper.h"
#include "app/core/session/TQLoginModel.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/KZCacheManager.h"
#include "app/core/storage/KZDatabaseHelper.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/KZCore.h"
#include "app/core/util/StringUtil.h"
#include "app/services/TQSetUpView.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/MainViewController.h"
#include "app/shell/TQAppLaunchHandler.h"
#include "app/shell/TQMainView.h"
#include "app/shop/TQShopViewController.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQTabBar.h"
#include "platform/base/bundle.h"
#include "platform/base/file_pages.h"
#include "platform/base/notification_center.h"
#include "platform/base/text.h"
#include "platform/base/user_defaults.h"
#include "platform/base/value.h"
#include "platform/device/analytics.h"
#include "platform/device/map.h"
#include "platform/device/services.h"
#include "platform/device/share.h"
#include "platform/net/image_cache.h"
#include "platform/ui/display_changes.h"
#include "platform/ui/freed_pixel_blocks.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"
#include "platform/ui/image_catalog.h"
#include "platform/ui/renderer.h"
#include "platform/ui/text_layout.h"

namespace {

constexpr int kToastSeconds = 2;

// Whether the notification's sender is a view of class T in the window (senders are identities
// only: the view is found, never the pointer read).
template <class T>
bool senderIs(const ui::View& root, const void* object) {
  if (!object) return false;
  if (auto sender = dynamic_cast<const T*>(&root);
      sender && static_cast<const void*>(sender) == object) {
    return true;
  }
  for (const auto& subview : root.subviews()) {
    if (senderIs<T>(*subview, object)) return true;
  }
  return false;
}

std::string lowercaseScheme(const std::string& url) {
  std::string scheme = url.substr(0, url.find(':'));
  for (char& c : scheme) c = char(std::tolower(static_cast<unsigned char>(c)));
  return scheme;
}

const std::string* text(const base::Json& parameters, const char* key) {
  const auto& value = base::member(parameters, key);
  if (!value.is_string() || value.get_ref<const std::string&>().empty()) return nullptr;
  return &value.get_ref<const std::string&>();
}

}  // namespace

void AppDelegate::onlineConfigCallBack(const base::Json& parameters) {
  if (const auto* stop = text(parameters, kStopCollectAgentKey)) {
    auto& defaults = base::UserDefaults::standardUserDefaults();
    defaults.setBool(!base::boolValueOfText(*stop), kStopCollectAgentKey);
    defaults.synchronize();
  }
  if (const auto* rurudu = text(parameters, kTurnOnRurUduKey)) onlineSwitchRurUdu(*rurudu);
}

void AppDelegate::onlineSwitchRurUdu(const std::string& json) {
  auto parsed = KZCore::jsonObjectFromJsonString(json);
  if (!parsed || !parsed->is_object()) return;
  const auto& minver = base::member(*parsed, "minver");
  const std::string minimum =
      minver.is_string() ? minver.get<std::string>() : base::stringValue(minver);
  const bool tooOld = base::compareNumeric(base::Bundle::mainBundle().shortVersion(), minimum) < 0;
  const bool on = !tooOld && base::boolValue(base::member(*parsed, "on"));
  auto& defaults = base::UserDefaults::standardUserDefaults();
  defaults.setBool(on, kTurnOnRurUduKey);
  if (defaults.synchronize()) {
    base::NotificationCenter::defaultCenter().post(kTurnOnRuruduNotification);
  }
}

void AppDelegate::onLogout(const base::Notification& notification) {
  UserInfoModel::deleteModel();
  auto toast = AMToastView::toastView();
  if (window_ && senderIs<TQSetUpView>(*window_, notification.object)) {
    toast->hide();
  } else {
    const char* message = kLoginExpiredText;
    if (window_ && senderIs<TQUpdatePassword>(*window_, notification.object)) {
      message = kSignInAgainText;
      if (auto main = TQMainView::sharedMainView()) main->obTab()->selectItemAtIndex(0);
    }
    toast->showMessage(message, ui::Image::named(AMToastView::kErrorIconName), kToastSeconds);
  }
  if (auto navigator = MainViewController::sharedVCMain()) navigator->userLogin(nullptr);
}

void AppDelegate::didBecomeActive() {
  UserInfoModel::setPublishtoolcookie();
  device::Services::map()->applicationDidEnterForeground();
  isAlert_ = false;
  isFromBackgroundForOpenURL_ = false;
  // The screen hidden at resigning shows again, whatever took the application away (the
  // notification centre, a call banner, the home screen), unless another screen came over it.
  if (auto hidden = hiddenAtResign_.lock()) {
    hiddenAtResign_.reset();
    auto navigator = MainViewController::sharedVCMain();
    if (navigator && navigator->vTop() == hidden) {
      hidden->viewWillShow(true);
      hidden->viewDidShow(true);
    }
  }
  device::Services::share()->applicationDidBecomeActive();
  if (auto main = TQMainView::sharedMainView()) {
    const auto& tabs = main->vContent()->subviews();
    const bool onShop =
        !tabs.empty() && tabs.back()->isKindOfClass(TQShopViewController::kClassName);
    if (UserInfoModel::currentUserType() == 1 && !onShop) autoLogin();
  }
  checkUpdateWithToast(false);
  device::Services::analytics()->updateOnlineConfig();
}

void AppDelegate::autoLogin() {
  if (!TQLoginModel::shouldAutoLogin()) return;
  if (!loginHelper_) loginHelper_ = UserLogInOutHelper::userHelper();
  loginHelper_->autoLogin([](bool, long long, const std::optional<std::string>&,
                             const std::shared_ptr<UserInfoModel>&) {});
}

void AppDelegate::willResignActive() {
  KZCacheManager::sharedCacheManagerForApp()->setAppState(1);
  if (auto navigator = MainViewController::sharedVCMain()) {
    if (auto top = navigator->vTop()) {
      top->viewWillHide(true);
      top->viewDidHide(true);
      hiddenAtResign_ = top;
    }
  }
  device::Services::map()->applicationWillEnterBackground();
}

void AppDelegate::didEnterBackground() {
  // Kept database connections and their page caches go while the application is away.
  KZDatabaseHelper::closeKeptConnections();
  isFromBackgroundForOpenURL_ = true;
  isBackgroundFor3DTouch_ = true;
  const auto profile = device::Services::profile();
  if (profile.systemVersionNumber() < 6 || !profile.multitaskingSupported) return;
  // Not ended early: the call monitor keeps running while the phone application is in front.
  std::weak_ptr<AppDelegate> weak = weakSelf();
  backgroundTask_ = device::Services::application()->beginBackgroundTask([weak] {
    auto delegate = weak.lock();
    if (!delegate) return;
    device::Services::application()->endBackgroundTask(delegate->backgroundTask_);
    delegate->backgroundTask_ = device::kInvalidBackgroundTask;
  });
}

void AppDelegate::willTerminate() { KZDatabaseHelper::closeKeptConnections(); }

void AppDelegate::didReceiveMemoryWarning() {
  KZDatabaseHelper::closeKeptConnections();
  // As the phone's own caches do: pictures no screen holds go, to be read or fetched again, and
  // the heap gives its free pages back (a screen's pictures leave megabytes of them). What the
  // renderer kept of each layer goes too: covered screens and hidden tabs (out of the window)
  // hold screenfuls of it, and what shows is drawn again in the next frame. The pinyin rules,
  // the texts kept shaped and the fonts they alone used (with their glyph images) are megabytes
  // made again when next asked. Last, the pages of fonts, ICU's data and code go back to the
  // system's cache, to be mapped again as they are read or run: most of the code of the screens
  // toured runs again only when they open again.
  net::ImageCache::shared().clearMemory();
  ui::ImageCatalog::main().purge();
  ui::GraphicsContext::purgeScaledImages();
  ui::releaseKeptPixels();
  ui::releaseShapedLayouts();
  ui::releaseUnusedFonts();
  ui::releaseFreedPixelBlocks();
  base::releasePinyinRules();
  malloc_trim(0);
  base::releaseReadOnlyFilePages(base::kReleasedFileMappingMinimumBytes,
                                 base::ReleasedFiles::AllAndCode);
  // The frame that draws the screen again opens the fonts of its texts anew, which reads
  // megabytes of their files (more than the screen had mapped before the warning): those go too,
  // once it is on screen.
  ui::afterNextFrame([] { base::releaseReadOnlyFilePagesSoon(); });
}

bool AppDelegate::openURL(const std::string& url, const std::string&) {
  if (isFromBackgroundForOpenURL_ && lowercaseScheme(url) == kAppScheme) {
    return TQAppLaunchHandler::sharedHandler()->handleSchemeOpenUrl(
        url, TQAppLaunchHandler::LinkSource::Outside);
  }
  return device::Services::share()->handleOpenURL(url);
}

void AppDelegate::performActionForShortcutItem(const device::ShortcutItem& item,
                                               std::function<void(bool)> completion) {
  if (isBackgroundFor3DTouch_) {
    TQAppLaunchHandler::sharedHandler()->handleShortcutItemWithKeyDict(
        {{"type", item.type}, {"title", item.localizedTitle}, {"statistics", true}});
  }
  if (completion) completion(true);
}

void AppDelegate::didReceiveRemoteNotification(const base::Json& payload) {
  isAlert_ = true;
  auto handler = TQAppLaunchHandler::sharedHandler();
  if (device::Services::application()->applicationState() == device::ApplicationState::Active) {
    handler->handleActiveStatePUSHNotificationWithKeyDict(payload);
  } else {
    handler->handlePUSHNotificationWithKeyDict(payload);
  }
}

std::string AppDelegate::tokenText(const std::vector<unsigned char>& deviceToken) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(deviceToken.size() * 2);
  for (unsigned char byte : deviceToken) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0xF];
  }
  return text;
}

void AppDelegate::didRegisterForRemoteNotifications(const std::vector<unsigned char>& deviceToken) {
  const std::string token = tokenText(deviceToken);
  auto cache = KZCacheManager::sharedCacheManagerForApp();
  const std::string cached = cache->currentToken().value_or("");
  auto navigator = MainViewController::sharedVCMain();
  if (token == cached) {
    if (!TQCacheManager::currentPushStatus() && navigator) navigator->registerDevicePushWithToken();
  } else if (cached.empty()) {
    cache->setToken(token);
    if (navigator) navigator->registerDevicePushWithToken();
  } else {
    cache->setToken(token);
    if (navigator) navigator->registPush();
  }
}

void AppDelegate::submitToken(const std::string& token) {
  std::string cleaned;
  for (char c : StringUtil::trim(token)) {
    if (c != '<' && c != '>' && c != ' ') cleaned += c;
  }
  auto helper = APIHelper::create();
  api::submitToken(*helper, base::Json(cleaned));
}
