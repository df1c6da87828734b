/*
 * Keeps the application's view stack and runs login, logout and registration from it. init
 * publishes the object as the shared navigator and passes the launch options on; viewDidLoad opens
 * the main tab screen, runs the launch handler and asks for a login if no user key is stored.
 * Registration answers count only with return code 0, and a push registration can be chained
 * behind the device's. Login and logout blocks sit in members, so the latest one stored is the one
 * called.
 */
#include "app/shell/MainViewController.h"

#include "app/account/TQLoginViewController.h"
#include "app/account/UserLogInOutHelper.h"
#include "app/catalogue/TQAreaListModel.h"
#include "app/core/api/DeviceEndpoints.h"
#include "app/core/network/APIHelper.h"
#include "app/core/network/BaseModel.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/KZCacheManager.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/CoreHelpers.h"
#include "app/distribution/TQSNSHelper.h"
#include "app/shell/TQAppLaunchHandler.h"
#include "app/shell/TQConfigProvider.h"
#include "app/shell/TQMainView.h"
#include "app/uikit/AMToastView.h"
#include "platform/base/value.h"
#include "platform/ui/display_changes.h"
#include "platform/ui/image.h"
#include "platform/ui/view.h"

QV_REGISTER_CLASS(MainViewController)

namespace {

constexpr int kNavigatorFromBottom = 4;

// Holds the navigator strongly; a later init in the same sandbox replaces it. The slot itself is
// never freed, so static destruction at exit leaves the navigator alone.
core_helpers::PerSandbox<std::shared_ptr<MainViewController>>& navigatorSlot() {
  static auto* slot = new core_helpers::PerSandbox<std::shared_ptr<MainViewController>>();
  return *slot;
}

// The envelope of a finished registration with return code 0; none otherwise.
std::optional<BaseModel> acceptedEnvelope(const APIHelper& helper,
                                          const std::optional<base::Error>& error) {
  // A failed request or an empty body stops here, before any parsing.
  if (error || helper.data().empty()) return std::nullopt;
  auto envelope = BaseModel::initWithData(helper.data());
  if (envelope.returncode != 0) return std::nullopt;
  return envelope;
}

}  // namespace

std::shared_ptr<MainViewController> MainViewController::initWithLaunchOptions(
    const device::LaunchOptions& options) {
  return ui::makeViewController<MainViewController>(options);
}

std::shared_ptr<MainViewController> MainViewController::sharedVCMain() {
  return navigatorSlot().get();
}

MainViewController::~MainViewController() {
  // Each helper is made by the first request that needs it, so either may still be null.
  if (apiRegistPush_) apiRegistPush_->cancel(false);
  if (apiRegistDevice_) apiRegistDevice_->cancel(false);
}

void MainViewController::init(const device::LaunchOptions& options) {
  auto self = std::static_pointer_cast<MainViewController>(this->self());
  // Done before the launch options are handled, so code reached from there already finds this
  // navigator through sharedVCMain.
  navigatorSlot().get() = self;
  setSharedNavigator(self);
  wxsessionContent_ = std::make_unique<base::Json>(base::Json::object());
  // Data the first frame does not show is prepared once it is on screen.
  ui::afterFirstFrame(&TQConfigProvider::importOldFavourates);
  TQSNSHelper::setupSocialShare();
  TQAppLaunchHandler::sharedHandler()->handleLaunchOptions(options);
}

base::Json& MainViewController::wxsessionContent() { return *wxsessionContent_; }

void MainViewController::viewDidLoad() {
  TQViewController::viewDidLoad();
  view()->setBackgroundColor(ui::Color::white());
  ucMain_ = TQMainView::create(vMain()->bounds());
  openView(ucMain_, 0, 0);
  // The result is dropped: the call only ensures that the provider exists.
  TQConfigProvider::sharedProvider();
  ui::afterFirstFrame(&TQCacheManager::createCarListIcons);
  // The area picker's regions, read once, are ready before its first opening.
  ui::afterFirstFrame([] { TQAreaListModel::loadModel(); });
  TQAppLaunchHandler::sharedHandler()->makeLaunchHandler();
  auto user = UserInfoModel::loadModel();
  // No user, a user without a key and an empty key all lead to the login screen. The null block
  // also replaces any stored one, so no caller hears the outcome.
  if (!user || !user->userkey || user->userkey->empty()) userLogin(nullptr);
}

void MainViewController::viewDidAppear(bool animated) {
  TQViewController::viewDidAppear(animated);
  refreshSaleLeadsCount();
}

void MainViewController::userLogin(LoginBlock block) {
  blockLogin_ = std::move(block);
  std::weak_ptr<MainViewController> weak = weakSelf();
  auto login = TQLoginViewController::sharedLogin(
      [weak](bool success, std::shared_ptr<UserInfoModel> model) {
        // blockLogin_ is read when the login reports, not when this closure is made. A second
        // userLogin call while the screen shows therefore opens nothing, yet its block is the one
        // called.
        auto navigator = weak.lock();
        if (navigator && navigator->blockLogin_) navigator->blockLogin_(success, std::move(model));
      });
  if (!login->isShowing()) {
    if (auto shared = sharedVCMain()) shared->openView(login, kNavigatorFromBottom, 0);
  }
}

void MainViewController::registDevice() { startDeviceRegistration(false); }

void MainViewController::registerDevicePushWithToken() { startDeviceRegistration(true); }

void MainViewController::startDeviceRegistration(bool thenPush) {
  if (!apiRegistDevice_) apiRegistDevice_ = APIHelper::create();
  // The helper is reused, so a request still under way is cancelled before the new one gets its
  // finish block.
  apiRegistDevice_->cancel(false);
  apiRegistDevice_->setFinishBlock(
      [thenPush](const APIHelper::Ptr& helper, const std::optional<base::Error>& error) {
        auto envelope = acceptedEnvelope(*helper, error);
        if (!envelope) return;
        auto cache = KZCacheManager::sharedCacheManagerForApp();
        const auto id = base::integerValue(base::member(envelope->result, "deviceid"));
        // Only a positive id that differs from the stored one is written: with 12 stored, an
        // answer of 12 or 0 changes nothing.
        if (id > 0 && id != cache->currentDeviceid()) cache->setDeviceid(id);
        // Depends on the accepted envelope alone, so the push registration follows even when the
        // device id stayed the same.
        if (thenPush) {
          if (auto navigator = sharedVCMain()) navigator->registPush();
        }
      });
  api::registDeviceWithPid(*apiRegistDevice_, nullptr, nullptr);
}

void MainViewController::registPush() {
  if (!apiRegistPush_) apiRegistPush_ = APIHelper::create();
  apiRegistPush_->cancel(false);
  apiRegistPush_->setFinishBlock(
      [](const APIHelper::Ptr& helper, const std::optional<base::Error>& error) {
        // The status is set only after an accepted answer; a failure leaves the earlier value as
        // it was.
        if (acceptedEnvelope(*helper, error)) TQCacheManager::setPushStatus("1", true);
      });
  api::registPush(*apiRegistPush_);
}

// The same request as the main tab screen's, whose badge it fills.
void MainViewController::refreshSaleLeadsCount() {
  if (auto main = TQMainView::sharedMainView()) main->refreshSaleLeadsCount();
}

void MainViewController::userLogout(LogoutBlock block) {
  block_ = std::move(block);
  userLogout();
}

void MainViewController::userLogout() {
  if (!logHelper_) logHelper_ = UserLogInOutHelper::userHelper();
  std::weak_ptr<MainViewController> weak = weakSelf();
  logHelper_->userLogoutShowToast(
      true, [weak](bool success, const std::optional<std::string>& message) {
        if (!success) {
          AMToastView::toastView()->showMessage(kLogoutFailedText,
                                                ui::Image::named(AMToastView::kErrorIconName), 2);
        }
        auto navigator = weak.lock();
        // The block stays stored after it ran, so a later userLogout() without an argument calls
        // it again. A missing message reaches it as an empty string.
        if (navigator && navigator->block_) navigator->block_(success, message.value_or(""));
      });
}
