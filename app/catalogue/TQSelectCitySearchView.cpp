/*
 * Shows a search field above a table and fills the table with what TQAreaModel finds for the typed
 * text. A text change empties the list and queues fuzzySearch, and a further change restarts the
 * wait; the search key skips it. Both ways end in searchCityWithKeyword, which sets arrData_, the
 * list the table methods read, and puts the empty-result view up or takes it down. A tapped row or
 * the cancel button goes to a weakly held delegate, which may remove this view during the call.
 */
#include "app/catalogue/TQSelectCitySearchView.h"

#include "app/catalogue/TQCityModel.h"
#include "app/catalogue/TQProvinceModel.h"
#include "app/core/session/TQAreaModel.h"
#include "app/uikit/ImageUtil.h"
#include "app/uikit/TQNoneDataView.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/ViewUtil.h"
#include "platform/base/timer.h"
#include "platform/ui/attributed_string.h"
#include "platform/ui/button.h"
#include "platform/ui/color.h"
#include "platform/ui/delegate_check.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/layer.h"
#include "platform/ui/screen.h"
#include "platform/ui/table_view_cell.h"

QV_REGISTER_CLASS(TQSelectCitySearchView)

namespace {

constexpr const char* kFuzzySearch = "fuzzySearch:";
constexpr const char* kCellIdentifier = "identifier";
constexpr double kBarStripHeight = 44;
constexpr double kCancelWidth = 50;
constexpr double kFieldHeight = 30;
constexpr double kFieldX = 10;
constexpr double kIconWidth = 30;
constexpr double kLineX = 15;

ui::Color lineGrey() { return ui::Color::fromRGB(209, 209, 209); }

}  // namespace

std::shared_ptr<TQSelectCitySearchView> TQSelectCitySearchView::create(const ui::Rect& frame,
                                                                       int64_t level) {
  return ui::makeView<TQSelectCitySearchView>(frame, level);
}

TQSelectCitySearchView::TQSelectCitySearchView(int64_t level) : level_(level) {}

// The queued lambda holds a plain this, so a search still waiting is cancelled before that pointer
// goes stale.
TQSelectCitySearchView::~TQSelectCitySearchView() { base::cancelPreviousPerformRequests(this); }

void TQSelectCitySearchView::initWithFrame(const ui::Rect& frame) {
  View::initWithFrame(frame);
  setBackgroundColor(ui::Color::clear());
  initView();
  // Registered after initView, because the field itself is passed as the sender to listen to. The
  // lambda holds the view weakly; a strong capture would let the registration keep alive the view
  // that owns its token.
  textChange_ = base::NotificationCenter::defaultCenter().observe(
      this, ui::kTextFieldTextDidChangeNotification, tfSearch_.get(),
      [weak = weakSelf()](const base::Notification&) {
        if (auto self = weak.lock()) self->textFieldTextDidChange();
      });
}

void TQSelectCitySearchView::setDelegate(std::shared_ptr<TQSelectCitySearchViewDelegate> delegate) {
  ui::checkDelegateHeld(delegate, "TQSelectCitySearchView::setDelegate");
  delegate_ = delegate;
}

// ---- Views ----

void TQSelectCitySearchView::initView() {
  tbTop_ = creatTopBarView({0, 0, bounds().width(), kTopBarHeight});
  addSubview(tbTop_);
  tfSearch_ = createTextFieldView();
  tbTop_->addSubview(tfSearch_);
  searchTableView_ = createSearchTableView();
  addSubview(searchTableView_);
}

std::shared_ptr<TQTopBar> TQSelectCitySearchView::creatTopBarView(const ui::Rect& frame) {
  auto bar = TQTopBar::create(frame);
  auto cancel = ui::Button::create(ui::ButtonType::Custom);
  cancel->setFrame({frame.width() - kCancelWidth, frame.height() - kBarStripHeight, kCancelWidth,
                    kBarStripHeight});
  cancel->setTitle("取消", ui::ControlState::Normal);
  cancel->titleLabel()->setFont(ui::Font::systemFont(15));
  cancel->setTitleColor(ui::Color::fromRGB(70, 128, 209), ui::ControlState::Normal);
  cancel->setTitleColor(ui::Color::fromRGB(113, 120, 134), ui::ControlState::Highlighted);
  cancel->setExclusiveTouch(true);
  cancel->addTarget(self(), &TQSelectCitySearchView::onClickBtnCancel,
                    ui::ControlEvent::TouchUpInside);
  bar->addSubview(cancel);
  return bar;
}

std::shared_ptr<ui::TextField> TQSelectCitySearchView::createTextFieldView() {
  const double barWidth = bounds().width();
  // Centred in the bar's lower strip, below the status bar.
  const double y = (kTopBarHeight - kFieldHeight) / 2 + (kTopBarHeight - kBarStripHeight) / 2;
  // The field ends at 10 + (barWidth − 60) = barWidth − 50, where the cancel button begins, so the
  // 60 has to follow kFieldX and kCancelWidth. Its middle, y + 15, works out to kTopBarHeight −
  // 22, the middle of the bar's lowest 44 points. With a bar of 64 points, y is 17 + 10 = 27 and
  // the field covers 27 to 57.
  auto field = ui::TextField::create({kFieldX, y, barWidth - 60, kFieldHeight});
  const auto font = ui::Font::systemFont(15);
  field->setFont(font);
  field->setAttributedPlaceholder(ui::AttributedString(
      "中文/拼音/首字母", {.font = font, .foregroundColor = ui::Color::fromRGB(192, 199, 209)}));
  field->setBackgroundColor(ui::Color::white());
  field->layer()->setCornerRadius(5);
  field->layer()->setBorderWidth(ui::Screen::main().hairline());
  field->layer()->setBorderColor(lineGrey());
  field->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
  field->setReturnKeyType(ui::ReturnKeyType::Search);
  field->setEnablesReturnKeyAutomatically(true);
  field->setAutocapitalizationType(ui::TextAutocapitalizationType::None);
  field->setAutocorrectionType(ui::TextAutocorrectionType::No);
  field->setContentVerticalAlignment(ui::ContentVerticalAlignment::Center);

  auto icon = ui::ImageView::create(ImageUtil::imageAutoNamed("home_search"));
  icon->setFrame({0, 0, kIconWidth, kFieldHeight});
  icon->setContentMode(ui::ContentMode::Center);
  icon->setAlpha(0.5);
  icon->setUserInteractionEnabled(false);
  field->setLeftView(icon);
  field->setLeftViewMode(ui::TextFieldViewMode::Always);
  field->setDelegate(self());
  return field;
}

std::shared_ptr<ui::TableView> TQSelectCitySearchView::createSearchTableView() {
  auto table =
      ui::TableView::create({0, kTopBarHeight, bounds().width(), bounds().height() - kTopBarHeight},
                            ui::TableViewStyle::Plain);
  table->setBackgroundColor(ui::Color::white());
  // Separators are off because tableViewCellForRowAtIndexPath puts its own line into a new cell.
  table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  table->setDataSource(self());
  table->setDelegate(self());
  return table;
}

void TQSelectCitySearchView::didMoveToWindow() {
  View::didMoveToWindow();
  // The field can take the keyboard only once it is in a window.
  if (window()) tfSearch_->becomeFirstResponder();
}

// ---- Searching ----

void TQSelectCitySearchView::textFieldTextDidChange() {
  // Pinyin being composed is no search text yet; its commit posts another change.
  if (tfSearch_->markedTextRange()) return;
  // The old rows go at once, so none that belongs to the previous text can be tapped during the
  // wait. When the text was deleted, this is also what empties the table, since fuzzySearch then
  // returns without searching.
  removeNoneDataView();
  arrData_.clear();
  searchTableView_->reloadData();
  // Cancelling before queueing restarts the delay: with changes at 0, 0.2 and 0.4 s, one search
  // runs at about 0.7 s, for the text the field holds by then.
  base::cancelPreviousPerformRequests(this, kFuzzySearch);
  base::performAfterDelay(
      self(), kSearchDelay, [this] { fuzzySearch(); }, kFuzzySearch);
}

void TQSelectCitySearchView::fuzzySearch() {
  // A composition begun after the change would otherwise be searched as typed letters.
  if (tfSearch_->text().empty() || tfSearch_->markedTextRange()) return;
  searchCityWithKeyword(tfSearch_->text());
}

void TQSelectCitySearchView::searchCityWithKeyword(const std::string& keyword) {
  arrData_ = TQAreaModel::fuzzySearchWithName(keyword);
  searchTableView_->reloadData();
  if (arrData_.empty()) {
    createNoneDateView();
  } else {
    removeNoneDataView();
  }
}

void TQSelectCitySearchView::createNoneDateView() {
  // An earlier copy goes first, because removal looks the view up by its tag and takes out the one
  // it finds; with two in place, one would stay.
  removeNoneDataView();
  const double width = bounds().width();
  auto none = TQNoneDataView::create({0, kTopBarHeight, width, bounds().height() - kTopBarHeight},
                                     kNoneDataViewStyle);
  none->setTag(kNoneDataViewTag);
  addSubview(none);
}

void TQSelectCitySearchView::removeNoneDataView() {
  if (auto none = viewWithTag(kNoneDataViewTag)) none->removeFromSuperview();
}

void TQSelectCitySearchView::closeKeyBoard() { endEditing(true); }

// ---- Text field ----

std::optional<bool> TQSelectCitySearchView::textFieldShouldReturn(ui::TextField& field) {
  // The search runs now; the one still waiting for the last change would only repeat it.
  base::cancelPreviousPerformRequests(this, kFuzzySearch);
  searchCityWithKeyword(field.text());
  closeKeyBoard();
  return true;
}

// Takes the empty-result view down before the field is cleared; returning true lets the clearing
// go ahead.
std::optional<bool> TQSelectCitySearchView::textFieldShouldClear(ui::TextField&) {
  removeNoneDataView();
  return true;
}

// ---- Results ----

int TQSelectCitySearchView::tableViewNumberOfRowsInSection(ui::TableView&, int) {
  return int(arrData_.size());
}

std::shared_ptr<ui::TableViewCell> TQSelectCitySearchView::tableViewCellForRowAtIndexPath(
    ui::TableView& table, ui::IndexPath indexPath) {
  auto cell = table.dequeueReusableCell(kCellIdentifier);
  // Font, colours and line are set when a cell is made, and a reused cell brings them along.
  // Adding the line outside this branch would stack another one at each reuse.
  if (!cell) {
    cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kCellIdentifier);
    cell->setBackgroundColor(ui::Color::clear());
    cell->textLabel()->setFont(ui::Font::systemFont(15));
    cell->textLabel()->setTextColor(ui::Color::fromRGB(20, 24, 35));
    cell->textLabel()->setBackgroundColor(ui::Color::clear());
    const double pixel = ui::Screen::main().hairline();
    const double cellWidth = cell->contentView()->bounds().width();
    // Follows the cell to the table's width.
    auto line = ViewUtil::initLineWithFrame<ui::View>(
        {kLineX, kRowHeight - pixel, cellWidth - kLineX, pixel}, lineGrey());
    line->setAutoresizingMask(ui::Autoresizing::FlexibleWidth |
                              ui::Autoresizing::FlexibleTopMargin);
    cell->contentView()->addSubview(line);
  }
  const auto& row = arrData_.at(indexPath.row);
  // The list mixes two model types, told apart by cast. A missing name, or a row of neither type,
  // gives an empty string, which is still set so that a reused cell loses its old text.
  std::string name;
  if (auto province = std::dynamic_pointer_cast<TQProvinceModel>(row)) {
    name = province->PN.value_or("");
  } else if (auto city = std::dynamic_pointer_cast<TQCityModel>(row)) {
    name = city->CN.value_or("");
  }
  cell->textLabel()->setText(name);
  return cell;
}

std::optional<double> TQSelectCitySearchView::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                               ui::IndexPath) {
  return kRowHeight;
}

void TQSelectCitySearchView::tableViewDidSelectRowAtIndexPath(ui::TableView& table,
                                                              ui::IndexPath indexPath) {
  // The delegate may pop this level and with it the last reference to the view; keep holds it
  // until the method returns.
  auto keep = self();
  table.deselectRowAtIndexPath(indexPath, false);
  closeKeyBoard();
  // The list is emptied as soon as the text changes, so the row is checked against its present
  // size before it is read.
  if (indexPath.row < 0 || size_t(indexPath.row) >= arrData_.size()) return;
  if (auto picker = delegate()) {
    picker->selectCitySearchViewDidSelectRowAtModel(*this, arrData_[indexPath.row], indexPath,
                                                    level_);
  }
}

void TQSelectCitySearchView::scrollViewWillBeginDragging(ui::ScrollView&) { closeKeyBoard(); }

void TQSelectCitySearchView::onClickBtnCancel(ui::Control& sender) {
  // The picker takes this level away while we are told; finish on a live view.
  auto keep = self();
  if (auto picker = delegate()) {
    // The cast holds because the control that has this method as its target is the cancel button,
    // a ui::Button.
    picker->selectCitySearchViewOnClickCloseBtn(*this, static_cast<ui::Button&>(sender));
  }
  closeKeyBoard();
}
