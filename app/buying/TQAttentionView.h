#pragma once
// The dealer's subscriptions ("订阅车源"): one row each with its new-cars mark, opened into its
// cars, deleted by a swipe, added through the filter screen. The list reloads on
// "refreshAttention" from anyone but a subscription list, and after a delete leaves 0 or 9 rows.
//
//   auto list = TQAttentionView::create(navigator->view()->bounds());
//   list->setOpenAnimationOption(4);  // opened from the bottom: closed to the top
//   navigator->openView(list, 4, 0);

#include <memory>
#include <vector>

#include "app/market/TQMultiFilterView.h"
#include "app/uikit/TQView.h"
#include "platform/base/notification_center.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/screen.h"
#include "platform/ui/swipeable_table_view_cell.h"
#include "platform/ui/table_view.h"

class APIHelper;
class TQTopBar;
struct TQCarAttenModel;
namespace ui {
class Label;
class TableViewCallbacks;
}  // namespace ui

class TQAttentionView : public TQView,
                        public TQMultiFilterViewDelegate,
                        public ui::SwipeableTableViewCellDelegate,
                        public ui::AlertViewDelegate {
  QV_CLASS(TQAttentionView, TQView)

 public:
  static constexpr const char* kTitle = "订阅车源";
  static constexpr const char* kRefreshNotification = "refreshAttention";
  static constexpr double kRowHeight = 84;
  static constexpr int kBackTag = 1;
  static constexpr int kAddTag = 2;

  static std::shared_ptr<TQAttentionView> create(
      const ui::Rect& frame = ui::Screen::main().bounds()) {
    return ui::makeView<TQAttentionView>(frame);
  }
  void initWithFrame(const ui::Rect& frame) override;
  ~TQAttentionView() override;

  // The option the screen was opened with: 4 (from the bottom) closes it with 3.
  int openAnimationOption() const { return openAnimationOption_; }
  void setOpenAnimationOption(int option) { openAnimationOption_ = option; }

  void getData();
  void onClickTopBar(int tag);
  void onClickDeleteBtn();
  void deleteAttentionData(const std::shared_ptr<TQCarAttenModel>& subscription);

  const std::vector<std::shared_ptr<TQCarAttenModel>>& dataSource() const { return dataSource_; }
  const std::shared_ptr<TQTopBar>& navBar() const { return navBar_; }
  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
  const std::shared_ptr<ui::Label>& tipLb() const { return tipLb_; }

  void swipeableTableViewCellDidTriggerRightUtilityButtonWithIndex(ui::SwipeableTableViewCell& cell,
                                                                   int index) override;
  std::optional<bool> swipeableTableViewCellShouldHideUtilityButtonsOnSwipe(
      ui::SwipeableTableViewCell&) override {
    return true;
  }
  void alertViewClickedButtonAtIndex(ui::AlertView&, int buttonIndex) override;

 private:
  void initView();
  void creatTopBarView(const ui::Rect& frame);
  void didLoad(const std::optional<base::Error>& error);
  void didDelete(const TQCarAttenModel& subscription, const std::optional<base::Error>& error);
  // Takes `subscription`'s row away wherever a reload has put it.
  void removeAttention(const TQCarAttenModel& subscription);
  void updateEmptyState();
  void openSubscription(size_t row);

  std::shared_ptr<TQTopBar> navBar_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<ui::TableViewCallbacks> rows_;
  std::vector<std::shared_ptr<TQCarAttenModel>> dataSource_;
  std::shared_ptr<ui::Label> tipLb_;
  std::shared_ptr<APIHelper> apihelper_;
  // The subscription whose delete button was tapped last.
  std::shared_ptr<TQCarAttenModel> editing_;
  int openAnimationOption_ = 0;
  base::ObserverToken refreshObservation_;
};
