#pragma once
// The keyword search screen: a search field in the top bar over the search history; a search
// (typed, spoken, or a history bubble) shows a result list on top of the history, the market's
// or, in an own-car list style (1 to 6), the dealer's own cars. Emptying the field brings the
// history back. Hosts open it without movement, keeping the screens below:
//
//   auto search = TQSearchView::create(navigator->vMain()->bounds(), true);
//   search->setDelegate(self());   // held weakly
//   search->setViewStyle(3);
//   navigator->openView(search, 0, 0);
//
// The own cars' result list is made by registered class name with its arguments ("keyword",
// "style") and the screen as its "delegate"; while it is not built in, no list shows.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/market/TQSearchCell.h"
#include "app/market/TQSearchHistoryView.h"
#include "app/market/TQSearchResultView.h"
#include "app/records/TQSearchViewDelegate.h"
#include "app/uikit/TQView.h"
#include "app/uikit/TopBarHeight.h"
#include "platform/base/notification_center.h"
#include "platform/device/speech.h"
#include "platform/ui/table_view.h"
#include "platform/ui/text_field.h"

class TQTopBar;

namespace ui {
class Button;
class Control;
}  // namespace ui

class TQSearchView : public TQView,
                     public TQSearchHistoryViewDelegate,
                     public TQSearchResultViewDelegate,
                     public ui::TextFieldDelegate,
                     public ui::TableViewDataSource,
                     public ui::TableViewDelegate,
                     public device::SpeechRecognizerDelegate {
  QV_CLASS(TQSearchView, TQView)

 public:
  static constexpr double kTopBarHeight = uikit::kTopBarHeight;
  static constexpr double kFieldHeight = 30;
  static constexpr double kAnimationDuration = 0.4;
  static constexpr double kLookupDelay = 0.5;
  static constexpr double kRowHeight = 50;
  static constexpr const char* kDefaultPlaceholder = "输入品牌或车系";
  static constexpr const char* kOwnCarResultClass = "TQSalesCarSearchResultView";

  // initWithFrame:isShowCancelButton:
  static std::shared_ptr<TQSearchView> create(const ui::Rect& frame, bool isShowCancelButton);
  // Made by name: builds itself when opened, from its screen arguments "isShowCancelButton" and
  // "viewStyle" (app/records/ScreenArguments.h).
  static std::shared_ptr<TQSearchView> create();
  explicit TQSearchView(bool isShowCancelButton = false, bool buildWhenLoaded = false)
      : isShowCancelButton_(isShowCancelButton), buildWhenLoaded_(buildWhenLoaded) {}
  ~TQSearchView() override;
  void initWithFrame(const ui::Rect& frame) override;
  void takeArguments() override;
  // Builds from the arguments when no stack opened it.
  void viewdidLoad() override;

  std::shared_ptr<TQSearchViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::shared_ptr<TQSearchViewDelegate> delegate);
  // 0: the market; 1 to 6: the own cars of that list style.
  uint64_t viewStyle() const { return viewStyle_; }
  void setViewStyle(uint64_t style) { viewStyle_ = style; }
  bool isShowCancelButton() const { return isShowCancelButton_; }
  const std::string& placeholder() const { return placeholder_; }
  void setPlaceholder(const std::string& placeholder);

  const std::shared_ptr<TQTopBar>& tbTop() const { return tbTop_; }
  const std::shared_ptr<ui::TextField>& tfSearch() const { return tfSearch_; }
  const std::shared_ptr<ui::Button>& voiceBtn() const { return voiceBtn_; }
  const std::shared_ptr<ui::Button>& btnSearchCancel() const { return btnSearchCancel_; }
  const std::shared_ptr<ui::View>& vSearchBoard() const { return vSearchBoard_; }
  const std::shared_ptr<TQSearchHistoryView>& vSearchHistory() const { return vSearchHistory_; }
  const std::shared_ptr<TQSearchResultView>& vSearchResult() const { return vSearchResult_; }
  const std::shared_ptr<ui::View>& vSaleCarSearchResult() const { return vSaleCarSearchResult_; }
  const std::shared_ptr<ui::TableView>& tvSelect() const { return tvSelect_; }
  const std::vector<TQSearchCell::Entry>& arrCarNames() const { return arrCarNames_; }

  // An empty or absent series id keeps the history entry's series id empty.
  void showSearchResultWithKeyword(const std::string& keyword,
                                   const std::optional<std::string>& seriesId);
  void closeSearchList();
  void resignKeyBoard();
  // The catalogue's brands and series whose names hold the field's text, as suggestions.
  void reloadSearchResultData(ui::TextField& field);
  // The live lookup's hook: nothing looks keywords up live yet.
  void getSearchWithKeyword(const std::string& keyword);

  // A car chosen in a result list; the own cars' list answers it too
  // (salesCarSearchResultView:didSelectedCar:).
  void didSelectedCar(const std::shared_ptr<TQCarInfoModel>& car);

  // ---- Results ----
  bool respondsToDidSelectedCar() const override { return true; }
  void searchResultViewDidSelectedCar(TQSearchResultView& view,
                                      const std::shared_ptr<TQCarInfoModel>& car) override;

  // ---- History ----
  void searchHistoryDidSelectRowWithKeyword(const std::string& keyword,
                                            const std::string& seriesId) override;
  void shouldHideKeyboard() override;

  // ---- Field ----
  std::optional<bool> textFieldShouldBeginEditing(ui::TextField& field) override;
  void textFieldDidEndEditing(ui::TextField& field) override;
  std::optional<bool> textFieldShouldReturn(ui::TextField& field) override;

  // ---- Suggestions ----
  int tableViewNumberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(
      ui::TableView& table, ui::IndexPath indexPath) override;
  std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& table,
                                                         ui::IndexPath indexPath) override;
  void tableViewDidSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;
  void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;

  // ---- Voice ----
  void onResults(const base::Json& results, bool isLast) override;
  void onError(const base::Error& error) override;

 private:
  void build();
  void buildTopBar();
  void openAnimated();
  void textFieldTextDidChange();
  void showHistory();
  void hideSearchResult();
  void showSelectList();
  void hideSelectList();
  void searchFieldText();
  void onClickVoice(ui::Control& sender);
  void onClickCancel(ui::Control& sender);
  void startVoiceInput(bool granted);
  ui::Rect resultFrame() const;
  std::shared_ptr<ui::View> makeOwnCarResultView(const std::string& keyword);

  bool isShowCancelButton_;
  bool buildWhenLoaded_;
  uint64_t viewStyle_ = 0;
  std::string placeholder_ = kDefaultPlaceholder;
  std::weak_ptr<TQSearchViewDelegate> delegate_;
  std::shared_ptr<TQTopBar> tbTop_;
  std::shared_ptr<ui::TextField> tfSearch_;
  std::shared_ptr<ui::Button> voiceBtn_;
  std::shared_ptr<ui::Button> btnSearchCancel_;
  std::shared_ptr<ui::View> vSearchBoard_;
  std::shared_ptr<TQSearchHistoryView> vSearchHistory_;
  std::shared_ptr<TQSearchResultView> vSearchResult_;
  std::shared_ptr<ui::View> vSaleCarSearchResult_;
  std::shared_ptr<ui::TableView> tvSelect_;
  std::vector<TQSearchCell::Entry> arrCarNames_;
  bool isDraggingCell_ = false;
  std::shared_ptr<device::SpeechRecognizer> recognizer_;
  base::ObserverToken textChange_;
};
