#pragma once
// The search level of the city picker: a search field under a cancel button and the provinces and
// cities whose initial, name or pinyin starts with the text. A search runs 0.3 s after the last
// committed change of the text (never while an input method composes), or at once on the search
// key. The view decides nothing about a picked row: it hands the row back with the level it
// occupies in the picker's panel, and the picker treats it as a row tapped in its own lists.
//
//   auto search = TQSelectCitySearchView::create(frame, level);
//   search->setDelegate(self());   // held weakly
//
// The keyboard opens as soon as the view is in a window.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/uikit/TopBarHeight.h"
#include "platform/base/notification_center.h"
#include "platform/ui/table_view.h"
#include "platform/ui/text_field.h"
#include "platform/ui/view.h"

class TQSelectCitySearchView;
class TQTopBar;

namespace base {
class Model;
}

namespace ui {
class Button;
class Control;
}  // namespace ui

class TQSelectCitySearchViewDelegate {
 public:
  virtual ~TQSelectCitySearchViewDelegate() = default;
  // selectCitySearchView:onClickCloseBtn: the cancel button was tapped; the picker pops the level.
  virtual void selectCitySearchViewOnClickCloseBtn(TQSelectCitySearchView& view,
                                                   ui::Button& closeButton) = 0;
  // selectCitySearchView:didSelectRowAtModel:atIndexPath:AtLevel: a TQProvinceModel or
  // TQCityModel row, its place in the results and the view's level.
  virtual void selectCitySearchViewDidSelectRowAtModel(TQSelectCitySearchView& view,
                                                       std::shared_ptr<base::Model> model,
                                                       ui::IndexPath indexPath, int64_t level) = 0;
};

class TQSelectCitySearchView : public ui::View,
                               public ui::TextFieldDelegate,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate {
  QV_CLASS(TQSelectCitySearchView, ui::View)

 public:
  static constexpr double kSearchDelay = 0.3;
  static constexpr double kTopBarHeight = uikit::kTopBarHeight;
  static constexpr double kRowHeight = 44;
  static constexpr int kNoneDataViewTag = 454;
  static constexpr uint64_t kNoneDataViewStyle = 11;

  // initWithFrame:AtLevel:
  static std::shared_ptr<TQSelectCitySearchView> create(const ui::Rect& frame, int64_t level);
  explicit TQSelectCitySearchView(int64_t level = 0);
  ~TQSelectCitySearchView() override;
  void initWithFrame(const ui::Rect& frame) override;

  std::shared_ptr<TQSelectCitySearchViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::shared_ptr<TQSelectCitySearchViewDelegate> delegate);
  int64_t level() const { return level_; }
  const std::shared_ptr<TQTopBar>& tbTop() const { return tbTop_; }
  const std::shared_ptr<ui::TextField>& tfSearch() const { return tfSearch_; }
  const std::shared_ptr<ui::TableView>& searchTableView() const { return searchTableView_; }
  // The current results: TQProvinceModel rows, then TQCityModel rows.
  const std::vector<std::shared_ptr<base::Model>>& arrData() const { return arrData_; }

  // Searches now and shows the results, or the empty-result view when there are none.
  void searchCityWithKeyword(const std::string& keyword);
  // The delayed search of a text change: the field's text, unless it is empty or composing.
  void fuzzySearch();
  void closeKeyBoard();
  void createNoneDateView();
  void removeNoneDataView();

  // ---- Text field ----
  std::optional<bool> textFieldShouldReturn(ui::TextField& field) override;
  std::optional<bool> textFieldShouldClear(ui::TextField& field) override;

  // ---- Results ----
  int tableViewNumberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(
      ui::TableView& table, ui::IndexPath indexPath) override;
  std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& table,
                                                         ui::IndexPath indexPath) override;
  void tableViewDidSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;
  void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;

 protected:
  void didMoveToWindow() override;

 private:
  void initView();
  std::shared_ptr<TQTopBar> creatTopBarView(const ui::Rect& frame);
  std::shared_ptr<ui::TextField> createTextFieldView();
  std::shared_ptr<ui::TableView> createSearchTableView();
  void textFieldTextDidChange();
  void onClickBtnCancel(ui::Control& sender);

  int64_t level_;
  std::weak_ptr<TQSelectCitySearchViewDelegate> delegate_;
  std::shared_ptr<TQTopBar> tbTop_;
  std::shared_ptr<ui::TextField> tfSearch_;
  std::shared_ptr<ui::TableView> searchTableView_;
  std::vector<std::shared_ptr<base::Model>> arrData_;
  base::ObserverToken textChange_;
};
