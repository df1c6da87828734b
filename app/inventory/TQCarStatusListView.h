#pragma once
// The dealer's own car list of one status, a card per car. Server lists load 20 cars a page as
// the user scrolls and refresh by pulling; the drafts list is read from the device and never asks
// the server. Cars leave the list (moving the saved counters) when an operation changed their
// status.
//
//   auto list = TQCarStatusListView::create(navigator->vMain()->bounds(),
//                                           TQCarStatusListViewStyleOnSale);
//   list->setTitle("在售车源");
//   navigator->openView(list, 1, 0);

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/inventory/TQCarStatusListOwner.h"
#include "app/records/TQSaleCarEditViewDelegate.h"
#include "app/uikit/TQTabPageView.h"
#include "platform/base/notification_center.h"
#include "platform/base/value.h"
#include "platform/ui/screen.h"

class APIHelper;
class TQLoadingView;
struct TQCarInfoEditModel;
namespace base {
struct Error;
}
namespace ui {
class PullRefreshControl;
class TableView;
class TableViewCallbacks;
class TableViewCell;
}  // namespace ui

class TQCarStatusListView : public TQTabPageView,
                            public TQCarStatusListOwner,
                            public TQSaleCarEditViewDelegate {
  QV_CLASS(TQCarStatusListView, TQTabPageView)

 public:
  static constexpr const char* kTitle = "车源列表";
  static constexpr long kPageSize = 20;
  // The server's list state of a style without one (the drafts).
  static constexpr std::int64_t kNoListState = std::numeric_limits<std::int64_t>::max();
  static constexpr double kTopBarHeight = 64;
  static constexpr double kFilterBarHeight = 35;
  static constexpr double kLoadMoreHeight = 40;
  static constexpr double kCardGap = 8;
  static constexpr const char* kServerErrorText = "网速不给力，请稍后尝试";

  // 1 on sale, 2 rejected, 3 sold, 4 drafts, 5 in review, 6 taken down (TQCarStatusListViewStyle).
  static std::shared_ptr<TQCarStatusListView> create(
      const ui::Rect& frame = ui::Screen::main().bounds(), int style = 1);
  ~TQCarStatusListView() override;

  // The server's "liststate" for a list style; kNoListState for the drafts and unknown styles.
  static std::int64_t listState(unsigned style);

  int carStatusListViewStyle() const { return style_; }
  const char* title() const override { return title_.c_str(); }
  // Also shown in the top bar.
  void setTitle(std::string title);

  const std::vector<std::shared_ptr<TQCarInfoEditModel>>& listDataArr() const {
    return listDataArr_;
  }
  unsigned long pageIndex() const { return pageIndex_; }
  unsigned long maxPageCount() const { return maxPageCount_; }
  const std::shared_ptr<TQLoadingView>& vLoading() const { return vLoading_; }
  const std::shared_ptr<ui::View>& vLoadMore() const { return vLoadMore_; }
  // None in the drafts list.
  const std::shared_ptr<ui::PullRefreshControl>& pullRefresh() const { return pullRefresh_; }

  // Page 1 again, under the pull-to-refresh indicator; the drafts list reads the drafts anew.
  void PullToRefresh();
  // Asks for page `pageIndex` with the filters.
  void getCarStatusListData();
  // The row of the first car with the same id (compared as decimals, as drafts carry fractions)
  // leaves the list.
  void removeCarCell(const std::shared_ptr<TQCarInfoEditModel>& car);
  // With `isRecommending` the car's row is redrawn; otherwise the car moves to the top.
  void reloadCarCell(const std::shared_ptr<TQCarInfoEditModel>& car, bool isRecommending);
  // A card's "延长在售" with its car and the button's title: the list opens the status change
  // form, which comes with the lists' operations; until then it does nothing.
  virtual void onEditSourceStatus(const std::shared_ptr<TQCarInfoEditModel>& /*car*/,
                                  const std::string& /*method*/) {}

  // Reports the row's events and opens what the style opens for its car.
  void didSelectCar(std::size_t index);

  // TQSaleCarEditViewDelegate: a rejected car saved leaves its list; a draft published leaves
  // the drafts (on the device too); a draft closed moves to the top.
  void releaseCarFinish(std::shared_ptr<TQCarInfoEditModel> car) override;
  void releaseCarClose(std::shared_ptr<TQCarInfoEditModel> car) override;

  // TQCarStatusListOwner
  void removeCarFromList(const std::shared_ptr<TQCarInfoEditModel>& car,
                         unsigned operation) override;
  std::shared_ptr<ui::TableView> listView() const override { return listView_; }

 private:
  bool isDrafts() const;
  void createSubviews();
  void loadDrafts();
  std::shared_ptr<ui::TableViewCell> cellForCar(ui::TableView& table, int section);
  std::shared_ptr<ui::View> gapView(ui::TableView& table) const;
  void willDisplayCar(int section);
  void didLoadList(const std::optional<base::Error>& error);
  void stepBackFromFailedPage();
  void showEmptyState(const std::optional<base::Error>& error);
  void onTapLoading();
  // The index of the first row whose car has `car`'s id.
  std::optional<std::size_t> rowOf(const TQCarInfoEditModel& car) const;

  int style_ = 0;
  std::string title_ = kTitle;
  std::vector<std::shared_ptr<TQCarInfoEditModel>> listDataArr_;
  unsigned long pageIndex_ = 1;
  std::size_t currentIndex_ = 0;
  unsigned long maxPageCount_ = 0;
  bool canShowPullRefresh_ = false;
  bool pageFailed_ = false;
  base::Json params_ = base::Json::object();
  std::shared_ptr<ui::TableView> listView_;
  std::shared_ptr<ui::TableViewCallbacks> rows_;
  std::shared_ptr<ui::PullRefreshControl> pullRefresh_;
  std::shared_ptr<ui::View> vLoadMore_;
  std::shared_ptr<TQLoadingView> vLoading_;
  std::shared_ptr<APIHelper> apiCarStatusList_;
  base::ObserverToken refreshObserver_;
};
