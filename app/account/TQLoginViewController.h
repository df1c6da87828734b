#pragma once
// The one login screen of the application, created once and reused: whoever needs a signed-in
// user asks for it with a completion block and opens it from the bottom when it is not showing.
// It runs the login through the login helper, remembers the credentials for automatic login once
// the login completed with a record, and then closes itself, or, when the account still has its
// initial password, gives way to the password change. While it is on top, the status bar is light.
//
//   auto login = TQLoginViewController::sharedLogin(base::bindWeak(self(), &Screen::didLogin));
//   if (!login->isShowing()) navigator->openView(login, 4, 0);

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/uikit/TQView.h"
#include "platform/ui/layout_constraints.h"
#include "platform/ui/text_field.h"

struct UserInfoModel;
class UserLogInOutHelper;
class TQLoginViewController;
namespace ui {
class KeyboardAvoidingScrollView;
}

// An observer of the screen's outcomes besides the caller's block.
class TQLoginViewControllerDelegate {
 public:
  virtual ~TQLoginViewControllerDelegate() = default;
  virtual void loginViewController(TQLoginViewController& screen, bool loginSuccess) = 0;
};

class TQLoginViewController : public TQView, public ui::TextFieldDelegate {
  QV_CLASS(TQLoginViewController, TQView)

 public:
  using SuccessBlock = std::function<void(bool success, std::shared_ptr<UserInfoModel> model)>;
  // Posted (no object) after every completed login, once the caller's block has run.
  static constexpr const char* kLoginSuccessNotification = "NotificationLoginSuccess";
  static constexpr int kAccountTag = 2900;
  static constexpr int kPasswordTag = 2901;
  // How long a completed login stays on screen before it closes.
  static constexpr double kCloseDelay = 0.5;

  // The shared screen of this sandbox, made on first use with the main screen's bounds; `block`
  // replaces the stored success block on every call, empty included.
  static std::shared_ptr<TQLoginViewController> sharedLogin(SuccessBlock block);
  // A screen of its own, not the shared one.
  static std::shared_ptr<TQLoginViewController> create(const ui::Rect& frame, SuccessBlock block);
  void initWithFrame(const ui::Rect& frame) override;

  // The located city's name for the failure report; the shell supplies it.
  using LocatedCity = std::function<std::optional<std::string>()>;
  static void setLocatedCity(LocatedCity city);
  // The located city's name for failure reports; none until the shell supplies it.
  static std::optional<std::string> locatedCityName();

  // YES from viewWillShow until the screen ends editing on its way out.
  bool isShowing() const { return isShowing_; }
  void setDelegate(const std::shared_ptr<TQLoginViewControllerDelegate>& delegate) {
    delegate_ = delegate;
  }

  void viewWillShow(bool animated) override;
  void viewWillHide(bool animated) override;
  void layoutSubviews() override;

  using ui::View::endEditing;
  // Not showing any more, and the keyboard down.
  void endEditing();
  // Ends editing and closes downwards.
  void dismissSelf();

  void onClickLoginButton();
  void onClickFindButton();
  void onClickRegisterButton();
  // The login helper's completion. Only a success with a record counts as a login: the helper
  // can also fail with code 0 (an answer 0 without a record, a failed save).
  void loginDidFinish(bool success, long long code, const std::optional<std::string>& message,
                      const std::shared_ptr<UserInfoModel>& model);

  // ui::TextFieldDelegate
  std::optional<bool> textFieldShouldReturn(ui::TextField& field) override;

 private:
  void buildViews(const ui::Rect& frame);
  // An input 160 × 20, 10 points right of its row's icon, top with it.
  void placeBesideIcon(const std::shared_ptr<ui::TextField>& field,
                       const std::shared_ptr<ui::View>& icon);
  void loginDidSucceed(const std::shared_ptr<UserInfoModel>& model);
  void loginDidFail(const std::optional<std::string>& message);
  // The statistics and the observers' part of either ending.
  void report(bool success, const std::shared_ptr<UserInfoModel>& model);
  // Gives way to the password change for an account still on its initial password.
  void openPasswordChange();
  std::string account() const;

  SuccessBlock successBlock_;
  std::weak_ptr<TQLoginViewControllerDelegate> delegate_;
  std::shared_ptr<ui::KeyboardAvoidingScrollView> vScroll_;
  std::shared_ptr<ui::View> vContent_;
  std::shared_ptr<ui::TextField> tfAccount_;
  std::shared_ptr<ui::TextField> tfPassword_;
  std::shared_ptr<UserLogInOutHelper> loginHelper_;
  ui::LayoutConstraints layout_;
  bool isShowing_ = false;
};
