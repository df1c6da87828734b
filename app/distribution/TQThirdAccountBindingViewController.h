#pragma once
// The account binding screen ("账号绑定") for one row of a platform list. Without a bound account
// it shows the form: a site that needs no client login is bound with "binding"; site 3 is first
// signed in at the site itself with its login template (answering a picture code when the site
// asks for one) and then stored with "add". With a bound account it shows it and offers to unbind
// it. It changes the row's model in place and tells its opener the outcome.

#include <memory>
#include <optional>
#include <string>

#include "app/distribution/TQSaleCarAssistantModel.h"
#include "app/distribution/TQThirdAccountBindingView.h"
#include "app/uikit/TQView.h"
#include "platform/ui/alert_view.h"

class CloseKeyboardButton;
class TQThirdAccountBindingViewController;
class TQThirdAccountUnBindView;
class TQTopBar;
namespace ui {
class ScrollView;
}  // namespace ui

class TQThirdAccountBindingViewControllerDelegate {
 public:
  virtual ~TQThirdAccountBindingViewControllerDelegate() = default;
  // After every answer of "binding" or "add" (not after a failed request).
  virtual void thirdAccountBindingViewControllerDidBindingPlatform(
      TQThirdAccountBindingViewController& controller,
      const std::shared_ptr<TQSaleCarAssistantModel>& platform, bool success) = 0;
  // After every answer of "del".
  virtual void thirdAccountBindingViewControllerDidUnBindingPlatform(
      TQThirdAccountBindingViewController& controller,
      const std::shared_ptr<TQSaleCarAssistantModel>& platform, bool success) = 0;
};

class TQThirdAccountBindingViewController : public TQView,
                                            public TQThirdAccountBindingViewDelegate,
                                            public ui::AlertViewDelegate {
  QV_CLASS(TQThirdAccountBindingViewController, TQView)

 public:
  static constexpr const char* kUnbindQuestion =
      "解除绑定后将不能自动将车源同步到该网站，确定要将该账号解绑？";
  static constexpr const char* kLoginFailed = "登录失败，请重试";

  static std::shared_ptr<TQThirdAccountBindingViewController> create(
      const ui::Rect& frame, std::shared_ptr<TQSaleCarAssistantModel> mBinding);
  ~TQThirdAccountBindingViewController() override;
  void initWithFrame(const ui::Rect& frame) override;

  void setDelegate(const std::shared_ptr<TQThirdAccountBindingViewControllerDelegate>& delegate) {
    delegate_ = delegate;
  }
  const std::shared_ptr<TQSaleCarAssistantModel>& mBinding() const { return mBinding_; }
  const std::shared_ptr<TQThirdAccountBindingView>& vBinding() const { return vBinding_; }
  const std::shared_ptr<TQThirdAccountUnBindView>& vUnBind() const { return vUnBind_; }
  const std::shared_ptr<ui::ScrollView>& svBinding() const { return svBinding_; }

  void thirdAccountBindingView(TQThirdAccountBindingView& view, const std::string& name,
                               const std::string& password,
                               const std::optional<std::string>& vercode) override;
  void thirdAccountBindingViewDidChangeVerCode(TQThirdAccountBindingView& view) override;
  void alertViewClickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

  // The login answer's text between the first "(" and the ")" after it; none without them.
  static std::optional<std::string> loginAnswerOf(const std::string& text);

 private:
  void createSubViews();
  void loadLoginPlatform();
  void reloadVerCodeWithURL(const std::string& address);
  void checkBindingPlatform(const std::string& name, const std::string& password,
                            const std::optional<std::string>& vercode);
  void bindingPlatform(const std::string& actionType, const std::string& name,
                       const std::string& password);
  // "binding", "add" or "del", and what its answer does to the row and the opener.
  void operateAccount(const std::string& actionType, const std::optional<std::string>& name,
                      const std::optional<std::string>& password);
  void accountOperated(const TQResponseModel& envelope, bool binding,
                       const std::optional<std::string>& name,
                       const std::optional<std::string>& password);
  void helperGanJiLoginUrl(const std::string& loginTemplate, const std::string& name,
                           const std::string& password, const std::optional<std::string>& vercode);
  void didLogin(const base::Bytes* data, const std::string& name, const std::string& password);
  void unBindPlatform();
  void onClickBack();
  void onClickUnbind();
  void closeScreen();

  std::shared_ptr<TQSaleCarAssistantModel> mBinding_;
  std::weak_ptr<TQThirdAccountBindingViewControllerDelegate> delegate_;
  std::shared_ptr<TQTopBar> tbTop_;
  std::shared_ptr<ui::ScrollView> svBinding_;
  std::shared_ptr<TQThirdAccountBindingView> vBinding_;
  std::shared_ptr<TQThirdAccountUnBindView> vUnBind_;
  std::unique_ptr<CloseKeyboardButton> btnCloseKeyboard_;
  TQBaseModel::Request request_;  // the running account action or login
  TQBaseModel::Request infoRequest_;
};
