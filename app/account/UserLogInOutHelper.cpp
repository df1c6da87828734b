/*
 * Runs the login chain, the logout and two background syncs. Both kinds of login enter through
 * sendLogin; each good answer is saved and starts the next step, getUserInfo and then
 * getMemberInfo, which alone reports success. The steps pass the user on through the stored
 * record, not through arguments, so saving must come before the next request. A first refusal goes
 * to loginFail, a later one to stepFail, and a failed save to storageFail. The whole chain shares
 * block_ and manual_, so a helper carries one login at a time.
 */
#include "app/account/UserLogInOutHelper.h"

#include "app/core/api/AccountEndpoints.h"
#include "app/core/network/APIHelper.h"
#include "app/core/network/BaseModel.h"
#include "app/core/network/TQBaseModel.h"
#include "app/core/session/TQLoginModel.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/uikit/AMToastView.h"
#include "platform/base/date_format.h"
#include "platform/base/notification_center.h"
#include "platform/base/value.h"
#include "platform/ui/image.h"

namespace {

// Either code keeps loginFail from showing a message, but its block still runs. In a logout,
// kCancelled also skips the block.
constexpr long long kCancelled = -101;
constexpr long long kSignInExpired = 2049005;

// Created on first use and shared by all helpers, which lets the static refreshUserInfoCount reach
// the counters without an instance.
UserLogInOutHelper::MainViewCounters& counters() {
  static UserLogInOutHelper::MainViewCounters shared;
  return shared;
}

void showLoginError(const std::string& message) {
  AMToastView::toastView()->showMessage(message, ui::Image::named(AMToastView::kErrorIconName), 2);
}

void hideToast() { AMToastView::toastView()->hide(); }

// The record an answer 0 carries; none for any other answer.
std::shared_ptr<UserInfoModel> recordOf(const TQResponseModel& envelope,
                                        const TQRequestResult& result) {
  return envelope.returncode == 0 ? result.object<UserInfoModel>() : nullptr;
}

// A user-centre sync's outcome: an answer that reads as an envelope says whether it went; an
// answer that does not changes nothing; no answer is a failure.
void storeSyncOutcome(const APIHelper& helper, const std::optional<base::Error>& error,
                      void (*store)(bool)) {
  if (error || helper.data().empty()) {
    store(false);
    return;
  }
  const BaseModel envelope = BaseModel::initWithData(helper.data());
  // An unreadable answer proves neither outcome, so the flag from an earlier sync stays.
  if (envelope.returncode != BaseModel::kNoEnvelope) store(envelope.returncode == 0);
}

// The callback holds only a plain function pointer, so a sync does not depend on any
// UserLogInOutHelper staying alive.
template <class Endpoint>
void startSync(const Endpoint& endpoint, void (*store)(bool)) {
  auto helper = APIHelper::create();
  helper->setFinishBlock(
      [store](const APIHelper::Ptr& helper, const std::optional<base::Error>& error) {
        storeSyncOutcome(*helper, error, store);
      });
  endpoint(*helper);
}

}  // namespace

void UserLogInOutHelper::setMainViewCounters(MainViewCounters counters_) {
  counters() = std::move(counters_);
}

// A new helper for each call, so separate callers do not overwrite each other's block_ and
// manual_.
std::shared_ptr<UserLogInOutHelper> UserLogInOutHelper::userHelper() {
  return std::make_shared<UserLogInOutHelper>();
}

void UserLogInOutHelper::dealerLoginWithUserName(const std::string& userName,
                                                 const std::string& password, ReturnBlock block,
                                                 bool showToast) {
  // Both members are set before the request goes out, because the answer handlers read them when
  // they run.
  block_ = std::move(block);
  manual_ = true;
  if (showToast) AMToastView::toastView(true)->showLoading("正在登录...", [] {});
  sendLogin(std::make_pair(userName, password));
}

// Leaves out only the loading toast; failures still show their message.
void UserLogInOutHelper::dealerLoginWithUserName(const std::string& userName,
                                                 const std::string& password, ReturnBlock block) {
  dealerLoginWithUserName(userName, password, std::move(block), false);
}

void UserLogInOutHelper::autoLogin(ReturnBlock block) {
  block_ = std::move(block);
  manual_ = false;
  sendLogin(std::nullopt);
}

void UserLogInOutHelper::sendLogin(
    const std::optional<std::pair<std::string, std::string>>& credentials) {
  // Captured by value, so the answer is treated as the kind of login that was sent even if manual_
  // has changed since.
  const bool automatic = !credentials;
  auto weak = weakSelf();
  auto answered = [weak, automatic](const auto&, const TQResponseModel& envelope,
                                    const TQRequestResult& result) {
    auto user = recordOf(envelope, result);
    // Saving comes before the helper is locked: the other way round, an answer arriving after its
    // release would be lost.
    const bool saved = user && UserInfoModel::saveModel(user);
    auto self = weak.lock();
    if (!self) return;
    // A missing user also leaves saved false, so this test must come first, or a refusal would be
    // reported as a full disk.
    if (!user) return self->loginFail(envelope.message, envelope.returncode);
    if (!saved) return self->storageFail();
    if (automatic) {
      AnalyticsStatistics::eventAttributes(
          "autoLoginDes", autoLoginAttributes(*user, base::formatDate(base::Date::now(), "HH")));
    } else {
      // A manual login may bring in another user, so the counts start again; the automatic one
      // only records its event.
      refreshUserInfoCount();
    }
    self->getUserInfo();
  };
  auto failed = [weak](const auto&, const base::Error& error) {
    // The error's domain serves as the message text here and in the later steps.
    if (auto self = weak.lock()) self->loginFail(error.domain, error.code);
  };
  if (credentials) {
    UserInfoModel::loginWithUserName(credentials->first, credentials->second, answered, failed);
  } else {
    UserInfoModel::autoLoginSuccess(answered, failed);
  }
}

void UserLogInOutHelper::getUserInfo() {
  auto weak = weakSelf();
  UserInfoModel::getUserinfoSuccess(
      [weak](const auto&, const TQResponseModel& envelope, const TQRequestResult& result) {
        auto user = recordOf(envelope, result);
        // Same order as in sendLogin: save, lock the helper, then tell a refusal from a failed
        // save.
        const bool saved = user && UserInfoModel::saveModel(user);
        auto self = weak.lock();
        if (!self) return;
        if (!user) return self->stepFail(envelope.message, envelope.returncode);
        if (!saved) return self->storageFail();
        self->getMemberInfo();
      },
      [weak](const auto&, const base::Error& error) {
        if (auto self = weak.lock()) self->stepFail(error.domain, error.code);
      });
}

void UserLogInOutHelper::getMemberInfo() {
  auto weak = weakSelf();
  UserInfoModel::getMemberinfoSuccess(
      [weak](const auto&, const TQResponseModel& envelope, const TQRequestResult& result) {
        auto member = recordOf(envelope, result);
        // Null either because the answer was refused or because no record is stored any more; both
        // end in stepFail below.
        auto saved = member ? UserInfoModel::loadModel() : nullptr;
        bool stored = true;
        if (saved) {
          // Only these eight fields are taken from the member answer; the rest of the record stays
          // as the earlier steps saved it. Storing the answer whole would lose them.
          saved->MemberName = member->MemberName;
          saved->contactmobile = member->contactmobile;
          saved->contacttel = member->contacttel;
          saved->contact400tel = member->contact400tel;
          saved->ContactStyle = member->ContactStyle;
          saved->qq = member->qq;
          saved->weixin = member->weixin;
          saved->dPicUrl = member->dPicUrl;
          stored = UserInfoModel::saveModel(saved);
        }
        auto self = weak.lock();
        if (!self) return;
        // Signed out meanwhile: no record to hand over, so no success either.
        if (!saved) return self->stepFail(envelope.message, envelope.returncode);
        if (!stored) return self->storageFail();
        hideToast();
        // The caller's block runs before the notification is posted, so the caller has the saved
        // record by the time observers hear of the login.
        if (self->block_) self->block_(true, envelope.returncode, envelope.message, saved);
        base::NotificationCenter::defaultCenter().postAfterCurrentTask(kLoginSuccessNotification);
      },
      [weak](const auto&, const base::Error& error) {
        if (auto self = weak.lock()) self->stepFail(error.domain, error.code);
      });
}

void UserLogInOutHelper::storageFail() {
  showLoginError(kStorageFailedMessage);
  // The code is 0 although the login failed, so callers must go by the success flag. Unlike
  // loginFail, this leaves the remembered credentials in place.
  if (block_) block_(false, 0, std::string(kStorageFailedMessage), nullptr);
}

void UserLogInOutHelper::stepFail(const std::optional<std::string>& message, long long code) {
  // The record goes before loginFail runs the block, so a caller that loads the user there finds
  // none. An automatic login keeps the record it had.
  if (manual_) UserInfoModel::deleteModel();
  loginFail(message, code);
}

void UserLogInOutHelper::loginFail(const std::optional<std::string>& message, long long code) {
  // With no text to show, or a code that is kept quiet, the loading toast must still be taken
  // down; otherwise the error toast takes over.
  if (code == kCancelled || code == kSignInExpired || !message || message->empty()) {
    hideToast();
  } else {
    showLoginError(*message);
  }
  TQLoginModel::deleteLoginInfo();
  if (block_) block_(false, code, message, nullptr);
}

// The block is captured itself, so it runs even if the helper is released meanwhile; the weak
// reference only decides whether the counts are refreshed.
void UserLogInOutHelper::userLogoutShowToast(bool showToast, LogoutBlock block) {
  if (showToast) AMToastView::toastView(true)->showLoading("正在操作...", [] {});
  auto weak = weakSelf();
  UserInfoModel::logoutSuccess(
      [weak, block](const auto&, const TQResponseModel& envelope, const TQRequestResult&) {
        // A refusal returns before anything is removed, so the user stays signed in on the device.
        if (envelope.returncode != 0) {
          showLoginError("退出失败，请稍后重试…");
          if (block) block(false, envelope.message);
          return;
        }
        hideToast();
        AnalyticsStatistics::eventAttributes("mineSignout", {{"code", "成功"}});
        TQCacheManager::setLastRefreshUserInfoTime(base::Date::now());
        // The record and all six sync flags are cleared before the counts are refreshed, since
        // refreshUserInfoCount asks for the current user type. Flags left behind would describe
        // the previous user's syncs to the next one.
        UserInfoModel::deleteModel();
        TQCacheManager::setSYNCclientCarNeeded(false);
        TQCacheManager::setSYNCclientCarSuccess(false);
        TQCacheManager::setSYNCclientSubscriptionNeeded(false);
        TQCacheManager::setSYNCclientSubscriptionSuccess(false);
        TQCacheManager::setSYNCclientFavoritesNeeded(false);
        TQCacheManager::setSYNCclientFavoritesSuccess(false);
        if (weak.lock()) refreshUserInfoCount();
        if (block) block(true, envelope.message);
      },
      [block](const auto&, const base::Error& error) {
        if (error.code == kCancelled) return hideToast();
        AnalyticsStatistics::eventAttributes("mineSignout", {{"code", error.domain}});
        // The error text goes to the toast and the event only; the block receives no message.
        if (error.domain.empty())
          hideToast();
        else
          showLoginError(error.domain);
        if (block) block(false, std::nullopt);
      });
}

void UserLogInOutHelper::refreshUserInfoCount() {
  const auto& main = counters();
  // A counter that has not been set is skipped. The zero is written before the new count is
  // requested, so it cannot overwrite a fresh result.
  if (main.setSubscribeCount) main.setSubscribeCount(0);
  if (main.getAttentionCount) main.getAttentionCount();
  if (UserInfoModel::currentUserType() == 1 && main.getSaleTotalNumber) main.getSaleTotalNumber();
}

void UserLogInOutHelper::clientSyncCar() {
  // Only the success flag is written here; the matching needed flag is left alone.
  startSync(api::clientSyncCar, &TQCacheManager::setSYNCclientCarSuccess);
}

void UserLogInOutHelper::clientSyncSubscription() {
  startSync(api::clientSyncSubscription, &TQCacheManager::setSYNCclientSubscriptionSuccess);
}

base::Json UserLogInOutHelper::autoLoginAttributes(const UserInfoModel& user,
                                                   const std::string& hour) {
  base::Json attributes = base::Json::object();
  // An absent value adds no key, so the event carries only what the record holds.
  auto put = [&attributes](const char* key, const std::optional<std::string>& value) {
    if (value) attributes[key] = *value;
  };
  bool administrator = false;
  // One matching id anywhere is enough: ids 5, 1, 10 give an administrator, 5 and 10 an employee.
  for (const auto& id : user.roleIdList()) administrator |= base::integerValueOfText(id) == 1;
  put("type", administrator ? "管理员账号" : "员工账号");
  put("shop", user.username);
  put("province", user.pname);
  put("city", user.cname);
  const std::pair<long long, const char*> companyTypes[] = {
      {2, "4S店"}, {3, "经销商"}, {4, "个人经纪"}, {5, "中介公司"}};
  for (const auto& [kind, name] : companyTypes) {
    // Kind 3 gives "经销商"; a kind outside the table leaves "cate" out.
    if (base::integerValue(user.kindid) == kind) put("cate", name);
  }
  put("protect", base::integerValue(user.isbailcar) != 0 ? "保证金商家" : "非保证金商家");
  // The limit is exclusive: 0.5 counts as the free edition, 1 as the paid one.
  put("vip", base::doubleValue(user.apa) < 1 ? "免费版" : "付费版");
  if (user.shopexponent && !user.shopexponent->empty()) put("health", user.shopexponent);
  put("time", hour);
  return attributes;
}
