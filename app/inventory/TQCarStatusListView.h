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
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/catalogue/TQSelectCarViewController.h"
#include "app/inventory/OwnCarListParts.h"
#include "app/inventory/TQCarOperateView.h"
#include "app/inventory/TQCarSoldViewController.h"
#include "app/inventory/TQCarSourceViewCell.h"
#include "app/inventory/TQCarStatusListOwner.h"
#include "app/inventory/TQLocalRecommendViewController.h"
#include "app/inventory/TQSalersListView.h"
#include "app/photos/TQUploadPhotoViewController.h"
#include "app/records/TQCarRePublishViewControllerDelegate.h"
#include "app/records/TQSaleCarEditViewDelegate.h"
#include "app/records/TQSearchViewDelegate.h"
#include "app/uikit/TQOptionBar.h"
#include "app/uikit/TQTabPageView.h"
#include "app/uikit/TopBarHeight.h"
#include "platform/base/notification_center.h"
#include "platform/base/value.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/screen.h"

class APIHelper;
class TQLoadingView;
struct TQCarInfoEditModel;
struct TQFilterModel;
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
                            public TQSaleCarEditViewDelegate,
                            public own_cars::CardOperations,
                            public TQCarOperateViewDelegate,
                            public TQCarSoldViewControllerDelegate,
                            public TQLocalRecommendViewControllerDelegate,
                            public TQCarRePublishViewControllerDelegate,
                            public TQUploadPhotoViewControllerDelegate,
                            public TQOptionBarDelegate,
                            public TQSelectCarViewControllerDelegate,
                            public TQSalersListViewDelegate,
                            public TQSearchViewDelegate,
                            public ui::AlertViewDelegate {
  QV_CLASS(TQCarStatusListView, TQTabPageView)

 public:
  static constexpr const char* kTitle = "车源列表";
  static constexpr long kPageSize = own_cars::kPageSize;
  // The server's list state of a style without one (the drafts).
  static constexpr std::int64_t kNoListState = std::numeric_limits<std::int64_t>::max();
  static constexpr double kTopBarHeight = uikit::kTopBarHeight;
  static constexpr double kFilterBarHeight = 35;
  // Filter titles longer than this end in "…".
  static constexpr double kFilterTitleWidth = 75;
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
  unsigned long pageIndex() const { return paging_.pageIndex; }
  unsigned long maxPageCount() const { return paging_.maxPageCount; }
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
  // A card's "延长在售" with its car and the button's title: opens the status change form from
  // the bottom with this list as the form's list.
  virtual void onEditSourceStatus(const std::shared_ptr<TQCarInfoEditModel>& car,
                                  const std::string& method);

  // ---- Operations on one car
  // What one share of a car shows, per platform.
  struct CarShare {
    std::string shareURL;
    std::string imageURL;  // empty: no image
    std::string content;
    std::string titleWeChat;
    std::string titleWeChatTimeline;
    std::string contentWeChat;
    std::string contentSms;
    std::string contentSina;
    bool operator==(const CarShare&) const = default;
  };
  // Opens the share panel for every platform with a car's share; answers the helper the list
  // keeps while the panel is in use. The shell fills it; until then a share does nothing.
  using OpenCarShare = std::function<std::shared_ptr<base::Object>(const CarShare&)>;
  static OpenCarShare& openCarShare();
  // What a car's share is made of; texts may be empty.
  struct ShareFacts {
    std::string link;
    std::string imageURL;  // empty: no image
    std::string price;     // with its unit, "12.50万"
    std::string name;
    std::string firstReg;
    std::string mileage;
    std::string username;  // the shop that shares; empty: none named
  };
  // The texts of a car's share; a missing name, registration or mileage reads "-", and a
  // registration without "年" or "月" gets "年".
  static CarShare composeCarShare(const ShareFacts& facts);
  // The share of `car` by the signed-in dealer `userid` named `username` (may be empty).
  static CarShare carShare(const TQCarInfoEditModel& car, const std::string& userid,
                           const std::string& username);
  // The toast text of an operation refused with `returncode` and the server's `message`.
  static std::string refusalMessage(std::int64_t returncode, const std::string& message);

  // Sends operation 1991, 1993 or 1995 for the car; the previous one is cancelled.
  void carOperate(unsigned operation, const std::shared_ptr<TQCarInfoEditModel>& car,
                  bool showLoading);
  void setSoldCar(const std::shared_ptr<TQCarInfoEditModel>& car) override;
  // Asks whether the car may go back on sale through the republish screen, else republishes it.
  void rePublishCar(const std::shared_ptr<TQCarInfoEditModel>& car) override;
  void setLocalRecommendWithCarInfo(const std::shared_ptr<TQCarInfoEditModel>& car) override;
  void shareCarSource(const std::shared_ptr<TQCarInfoEditModel>& car) override;
  void operateCarSource(const std::shared_ptr<TQCarInfoEditModel>& car) override;
  // The take-down confirmation for the panel's car.
  void confirmTakeDown();
  // The swipe's deletion of a row: on the device for a draft, else by request.
  void deleteCar(std::size_t index);
  const std::shared_ptr<TQCarOperateView>& vCarOperate() const { return vCarOperate_; }
  const std::shared_ptr<base::Object>& snsHelper() const { return snsHelper_; }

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
  // TQCarRePublishViewControllerDelegate
  void carRePublishViewController(TQCarRePublishViewController& screen,
                                  std::shared_ptr<TQCarInfoEditModel> car, bool success) override;
  // ui::AlertViewDelegate: the take-down confirmation.
  void alertViewClickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

  // Reports the row's events and opens what the style opens for its car.
  void didSelectCar(std::size_t index);

  // TQSaleCarEditViewDelegate: a rejected car saved leaves its list; a draft published leaves
  // the drafts (on the device too); a draft closed moves to the top.
  void releaseCarFinish(std::shared_ptr<TQCarInfoEditModel> car) override;
  void releaseCarClose(std::shared_ptr<TQCarInfoEditModel> car) override;
  // TQUploadPhotoViewControllerDelegate: a draft published or closed in the photo step, as above.
  void uploadPhotoViewControllerReleaseCarSuccess(TQUploadPhotoViewController& screen,
                                                  std::shared_ptr<TQCarInfoEditModel> car) override;
  void uploadPhotoViewControllerCloseView(TQUploadPhotoViewController& screen,
                                          std::shared_ptr<TQCarInfoEditModel> car) override;

  // ---- Filters of the on-sale, sold and taken-down lists: brand, salesperson, take-down reason
  // None in the other lists.
  const std::shared_ptr<TQOptionBar>& obFilter() const { return obFilter_; }
  const std::shared_ptr<TQFilterModel>& mFilter() const { return mFilter_; }
  // The filter parameters every list request carries.
  const base::Json& params() const { return params_; }
  // The car models and salespeople of this list's state, the pickers' rows.
  const base::Json& carModelArr() const { return carModelArr_; }
  const base::Json& salesArr() const { return salesArr_; }
  void getBrandListData();
  void getSalesListData();
  // TQOptionBarDelegate: a filter item opens its picker.
  void optionBarDidSelectAtIndex(TQOptionBar& bar, uint64_t index) override;
  // TQSelectCarViewControllerDelegate: brand and series, and the model version when it is one.
  void selectCarViewController(TQSelectCarViewController& picker,
                               std::shared_ptr<TQSelectedCarModel> selection) override;
  // TQSalersListViewDelegate: a salesperson or take-down reason; row 0 removes it.
  void salersListView(TQSalersListView& picker, const std::optional<std::string>& name,
                      const base::Json& value, bool isChanged) override;

  // ---- The search screen's answers over this list
  // The back button fades out while the search field edits.
  void searchWillBeginEditing();
  // The back button returns; the quit is reported.
  void searchDidCancel();
  // Makes the keyword search screen over a list style answering `delegate` (the market's search
  // lies above this module); the shell fills it. Until then the search button opens nothing.
  using MakeSearchView = std::function<std::shared_ptr<TQView>(
      unsigned style, const std::shared_ptr<TQSearchViewDelegate>& delegate)>;
  static MakeSearchView& makeSearchView();
  // The top bar's search: its events, then the search screen over the whole main screen.
  void onSearchTopBar();
  // TQSearchViewDelegate
  std::optional<bool> searchViewTextFieldShouldBeginEditing(TQSearchView& search,
                                                            ui::TextField& field) override;
  void searchViewDidClickCancelButton(TQSearchView& search, ui::Button& cancel) override;

  // TQCarStatusListOwner
  void removeCarFromList(const std::shared_ptr<TQCarInfoEditModel>& car,
                         unsigned operation) override;
  std::shared_ptr<ui::TableView> listView() const override { return listView_; }

 protected:
  // Reports the list's back event, then closes it.
  void onClickBackBtn() override;

 private:
  bool isDrafts() const;
  // The top bar's search lens (not in the drafts list).
  void addSearchButton();
  bool hasFilter() const;
  void createSubviews();
  void creatFilterView(double top);
  // Lays each item over its share of the width, title shifted left, image right of it.
  void setAutoSizeFilterBar();
  void setFilterTitle(std::size_t item, const std::string& title);
  void updateBrandTitle();
  void setBrandParams();
  void resetFilterBar();
  void openSalesPicker(bool isReason);
  void requestFilterData(std::shared_ptr<APIHelper>& helper, bool carModels);
  void loadDrafts();
  std::shared_ptr<ui::TableViewCell> cellForCar(ui::TableView& table, int section);
  void willDisplayCar(int section);
  void didLoadList(const std::optional<base::Error>& error);
  void onTapLoading();
  // The cached draft with the car's id leaves the device; none when it is absent.
  static void removeCachedDraft(const TQCarInfoEditModel& car);
  void didCheckRepublish(const std::shared_ptr<TQCarInfoEditModel>& car, bool passed);
  // A published draft leaves the list and the device.
  void draftPublished(const std::shared_ptr<TQCarInfoEditModel>& car);

  int style_ = 0;
  std::string title_ = kTitle;
  std::vector<std::shared_ptr<TQCarInfoEditModel>> listDataArr_;
  own_cars::Paging paging_;
  std::size_t currentIndex_ = 0;
  bool canShowPullRefresh_ = false;
  base::Json params_ = base::Json::object();
  std::shared_ptr<TQFilterModel> mFilter_;
  base::Json carModelArr_;
  base::Json salesArr_;
  std::shared_ptr<TQOptionBar> obFilter_;
  std::shared_ptr<APIHelper> apiBrandList_;
  std::shared_ptr<APIHelper> apiSalesList_;
  std::shared_ptr<ui::TableView> listView_;
  std::shared_ptr<ui::TableViewCallbacks> rows_;
  std::shared_ptr<ui::PullRefreshControl> pullRefresh_;
  std::shared_ptr<ui::View> vLoadMore_;
  std::shared_ptr<TQLoadingView> vLoading_;
  std::shared_ptr<APIHelper> apiCarStatusList_;
  base::ObserverToken refreshObserver_;
  std::shared_ptr<APIHelper> apiCarAction_;
  std::shared_ptr<TQCarInfoEditModel> mCarInfoEditTemp_;
  std::shared_ptr<TQCarOperateView> vCarOperate_;
  std::shared_ptr<base::Object> snsHelper_;
};
