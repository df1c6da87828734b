#pragma once
// The password change. In normal mode the user types the old password, the new one and the new
// one again; in reset mode (after a login with the initial password) the old one is the password
// just typed at login, and there is no way off the screen but a successful change. Either way a
// change ends the session: the screen closes and posts "NotificationLogout" with itself as the
// object, so the user signs in again with the new password.
//
//   auto change = TQUpdatePassword::create(bounds, true);
//   change->setOldPwd(typedPassword);
//   navigator->openView(change, 0, 0);

#include <memory>
#include <optional>
#include <string>

#include "app/uikit/TQView.h"

namespace base {
struct Error;
}
namespace ui {
class TextField;
}
struct TQResponseModel;

class TQUpdatePassword : public TQView {
  QV_CLASS(TQUpdatePassword, TQView)

 public:
  static constexpr const char* kLogoutNotification = "NotificationLogout";

  static std::shared_ptr<TQUpdatePassword> create(const ui::Rect& frame, bool isReset);

  bool isReset() const { return isReset_; }
  // Sent instead of the old-password row when set.
  void setOldPwd(std::optional<std::string> password) { oldPwd_ = std::move(password); }
  // Closed on success instead of this screen (the screen that opened it, which takes this one
  // along); held weakly.
  void setTarget(const std::shared_ptr<ui::View>& target) { target_ = target; }

  void viewWillShow(bool animated) override;

  void onClickTopBar();
  void onBtnClick();
  void updatePw();

 private:
  void initView();
  void didAnswer(const TQResponseModel& envelope);
  void didFail(const base::Error& error);
  // The submission event of this mode with `code`.
  void reportOutcome(const std::string& code) const;

  bool isReset_ = false;
  std::optional<std::string> oldPwd_;
  std::weak_ptr<ui::View> target_;
  std::shared_ptr<ui::TextField> pwOldTextField_;
  std::shared_ptr<ui::TextField> pwNewTextField_;
  std::shared_ptr<ui::TextField> pwReNewTextField_;
};
