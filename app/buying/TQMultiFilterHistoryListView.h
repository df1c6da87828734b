#pragma once
// The filter history ("筛选记录"): the market searches the filter screen stored, newest first.
// A row hands its position back to the filter screen (the delegate), which runs the search again;
// its right-hand area subscribes to the search or cancels the subscription; a swipe deletes one
// entry and the top bar's bin clears them all, both stored lists alike.
//
// The filter screen opens it by name ("TQMultiFilterHistoryListView") with its "delegate"; it is
// built when first shown.

#include <memory>
#include <vector>

#include "app/market/TQMultiFilterHistory.h"
#include "app/uikit/TQView.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/swipeable_table_view_cell.h"
#include "platform/ui/table_view.h"

class APIHelper;
class TQMultiFilterHistoryListViewDelegate;
class TQTopBar;
namespace base {
struct Error;
}
namespace ui {
class Control;
class Label;
}  // namespace ui

class TQMultiFilterHistoryListView : public TQView,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate,
                                     public ui::SwipeableTableViewCellDelegate,
                                     public ui::AlertViewDelegate {
  QV_CLASS(TQMultiFilterHistoryListView, TQView)

 public:
  static constexpr const char* kTitle = "筛选记录";
  static constexpr const char* kNoData = "暂无筛选记录";
  static constexpr int kDeleteAlertTag = 100;
  static constexpr int kClearAlertTag = 200;
  static constexpr long long kAlreadySubscribed = 2049526;

  // One stored search as this visit shows it.
  struct Item {
    TQMultiFilterHistory::Conditions conditions;
    bool isAttention = false;
  };

  static std::shared_ptr<TQMultiFilterHistoryListView> create(const ui::Rect& frame);
  static std::shared_ptr<TQMultiFilterHistoryListView> create() { return create({}); }
  ~TQMultiFilterHistoryListView() override;
  void initWithFrame(const ui::Rect& frame) override;

  std::shared_ptr<TQMultiFilterHistoryListViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<TQMultiFilterHistoryListViewDelegate>& delegate) {
    delegate_ = delegate;
  }
  const std::vector<std::shared_ptr<Item>>& filterHistoryItems() const { return items_; }

  void viewdidLoad() override;
  void onClickTopBar(ui::Control& button);
  // Subscribes to, or cancels the subscription of, the entry.
  void addAttentionAPI(const std::shared_ptr<Item>& item);
  void deleteAttentionAPI(const std::shared_ptr<Item>& item);

  int tableViewNumberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                    ui::IndexPath path) override;
  std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& table,
                                                         ui::IndexPath path) override;
  void tableViewDidSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
  void swipeableTableViewCellDidTriggerRightUtilityButtonWithIndex(ui::SwipeableTableViewCell& cell,
                                                                   int index) override;
  void alertViewClickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

 private:
  void initView();
  void showAlertViewWithTag(int tag);
  void deleteEditingRow();
  void clearAll();
  void updateEmptyState();
  // A request of its own for the entry, replacing one under way.
  std::shared_ptr<APIHelper> attentionRequest();
  void didAddAttention(const std::weak_ptr<Item>& item, const std::optional<base::Error>& error);
  void didDeleteAttention(const std::weak_ptr<Item>& item, const std::optional<base::Error>& error);
  // The entry's row now; none once it was deleted.
  std::optional<int> rowOf(const Item& item) const;
  void reloadIfShown(const Item& item);

  bool built_ = false;
  std::weak_ptr<TQMultiFilterHistoryListViewDelegate> delegate_;
  std::vector<std::shared_ptr<Item>> items_;
  std::shared_ptr<TQTopBar> topBar_;
  std::shared_ptr<ui::TableView> tvFilterHistoryList_;
  std::shared_ptr<ui::Label> labNoData_;
  std::shared_ptr<APIHelper> apiAttention_;
  std::weak_ptr<Item> editingItem_;
};
