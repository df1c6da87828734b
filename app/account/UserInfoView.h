#pragma once
// The header panel of a profile page. A visitor is offered login and an account application; a
// signed-in dealer sees the avatar, name, roles, contact and account name, then either the days
// left of a trial shop or the membership badges, with entries to the personal information, the
// password change, the shop's credentials and the badges' explanations.
//
//   auto header = UserInfoView::create(0);                        // the visitor panel
//   header->creatUserStyleViewWithUserStyle(1, UserInfoModel::loadModel());

#include <memory>

#include "platform/ui/view.h"

struct UserInfoModel;
class UserInfoView;
namespace ui {
class Button;
class Control;
}  // namespace ui

class UserInfoViewDelegate {
 public:
  virtual ~UserInfoViewDelegate() = default;
  // `button`: tag 20000 login, 20001 account application.
  virtual void UserInfoView_onClickLoginBtn(UserInfoView& view, ui::Button& button) = 0;
};

class UserInfoView : public ui::View {
  QV_CLASS(UserInfoView, ui::View)

 public:
  static constexpr int kLoginTag = 20000;
  static constexpr int kApplyTag = 20001;
  static constexpr double kVisitorHeight = 114;
  static constexpr double kTrialHeight = 240;
  static constexpr double kBrokerHeight = 158;
  static constexpr double kDealerHeight = 180;

  // initWithUserStyle: the style's panel without a user; style 2 builds nothing.
  static std::shared_ptr<UserInfoView> create(long long style = 2);

  const std::shared_ptr<UserInfoModel>& userInfo() const { return userInfo_; }
  std::shared_ptr<UserInfoViewDelegate> delegate() const { return delegate_.lock(); }
  // Held weakly.
  void setDelegate(const std::shared_ptr<UserInfoViewDelegate>& delegate) { delegate_ = delegate; }

  // Style 0 visitor; 1 dealer (the trial panel for trystatus 15); others build nothing.
  void creatUserStyleViewWithUserStyle(long long style, std::shared_ptr<UserInfoModel> user);
  // The name line's role list: the known roles of `roleids` joined by "、"; empty for none.
  static std::string roleNames(const UserInfoModel& user);

  void onClickLoginBtn(ui::Control& sender);
  void onClickDetailBtn();
  void onClickBtn(ui::Control& sender);
  void onClickTrialBand();

 private:
  void creatUserStyleNoneView(double width);
  // The blue band and the account name; answers the bottom of the hairline under it.
  double creatDealerHeader(double width);
  void creatUserStyleTestBusinessView(double width);
  void creatUserStyleBusinessView(double width);

  std::shared_ptr<UserInfoModel> userInfo_;
  std::weak_ptr<UserInfoViewDelegate> delegate_;
};
