#pragma once
// One list of sales chances of the leads tab: rows grouped by day under a day header, with
// pull-to-refresh and a load-more footer at the end. It requests nothing itself: it asks its
// delegate to refresh or load more and is filled with the sections of TQSalesChanceModel. The
// paging and loading flags are the tab's, kept here per list.

#include <memory>
#include <vector>

#include "app/leads/TQSalesChanceAnswerCell.h"
#include "app/leads/TQSalesChanceModel.h"
#include "platform/ui/table_view.h"

class TQSalesChanceListView;
namespace ui {
class PullRefreshControl;
}

class TQSalesChanceListViewDelegate {
 public:
  virtual ~TQSalesChanceListViewDelegate() = default;
  virtual void salesChanceListViewDidClickTrackBtn(TQSalesChanceListView&,
                                                   const std::shared_ptr<TQSalesChanceModel>&) {}
  virtual void salesChanceListViewDidRefresh(TQSalesChanceListView&) {}
  virtual void salesChanceListViewDidLoadMore(TQSalesChanceListView&) {}
};

class TQSalesChanceListView : public ui::View,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate,
                              public TQSalesChanceCellDelegate {
  QV_CLASS(TQSalesChanceListView, ui::View)

 public:
  static constexpr double kHeaderHeight = 31.5;
  static constexpr double kHeaderViewHeight = 21.5;

  static std::shared_ptr<TQSalesChanceListView> create(const ui::Rect& frame) {
    return ui::makeView<TQSalesChanceListView>(frame);
  }
  void initWithFrame(const ui::Rect& frame) override;

  // Ends the pull's spinning and shows `sections` (none: an empty list); the footer stays.
  void refreshUIWithDataArray(const TQSalesChanceModel::Sections* sections);
  // Appends a page's sections (a day split over two pages gets two headers); the footer returns.
  void loadMoreWithDataArray(const TQSalesChanceModel::Sections& sections);
  void refreshFailure();
  void loadMoreFailure();
  bool isLoadingMore() const;

  std::shared_ptr<TQSalesChanceListViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<TQSalesChanceListViewDelegate>& d) { delegate_ = d; }
  long long pageIndex() const { return pageIndex_; }
  void setPageIndex(long long index) { pageIndex_ = index; }
  bool canLoadMore() const { return canLoadMore_; }
  void setCanLoadMore(bool can) { canLoadMore_ = can; }
  bool hasTips() const { return hasTips_; }
  void setHasTips(bool has) { hasTips_ = has; }
  bool requestError() const { return requestError_; }
  void setRequestError(bool error) { requestError_ = error; }
  bool hasLoadOnce() const { return hasLoadOnce_; }
  void setHasLoadOnce(bool done) { hasLoadOnce_ = done; }
  const TQSalesChanceModel::Sections& dataArray() const { return dataArray_; }
  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
  const std::shared_ptr<ui::PullRefreshControl>& pullRefresh() const { return pullRefresh_; }
  const std::shared_ptr<ui::View>& vFooter() const { return vFooter_; }
  const std::shared_ptr<ui::View>& vLoadMore() const { return vLoadMore_; }

  // ---- Table
  std::optional<int> numberOfSectionsInTableView(ui::TableView&) override;
  int tableViewNumberOfRowsInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                    ui::IndexPath path) override;
  std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                         ui::IndexPath path) override;
  std::optional<double> tableViewHeightForHeaderInSection(ui::TableView&, int) override {
    return kHeaderHeight;
  }
  std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView&, int section) override;
  void tableViewWillDisplayCell(ui::TableView&, ui::TableViewCell&, ui::IndexPath path) override;

  void salesChanceAnswerCellDidClickTrackBtn(
      TQSalesChanceAnswerCell& cell, const std::shared_ptr<TQSalesChanceModel>& record) override;

 private:
  void refreshData();
  bool isLastOfSection(ui::IndexPath path) const;

  long long pageIndex_ = 1;
  bool canLoadMore_ = true;
  bool hasTips_ = false;
  bool requestError_ = false;
  bool hasLoadOnce_ = false;
  TQSalesChanceModel::Sections dataArray_;
  std::weak_ptr<TQSalesChanceListViewDelegate> delegate_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<ui::PullRefreshControl> pullRefresh_;
  std::shared_ptr<ui::View> vFooter_;
  std::shared_ptr<ui::View> vLoadMore_;
};
