#pragma once
// The sign-in and sign-out sequences. A login is a chain: the login answer, the dealer's own
// information, then the member information, each saved into the signed-in user's record, and only
// then one completion and "NotificationLoginSuccess". The automatic login runs the same chain with
// the remembered credentials. Every refusal forgets the remembered credentials; a manual login
// that is refused after its first step also removes what the chain saved, so nobody reads as
// signed in after being told the login failed. A record that cannot be stored (a full or
// read-only disk) is no refusal: the chain stops, says so, and takes nothing away. Logout asks the
// server and, when it agrees, removes every trace of the signed-in user.
//
// Each caller owns its helper; the requests hold it weakly. A helper released while a login is out
// still saves the answer that arrives, but goes no further and calls nothing.
//
//   helper_ = UserLogInOutHelper::userHelper();
//   helper_->dealerLoginWithUserName(account, password, base::bindWeak(self(), &Screen::didLogin),
//                                    true);

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/base/json_fwd.h"
#include "platform/base/object.h"

struct UserInfoModel;

class UserLogInOutHelper : public base::Object {
  QV_CLASS(UserLogInOutHelper, base::Object)

 public:
  static constexpr const char* kLoginSuccessNotification = "NotificationLoginSuccess";
  static constexpr const char* kStorageFailedMessage = "存储空间不足，登录信息未保存";

  // Success, the code (a server return code or a negative request error; 0 also when an answer 0
  // came without a record or a save failed), the message and, on success, the saved record.
  using ReturnBlock =
      std::function<void(bool success, long long code, const std::optional<std::string>& message,
                         const std::shared_ptr<UserInfoModel>& model)>;
  using LogoutBlock = std::function<void(bool success, const std::optional<std::string>& message)>;

  // The main view's counters that a login and a logout refresh; the shell fills them.
  struct MainViewCounters {
    std::function<void(long long count)> setSubscribeCount;
    // Requests the subscription-update count, showing the main view's note when it grew.
    std::function<void()> getAttentionCount;
    // Requests the new-lead count without marking leads as seen.
    std::function<void()> getSaleTotalNumber;
  };
  static void setMainViewCounters(MainViewCounters counters);

  static std::shared_ptr<UserLogInOutHelper> userHelper();

  // Each start replaces the stored block.
  void dealerLoginWithUserName(const std::string& userName, const std::string& password,
                               ReturnBlock block, bool showToast);
  void dealerLoginWithUserName(const std::string& userName, const std::string& password,
                               ReturnBlock block);
  void autoLogin(ReturnBlock block);
  // A cancelled logout calls nothing.
  void userLogoutShowToast(bool showToast, LogoutBlock block);

  // Starts the subscription count again from nothing and asks for the new counts.
  static void refreshUserInfoCount();
  // The dealer-info and member-info steps of the chains.
  void getUserInfo();
  void getMemberInfo();
  // The failure end of the chains.
  void loginFail(const std::optional<std::string>& message, long long code);

  // The personal user-centre account's syncs: each stores whether it succeeded.
  static void clientSyncCar();
  static void clientSyncSubscription();

  // The attributes of the automatic-login event for `user`, at the hour of `hour` ("HH").
  static base::Json autoLoginAttributes(const UserInfoModel& user, const std::string& hour);

 private:
  // Sends the login of either chain.
  void sendLogin(const std::optional<std::pair<std::string, std::string>>& credentials);
  // A failure after the login step; a manual login takes back what it saved.
  void stepFail(const std::optional<std::string>& message, long long code);
  // A good answer that could not be stored.
  void storageFail();

  ReturnBlock block_;
  bool manual_ = false;
};
