#pragma once
// The one login screen of the application, created once and reused: whoever needs a signed-in
// user asks for it with a completion block and opens it from the bottom when it is not showing.

#include <functional>
#include <memory>

#include "app/uikit/TQView.h"

struct UserInfoModel;

class TQLoginViewController : public TQView {
  QV_CLASS(TQLoginViewController, TQView)

 public:
  using SuccessBlock = std::function<void(bool success, std::shared_ptr<UserInfoModel> model)>;
  // Posted (no object) after every completed login, once the caller's block has run.
  static constexpr const char* kLoginSuccessNotification = "NotificationLoginSuccess";

  // The shared screen of this sandbox, made on first use with the main screen's bounds; `block`
  // replaces the stored success block on every call, empty included.
  static std::shared_ptr<TQLoginViewController> sharedLogin(SuccessBlock block);

  // YES from viewWillShow: until the screen leaves.
  bool isShowing() const { return isShowing_; }

  void viewWillShow(bool animated) override;
  void viewWillHide(bool animated) override;

  // A login completed with the saved `model`: the stored block hears YES and the model, the
  // screen closes downwards and the login notice follows on the main loop.
  void loginDidSucceed(const std::shared_ptr<UserInfoModel>& model);

 private:
  SuccessBlock successBlock_;
  bool isShowing_ = false;
};
