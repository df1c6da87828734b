/*
 * Shows one form row and turns taps, wheel turns and tool bar presses into the text of its field.
 * create() builds the subviews, stores the type and lets setInputType() prepare what that type
 * needs; later callbacks switch on type_. A picker row opens when tap() gives the field focus:
 * textFieldShouldBeginEditing() notes the old text, wheel turns write a new one, and the tool bar
 * confirms it or puts the old one back. The field itself holds the result. The visit-time days are
 * built on a background queue, so that picker has no days at first.
 */
#include "app/leads/TQTrackRowView.h"

#include "app/leads/LeadsLook.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/ViewUtil.h"
#include "platform/base/calendar.h"
#include "platform/base/date_format.h"
#include "platform/base/dispatch_queue.h"
#include "platform/base/value.h"
#include "platform/ui/button.h"
#include "platform/ui/color.h"
#include "platform/ui/font.h"
#include "platform/ui/gesture_recognizers.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "platform/ui/toolbar.h"

QV_REGISTER_CLASS(TQTrackRowView)

namespace {

// Far fewer days than a year, so no "MM-dd" text occurs twice in the list and yearOfDay() can
// search by text.
constexpr int kDays = 31;
// Every opening of the budget picker starts at 10 to 15.
constexpr int kBudgetStartRow = 2;

int integerOf(const std::string& text) { return int(base::integerValueOfText(text)); }

}  // namespace

std::shared_ptr<TQTrackRowView> TQTrackRowView::create(const std::string& tips,
                                                       const std::string& placeHolder,
                                                       const std::string& display, bool hasArrow,
                                                       bool hideTopLine, bool hideBottomLine,
                                                       std::uint64_t inputType) {
  auto row = ui::makeView<TQTrackRowView>(ui::Rect{0, 0, leadslook::screenWidth(), kHeight});
  if (!tips.empty()) {
    row->tipsLabel_->setText(tips);
    row->tipsLabel_->sizeToFit();
  }
  // The type has to be stored before setInputType(), which switches on it, as do the picker
  // callbacks that its reloads lead to.
  row->type_ = inputType;
  row->setInputType();
  row->arrow_->setHidden(!hasArrow);
  row->tf_->setText(display);
  // An empty placeholder is passed on as no placeholder at all.
  row->tf_->setPlaceholder(placeHolder.empty() ? std::nullopt
                                               : std::optional<std::string>(placeHolder));
  row->topLine_->setHidden(hideTopLine);
  row->bottomLine_->setHidden(hideBottomLine);
  return row;
}

void TQTrackRowView::initWithFrame(const ui::Rect& frame) {
  ui::View::initWithFrame(frame);
  setBackgroundColor(ui::Color::white());
  const double width = leadslook::screenWidth();
  tipsLabel_ = ui::Label::create({15, 14, 0, 0});
  tipsLabel_->setFont(ui::Font::systemFont(15));
  tipsLabel_->setTextColor(ui::Color::fromRGB(141, 142, 144));
  addSubview(tipsLabel_);
  arrow_ = ui::ImageView::create(ui::Image::named("arrow"));
  ViewUtil::setMinY(*arrow_, 16);
  ViewUtil::setMaxX(*arrow_, width - 10);
  addSubview(arrow_);
  // Placed from the arrow, so the arrow has to be positioned first. The field starts 160 left of
  // the arrow's right edge and is 140 wide, which leaves 20 for the arrow.
  tf_ = ui::TextField::create({arrow_->frame().maxX() - 160, 6, 140, 35});
  tf_->setFont(ui::Font::systemFont(15));
  tf_->setTextAlignment(ui::TextAlignment::Right);
  tf_->setTextColor(leadslook::ink());
  tf_->setDelegate(self());
  addSubview(tf_);
  topLine_ = ViewUtil::initLineWithFrame<ui::View>({0, 0, width, ui::Screen::main().hairline()},
                                                   leadslook::line());
  addSubview(topLine_);
  bottomLine_ = ViewUtil::initLineWithFrame<ui::View>({0, 44, width, 1}, leadslook::line());
  addSubview(bottomLine_);
  // The recognizer belongs to the row, so its handler holds the row weakly; a strong pointer would
  // form a cycle and keep the row alive.
  addGestureRecognizer(
      ui::TapGestureRecognizer::create([weak = weakSelf()](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->tap();
      }));
  pickerView_ = ui::PickerView::create();
  pickerView_->setDataSource(self());
  pickerView_->setDelegate(self());
  pickerView_->setBackgroundColor(ui::Color::white());
  addBtn_ = ui::Button::create();
  addBtn_->setTitle("+ 添加", ui::ControlState::Normal);
  addBtn_->setTitleColor(leadslook::ink(), ui::ControlState::Normal);
  addBtn_->titleLabel()->setFont(ui::Font::systemFont(15));
  addBtn_->sizeToFit();
  // The button only shows a look: with interaction off, a touch on it counts as a tap on the row
  // and ends up in tap().
  addBtn_->setUserInteractionEnabled(false);
  ViewUtil::setMaxX(*addBtn_, width - 15);
  ViewUtil::setMinY(*addBtn_, 10);
  addBtn_->setHidden(true);
  addSubview(addBtn_);
  // Taken once: a row left open across 13:00 or 20:00 keeps them.
  const int hour = base::Calendar::gregorian().components(base::Date::now()).hour;
  // Hours 13 to 19 are afternoon and 20 to 23 night. At 12:30 both flags are false, so today still
  // offers all three parts. shouldHide_ starts as if today were selected, which is the first row
  // of the day wheel.
  isAfternoon_ = hour >= 13 && hour <= 19;
  isNight_ = hour >= 20;
  shouldHide_ = hour >= 13;
}

// Prepares the field for type_. Typed and tapped rows return early; the picker types fill their
// lists, then break to the shared code below, which makes the picker the field's input view and
// adds the tool bar. Needs pickerView_ and tf_ from initWithFrame().
void TQTrackRowView::setInputType() {
  switch (type_) {
    case TQTrackRowInputTypeName:
      tf_->setReturnKeyType(ui::ReturnKeyType::Done);
      tf_->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
      return;
    case TQTrackRowInputTypeLocation:
    case TQTrackRowInputTypeDesireBrand:
      // Without this the field would take the touch and open a keyboard; now the tap reaches the
      // row and goes to the delegate.
      tf_->setUserInteractionEnabled(false);
      return;
    case TQTrackRowInputTypeCustomerLevel:
      pickerViewDataArray_ = {"意向了解", "已到店", "已成交", "无效", "战败"};
      pickerView_->reloadComponent(0);
      break;
    case TQTrackRowInputTypeAcceptPrice:
      // The two lists are offset by one step, so the same row in both gives a valid range: row 4
      // is 20 and 30. The largest maximum, 300, lies above the largest minimum, 200, so
      // keepPriceRange() finds a partner for every minimum.
      leftPriceArray_ = {"0", "5", "10", "15", "20", "30", "50", "80", "100", "200"};
      rightPriceArray_ = {"5", "10", "15", "20", "30", "50", "80", "100", "200", "300"};
      pickerView_->reloadAllComponents();
      break;
    case TQTrackRowInputTypeBackAnswer:
      dayArray_ = {"上午", "下午", "晚上"};
      caculateTime();
      break;
    default:
      return;
  }
  tf_->setInputView(pickerView_);
  const double width = leadslook::screenWidth();
  toolBar_ = ui::Toolbar::create({0, 0, width, ui::Toolbar::kHeight});
  std::weak_ptr<TQTrackRowView> weak = self();
  auto confirm =
      ui::BarButtonItem::create("确定", ui::BarButtonItemStyle::Plain, [weak](ui::BarButtonItem&) {
        if (auto self = weak.lock()) self->toolBardDidClick();
      });
  // Customer states get no "取消", so confirming is the only button on their tool bar.
  if (type_ == TQTrackRowInputTypeCustomerLevel) {
    toolBar_->setItems({ui::BarButtonItem::flexibleSpace(), confirm});
  } else {
    auto cancel = ui::BarButtonItem::create("取消", ui::BarButtonItemStyle::Plain,
                                            [weak](ui::BarButtonItem&) {
                                              if (auto self = weak.lock())
                                                self->cancelItemDidClick();
                                            });
    toolBar_->setItems({cancel, ui::BarButtonItem::flexibleSpace(), confirm});
  }
  tf_->setInputAccessoryView(toolBar_);
}

// Builds the day texts and their years on a background queue, counted from the moment of the call.
// The members are written on the main queue only, where the picker reads them, and the row is held
// weakly because it may be gone by then.
void TQTrackRowView::caculateTime() {
  std::weak_ptr<TQTrackRowView> weak = self();
  const base::Date now = base::Date::now();
  base::DispatchQueue::createSerial("caculateTime")->async([weak, now] {
    // Calendar days: a step of 24 hours would skip or repeat a day across a clock change.
    const auto calendar = base::Calendar::gregorian();
    std::vector<std::string> days;
    std::vector<int> years;
    for (int k = 0; k < kDays; ++k) {
      const base::Date day = calendar.addingDays(now, k);
      days.push_back(base::formatDate(day, "MM-dd"));
      years.push_back(calendar.components(day).year);
    }
    base::dispatchMain([weak, days = std::move(days), years = std::move(years)] {
      auto self = weak.lock();
      if (!self) return;
      // Both lists are replaced together, since yearOfDay() pairs them by index.
      self->timeArray_ = days;
      self->timeYears_ = years;
      self->pickerView_->reloadAllComponents();
    });
  });
}

// Looks up the text in the day list and takes the year at the same index. For a list built on 20
// December, "12-31" is index 11 with the old year and "01-01" index 12 with the next one. A text
// outside the list gives nullopt.
std::optional<int> TQTrackRowView::yearOfDay(const std::string& day) const {
  for (std::size_t i = 0; i < timeArray_.size() && i < timeYears_.size(); ++i)
    if (timeArray_[i] == day) return timeYears_[i];
  return std::nullopt;
}

std::string TQTrackRowView::getCurrentTitle() const { return tf_->text(); }

void TQTrackRowView::refreshLocationWithTitle(const std::string& title) { tf_->setText(title); }

void TQTrackRowView::hideBottomLine() { bottomLine_->setHidden(true); }

void TQTrackRowView::changeDesireCarRowViewStyle() {
  tf_->setHidden(true);
  arrow_->setHidden(true);
  addBtn_->setHidden(false);
}

// The flag does two things: it hides the button and makes tap() refuse with a toast. Passing false
// shows the button even when no series is chosen, so a caller that wants the empty look has to
// call showCarTipsLabel() afterwards.
void TQTrackRowView::setShouldHidenAddBtn(bool hide) {
  shouldHidenAddBtn_ = hide;
  addBtn_->setHidden(hide);
}

void TQTrackRowView::showCarTipsLabel() {
  addBtn_->setHidden(true);
  tf_->setHidden(false);
  arrow_->setHidden(false);
}

// Below the limit a desired-series row falls through to the delegate call of the place row, with
// its own type. Picker rows only give the field focus, which opens the picker. A name row does
// nothing here, as its field takes touches itself.
void TQTrackRowView::tap() {
  switch (type_) {
    case TQTrackRowInputTypeDesireBrand:
      if (shouldHidenAddBtn_) {
        AMToastView::toastView()->showMessage(kLimitToast, nullptr, 2);
        return;
      }
      [[fallthrough]];
    case TQTrackRowInputTypeLocation:
      if (auto delegate = delegate_.lock())
        delegate->trackRowViewDidSelectedRowWithType(*this, type_);
      return;
    case TQTrackRowInputTypeCustomerLevel:
    case TQTrackRowInputTypeAcceptPrice:
    case TQTrackRowInputTypeBackAnswer:
      tf_->becomeFirstResponder();
      return;
    default:
      return;
  }
}

// ---- Picker

const std::vector<std::string>& TQTrackRowView::dayParts() const {
  static const std::vector<std::string> afternoon = {"下午", "晚上"};
  static const std::vector<std::string> night = {"晚上"};
  if (shouldHide_ && isAfternoon_) return afternoon;
  if (shouldHide_ && isNight_) return night;
  return dayArray_;
}

int TQTrackRowView::numberOfComponentsInPickerView(ui::PickerView&) {
  switch (type_) {
    case TQTrackRowInputTypeCustomerLevel:
      return 1;
    case TQTrackRowInputTypeAcceptPrice:
    case TQTrackRowInputTypeBackAnswer:
      return 2;
    default:
      return 0;
  }
}

int TQTrackRowView::pickerViewNumberOfRowsInComponent(ui::PickerView&, int component) {
  switch (type_) {
    case TQTrackRowInputTypeCustomerLevel:
      return int(pickerViewDataArray_.size());
    case TQTrackRowInputTypeAcceptPrice:
      return int((component == 0 ? leftPriceArray_ : rightPriceArray_).size());
    case TQTrackRowInputTypeBackAnswer:
      return int((component == 0 ? timeArray_ : dayParts()).size());
    default:
      return 0;
  }
}

std::optional<std::string> TQTrackRowView::pickerViewTitleForRow(ui::PickerView&, int row,
                                                                 int component) {
  const std::vector<std::string>* texts = nullptr;
  switch (type_) {
    case TQTrackRowInputTypeCustomerLevel:
      texts = &pickerViewDataArray_;
      break;
    case TQTrackRowInputTypeAcceptPrice:
      texts = component == 0 ? &leftPriceArray_ : &rightPriceArray_;
      break;
    case TQTrackRowInputTypeBackAnswer:
      texts = component == 0 ? &timeArray_ : &dayParts();
      break;
    default:
      return std::nullopt;
  }
  // The lists can change between a reload and a request, so a row outside the current one gets no
  // title.
  if (row < 0 || row >= int(texts->size())) return std::nullopt;
  return (*texts)[row];
}

// Compares the numbers behind the selected rows. With minimum 20 and maximum 15, it picks the
// first maximum above 20, which is 30 in row 4. Equal values are moved as well, so a range never
// has zero width. The minimum wheel is left alone: a maximum turned too low is the one that gives
// way.
void TQTrackRowView::keepPriceRange(bool animated) {
  const int minimum = integerOf(leftPriceArray_[pickerView_->selectedRowInComponent(0)]);
  if (minimum < integerOf(rightPriceArray_[pickerView_->selectedRowInComponent(1)])) return;
  for (int row = 0; row < int(rightPriceArray_.size()); ++row) {
    if (integerOf(rightPriceArray_[row]) > minimum) {
      pickerView_->selectRow(row, 1, animated);
      return;
    }
  }
}

void TQTrackRowView::pickerViewDidSelectRow(ui::PickerView&, int row, int component) {
  switch (type_) {
    case TQTrackRowInputTypeBackAnswer:
      if (component == 0) {
        // Row 0 is today. The flag has to change before the reload, because the reload asks
        // dayParts() for the rows of the second wheel.
        shouldHide_ = row == 0;
        pickerView_->reloadComponent(1);
      }
      if (auto text = visitText()) tf_->setText(*text);
      return;
    case TQTrackRowInputTypeAcceptPrice:
      // The range is corrected first, so that the text is made from the corrected pair.
      keepPriceRange(true);
      getPriceValue();
      return;
    case TQTrackRowInputTypeCustomerLevel:
      tf_->setText(pickerViewDataArray_[row]);
      return;
    default:
      return;
  }
}

std::string TQTrackRowView::priceText() const {
  return leftPriceArray_[pickerView_->selectedRowInComponent(0)] + "-" +
         rightPriceArray_[pickerView_->selectedRowInComponent(1)] + "万";
}

void TQTrackRowView::getPriceValue() { tf_->setText(priceText()); }

// Turns the selected rows into text such as "05-20 下午". For today the part wheel may hold a
// shortened list, so its row numbers mean something else: at 15:00 row 1 is "晚上" today but "下午" on
// any other day. At night today always gives "晚上".
std::optional<std::string> TQTrackRowView::visitText() const {
  // Confirmed before the day list came: there is no day to write.
  if (timeArray_.empty()) return std::nullopt;
  const int d = pickerView_->selectedRowInComponent(0);
  const int p = pickerView_->selectedRowInComponent(1);
  const std::string& day = timeArray_[d];
  if (d == 0) {
    if (p == 0 && isAfternoon_) return day + " 下午";
    if (p == 1 && isAfternoon_) return day + " 晚上";
    if (isNight_) return day + " 晚上";
  }
  // Other days, and today in the morning, index the full list; a row outside it gives no text.
  if (p < 0 || p >= int(dayArray_.size())) return std::nullopt;
  return day + " " + dayArray_[p];
}

// Reads the value from the wheels rather than from the field, so "确定" also works when no wheel was
// turned.
std::optional<std::string> TQTrackRowView::chosenValue() const {
  switch (type_) {
    case TQTrackRowInputTypeCustomerLevel:
      return pickerViewDataArray_[pickerView_->selectedRowInComponent(0)];
    case TQTrackRowInputTypeAcceptPrice:
      return priceText();
    case TQTrackRowInputTypeBackAnswer:
      return visitText();
    default:
      return std::nullopt;
  }
}

void TQTrackRowView::toolBardDidClick() {
  tf_->endEditing(true);
  // Without a value, as when the day list is still empty, the field keeps its text.
  if (auto value = chosenValue()) tf_->setText(*value);
}

void TQTrackRowView::cancelItemDidClick() {
  tf_->endEditing(true);
  // Needed because wheel turns have already overwritten the field while the picker was open.
  tf_->setText(valueAtOpen_);
}

std::optional<bool> TQTrackRowView::textFieldShouldBeginEditing(ui::TextField&) {
  // Has to be noted before any wheel turn writes to the field, since cancelItemDidClick() restores
  // it.
  valueAtOpen_ = tf_->text();
  if (type_ == TQTrackRowInputTypeAcceptPrice) {
    // Only the wheels are reset; the field keeps its earlier text until a wheel is turned or "确定"
    // is pressed. Confirming at once gives "10-15万".
    pickerView_->selectRow(kBudgetStartRow, 0, false);
    pickerView_->selectRow(kBudgetStartRow, 1, false);
  }
  return true;
}

std::optional<bool> TQTrackRowView::textFieldShouldReturn(ui::TextField&) {
  tf_->endEditing(true);
  return true;
}
