#pragma once
// The dealer's own customers ("我的客户"), 24 a page: a drop-down of follow-up states, one of
// orders, a search by name or phone, pull-to-refresh and load-more; a row opens the customer's
// page. The same class is its own search screen: in list mode the search field opens a screen of
// this class in search mode, which loads nothing until the user searches or picks an option.
//
//   navigator->openView(TQSalesMyCustomerViewController::create(bounds), 1, 0);

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/leads/TQCustomerInfoModel.h"
#include "app/leads/TQSalesFilterSelectView.h"
#include "app/uikit/TQView.h"
#include "platform/ui/table_view.h"
#include "platform/ui/text_field.h"

class TQTopBar;
namespace ui {
class Button;
class Label;
class PullRefreshControl;
}  // namespace ui

class TQSalesMyCustomerViewController : public TQView,
                                        public ui::TextFieldDelegate,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate,
                                        public TQSalesFilterSelectViewDelegate {
  QV_CLASS(TQSalesMyCustomerViewController, TQView)

 public:
  static constexpr const char* kStateTitle = "客户状态";
  static constexpr const char* kPlaceholder = "客户姓名/客户手机";
  static constexpr double kBarHeight = 40;
  static constexpr double kListTop = 104;

  struct Option {
    const char* text;
    std::int64_t value;
    // The order button's arrow inset, in 375ths of the width.
    double inset;
  };
  // The state options and their states; the order options, their orders and arrow insets.
  static const std::array<Option, 6> kStateOptions;
  static const std::array<Option, 2> kOrderOptions;

  // List mode: the first page loads at once.
  static std::shared_ptr<TQSalesMyCustomerViewController> create(const ui::Rect& frame) {
    return create(frame, false);
  }
  // Search mode with `hasSearchBtn`: the field takes the focus and nothing loads yet.
  static std::shared_ptr<TQSalesMyCustomerViewController> create(const ui::Rect& frame,
                                                                 bool hasSearchBtn);

  void viewdidLoad() override;
  void viewWillClose(bool animated) override;

  bool hasSearchBtn() const { return hasSearchBtn_; }
  std::int32_t currentState() const { return currentState_; }
  long long order() const { return order_; }
  const std::optional<std::string>& searchText() const { return searchText_; }
  long long pageIndex() const { return pageIndex_; }
  bool canLoadMore() const { return canLoadMore_; }
  const std::vector<TQCustomerInfoModel::Ptr>& dataArray() const { return dataArray_; }
  const std::shared_ptr<TQTopBar>& topBar() const { return tbTop_; }
  const std::shared_ptr<ui::TextField>& tfSearch() const { return tfSearch_; }
  const std::shared_ptr<ui::Button>& btnCustomerState() const { return btnCustomerState_; }
  const std::shared_ptr<ui::Button>& btnSort() const { return btnSort_; }
  const std::shared_ptr<TQSalesFilterSelectView>& vCustomerState() const {
    return vCustomerState_;
  }
  const std::shared_ptr<TQSalesFilterSelectView>& vTimeFilter() const { return vTimeFilter_; }
  const std::shared_ptr<ui::TableView>& vCustomerList() const { return vCustomerList_; }
  const std::shared_ptr<ui::PullRefreshControl>& pullRefresh() const { return pullRefresh_; }
  const std::shared_ptr<ui::View>& vLoadMore() const { return vLoadMore_; }
  const std::shared_ptr<ui::View>& vFooter() const { return vFooter_; }
  const std::shared_ptr<ui::Button>& refreshBtn() const { return refreshBtn_; }
  const std::shared_ptr<ui::Label>& labRefreshTip() const { return labRefreshTip_; }

  // ---- Controls
  void customerStateBtnDidClick();
  void sortBtnDidClick();
  void searchBtnDidClick();
  void fetchData();
  void refreshData();

  // ---- Table
  int tableViewNumberOfRowsInSection(ui::TableView&, int) override {
    return int(dataArray_.size());
  }
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                    ui::IndexPath path) override;
  std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override;
  void tableViewWillDisplayCell(ui::TableView&, ui::TableViewCell&, ui::IndexPath path) override;
  void tableViewDidSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;

  // ---- Search field and drop-downs
  std::optional<bool> textFieldShouldBeginEditing(ui::TextField&) override;
  std::optional<bool> textFieldShouldChangeCharactersInRange(
      ui::TextField& field, ui::Range range, const std::string& replacement) override;
  std::optional<bool> textFieldShouldReturn(ui::TextField&) override;
  void salesFilterSelectViewDidChooseOptionTitle(TQSalesFilterSelectView& view,
                                                 const std::string& title) override;

 private:
  // The kinds of load: each has its own overlay and its own failure.
  enum class Load { First, Filter, Search, Pull, More };

  void createTopBar();
  void createFilterView();
  std::shared_ptr<ui::Button> filterButton(const ui::Rect& frame, const char* title, double inset);
  void setSortInset(double inset);
  // Opens or closes a drop-down by its button; the other one closes at once.
  void toggle(ui::Button& button, TQSalesFilterSelectView& view, ui::Button& other,
              TQSalesFilterSelectView& otherView);
  void getData();
  void requestPage(Load kind);
  void didLoad(Load kind, unsigned serial, const std::vector<TQCustomerInfoModel::Ptr>* page);
  void showRetry(bool show);
  void onClickBackBtn();

  bool hasSearchBtn_ = false;
  std::int32_t currentState_ = TQCustomerInfoModel::kAllStates;
  long long order_ = 1;
  std::optional<std::string> searchText_;
  long long pageIndex_ = 1;
  bool canLoadMore_ = false;
  // Raised by every load of page 1: answers of the loads it superseded are dropped.
  unsigned loadSerial_ = 0;
  std::vector<TQCustomerInfoModel::Ptr> dataArray_;
  std::vector<std::string> arrCustomerState_;
  std::weak_ptr<KZHttpRequest> request_;
  std::shared_ptr<TQTopBar> tbTop_;
  std::shared_ptr<ui::TextField> tfSearch_;
  std::shared_ptr<ui::Button> btnCustomerState_;
  std::shared_ptr<ui::Button> btnSort_;
  std::shared_ptr<TQSalesFilterSelectView> vCustomerState_;
  std::shared_ptr<TQSalesFilterSelectView> vTimeFilter_;
  std::shared_ptr<ui::TableView> vCustomerList_;
  std::shared_ptr<ui::PullRefreshControl> pullRefresh_;
  std::shared_ptr<ui::View> vLoadMore_;
  std::shared_ptr<ui::View> vFooter_;
  std::shared_ptr<ui::Button> refreshBtn_;
  std::shared_ptr<ui::Label> labRefreshTip_;
};
