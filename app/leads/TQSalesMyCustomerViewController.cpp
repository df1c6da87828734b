/*
 * Shows the dealer's customers page by page, filtered by state, order and search text, and serves
 * as two screens: a list that loads at once, and a search page that waits for the user. Filter
 * taps, searches, pulls and scrolling to the end all change the shared query members and then go
 * through requestPage, which reports to didLoad. A serial number ties each answer to the query it
 * was asked for, so late answers to an older query are dropped. didLoad replaces or extends
 * dataArray_, the rows the table draws from.
 */
#include "app/leads/TQSalesMyCustomerViewController.h"

#include "app/core/util/OMG.h"
#include "app/leads/LeadsLook.h"
#include "app/leads/TQCustomerInfoCell.h"
#include "app/leads/LeadsListParts.h"
#include "app/leads/TQSalesChanceListView.h"
#include "app/leads/TQSalesCustomerDetailWebViewController.h"
#include "app/stats/TQLogStatistics.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/LoadMoreFooter.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "app/uikit/ViewUtil.h"
#include "platform/base/text.h"
#include "platform/ui/button.h"
#include "platform/ui/color.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/layer.h"
#include "platform/ui/pull_refresh_control.h"
#include "platform/ui/screen.h"

QV_REGISTER_CLASS(TQSalesMyCustomerViewController)

const std::array<TQSalesMyCustomerViewController::Option, 6>
    TQSalesMyCustomerViewController::kStateOptions = {{{"全部", -1, 131},
                                                       {"意向了解", 5, 131},
                                                       {"已到店", 10, 131},
                                                       {"已成交", 15, 131},
                                                       {"无效", 20, 131},
                                                       {"战败", 25, 131}}};
// An entry holds the text shown, the value sent to the server and the inset of the button's arrow
// on a screen 375 wide. The longer title needs its arrow further right, at 165 instead of 135.
const std::array<TQSalesMyCustomerViewController::Option, 2>
    TQSalesMyCustomerViewController::kOrderOptions = {
        {{"默认排序", 1, 135}, {"时间由早到晚排序", 2, 165}}};

namespace {

constexpr double kFilterDropDownDuration = 0.3;
constexpr const char* kCustomersErrorText = "出错了，稍后再试";
constexpr const char* kCustomersSearchErrorText = "出错了，请稍后再试";
// Copied from the table above, so it has to stay below it: within one file, such objects are
// initialised in the order they are defined.
const std::string kDefaultOrderTitle = TQSalesMyCustomerViewController::kOrderOptions[0].text;

// The width-relative inset of a filter button's arrow.
ui::EdgeInsets filterArrowInset(double inset375) {
  return {0, leadslook::screenWidth() * inset375 / 375, 0, 0};
}

void toastCustomersError(const char* text) {
  AMToastView::toastView()->showMessage(text, ui::Image::named("tips_icon_error"), 2);
}

}  // namespace

std::shared_ptr<TQSalesMyCustomerViewController> TQSalesMyCustomerViewController::create(
    const ui::Rect& frame, bool hasSearchBtn) {
  // The order matters here: createTopBar reads hasSearchBtn_ to decide on the "搜索" button, and
  // fetchData needs the filter buttons and the table that createFilterView makes. A search page
  // sends no request until the user asks for something.
  auto screen = ui::makeView<TQSalesMyCustomerViewController>(frame);
  screen->hasSearchBtn_ = hasSearchBtn;
  screen->setBackgroundColor(ui::Color::fromRGB(238, 238, 238));
  screen->createTopBar();
  screen->createFilterView();
  if (!hasSearchBtn) screen->fetchData();
  return screen;
}

void TQSalesMyCustomerViewController::viewdidLoad() {
  TQView::viewdidLoad();
  // The field can take the focus only once the screen is on the stack.
  if (hasSearchBtn_) tfSearch_->becomeFirstResponder();
}

void TQSalesMyCustomerViewController::createTopBar() {
  const double width = leadslook::screenWidth();
  tbTop_ = TQTopBar::create({0, 0, width, 64});
  tbTop_->btnMiddle()->setHidden(true);
  tbTop_->setLetfTitle("返回");
  tbTop_->btnLeft()->addTarget(this, &TQSalesMyCustomerViewController::onClickBackBtn,
                               ui::ControlEvent::TouchUpInside);
  if (hasSearchBtn_) {
    tbTop_->setRightTitle("搜索");
    tbTop_->btnRight()->addTarget(this, &TQSalesMyCustomerViewController::searchBtnDidClick,
                                  ui::ControlEvent::TouchUpInside);
  }
  // On a screen 320 wide the field runs from 80 to 240, which leaves a quarter of the width on
  // either side for the bar's buttons.
  tfSearch_ = ui::TextField::create({width / 4, 25, width / 2, 30});
  tfSearch_->setDelegate(std::static_pointer_cast<TQSalesMyCustomerViewController>(self()));
  tfSearch_->setFont(ui::Font::systemFont(13));
  tfSearch_->setBackgroundColor(ui::Color::white());
  tfSearch_->layer()->setCornerRadius(10);
  tfSearch_->setClipsToBounds(true);
  tfSearch_->layer()->setBorderWidth(1);
  tfSearch_->layer()->setBorderColor(leadslook::line());
  tfSearch_->setTextColor(leadslook::ink());
  tfSearch_->setPlaceholder(kPlaceholder);
  tfSearch_->setClearButtonMode(ui::TextFieldViewMode::Always);
  tfSearch_->setReturnKeyType(ui::ReturnKeyType::Search);
  tfSearch_->setAutocapitalizationType(ui::TextAutocapitalizationType::None);
  tfSearch_->setAutocorrectionType(ui::TextAutocorrectionType::No);
  tfSearch_->setContentVerticalAlignment(ui::ContentVerticalAlignment::Center);
  auto image = ui::Image::named("home_seach_btn");
  // A missing image counts as height 0 instead of being dereferenced. Otherwise the icon is
  // centred in the 30-high field: an image 16 high starts at 7.
  const double imageHeight = image ? image->size().height : 0;
  auto icon = ui::ImageView::create(image);
  icon->setFrame({0, (30 - imageHeight) / 2, 27, imageHeight});
  icon->setContentMode(ui::ContentMode::ScaleAspectFit);
  icon->setUserInteractionEnabled(false);
  tfSearch_->setLeftView(icon);
  tfSearch_->setLeftViewMode(ui::TextFieldViewMode::Always);
  tbTop_->addSubview(tfSearch_);
  addSubview(tbTop_);
}

// The button's selected state stands for "its drop-down is open": the blue title and the upward
// arrow follow from it, and toggle reads it back to choose the drop-down's height.
std::shared_ptr<ui::Button> TQSalesMyCustomerViewController::filterButton(const ui::Rect& frame,
                                                                          const char* title,
                                                                          double inset) {
  auto button = ui::Button::create(frame);
  button->setTitle(title, ui::ControlState::Normal);
  button->setTitleColor(leadslook::ink(), ui::ControlState::Normal);
  button->setTitleColor(leadslook::actionBlue(), ui::ControlState::Selected);
  button->setImage(ui::Image::named("arrow_down"), ui::ControlState::Normal);
  button->setImage(ui::Image::named("arrow_up"), ui::ControlState::Selected);
  button->setImageEdgeInsets(filterArrowInset(inset));
  button->titleLabel()->setFont(ui::Font::systemFont(14));
  return button;
}

void TQSalesMyCustomerViewController::createFilterView() {
  const double width = leadslook::screenWidth();
  const double hairline = ui::Screen::main().hairline();
  auto bar = ui::View::create({0, 64, width, kBarHeight});
  bar->setBackgroundColor(ui::Color::white());
  bar->addSubview(ViewUtil::initLineWithFrame<ui::View>({0, 0, width, hairline}, leadslook::line()));
  btnCustomerState_ = filterButton({0, 0, width / 2, kBarHeight}, kStateTitle,
                                   kStateOptions[0].inset);
  btnCustomerState_->addTarget(this, &TQSalesMyCustomerViewController::customerStateBtnDidClick,
                               ui::ControlEvent::TouchUpInside);
  bar->addSubview(btnCustomerState_);
  auto divider = ViewUtil::initLineWithFrame<ui::View>(
      {btnCustomerState_->frame().maxX(), 0, 1, kBarHeight}, leadslook::line());
  bar->addSubview(divider);
  btnSort_ = filterButton({divider->frame().maxX(), 0, width / 2, kBarHeight},
                          kOrderOptions[0].text, kOrderOptions[0].inset);
  btnSort_->addTarget(this, &TQSalesMyCustomerViewController::sortBtnDidClick,
                      ui::ControlEvent::TouchUpInside);
  bar->addSubview(btnSort_);
  addSubview(bar);

  const auto delegate = std::static_pointer_cast<TQSalesMyCustomerViewController>(self());
  for (const auto& option : kStateOptions) arrCustomerState_.push_back(option.text);
  vCustomerState_ = TQSalesFilterSelectView::create(
      {0, kListTop, width, kStateOptions.size() * TQSalesFilterSelectView::kRowHeight},
      arrCustomerState_);
  std::vector<std::string> orders;
  for (const auto& option : kOrderOptions) orders.push_back(option.text);
  vTimeFilter_ = TQSalesFilterSelectView::create(
      {0, kListTop, width, kOrderOptions.size() * TQSalesFilterSelectView::kRowHeight}, orders);
  // Both drop-downs are created at their full height and then shut. From here on toggle opens and
  // closes them by changing the height alone.
  for (const auto& view : {vCustomerState_, vTimeFilter_}) {
    view->setDelegate(delegate);
    addSubview(view);
    ViewUtil::setHeight(*view, TQSalesFilterSelectView::kClosedHeight);
  }
  setClipsToBounds(true);

  vCustomerList_ = ui::TableView::create({0, kListTop, width, bounds().height() - kListTop});
  addSubview(vCustomerList_);
  // The table is added after the drop-downs and would cover them when they open, so it is moved
  // behind them.
  sendSubviewToBack(vCustomerList_.get());
  vCustomerList_->setDataSource(delegate);
  vCustomerList_->setDelegate(delegate);
  vCustomerList_->setBackgroundColor(ui::Color::fromRGB(238, 238, 238));
  vCustomerList_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);

  pullRefresh_ = leadslist::pullRefresh(vCustomerList_);
  pullRefresh_->addTarget(this, &TQSalesMyCustomerViewController::refreshData,
                          ui::ControlEvent::ValueChanged);

  const double tableWidth = vCustomerList_->frame().width();
  // Two footers take turns under the table: the plain one while idle and this one while a further
  // page loads. Which of them is attached also serves as the flag that a further page is on its
  // way.
  vLoadMore_ = uikit::makeLoadMoreFooter(tableWidth);
  vFooter_ = ui::View::create({0, 0, tableWidth, 20});
  vCustomerList_->setTableFooterView(vFooter_);

  refreshBtn_ = ui::Button::create();
  refreshBtn_->setImage(ui::Image::named("network_refresh"), ui::ControlState::Normal);
  refreshBtn_->sizeToFit();
  refreshBtn_->setCenter(ViewUtil::centerBounds(*this));
  // The button and its tip stay hidden until a first load fails; showRetry switches the two
  // together.
  refreshBtn_->setHidden(true);
  refreshBtn_->addTarget(this, &TQSalesMyCustomerViewController::fetchData,
                         ui::ControlEvent::TouchUpInside);
  addSubview(refreshBtn_);
  labRefreshTip_ = ViewUtil::initWithClearFrame<ui::Label>({});
  labRefreshTip_->setText("加载失败，点击按钮重试");
  labRefreshTip_->setTextColor(leadslook::ink());
  labRefreshTip_->setFont(ui::Font::systemFont(14));
  // The tip gets its final width before it is centred under the button, since a later change of
  // size would shift it off centre.
  labRefreshTip_->sizeToFit();
  ViewUtil::setKz_centerX(*labRefreshTip_, refreshBtn_->center().x);
  ViewUtil::setMinY(*labRefreshTip_, refreshBtn_->frame().maxY() + 5);
  labRefreshTip_->setHidden(true);
  addSubview(labRefreshTip_);
}

void TQSalesMyCustomerViewController::setSortInset(double inset) {
  btnSort_->setImageEdgeInsets(filterArrowInset(inset));
}

// ---- Drop-downs

void TQSalesMyCustomerViewController::toggle(ui::Button& button, TQSalesFilterSelectView& view,
                                             ui::Button& other,
                                             TQSalesFilterSelectView& otherView) {
  // Opens or shuts one drop-down and shuts the other, so that the two are not open together. The
  // button is flipped first and the target height derived from its new state: six state options
  // open to six row heights, and a deselected button goes back to kClosedHeight. The other
  // drop-down shuts at once, without animation.
  if (!OMG::isValidClick()) return;
  endEditing(true);
  button.setSelected(!button.isSelected());
  if (other.isSelected()) {
    ViewUtil::setHeight(otherView, TQSalesFilterSelectView::kClosedHeight);
    other.setSelected(false);
  }
  const double open = double(view.options().size()) * TQSalesFilterSelectView::kRowHeight;
  const double height = button.isSelected() ? open : TQSalesFilterSelectView::kClosedHeight;
  // The animation block keeps a weak pointer, so it does not prolong the life of a drop-down whose
  // screen has closed.
  std::weak_ptr<ui::View> weak = view.self();
  ui::View::animate(kFilterDropDownDuration, [weak, height] {
    if (auto dropDown = weak.lock()) ViewUtil::setHeight(*dropDown, height);
  });
}

void TQSalesMyCustomerViewController::customerStateBtnDidClick() {
  toggle(*btnCustomerState_, *vCustomerState_, *btnSort_, *vTimeFilter_);
}

void TQSalesMyCustomerViewController::sortBtnDidClick() {
  toggle(*btnSort_, *vTimeFilter_, *btnCustomerState_, *vCustomerState_);
}

void TQSalesMyCustomerViewController::salesFilterSelectViewDidChooseOptionTitle(
    TQSalesFilterSelectView& view, const std::string& title) {
  // The sender tells which filter was chosen, and the title is the key to its value: "已成交" sets
  // currentState_ to 15, "时间由早到晚排序" sets order_ to 2 and the inset to 165. The filter that was not
  // touched keeps its value, so the two combine in the request. A view that is neither drop-down
  // starts no load.
  if (&view == vTimeFilter_.get()) {
    sortBtnDidClick();
    for (const auto& option : kOrderOptions) {
      if (title != option.text) continue;
      btnSort_->setTitle(title, ui::ControlState::Normal);
      setSortInset(option.inset);
      order_ = option.value;
    }
  } else if (&view == vCustomerState_.get()) {
    customerStateBtnDidClick();
    btnCustomerState_->setTitle(title, ui::ControlState::Normal);
    for (const auto& option : kStateOptions)
      if (title == option.text) currentState_ = std::int32_t(option.value);
    // Logged after the lookup, so the statistics get the state just chosen and not the previous
    // one.
    TQLogStatistics::c_app_qvn_offercusfiterwithpagename(className(), currentState_);
  } else {
    return;
  }
  getData();
}

// ---- Loads

void TQSalesMyCustomerViewController::fetchData() {
  // Serves both the list's first load and the retry button, so it puts state and order back to
  // their defaults; the search text is left as it is.
  currentState_ = TQCustomerInfoModel::kAllStates;
  order_ = kOrderOptions[0].value;
  // The buttons say what the retry asks for.
  btnCustomerState_->setTitle(kStateTitle, ui::ControlState::Normal);
  btnSort_->setTitle(kDefaultOrderTitle, ui::ControlState::Normal);
  setSortInset(kOrderOptions[0].inset);
  // The overlay goes up before the request starts, because didLoad is what takes it down again.
  AMToastView::toastView()->showLoading("正在加载中", nullptr);
  requestPage(Load::First);
}

void TQSalesMyCustomerViewController::getData() {
  // Loads the first page for the current filters and search text. The keyboard's search key comes
  // through here too.
  AMToastView::toastView()->showLoading("正在筛选", nullptr);
  requestPage(Load::Filter);
}

void TQSalesMyCustomerViewController::searchBtnDidClick() {
  if (!OMG::isValidClick()) return;
  endEditing(true);
  if (btnCustomerState_->isSelected()) customerStateBtnDidClick();
  if (btnSort_->isSelected()) sortBtnDidClick();
  // The field's own text replaces the one put together while typing, so the search uses exactly
  // what the field shows.
  searchText_ = tfSearch_->text();
  AMToastView::toastView()->showLoading("正在搜索", nullptr);
  requestPage(Load::Search);
}

// No overlay here, as the pull shows its own spinner; filters and search text stay as they are.
void TQSalesMyCustomerViewController::refreshData() { requestPage(Load::Pull); }

void TQSalesMyCustomerViewController::requestPage(Load kind) {
  // A further page belongs to the query already shown, so it moves the page on and keeps the
  // serial. Other kinds start a new query: page 1, a new serial, and the request still running
  // cancelled. If page 3 is loading under serial 4 when a filter is chosen, page 1 goes out under
  // serial 5 and a late page 3 is ignored.
  if (kind == Load::More) {
    ++pageIndex_;
  } else {
    pageIndex_ = 1;
    // Raised before the cancel, so that an error the cancelled request may still report already
    // counts as outdated.
    ++loadSerial_;
    if (auto superseded = request_.lock()) superseded->cancel();
    // An outdated answer leaves didLoad before it can reset the footer, so a loading footer left
    // by a superseded page has to be removed here.
    vCustomerList_->setTableFooterView(vFooter_);
  }
  // Copied into the callbacks by value: they must carry the serial of this request, not the one in
  // force when the answer comes.
  const unsigned serial = loadSerial_;
  // A closed screen has no rows to show: the answer does not keep it.
  std::weak_ptr<TQSalesMyCustomerViewController> weak =
      std::static_pointer_cast<TQSalesMyCustomerViewController>(self());
  request_ = TQCustomerInfoModel::getCustomerListDataWithPageIndex(
      pageIndex_, searchText_, currentState_, order_,
      [weak, kind, serial](const auto& page) {
        if (auto screen = weak.lock()) screen->didLoad(kind, serial, &page);
      },
      [weak, kind, serial](const auto&, const base::Error&) {
        if (auto screen = weak.lock()) screen->didLoad(kind, serial, nullptr);
      });
}

// A null page means that the load failed. Spinner and footer are put right before the outcome is
// looked at, so failure and success both leave the table ready for the next load. A failure leaves
// dataArray_ alone, so the rows already shown stay.
void TQSalesMyCustomerViewController::didLoad(Load kind, unsigned serial,
                                              const std::vector<TQCustomerInfoModel::Ptr>* page) {
  // A newer first page came after this load began: its rows are not these.
  if (serial != loadSerial_) return;
  // Any first page ends what the loads it superseded showed: a pull's spinner, an overlay.
  if (kind != Load::More) pullRefresh_->endRefreshing();
  // Restored after a failure as well, because tableViewWillDisplayCell asks for nothing while the
  // loading footer is attached.
  if (kind == Load::More) vCustomerList_->setTableFooterView(vFooter_);
  if (!page) {
    switch (kind) {
      case Load::First:
        showRetry(true);
        AMToastView::toastView()->hide();
        break;
      case Load::Filter:
        toastCustomersError(kCustomersErrorText);
        break;
      case Load::Search:
        toastCustomersError(kCustomersSearchErrorText);
        break;
      case Load::Pull:
        // A failed pull gives no message, but it may have superseded a filter or search load whose
        // overlay is still up, so that is hidden.
        AMToastView::toastView()->hide();
        break;
      case Load::More:
        // The page was never shown: the next load-more asks for it again.
        --pageIndex_;
        toastCustomersError(kCustomersErrorText);
        break;
    }
    return;
  }
  // A further page puts up no overlay of its own, so it leaves the shared toast view alone.
  if (kind != Load::More) AMToastView::toastView()->hide();
  if (kind != Load::More) {
    // Any successful first page clears the retry button, for instance when a filter is chosen
    // after the first load failed.
    showRetry(false);
    dataArray_ = *page;
  } else {
    dataArray_.insert(dataArray_.end(), page->begin(), page->end());
  }
  // A full page is taken to mean that more may follow. When the total is an exact multiple of the
  // page size, one more request brings an empty page, which adds no rows and ends the paging.
  canLoadMore_ = page->size() == std::size_t(TQCustomerInfoModel::kPageSize);
  vCustomerList_->reloadData();
}

void TQSalesMyCustomerViewController::showRetry(bool show) {
  refreshBtn_->setHidden(!show);
  labRefreshTip_->setHidden(!show);
}

// ---- Table

std::shared_ptr<ui::TableViewCell> TQSalesMyCustomerViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, ui::IndexPath path) {
  // The cast gives null both when there is no row to reuse and when the row is of another class;
  // either way a new one is made.
  auto cell = std::dynamic_pointer_cast<TQCustomerInfoCell>(
      table.dequeueReusableCell(TQCustomerInfoCell::kReuseIdentifier));
  if (!cell) cell = TQCustomerInfoCell::create();
  // The row index is used unchecked, so the table must be reloaded whenever dataArray_ changes, as
  // didLoad does.
  cell->setModel(dataArray_[std::size_t(path.row)]);
  return cell;
}

std::optional<double> TQSalesMyCustomerViewController::tableViewHeightForRowAtIndexPath(
    ui::TableView&, ui::IndexPath) {
  return TQCustomerInfoCell::kHeight;
}

void TQSalesMyCustomerViewController::tableViewWillDisplayCell(ui::TableView&, ui::TableViewCell&,
                                                               ui::IndexPath path) {
  // Further pages are triggered by the last row coming into view: with 40 rows, by row 39.
  if (path.row + 1 != int(dataArray_.size()) || !canLoadMore_) return;
  // The last row can be displayed again while its page is still loading; the attached footer then
  // stops a second request, which would skip a page.
  if (vCustomerList_->tableFooterView() != vFooter_) return;
  vCustomerList_->setTableFooterView(vLoadMore_);
  requestPage(Load::More);
}

void TQSalesMyCustomerViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table,
                                                                       ui::IndexPath path) {
  table.deselectRowAtIndexPath(path, true);
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  navigator->openView(TQSalesCustomerDetailWebViewController::create(
                          ui::Screen::main().bounds(), dataArray_[std::size_t(path.row)]),
                      1, 0);
}

// ---- Search field

std::optional<bool> TQSalesMyCustomerViewController::textFieldShouldBeginEditing(ui::TextField&) {
  // On the list screen the field acts as a button: a tap opens a second screen of this class as
  // the search page, and the false returned keeps this field from taking the focus.
  if (hasSearchBtn_) return true;
  endEditing(true);
  if (auto navigator = TQViewController::sharedNavigator())
    navigator->openView(create(ui::Screen::main().bounds(), true), 1, 0);
  return false;
}

std::optional<bool> TQSalesMyCustomerViewController::textFieldShouldChangeCharactersInRange(
    ui::TextField& field, ui::Range range, const std::string& replacement) {
  // Called before the edit takes effect, so the coming text is put together here: the part before
  // the range, the replacement, then the part after it. Replacing the range 2 to 4 of "奥迪A4" with
  // "Q5" gives "奥迪Q5". The range counts UTF-16 units, in which "奥" is one, while in UTF-8 it takes
  // three bytes. A filter chosen before the search is sent therefore already uses what was typed.
  const std::string& text = field.text();
  searchText_ = base::utf16Prefix(text, range.location) + replacement +
                base::utf16Suffix(text, range.end());
  return true;
}

std::optional<bool> TQSalesMyCustomerViewController::textFieldShouldReturn(ui::TextField& field) {
  endEditing(true);
  // Takes the finished text from the field and loads through getData, keeping the chosen state and
  // order.
  searchText_ = field.text();
  getData();
  return true;
}

// ---- Closing

void TQSalesMyCustomerViewController::onClickBackBtn() {
  if (!OMG::isValidClick()) return;
  endEditing(true);
  if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self(), 1);
}

void TQSalesMyCustomerViewController::viewWillClose(bool animated) {
  // The toast view is shared and outlives the screen. Once the screen is gone, the weak callbacks
  // no longer reach didLoad, so a loading overlay has to be taken down here.
  AMToastView::toastView()->hide();
  TQView::viewWillClose(animated);
}
