#pragma once
// The blue header of the shop tab: who is signed in (photo, name, account name, the paid-member
// mark), a button to the storefront and three counters (points, local and remote recommendations
// left). It decides nothing: every tap goes to the delegate as a title. Laid out for 240 high.

#include <memory>
#include <string>

#include "platform/base/json_fwd.h"
#include "platform/ui/view.h"

struct UserInfoModel;
class TQShopHeadView;
namespace ui {
class Button;
class Control;
class Font;
class ImageView;
class Label;
}  // namespace ui

class TQShopHeadViewDelegate {
 public:
  virtual ~TQShopHeadViewDelegate() = default;
  virtual void headViewDidClickTitle(TQShopHeadView&, const std::string& /*title*/) {}
  virtual void headViewDidClickBackBtn(TQShopHeadView&) {}
};

class TQShopHeadView : public ui::View {
  QV_CLASS(TQShopHeadView, ui::View)

 public:
  static constexpr const char* kStoreTitle = "查看店铺";
  static constexpr const char* kPersonTitle = "个人信息";
  static constexpr double kHeight = 240;

  static std::shared_ptr<TQShopHeadView> create(const ui::Rect& frame,
                                                std::shared_ptr<UserInfoModel> userInfoModel,
                                                bool hasBackBtn = false);
  void initWithFrame(const ui::Rect& frame) override;

  std::shared_ptr<TQShopHeadViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::shared_ptr<TQShopHeadViewDelegate> delegate);

  // Keeps the record and shows its person again.
  void refreshUIWithUserInfoModel(std::shared_ptr<UserInfoModel> userInfoModel);
  // Shows "availableintegral", "localreccount" and "remotereccount"; a missing one as a blank.
  void refreshNumWithDict(const base::Json& counters);
  // A clear label of that font and colour, sized to its text when there is one.
  static std::shared_ptr<ui::Label> labelWithFont(const ui::Font& font, const ui::Color& color,
                                                  const char* text);

  bool hasBackBtn() const { return hasBackBtn_; }
  const std::shared_ptr<UserInfoModel>& userInfoModel() const { return userInfoModel_; }
  const std::shared_ptr<ui::Button>& btnBack() const { return btnBack_; }
  const std::shared_ptr<ui::Button>& btnStore() const { return btnStore_; }
  const std::shared_ptr<ui::View>& vPerson() const { return vPerson_; }
  const std::shared_ptr<ui::ImageView>& ivIcon() const { return ivIcon_; }
  const std::shared_ptr<ui::Label>& labName() const { return labName_; }
  const std::shared_ptr<ui::Label>& labDealer() const { return labDealer_; }
  const std::shared_ptr<ui::ImageView>& ivMember() const { return ivMember_; }
  const std::shared_ptr<ui::Label>& labScore() const { return labScore_; }
  const std::shared_ptr<ui::Label>& labLocalCount() const { return labLocalCount_; }
  const std::shared_ptr<ui::Label>& labRemoteCount() const { return labRemoteCount_; }

  void btnDidClick(ui::Control& sender);
  void backBtnDidClick();
  void tapPersonInfoView();

 protected:
  void layoutSubviews() override;

 private:
  void createSubViewsAndConstraints();
  void showMemberMark();

  std::shared_ptr<UserInfoModel> userInfoModel_;
  bool hasBackBtn_ = false;
  std::weak_ptr<TQShopHeadViewDelegate> delegate_;
  std::shared_ptr<ui::Button> btnBack_;
  std::shared_ptr<ui::Button> btnStore_;
  std::shared_ptr<ui::View> vPerson_;
  std::shared_ptr<ui::ImageView> ivIcon_;
  std::shared_ptr<ui::ImageView> ivRing_;
  std::shared_ptr<ui::ImageView> ivArrow_;
  std::shared_ptr<ui::Label> labName_;
  std::shared_ptr<ui::Label> labDealer_;
  std::shared_ptr<ui::ImageView> ivMember_;
  std::shared_ptr<ui::Label> labScore_;
  std::shared_ptr<ui::Label> labLocalCount_;
  std::shared_ptr<ui::Label> labRemoteCount_;
  std::shared_ptr<ui::Label> captions_[3];
  std::shared_ptr<ui::View> separators_[2];
  std::shared_ptr<ui::Button> columnButtons_[3];
};
