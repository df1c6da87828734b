/*
 * Builds a car list as a view that is both data source and delegate of its own table, and also
 * receives the menu events of its cells and the touch queries of the overlay above them. A host
 * first stores its criteria through the setters, then starts a load. The answers fill one vector
 * of shared car models, from which the rows are made. Paging, selection, menu and banner state all
 * live in this one object, so its operations depend on each other's order. Hosts are held weakly
 * and reached through a delegate whose operations all have defaults.
 */
#pragma once
// The one list through which the application shows market car sources: screens of car buying,
// market search and distribution embed it, set its properties and call refreshCarList. It loads
// the cars page by page in one of four modes (0 market search, 1 a customer's followed cars, 2 a
// share's cars, 3 a saved subscription's cars), shows them as TQCarInfoCell rows with a swipe
// menu of the model version's equipment, offers pull-to-refresh and a load-more footer, a full-size
// loading view for the loading, failed and empty states, a dark tips bar with the number found or
// an error text, a page banner with a scroll-to-top button, an activity banner and, for a
// subscription, a bar marking where the user stopped reading last time.
//
//   auto list = TQCarListView::create(frame);
//   list->setDelegate(self);
//   list->setMFilter(filter);
//   list->refreshCarList();

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/market/TQCarInfoCell.h"
#include "app/records/TQActivityModel.h"
#include "app/records/TQCarInfoModel.h"
#include "app/uikit/TQOverLayView.h"
#include "platform/base/error.h"
#include "platform/base/notification_center.h"
#include "platform/base/value.h"
#include "platform/ui/table_view.h"

// These types appear here only behind pointers or references, so their names are enough. A source
// that calls into one of them must include its full header itself.
class APIHelper;
class AMToastView;
class TQCarListView;
class TQLoadingView;
class TQPageBannerView;
struct TQAreaModel;
struct TQFilterItemModel;
struct TQFilterModel;
namespace ui {
class Button;
class ImageView;
class Label;
class PullRefreshControl;
}  // namespace ui

// Every operation is optional; the two whose presence changes what the list does are asked first.
class TQCarListViewDelegate {
 public:
  // Virtual, so that a host destroyed through a pointer to this interface runs its own destructor.
  virtual ~TQCarListViewDelegate() = default;
  // A tapped row: when answered, the list opens no detail itself.
  virtual bool respondsToCarInfoModel() const { return false; }
  // The empty bodies let a host override only what it needs. Overriding this one is not enough to
  // signal interest: respondsToCarInfoModel must also return true, since its default says no. The
  // list is passed along, so one host can tell several lists apart.
  virtual void carListViewCarInfoModel(TQCarListView&, const std::shared_ptr<TQCarInfoModel>&) {}
  virtual void carListViewLoadData(TQCarListView&) {}
  virtual void carListViewLoadDataSuccess(TQCarListView&) {}
  // The scroll-to-top button: when answered, the list does not scroll by itself.
  virtual bool respondsToWillScrollTotop() const { return false; }
  // Goes together with respondsToWillScrollTotop. A host that answers true there takes over the
  // scrolling and has to move the list itself, for instance with scrollCarListToPoint.
  virtual void carListViewWillScrollTotop(TQCarListView&) {}
  virtual void carListViewDidSearched(TQCarListView&) {}
  // Carries no list argument, unlike the operations above, so a host serving several lists cannot
  // tell from the call which one sent it.
  virtual void carListViewLeft() {}
  // Declared for hosts; the list never sends them.
  virtual void carListViewCollected() {}
  virtual void carListViewCompared() {}
  virtual void carListViewShared() {}
};

class TQCarListView : public ui::View,
                      public ui::TableViewDataSource,
                      public ui::TableViewDelegate,
                      public MenuActionDelegate,
                      public OverLayViewDelegate {
  QV_CLASS(TQCarListView, ui::View)

 public:
  using Cars = std::vector<std::shared_ptr<TQCarInfoModel>>;
  using FilterItems = std::vector<std::shared_ptr<TQFilterItemModel>>;
  // Picks the subscription's entry out of the stored subscription list.
  using Predicate = std::function<bool(const base::Json& entry)>;

  static constexpr long kDefaultPageSize = 24;
  // Equal to the default but a separate constant: pageSize_ starts from kDefaultPageSize and does
  // not follow a change made here.
  static constexpr long kSubscriptionPageSize = 24;
  static constexpr double kOldCarBarHeight = 30;
  static constexpr double kTipsHeight = 36;
  static constexpr double kTipsSlide = 0.3;
  static constexpr double kTipsShown = 2;
  static constexpr double kMenuZoneInset = 140;
  static constexpr double kBannerFade = 0.25;
  static constexpr double kBannerFadeDelay = 0.15;
  // %ld needs a long, which carListAllCount_ is; an int or size_t would have to be cast first.
  // With 128 the text reads 共找到128辆车.
  static constexpr const char* kFoundFormat = "共找到%ld辆车";
  static constexpr const char* kOldCarText = "上次看到这里，点击加载旧车源";
  static constexpr const char* kPullingTitle = "下拉即可刷新";
  static constexpr const char* kReadyTitle = "松开立即刷新";
  static constexpr const char* kRefreshingTitle = "正在加载中…";
  static constexpr const char* kLoadingToast = "加载中";
  // A fixed key without a user or list part, unlike attentionListKey, so all lists that use it
  // share one stored value.
  static constexpr const char* kLastUpdateKey = "kCarListViewLastUpdate";
  // The name says nothing about a particular list, so one post reaches every list observing it.
  static constexpr const char* kReloadListNotification = "reloadList";
  static constexpr const char* kShopFromType = "商家店铺车源";
  // Screens are found by these strings, so renaming a class without changing its string still
  // compiles and fails only when the screen is opened.
  static constexpr const char* kDetailClass = "TQCarDetailView";
  static constexpr const char* kActivityClass = "TQActivityView";

  // initWithFrame:, initWithFrame:isForSlide:, initWithFrame:isForSearchResult:.
  static std::shared_ptr<TQCarListView> create(const ui::Rect& frame) {
    return createForSearchResult(frame, false);
  }
  // The two variants carry different names because both take a frame and a bool; as overloads of
  // one name they would have the same signature.
  static std::shared_ptr<TQCarListView> createForSlide(const ui::Rect& frame, bool isForSlide);
  static std::shared_ptr<TQCarListView> createForSearchResult(const ui::Rect& frame,
                                                              bool isForSearchResult);
  ~TQCarListView() override;

  // The entry of the stored subscription list whose "id" reads `id`.
  static Predicate predicateWithID(const std::string& id);
  // "<userid>_attentionList" of the signed-in user.
  static std::string attentionListKey();
  // Opens the car detail of car buying by name, from the right, with the car and its origin.
  static void openCarDetail(const std::shared_ptr<TQCarInfoModel>& car,
                            const std::optional<std::string>& from,
                            const std::optional<std::string>& preTitle);
  // Equipment ids the swipe menu shows.
  static bool isMenuOption(long long optionId);

  // ---- Operations
  // Page 1 from the top, and the activity banner when its zone is on.
  void refreshCarList();
  // Leaves the scroll position to the caller, which the overload without an argument does not.
  void refreshCarList(bool scrollToTop);
  void loadMore();
  void reloadList();
  // Four request helpers are kept as fields. One added later has to be handled here too, or its
  // answer could still arrive after a host believes everything has stopped.
  void cancleAllRequest();
  // The vector is taken by value, so cars later added to or removed from the caller's copy do not
  // reach the list. The models themselves stay shared, and a change inside one is seen by both.
  void refreshCarListWithCarListModels(Cars cars, long rowCount);
  // selectedList() is read-only and has no setter, so hosts go through here to change the
  // selection from code.
  void setSelected(bool selected, const std::shared_ptr<TQCarInfoModel>& car);
  void showTips(const std::optional<std::string>& text);
  void hideTips();
  void setFooterViewHeight(double height);
  void setScrollIndicatorInsets(const ui::EdgeInsets& insets);
  void scrollCarListToPoint(ui::Point point, bool animated);
  void setPageBannerOriginY(double y);
  void showBannerViewAnimation(bool animated);
  void hideBannerViewAnimation(bool animated);
  // Acts as the setter of isEnableActivityZone_, despite its different name. The zone starts
  // switched off.
  void enableActivityZone(bool enable);
  void getActivityInfo();
  void showBaner(const std::optional<std::string>& url);
  void hideBaner();
  void handleTapActivityZone();
  void hideMenuActive(bool animated);

  // ---- Properties
  std::shared_ptr<TQCarListViewDelegate> delegate() const { return delegate_.lock(); }
  // Kept weakly, so a host that owns the list forms no reference cycle with it. The host must be
  // owned elsewhere: one created just for this call is gone as soon as the call ends. delegate()
  // then returns null, so test its result before use.
  void setDelegate(const std::shared_ptr<TQCarListViewDelegate>& delegate) { delegate_ = delegate; }
  std::shared_ptr<ui::ScrollViewDelegate> scrollDelegate() const { return scrollDelegate_.lock(); }
  // A second, separate receiver for scrolling, since the list itself takes the role of the table's
  // delegate. Also weak, with the same ownership rule as the delegate.
  void setScrollDelegate(const std::shared_ptr<ui::ScrollViewDelegate>& d) { scrollDelegate_ = d; }
  const std::optional<std::string>& keyword() const { return keyword_; }
  // Like the other inline setters, only stores the value and starts no load. Set all criteria
  // first, then call refreshCarList once. An empty optional means no keyword was given, which
  // differs from an empty string.
  void setKeyword(std::optional<std::string> keyword) { keyword_ = std::move(keyword); }
  const base::Json& dealerid() const { return dealerid_; }
  void setDealerid(base::Json dealerid) { dealerid_ = std::move(dealerid); }
  const std::optional<std::string>& orderby() const { return orderby_; }
  void setOrderby(std::optional<std::string> orderby) { orderby_ = std::move(orderby); }
  const std::shared_ptr<TQAreaModel>& mArea() const { return mArea_; }
  void setMArea(std::shared_ptr<TQAreaModel> area) { mArea_ = std::move(area); }
  const std::shared_ptr<TQFilterModel>& mFilter() const { return mFilter_; }
  // The pointer is shared, not the contents copied: a host that edits its filter afterwards
  // changes what the list sees, without calling this setter again.
  void setMFilter(std::shared_ptr<TQFilterModel> filter) { mFilter_ = std::move(filter); }
  const FilterItems& arrFilter() const { return arrFilter_; }
  void setArrFilter(FilterItems groups) { arrFilter_ = std::move(groups); }
  const base::Json& dictCarParams() const { return dictCarParams_; }
  void setDictCarParams(base::Json params) { dictCarParams_ = std::move(params); }
  bool isEnablePullRefresh() const { return isEnablePullRefresh_; }
  void setIsEnablePullRefresh(bool enable);
  long viewStyle() const { return viewStyle_; }
  void setViewStyle(long style) { viewStyle_ = style; }
  const std::optional<std::string>& mobile() const { return mobile_; }
  void setMobile(std::optional<std::string> mobile) { mobile_ = std::move(mobile); }
  bool isAllowsSelection() const { return isAllowsSelection_; }
  void setIsAllowsSelection(bool allows) { isAllowsSelection_ = allows; }
  bool isShowSelectedMark() const { return isShowSelectedMark_; }
  void setIsShowSelectedMark(bool show) { isShowSelectedMark_ = show; }
  long state() const { return state_; }
  void setState(long state) { state_ = state; }
  // Returns the live vector, not a snapshot. Copy it before calling anything that may refresh or
  // load, since a change to the vector can invalidate iterators and references into it.
  const Cars& mCarLists() const { return mCarLists_; }
  long carListAllCount() const { return carListAllCount_; }
  // Hosts may adjust the table, but replacing its data source or delegate would cut off the rows,
  // taps and scroll handling implemented here.
  const std::shared_ptr<ui::TableView>& tvCarList() const { return tvCarList_; }
  bool isEnableActivityZone() const { return isEnableActivityZone_; }
  bool isHideOldCar() const { return isHideOldCar_; }
  void setIsHideOldCar(bool hide);
  void setPredicate(Predicate predicate);
  const std::set<std::string>& selectedList() const { return selectedList_; }
  const std::set<std::string>& carFilterList() const { return carFilterList_; }
  // Replaces the whole set rather than adding to it, and leaves cars already in mCarLists_
  // untouched.
  void setCarFilterList(std::set<std::string> ids) { carFilterList_ = std::move(ids); }
  long cellSelectionStyle() const { return cellSelectionStyle_; }
  void setCellSelectionStyle(long style) { cellSelectionStyle_ = style; }
  long pageIndex() const { return pageIndex_; }
  long shareID() const { return shareID_; }
  void setShareID(long id) { shareID_ = id; }
  long pageSize() const { return pageSize_; }
  // Change it only together with a refresh. Page 2 starts at car 25 with a size of 24 but at car
  // 11 with a size of 10, so mixing sizes within one run repeats or skips cars.
  void setPageSize(long size) { pageSize_ = size; }
  const std::optional<std::string>& fromType() const { return fromType_; }
  void setFromType(std::optional<std::string> type) { fromType_ = std::move(type); }
  const std::optional<std::string>& preTitle() const { return preTitle_; }
  void setPreTitle(std::optional<std::string> title) { preTitle_ = std::move(title); }
  const base::Json& leftDic() const { return leftDic_; }
  double leftWidth() const { return leftWidth_; }
  const std::optional<std::string>& lastUpdate() const { return lastUpdate_; }
  bool isEditing() const { return isEditing_; }
  long editingCellNum() const { return editingCellNum_; }
  long pageCurrent() const { return pageCurrent_; }
  long pageCount() const { return pageCount_; }
  bool enableSlideMenu() const { return enableSlideMenu_; }
  const base::Json& dictFilterParams() const { return dictFilterParams_; }

  // ---- Views
  const std::shared_ptr<TQLoadingView>& vLoading() const { return vLoading_; }
  const std::shared_ptr<ui::View>& bvCarCount() const { return bvCarCount_; }
  const std::shared_ptr<ui::Label>& labCarCount() const { return labCarCount_; }
  const std::shared_ptr<ui::Button>& showOldCarBtn() const { return showOldCarBtn_; }
  const std::shared_ptr<TQPageBannerView>& vPageBanner() const { return vPageBanner_; }
  const std::shared_ptr<ui::Button>& btnScrollToTop() const { return btnScrollToTop_; }
  const std::shared_ptr<ui::PullRefreshControl>& pullRefresh() const { return pullRefresh_; }
  const std::shared_ptr<ui::View>& vLoadMore() const { return vLoadMore_; }
  const std::shared_ptr<ui::View>& vFooter() const { return vFooter_; }
  const std::shared_ptr<ui::ImageView>& ivBanner() const { return ivBanner_; }
  const std::shared_ptr<TQOverLayView>& overLayView() const { return overLayView_; }
  // Null when no cell is recorded or the recorded one has been destroyed. Keep the returned
  // pointer while working with the cell, instead of asking twice.
  std::shared_ptr<TQCarInfoCell> activeCell() const { return activeCell_.lock(); }
  const std::shared_ptr<TQActivityModel>& mActivity() const { return mActivity_; }

  // ---- Table
  int tableViewNumberOfRowsInSection(ui::TableView&, int) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                    ui::IndexPath path) override;
  // True for every row, without consulting enableSlideMenu_, so this answer does not tell whether
  // a row has a swipe menu.
  std::optional<bool> tableViewCanEditRowAtIndexPath(ui::TableView&, ui::IndexPath) override {
    return true;
  }
  std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override;
  std::optional<bool> tableViewShouldHighlightRowAtIndexPath(ui::TableView& table,
                                                             ui::IndexPath path) override;
  void tableViewDidSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
  void tableViewWillDisplayCell(ui::TableView&, ui::TableViewCell&, ui::IndexPath path) override;
  void scrollViewDidScroll(ui::ScrollView& scroll) override;
  void scrollViewWillBeginDragging(ui::ScrollView& scroll) override;
  // When decelerate is false the list has already come to rest and no deceleration callbacks
  // follow, so work due at the end of a scroll must happen here as well as in
  // scrollViewDidEndDecelerating.
  void scrollViewDidEndDragging(ui::ScrollView& scroll, bool decelerate) override;
  void scrollViewWillBeginDecelerating(ui::ScrollView& scroll) override;
  void scrollViewDidEndDecelerating(ui::ScrollView& scroll) override;
  void scrollViewDidEndScrollingAnimation(ui::ScrollView& scroll) override;

  // ---- Swipe menu
  void tableMenuWillShowInCell(TQCarInfoCell& cell) override;
  void tableMenuDidShowInCell(TQCarInfoCell& cell) override;
  void tableMenuWillHideInCell(TQCarInfoCell& cell) override;
  void tableMenuDidHideInCell(TQCarInfoCell& cell) override;
  void deleteCell(TQCarInfoCell& cell) override;
  std::shared_ptr<ui::View> overLayViewDidHitPoint(TQOverLayView& overlay, const ui::Point& point,
                                                   const ui::Event* event) override;

  // The three flags have no setters, so they are fixed for the life of the list. The frame is not
  // taken here, which is why lists should come from the create functions.
  explicit TQCarListView(bool enableSlideMenu = true, int isAllowScroll = 0,
                         bool isForSearchResult = false);
  // A second step after construction, when a shared_ptr can already own the object; inside the
  // constructor shared_from_this would not work yet.
  void initWithFrame(const ui::Rect& frame) override;

 protected:
  void layoutSubviews() override;

 private:
  void search();
  void sendModeRequest();
  // An empty optional means success. finishSearch takes the same type, so the outcome can be
  // handed on unchanged.
  void didSearch(const std::optional<base::Error>& error);
  void finishSearch(const std::optional<base::Error>& error);
  void onPull();
  void onTapOldCar();
  void onTapScrollToTop();
  void writeLastUpdate();
  // Private while isEditing() is public: hosts can read the editing state but not force it out of
  // step with the open menu.
  void setIsEditing(bool editing);
  void setOldCarBarHeight(double height);
  void showMenuData(TQCarInfoCell& cell, const base::Json& specKey);
  // Takes a shared_ptr where showMenuData takes a reference, because a callback can hold it and
  // keep the cell alive until the answer comes. The table may have reused the cell for another car
  // by then.
  void fetchMenuData(const std::shared_ptr<TQCarInfoCell>& cell);
  void didLoadActivity(const std::optional<base::Error>& error);
  // The class keyword inside the parameter also declares TQView, in the global namespace, so no
  // forward declaration is needed above.
  void openScreen(const std::shared_ptr<class TQView>& screen);
  // Use this rather than pageSize_ wherever paging is worked out, so that the request and the test
  // for a further page agree on one size.
  long effectivePageSize() const;

  std::weak_ptr<TQCarListViewDelegate> delegate_;
  std::weak_ptr<ui::ScrollViewDelegate> scrollDelegate_;
  std::optional<std::string> keyword_;
  // Starts as absent, not as an empty object like leftDic_ and dictFilterParams_, so a value never
  // set can be told from one set empty.
  base::Json dealerid_ = base::absent();
  std::optional<std::string> orderby_;
  std::shared_ptr<TQAreaModel> mArea_;
  std::shared_ptr<TQFilterModel> mFilter_;
  FilterItems arrFilter_;
  base::Json dictCarParams_ = base::absent();
  bool isEnablePullRefresh_ = true;
  long viewStyle_ = 0;
  std::optional<std::string> mobile_;
  bool isAllowsSelection_ = true;
  bool isShowSelectedMark_ = true;
  long state_ = 0;
  // Can be shorter than what was received. If the server sends 24 cars and 4 are left out, this
  // holds 20 while receivedCount_ is 24; judging by 20 would take a full page for the last one.
  Cars mCarLists_;
  long carListAllCount_ = 0;
  bool isEnableActivityZone_ = false;
  bool isHideOldCar_ = false;
  // Empty until set, and calling an empty std::function throws, so check it first.
  Predicate predicate_;
  std::set<std::string> selectedList_;
  std::set<std::string> carFilterList_;
  long cellSelectionStyle_ = 0;
  // The first page is 1, so the initial 0 means that no page has been requested yet.
  long pageIndex_ = 0;
  long shareID_ = 0;
  long pageSize_ = kDefaultPageSize;
  std::optional<std::string> fromType_;
  std::optional<std::string> preTitle_;
  base::Json leftDic_ = base::Json::object();
  // Cars the answers held, counted before any was left out: paging goes by what the server sent.
  size_t receivedCount_ = 0;

  bool enableSlideMenu_ = true;
  int isAllowScroll_ = 0;
  bool isForSearchResult_ = false;
  // -1 stands for no row, because 0 is the valid index of the first one.
  long editingCellNum_ = -1;
  bool isEditing_ = false;
  // Weak, so the list does not keep a cell alive after the table has dropped it.
  std::weak_ptr<TQCarInfoCell> activeCell_;
  std::shared_ptr<TQOverLayView> overLayView_;
  double leftWidth_ = 0;
  // Starts at 1 while pageCount_ starts at 0, so before any result the current page exceeds the
  // count. Comparisons between the two must allow for that.
  long pageCurrent_ = 1;
  long pageCount_ = 0;
  bool scrolling_ = false;
  bool canShowPullRefresh_ = false;
  base::Json dictFilterParams_ = base::Json::object();
  std::optional<std::string> lastUpdate_;

  std::shared_ptr<ui::TableView> tvCarList_;
  std::shared_ptr<ui::PullRefreshControl> pullRefresh_;
  std::shared_ptr<ui::View> vFooter_;
  std::shared_ptr<ui::View> vLoadMore_;
  std::shared_ptr<ui::View> bvCarCount_;
  std::shared_ptr<ui::Label> labCarCount_;
  std::shared_ptr<ui::Button> showOldCarBtn_;
  std::shared_ptr<TQPageBannerView> vPageBanner_;
  std::shared_ptr<ui::Button> btnScrollToTop_;
  std::shared_ptr<TQLoadingView> vLoading_;
  std::shared_ptr<ui::ImageView> ivBanner_;
  std::shared_ptr<TQActivityModel> mActivity_;
  // Each kind of request has its own helper, so a new search can replace the running one without
  // disturbing the activity or favorite request.
  std::shared_ptr<APIHelper> apiSearchCar_;
  std::shared_ptr<APIHelper> apiGetActivityInfo_;
  std::shared_ptr<APIHelper> apiFavorite_;
  std::shared_ptr<APIHelper> apiHelper_;
  std::shared_ptr<AMToastView> loadingToast_;
  // Declared last and therefore destroyed first among the members, before the views, cars and
  // helpers that a reload would touch.
  base::ObserverToken reloadObservation_;
};
