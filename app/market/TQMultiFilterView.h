#pragma once
// The full-screen editor of a set of market search conditions: the groups of the filter
// definition as table sections, their rows opening the option panel, the region picker or the car
// picker, switch rows turned in place. While the user edits, the screen asks the server how many
// cars match and shows the number on its confirm button. A style fixed at creation chooses the
// title, the buttons and what they do (the table in the .cpp); every close reports the edited
// conditions to the delegate. Style 0 also subscribes the conditions and records them in the
// filter history; styles 2, 3 and 5 add or edit a subscription.
//
// The screen works on a shallow copy of the opener's groups: choices made here change the
// opener's nodes. Without groups it starts from a fresh copy of the definition.
//
//   auto screen = TQMultiFilterView::create(navigator->vMain()->bounds(), 1, groups, 0);
//   screen->setDelegate(self);
//   screen->setSelectedCarModel(car);
//   screen->setSureButtonTitleWithCount(total);
//   navigator->openView(screen, 0, 0);  // the screen slides its own container in
//
// Opened by name (an opener of a later subsystem, a script's `open` step) the screen builds
// itself when first shown, from its arguments: "style", "pageSource", the held object
// "mSelectedCar" and the delegate "delegate".

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/catalogue/TQSelectCarViewController.h"
#include "app/catalogue/TQSelectCityViewController.h"
#include "app/market/TQFilterOptionView.h"
#include "app/market/TQMultiFilterCell.h"
#include "app/records/TQMultiFilterHistoryListViewDelegate.h"
#include "app/uikit/TQView.h"
#include "app/uikit/TopBarHeight.h"
#include "platform/base/value.h"
#include "platform/ui/table_view.h"

class APIHelper;
class TQMultiFilterView;
class TQTopBar;
struct TQAreaModel;
struct TQFilterItemModel;
struct TQSelectedCarModel;
namespace ui {
class Button;
}

// Every operation is optional: the screen asks before each call.
class TQMultiFilterViewDelegate {
 public:
  using FilterItems = std::vector<std::shared_ptr<TQFilterItemModel>>;
  virtual ~TQMultiFilterViewDelegate() = default;
  // Every close of the screen.
  virtual bool respondsToDidChangedFilter() const { return false; }
  virtual void multiFilterViewDidChangedFilter(TQMultiFilterView&, const FilterItems&,
                                               std::shared_ptr<TQSelectedCarModel>,
                                               std::shared_ptr<TQAreaModel>) {}
  // The confirm button, before the screen closes (style 6 stays open).
  virtual bool respondsToDidClickSureBtn() const { return false; }
  virtual void multiFilterViewDidClickSureBtn(TQMultiFilterView&, const FilterItems&,
                                              std::shared_ptr<TQSelectedCarModel>,
                                              std::shared_ptr<TQAreaModel>) {}
  // A subscription the server took.
  virtual bool respondsToDidAddAttention() const { return false; }
  virtual void multiFilterViewDidAddAttention(TQMultiFilterView&, const FilterItems&,
                                              std::shared_ptr<TQSelectedCarModel>,
                                              std::shared_ptr<TQAreaModel>) {}
  virtual bool respondsToDidEditAttention() const { return false; }
  virtual void multiFilterViewDidEditAttention(TQMultiFilterView&, const FilterItems&,
                                               std::shared_ptr<TQSelectedCarModel>,
                                               std::shared_ptr<TQAreaModel>,
                                               long long /*attentionID*/) {}
};

class TQMultiFilterView : public TQView,
                          public ui::TableViewDataSource,
                          public ui::TableViewDelegate,
                          public TQFilterOptionTableViewDelegate,
                          public TQMultiFilterCellDelegate,
                          public TQSelectCarViewControllerDelegate,
                          public TQSelectCityViewControllerDelegate,
                          public TQMultiFilterHistoryListViewDelegate {
  QV_CLASS(TQMultiFilterView, TQView)

 public:
  using FilterItems = std::vector<std::shared_ptr<TQFilterItemModel>>;

  static constexpr double kTopBarHeight = uikit::kTopBarHeight;
  static constexpr double kBottomBarHeight = 49;
  static constexpr double kBottomBarAlpha = 0.94;
  static constexpr double kSubscribeShare = 0.3;
  static constexpr double kTableHeaderHeight = 10;
  static constexpr double kTableFooterHeight = 59;
  static constexpr double kSectionGap = 10;
  static constexpr double kSlideDuration = 0.2;
  static constexpr const char* kCounting = "正在筛选中...";
  static constexpr const char* kNothingFound = "未找到符合条件车源";
  static constexpr const char* kNetworkFailed = "网络连接失败，请稍后重试";
  static constexpr const char* kSubscribe = "+订阅";
  static constexpr const char* kSubscribed = "已订阅";
  // Posted with the screen after a subscription was added.
  static constexpr const char* kRefreshAttentionNotification = "refreshAttention";
  static constexpr const char* kHistoryListClass = "TQMultiFilterHistoryListView";

  // initWithFrame:style:filterArray:keyword:pageSource: and its shorter forms.
  static std::shared_ptr<TQMultiFilterView> create(const ui::Rect& frame, unsigned style,
                                                   FilterItems filterArray,
                                                   std::optional<std::string> keyword,
                                                   unsigned pageSource);
  static std::shared_ptr<TQMultiFilterView> create(const ui::Rect& frame, unsigned style,
                                                   FilterItems filterArray, unsigned pageSource) {
    return create(frame, style, std::move(filterArray), std::nullopt, pageSource);
  }
  static std::shared_ptr<TQMultiFilterView> create(const ui::Rect& frame, unsigned style,
                                                   unsigned pageSource) {
    return create(frame, style, {}, std::nullopt, pageSource);
  }
  // By name: built when first shown, from the screen's arguments.
  static std::shared_ptr<TQMultiFilterView> create() { return ui::makeView<TQMultiFilterView>({}); }
  ~TQMultiFilterView() override;
  void viewWillShow(bool animated) override;
  void viewWillClose(bool animated) override;

  // Removes the first row keyed `key` from `list`, or from a list below it (depth first, in list
  // order; the walk leaves a list once it removed from it).
  static void configBaseDataWithArray(FilterItems& list, TQFilterItemModel* parent,
                                      const std::string& key);

  // ---- For the opener
  std::shared_ptr<TQMultiFilterViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::shared_ptr<TQMultiFilterViewDelegate> delegate);
  // The car, its parameters and the "brand" rows; a car enables the clear button.
  void setSelectedCarModel(std::shared_ptr<TQSelectedCarModel> car);
  // 1 or more: "查看%ld条车源", enabled; else "未找到符合条件车源", disabled.
  void setSureButtonTitleWithCount(long long count);
  // The area and the "location" rows.
  void setSelectedAreaModel(std::shared_ptr<TQAreaModel> area);

  unsigned style() const { return style_; }
  unsigned pageSource() const { return pageSource_; }
  const FilterItems& arrFilter() const { return arrFilter_; }
  const base::Json& dictCarParams() const { return dictCarParams_; }
  const std::shared_ptr<TQSelectedCarModel>& mSelectedCar() const { return mSelectedCar_; }
  void setMSelectedCar(std::shared_ptr<TQSelectedCarModel> car) { mSelectedCar_ = std::move(car); }
  const std::shared_ptr<TQAreaModel>& mArea() const { return mArea_; }
  void setMArea(std::shared_ptr<TQAreaModel> area) { mArea_ = std::move(area); }
  long long attentionID() const { return attentionID_; }
  void setAttentionID(long long id) { attentionID_ = id; }
  bool attentionAdded() const { return attentionAdded_; }
  const std::shared_ptr<TQTopBar>& tbTop() const { return tbTop_; }
  const std::shared_ptr<ui::TableView>& tvFilter() const { return tvFilter_; }
  const std::shared_ptr<ui::Button>& btnSubscribe() const { return btnSubscribe_; }
  const std::shared_ptr<ui::Button>& btnSure() const { return btnSure_; }
  const std::shared_ptr<APIHelper>& apiSearchCar() const { return apiSearchCar_; }
  const std::shared_ptr<APIHelper>& apiAttention() const { return apiAttention_; }

  // ---- Actions
  void onClickBackBtn();
  void onClickClearBtn();
  void onClickSureBtn();
  void onClickSubscribeBtn();
  // Opens the filter-history list of car buying, when it exists.
  void onClickFilterHistoryBtn();
  // Reports the conditions and leaves the view stack (once).
  void closeSelf();
  void getCarListCountAPI();
  void addAttentionAPI();
  void editAttentionAPI();
  void deleteAttentionAPI();
  // The conditions' parameters as the history keeps them.
  base::Json getDicFilters() const;
  // Records the conditions in the filter history (style 0).
  void cacheFilterHistory();

  // ---- Table
  std::optional<int> numberOfSectionsInTableView(ui::TableView&) override;
  int tableViewNumberOfRowsInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                    ui::IndexPath path) override;
  std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override;
  std::optional<double> tableViewHeightForHeaderInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& table,
                                                            int section) override;
  void tableViewDidSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;

  // ---- What the panels, the rows and the pickers answer
  void filterOptionViewDidFinishSelection(TQFilterOptionView&,
                                          std::shared_ptr<TQFilterItemModel>) override;
  void multiFilterCell(TQMultiFilterCell&, std::shared_ptr<TQFilterItemModel>, bool,
                       const std::optional<std::string>&) override;
  void selectCarViewController(TQSelectCarViewController&,
                               std::shared_ptr<TQSelectedCarModel> selection) override;
  void selectCityViewController(TQSelectCityViewController&,
                                std::shared_ptr<TQAreaModel> area) override;
  // Restores the history entry at `row` and closes.
  void multiFilterHistoryListView(base::Object& listView, int row) override;

  TQMultiFilterView(unsigned style = 0, FilterItems filterArray = {},
                    std::optional<std::string> keyword = std::nullopt, unsigned pageSource = 0);
  void initWithFrame(const ui::Rect& frame) override;

 private:
  // Steps 2 to 5 of the initialiser, and the views.
  void build();
  void buildViews();
  void buildBottomBar(double tableWidth);
  // The area row goes in the styles without an area.
  void removeAreaRow();
  void setClearEnabled(bool enabled);
  void setCarModelRows(std::shared_ptr<TQSelectedCarModel> car);
  // After any change of the conditions: the clear button, the table, the subscribe button and
  // the count.
  void conditionsChanged();
  void setSubscribed(bool subscribed);
  // The tree's parameters with "ispic" 1 when absent and "dealertype" 9, when absent or always.
  base::Json conditionParams(bool forceDealerType) const;
  void setSureTitle(const std::string& title, bool enabled);
  void didCount(const std::optional<base::Error>& error);
  // Puts the count button back after a count without a number.
  void restoreSureTitle();
  void didAddAttention(const std::optional<base::Error>& error);
  void didEditAttention(const std::optional<base::Error>& error);
  void didDeleteAttention(const std::optional<base::Error>& error);
  // Cancels the running subscription request, or makes the request object; the loading overlay
  // `text` shows (blocking touches or not) until an answer replaces it; `answer` hears the end.
  using Answer = void (TQMultiFilterView::*)(const std::optional<base::Error>&);
  std::shared_ptr<APIHelper> attentionRequest(const std::string& text, bool blocking,
                                              bool cancellable, Answer answer);
  // An answer came (not a cancel): the overlay is the answer's to replace or hide.
  bool answered(const std::optional<base::Error>& error);
  void stopRequests();
  std::shared_ptr<TQFilterItemModel> rowAt(ui::IndexPath path) const;

  unsigned style_ = 0;
  FilterItems arrFilter_;
  std::optional<std::string> keyword_;
  unsigned pageSource_ = 0;
  bool built_ = false;
  bool closing_ = false;
  bool disableClearBtn_ = true;
  std::shared_ptr<TQSelectedCarModel> mSelectedCar_;
  base::Json dictCarParams_ = base::Json::object();
  std::shared_ptr<TQAreaModel> mArea_;
  long long attentionID_ = 0;
  bool attentionAdded_ = false;
  // The confirm button's title of the style, and the last count shown: what a count without a
  // number puts back.
  std::string firstSureTitle_;
  std::optional<long long> lastCount_;
  // A subscription request's loading overlay shows.
  bool attentionOverlay_ = false;
  std::shared_ptr<APIHelper> apiSearchCar_;
  std::shared_ptr<APIHelper> apiAttention_;
  std::shared_ptr<ui::View> vContainer_;
  std::shared_ptr<TQTopBar> tbTop_;
  std::shared_ptr<ui::TableView> tvFilter_;
  std::shared_ptr<ui::Button> btnSubscribe_;
  std::shared_ptr<ui::Button> btnSure_;
  std::weak_ptr<TQMultiFilterViewDelegate> delegate_;
};
