/*
 * Lets the user set a range with a lower and an upper wheel and writes it into the option it was
 * given. initWithFrame loads the columns of the option's range, builds one of two kinds of picker
 * and slides the panel in. Both kinds report turns to selectedRange, which moves the upper wheel
 * along when it falls behind the lower one and renews strSelected_. Confirming copies that text
 * into the option and tells the delegate before the panel closes; going back closes it without
 * touching the option.
 */
#include "app/market/TQFilterOptionCustomView.h"

#include "app/core/util/ConfigValues.h"
#include "app/records/TQFilterBaseModel.h"
#include "app/records/TQFilterItemModel.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/ViewUtil.h"
#include "platform/device/device_profile.h"
#include "platform/device/services.h"
#include "platform/ui/button.h"
#include "platform/ui/delegate_check.h"
#include "platform/ui/label.h"

namespace {

// Positions in arrPicker_ and arrPickerValue_ as initWithFrame fills them; columns 1 and 3 hold
// the fixed "~" and the unit.
constexpr int kLowerColumn = 0;
constexpr int kUpperColumn = 2;
const ui::Color kCustomOptionGrey = ui::Color::fromRGB(238, 238, 238);

}  // namespace

std::shared_ptr<TQFilterOptionCustomView> TQFilterOptionCustomView::create(
    const ui::Rect& frame, std::shared_ptr<TQFilterItemModel> option) {
  return ui::makeView<TQFilterOptionCustomView>(frame, std::move(option));
}

// The option is shared with the caller, so what confirming writes is seen there at once. A null
// option is replaced by a blank one, which lets the other methods use mItem_ unchecked.
TQFilterOptionCustomView::TQFilterOptionCustomView(std::shared_ptr<TQFilterItemModel> option)
    : mItem_(option ? std::move(option) : std::make_shared<TQFilterItemModel>()) {}

std::shared_ptr<TQFilterRangeModel> TQFilterOptionCustomView::rangeOfKey(const std::string& key) {
  auto range = ConfigValues::filterDefinition()->config->rangeForKey(key);
  // A row picked among the titles is used as an index into the values, so both lists must be
  // equally long. That they are not empty makes the front() calls in initWithFrame valid.
  const bool usable = range && !range->startRangeTitle.empty() &&
                      range->startRangeTitle.size() == range->startRangeValue.size() &&
                      !range->endRangeTitle.empty() &&
                      range->endRangeTitle.size() == range->endRangeValue.size();
  return usable ? range : nullptr;
}

void TQFilterOptionCustomView::initWithFrame(const ui::Rect& frame) {
  TQSlidePanelView::initWithFrame(frame);
  buildPanel(mItem_->title.value_or(""), false, kCustomOptionGrey);
  tbTop()->setLetfTitle("返回");
  tbTop()->btnLeft()->setTitleColor(ui::Color::white(), ui::ControlState::Selected);
  tbTop()->btnLeft()->addTarget(this, &TQFilterOptionCustomView::onClickBackBtn,
                                ui::ControlEvent::TouchUpInside);
  tbTop()->setRightTitle("确定");
  tbTop()->btnRight()->addTarget(this, &TQFilterOptionCustomView::onClickSureBtn,
                                 ui::ControlEvent::TouchUpInside);
  // The columns must be filled before buildPicker, which hands them to the wheels. Without a
  // usable range they and strSelected_ stay empty, and confirming then merely closes the panel.
  if (auto range = rangeOfKey(mItem_->key.value_or(""))) {
    const std::string unit = range->unit.value_or("");
    arrPicker_ = {range->startRangeTitle, {"~"}, range->endRangeTitle, {unit}};
    arrPickerValue_ = {range->startRangeValue, {"~"}, range->endRangeValue, {unit}};
    // buildPicker puts both wheels on row 0, so the text starts from the same rows: first values
    // "1" and "2" give "1-2" when no wheel is turned.
    strSelected_ = range->startRangeValue.front() + "-" + range->endRangeValue.front();
  }
  buildPicker();
  slideIn();
}

// Creates either vSelector_ or vSelectorSystem_ and leaves the other null; selectedRow and
// moveUpperRow tell them apart by testing vSelector_, so they need this to have run.
void TQFilterOptionCustomView::buildPicker() {
  auto container = vContainer();
  const double width = container->bounds().width(), height = container->bounds().height();
  const double barBottom = tbTop()->frame().maxY();
  // Phones before system 7 had no usable platform wheel.
  if (device::Services::profile().systemVersion < "7") {
    vSelector_ = TQPickerView::create({0, barBottom + kGap, width, height - barBottom - kGap});
    vSelector_->setPickerDelegate(self());
    vSelector_->setBackgroundColor(ui::Color::clear());
    vSelector_->setDataSource(std::make_shared<wheel::Columns>(arrPicker_));
    container->addSubview(vSelector_);
    vSelector_->selectTQPickerRow(0, kLowerColumn, false);
    vSelector_->selectTQPickerRow(0, kUpperColumn, false);
  } else {
    vSelectorSystem_ = ViewUtil::initWithClearFrame<ui::PickerView>(
        {15, (height - kPickerHeight) / 2, width - 30, kPickerHeight});
    vSelectorSystem_->setDataSource(self());
    vSelectorSystem_->setDelegate(self());
    container->addSubview(vSelectorSystem_);
    vSelectorSystem_->selectRow(0, kLowerColumn, false);
    vSelectorSystem_->selectRow(0, kUpperColumn, false);
  }
  // The two lines are added after the picker so that they lie above it.
  container->addSubview(
      ViewUtil::initLineWithFrame<ui::View>({0, barBottom, width, kGap}, kCustomOptionGrey));
  container->addSubview(
      ViewUtil::initLineWithFrame<ui::View>({0, height - kGap, width, kGap}, kCustomOptionGrey));
}

void TQFilterOptionCustomView::setDelegate(
    std::shared_ptr<TQFilterOptionCustomViewDelegate> delegate) {
  ui::checkDelegateHeld(delegate, "TQFilterOptionCustomView::setDelegate");
  // Held weakly, so someone else must keep the delegate alive; once it is gone, confirming no
  // longer changes the option.
  delegate_ = delegate;
}

bool TQFilterOptionCustomView::tapReceives(const ui::View& view) const {
  // Climbs from the touched view towards the root. Meeting the container, or starting at it, means
  // the tap was inside the panel.
  for (const ui::View* at = &view; at; at = at->superview().get()) {
    if (at == vContainer().get()) return false;
  }
  return true;
}

// ---- Selection ----

int TQFilterOptionCustomView::getAdjustRowWithComponentIndex(int lowerRow) const {
  // With 5 upper rows, lower row 2 gives 2 and lower row 7 gives 4; with no upper rows the result
  // is -1.
  const int upperRows = arrPicker_.size() > kUpperColumn ? int(arrPicker_[kUpperColumn].size()) : 0;
  return lowerRow < upperRows ? lowerRow : upperRows - 1;
}

int TQFilterOptionCustomView::selectedRow(int component) const {
  return vSelector_ ? vSelector_->selectedTQPickerRowInComponent(component)
                    : vSelectorSystem_->selectedRowInComponent(component);
}

void TQFilterOptionCustomView::moveUpperRow(int row) {
  if (vSelector_)
    vSelector_->selectTQPickerRow(row, kUpperColumn, true);
  else
    vSelectorSystem_->selectRow(row, kUpperColumn, true);
}

void TQFilterOptionCustomView::selectedRange(int component) {
  if (component != kLowerColumn && component != kUpperColumn) return;
  if (arrPickerValue_.empty()) return;
  const auto& lower = arrPickerValue_[kLowerColumn];
  const auto& upper = arrPickerValue_[kUpperColumn];
  const int l = selectedRow(kLowerColumn);
  int u = selectedRow(kUpperColumn);
  // When a wheel reports a row outside its values, the last good strSelected_ is kept.
  if (l < 0 || size_t(l) >= lower.size() || u < 0 || size_t(u) >= upper.size()) return;
  // Rows are compared, not values, whichever wheel was turned: lower row 3 with upper row 1 moves
  // the upper wheel to 3. From the last lower row the upper goes to its own last one: with 6 lower
  // and 8 upper rows, lower row 5 with upper row 2 gives upper row 7.
  if (u < l) {
    u = size_t(l) == lower.size() - 1 ? int(upper.size()) - 1 : getAdjustRowWithComponentIndex(l);
    moveUpperRow(u);
  }
  // Uses u as just set instead of asking the wheel again, as its move is animated.
  strSelected_ = lower[size_t(l)] + "-" + upper[size_t(u)];
}

// The reported row is not used: a range needs the rows of both wheels, and selectedRange reads
// them itself.
void TQFilterOptionCustomView::pickerViewDidSelectedRow(TQPickerView&, int, int component) {
  selectedRange(component);
}

void TQFilterOptionCustomView::pickerViewDidSelectRow(ui::PickerView&, int, int component) {
  selectedRange(component);
}

int TQFilterOptionCustomView::numberOfComponentsInPickerView(ui::PickerView&) {
  return int(arrPicker_.size());
}

int TQFilterOptionCustomView::pickerViewNumberOfRowsInComponent(ui::PickerView&, int component) {
  return component >= 0 && size_t(component) < arrPicker_.size()
             ? int(arrPicker_[size_t(component)].size())
             : 0;
}

std::optional<double> TQFilterOptionCustomView::pickerViewRowHeightForComponent(ui::PickerView&,
                                                                                int) {
  return kRowHeight;
}

std::optional<std::shared_ptr<ui::View>> TQFilterOptionCustomView::pickerViewViewForRow(
    ui::PickerView& picker, int row, int component, const std::shared_ptr<ui::View>&) {
  auto label = ui::Label::create({0, 0, picker.bounds().width(), kRowHeight});
  label->setTextAlignment(ui::TextAlignment::Center);
  // Odd columns are the "~" and the unit, which offer no choice and are drawn smaller and grey.
  const bool fixed = component % 2 == 1;
  label->setTextColor(fixed ? ui::Color::fromRGB(119, 119, 119) : ui::Color::black());
  label->setFont(ui::Font::systemFont(fixed ? 13 : 15));
  if (component >= 0 && size_t(component) < arrPicker_.size() && row >= 0 &&
      size_t(row) < arrPicker_[size_t(component)].size())
    label->setText(arrPicker_[size_t(component)][size_t(row)]);
  return label;
}

// ---- Ending ----

void TQFilterOptionCustomView::onClickSureBtn() {
  // A second tap while the panel is closing must not tell the delegate again.
  if (isClosing()) return;
  auto listener = delegate();
  if (listener && !strSelected_.empty()) {
    // The option is filled before the call, so that the delegate finds the new value and the mark
    // in it.
    mItem_->value = strSelected_;
    mItem_->selected = 1;
    listener->filterOptionCustomView(*this, mItem_);
  }
  closeSelf();
}

void TQFilterOptionCustomView::onClickBackBtn() {
  if (isClosing()) return;
  closeSelf();
}

void TQFilterOptionCustomView::closeSelf() {
  if (beginClosing()) slideOut();
}
