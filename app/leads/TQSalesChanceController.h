#pragma once
// The new sales chances ("新商机"): price enquiries, missed and answered calls in three lists
// under a bar of three tabs, a red point on each tab with new chances, the count of new leads on
// the main tab bar, the dealer's own customers, and the follow-up form for one chance. The
// content of the leads tab, or a page on the view stack (`isRouter`: a back button, full height).

#include <array>
#include <memory>

#include "app/leads/TQSalesChanceListView.h"
#include "app/leads/TQTrackCustomerViewControllerDelegate.h"
#include "app/uikit/TQTabBar.h"
#include "app/uikit/TQTabPageView.h"
#include "platform/base/notification_center.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

class TQSalesChanceController : public TQTabPageView,
                                public TQSalesChanceListViewDelegate,
                                public TQTabBarDelegate,
                                public TQTrackCustomerViewControllerDelegate {
  QV_CLASS(TQSalesChanceController, TQTabPageView)

 public:
  static constexpr const char* kTitle = "新商机";
  static constexpr const char* kNoResultTip = "没有新商机?去“我的客户”中挖掘一下成交机会吧";
  static constexpr const char* kRefreshTip = "加载失败，点击按钮重试";
  static constexpr const char* kRefreshSalesLeadNumNotification = "refreshSalesLeadNum";
  static constexpr const char* kCountPath = "/wdx/v14";
  static constexpr const char* kCountFile = "/clue/GetClueCount.ashx";
  // Room the main tab bar takes below the tab's content.
  static constexpr double kMainTabBarHeight = 49;

  static std::shared_ptr<TQSalesChanceController> create(const ui::Rect& frame,
                                                         bool isRouter = false);
  void initWithFrame(const ui::Rect& frame) override;

  void viewdidLoad() override;
  void viewDidShow(bool animated) override;

  void loadOnceData();
  void changeListWithIndex(long index);
  void refreshSaleLeadsCount();
  void resetRefreshState();

  // The lists by tab index: price enquiries, missed calls, answered calls (tags 1, 2, 3).
  const std::shared_ptr<TQSalesChanceListView>& list(int index) const { return lists_[index]; }
  const std::shared_ptr<TQSalesChanceListView>& vCurrentList() const { return lists_[current_]; }
  const std::shared_ptr<TQTabBar>& tabbar() const { return tabbar_; }
  const std::shared_ptr<ui::Label>& labNoResultTip() const { return labNoResultTip_; }
  const std::shared_ptr<ui::Button>& refreshBtn() const { return refreshBtn_; }
  const std::shared_ptr<ui::Label>& labRefreshTip() const { return labRefreshTip_; }
  bool shouldRefreshAll() const { return shouldRefreshAll_; }

  // ---- Delegates
  void salesChanceListViewDidClickTrackBtn(
      TQSalesChanceListView& list, const std::shared_ptr<TQSalesChanceModel>& record) override;
  void salesChanceListViewDidRefresh(TQSalesChanceListView& list) override;
  void salesChanceListViewDidLoadMore(TQSalesChanceListView& list) override;
  void tabBarDidSelectItem(TQTabBar& bar, TQTabBarItem& item) override;
  void trackCustomerSaveSuccess(TQTrackCustomerViewController& form) override;

 protected:
  const char* title() const override { return kTitle; }

 private:
  void createSubViews();
  void placeLists();
  void rightBtnDidClick();
  void refreshBtnDidClick();
  void showErrorTips(bool show);
  // The centre's tips as the shown list's state says.
  void updateCentreTips();
  void refresh(const std::shared_ptr<TQSalesChanceListView>& list);
  void didFirstLoad(const std::shared_ptr<TQSalesChanceListView>& list,
                    const TQSalesChanceModel::Sections* sections, long long count,
                    const TQSalesChanceModel::Flags& flags);
  void didFailFirstLoad(const std::shared_ptr<TQSalesChanceListView>& list);
  int indexOf(const TQSalesChanceListView& list) const;

  std::array<std::shared_ptr<TQSalesChanceListView>, 3> lists_;
  int current_ = 0;
  std::shared_ptr<TQTabBar> tabbar_;
  std::shared_ptr<ui::Label> labNoResultTip_;
  std::shared_ptr<ui::Button> refreshBtn_;
  std::shared_ptr<ui::Label> labRefreshTip_;
  bool shouldRefreshAll_ = false;
  base::ObserverToken countObservation_;
  base::ObserverToken logoutObservation_;
};
