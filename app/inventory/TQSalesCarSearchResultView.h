#pragma once
// The dealer's own cars of one list style that match a keyword, as cards with the operations of
// the lists by status. The keyword search screen makes it by class name below its top bar with
// the arguments "keyword" and "style" and builds it by adding it; it asks the server for 20 cars
// a page with the keyword only (no filter), every operation under a loading toast that a tap
// cancels, with no success message; no swipe to delete.
//
//   auto results = TQSalesCarSearchResultView::create(frame, "朗逸",
//   TQCarStatusListViewStyleOnSale); searchView->addSubview(results);

#include <memory>
#include <optional>
#include <string>

#include "app/inventory/OwnCarListParts.h"
#include "app/inventory/TQCarOperateView.h"
#include "app/inventory/TQCarSoldViewController.h"
#include "app/inventory/TQCarSourceViewCell.h"
#include "app/inventory/TQLocalRecommendViewController.h"
#include "app/uikit/TQView.h"
#include "platform/ui/alert_view.h"

class APIHelper;
class TQLoadingView;
namespace base {
struct Error;
}
namespace ui {
class PullRefreshControl;
class TableView;
class TableViewCallbacks;
class TableViewCell;
}  // namespace ui

class TQSalesCarSearchResultView : public TQView,
                                   public own_cars::CardOperations,
                                   public TQCarOperateViewDelegate,
                                   public TQCarSoldViewControllerDelegate,
                                   public TQLocalRecommendViewControllerDelegate,
                                   public ui::AlertViewDelegate {
  QV_CLASS(TQSalesCarSearchResultView, TQView)

 public:
  // Built at once: asks for page 1.
  static std::shared_ptr<TQSalesCarSearchResultView> create(const ui::Rect& frame,
                                                            std::string keyword, unsigned style);
  // Made by name: built when added to its superview, from the arguments "keyword" and "style".
  static std::shared_ptr<TQSalesCarSearchResultView> create();
  ~TQSalesCarSearchResultView() override;

  void didMoveToSuperview() override;

  unsigned statusStyle() const { return statusStyle_; }
  const std::string& keyWord() const { return keyWord_; }
  const own_cars::Cars& listDataArr() const { return listDataArr_; }
  unsigned long pageIndex() const { return paging_.pageIndex; }
  const std::shared_ptr<ui::TableView>& listView() const { return listView_; }
  const std::shared_ptr<TQLoadingView>& vLoading() const { return vLoading_; }
  const std::shared_ptr<ui::PullRefreshControl>& pullRefresh() const { return pullRefresh_; }
  const std::shared_ptr<TQCarOperateView>& vCarOperate() const { return vCarOperate_; }
  const std::shared_ptr<base::Object>& snsHelper() const { return snsHelper_; }

  // Asks for page `pageIndex` with the keyword.
  void getCarStatusListData();
  void PullToRefresh();

  // Sends operation 1991, 1993 or 1995 for the car under a loading toast a tap cancels.
  void carOperate(unsigned operation, const std::shared_ptr<TQCarInfoEditModel>& car);
  // The car's counters move as in the list of this style, and its card goes.
  void removeCarFromList(const std::shared_ptr<TQCarInfoEditModel>& car, unsigned operation);
  void removeCarCell(const std::shared_ptr<TQCarInfoEditModel>& car);
  void reloadCarCell(const std::shared_ptr<TQCarInfoEditModel>& car, bool isRecommending);
  void shareCarSource(const std::shared_ptr<TQCarInfoEditModel>& car) override;
  void operateCarSource(const std::shared_ptr<TQCarInfoEditModel>& car) override;
  // Asks whether the car may go back on sale through the republish screen, else republishes it.
  void rePublishCar(const std::shared_ptr<TQCarInfoEditModel>& car) override;
  void setSoldCar(const std::shared_ptr<TQCarInfoEditModel>& car) override;
  void setLocalRecommendWithCarInfo(const std::shared_ptr<TQCarInfoEditModel>& car) override;
  // The edit form for the styles 1, 2 and 5; nothing in the others.
  void didSelectCar(std::size_t index);

  // TQCarOperateViewDelegate
  bool respondsToCarOperateViewDidSelectItemAtIndex() const override { return true; }
  void carOperateView(TQCarOperateView& view, unsigned index) override;
  // TQCarSoldViewControllerDelegate
  void carSoldViewController(TQCarSoldViewController& screen,
                             const std::shared_ptr<TQCarInfoEditModel>& car, bool success) override;
  // TQLocalRecommendViewControllerDelegate
  bool respondsToDidRecommendSuccess() const override { return true; }
  void TQLocalRecommendViewControllerDidRecommendSuccess(
      TQLocalRecommendViewController& screen,
      const std::shared_ptr<TQCarInfoEditModel>& car) override;
  // ui::AlertViewDelegate: the take-down confirmation.
  void alertViewClickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

 private:
  void build();
  std::shared_ptr<ui::TableViewCell> cellForCar(ui::TableView& table, int section);
  void willDisplayCar(int section);
  void didLoadList(const std::optional<base::Error>& error);
  void didOperate(unsigned operation, const std::shared_ptr<TQCarInfoEditModel>& car,
                  const std::optional<base::Error>& error);
  void onTapLoading();

  unsigned statusStyle_ = 0;
  std::string keyWord_;
  bool built_ = false;
  own_cars::Paging paging_;
  own_cars::Cars listDataArr_;
  bool canShowPullRefresh_ = false;
  std::shared_ptr<ui::TableView> listView_;
  std::shared_ptr<ui::TableViewCallbacks> rows_;
  std::shared_ptr<ui::PullRefreshControl> pullRefresh_;
  std::shared_ptr<ui::View> vLoadMore_;
  std::shared_ptr<TQLoadingView> vLoading_;
  std::shared_ptr<APIHelper> apiCarStatusList_;
  std::shared_ptr<APIHelper> apiCarAction_;
  std::shared_ptr<TQCarInfoEditModel> mCarInfoEditTemp_;
  std::shared_ptr<TQCarOperateView> vCarOperate_;
  std::shared_ptr<base::Object> snsHelper_;
};
