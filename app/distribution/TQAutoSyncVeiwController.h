#pragma once
// The screen that follows a publish through the web form ("车源同步"): whether the car waits for
// review, a look at it or another publish, the outside sites with the dealer's account on each
// (a site without one can be bound from here), and "立即同步", which hands the car to the sync
// driver for the sites with a named account. The web form opens it by name with the page's
// dictionary ("carid", "salesphone") and its first photo step as "preView".

#include <memory>

#include "app/distribution/PlatformListHost.h"
#include "app/distribution/TQAssistantPage.h"

namespace ui {
class Button;
class Label;
class ScrollView;
}  // namespace ui

class TQAutoSyncVeiwController : public TQAssistantPage,
                                 public PlatformListHost {
  QV_CLASS(TQAutoSyncVeiwController, TQAssistantPage)

 public:
  static constexpr const char* kFreeReviewTitle = "一大波用户正在赶来看车";
  static constexpr const char* kFreeReviewText = "您的店铺具有免审资格，无需等待审核";
  static constexpr const char* kReviewText = "车辆信息正在审核中，请耐心等待";
  static constexpr const char* kBindFirst = "请绑定第三方平台账号";

  static std::shared_ptr<TQAutoSyncVeiwController> create(const ui::Rect& frame = {}) {
    return createPage<TQAutoSyncVeiwController>(frame);
  }
  ~TQAutoSyncVeiwController() override;
  void initWithFrame(const ui::Rect& frame) override;
  void viewWillShow(bool animated) override;

  const TQSaleCarAssistantView::Platforms& arrPlatforms() const { return arrPlatforms_; }
  const base::Json& helperList() const { return helperList_; }
  const std::shared_ptr<TQSaleCarAssistantView>& vAssistant() const { return vAssistant_; }
  const std::shared_ptr<ui::Label>& labTopDescribe() const { return labTopDescribe_; }
  const std::shared_ptr<ui::Button>& btnSync() const { return btnSync_; }
  // A row has a named account on a site that takes cars.
  bool canSyncCarInfo() const;


  void onClickBtnRight();
  void onClickBtnPreView();
  void onClickBtnReleaseAgain();
  void onClickBtnSync();

 protected:
  const char* title() const override { return "车源同步"; }
  bool hasBackButton() const override { return false; }
  std::shared_ptr<TQSaleCarAssistantView> platformList() const override { return vAssistant_; }
  std::shared_ptr<TQThirdAccountBindingViewControllerDelegate> bindingDelegate() override {
    return self();
  }
  void willBind(const TQSaleCarAssistantModel& platform) override;

 private:
  void createSubViews();
  void loadPlatformData();
  void createPlatformList(TQSaleCarAssistantView::Platforms platforms);
  void didLookUpAccounts(const base::Json& answer);
  static bool isFreeTrial();

  std::shared_ptr<ui::ScrollView> svMain_;
  std::shared_ptr<ui::View> vContent_;
  std::shared_ptr<ui::Label> labTopDescribe_;
  std::shared_ptr<ui::Label> labCenterDescribe_;
  std::shared_ptr<ui::Button> btnSync_;
  TQSaleCarAssistantView::Platforms arrPlatforms_;
  base::Json helperList_ = base::Json::array();
  std::shared_ptr<TQSaleCarAssistantView> vAssistant_;
  TQBaseModel::Request platformRequest_;
  TQBaseModel::Request accountsRequest_;
};
