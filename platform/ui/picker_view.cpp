/*
 * Builds a wheel picker from one scroll view per component. The setters only clear
 * componentsValid_; the data source and delegate are asked later, when ensureComponents brings the
 * columns in line. Each column turns scroll offsets into rows and back, makes views for the rows
 * in sight and recycles the rest. A drag or a tap marks the motion as a person's, and when the
 * scrolling settles that mark decides whether the column reports its row through the picker to the
 * delegate.
 */
#include "platform/ui/picker_view.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/delegate_check.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"

namespace ui {
namespace {

constexpr double kComponentGap = 5;
const Color kSelectionLine = Color::fromRGB(200, 199, 204);

}  // namespace

QV_REGISTER_CLASS(PickerView)
QV_REGISTER_CLASS(PickerColumn)

// ---- Picker ----

void PickerView::initWithFrame(const Rect& frame) {
  View::initWithFrame(frame);
  setOpaque(false);
}

void PickerView::setDataSource(std::shared_ptr<PickerViewDataSource> dataSource) {
  checkDelegateHeld(dataSource, "PickerView::setDataSource");
  dataSource_ = dataSource;
  componentsValid_ = false;
  setNeedsLayout();
}

void PickerView::setDelegate(std::shared_ptr<PickerViewDelegate> delegate) {
  checkDelegateHeld(delegate, "PickerView::setDelegate");
  delegate_ = delegate;
  componentsValid_ = false;
  setNeedsLayout();
}

void PickerView::ensureComponents() {
  if (componentsValid_) return;
  // Set before the data source is asked, so a callback that queries the picker returns early above
  // instead of recursing.
  componentsValid_ = true;
  auto source = dataSource();
  int count = source ? std::max(0, source->numberOfComponentsInPickerView(*this)) : 0;
  // Surplus columns go from the end, so those that stay keep their index and selection.
  while (int(columns_.size()) > count) {
    columns_.back()->removeFromSuperview();
    columns_.pop_back();
  }
  // Only the columns that were kept need this; a new one reloads itself in create.
  for (auto& column : columns_) column->reload();
  while (int(columns_.size()) < count) {
    auto column = PickerColumn::create(*this, int(columns_.size()));
    addSubview(column);
    columns_.push_back(column);
  }
  setNeedsLayout();
}

int PickerView::numberOfComponents() {
  ensureComponents();
  return int(columns_.size());
}

int PickerView::numberOfRowsInComponent(int component) {
  ensureComponents();
  if (component < 0 || component >= int(columns_.size())) return 0;
  return columns_[size_t(component)]->rowCount();
}

void PickerView::reloadAllComponents() {
  componentsValid_ = false;
  ensureComponents();
}

void PickerView::reloadComponent(int component) {
  ensureComponents();
  if (component >= 0 && component < int(columns_.size())) columns_[size_t(component)]->reload();
}

void PickerView::selectRow(int row, int component, bool animated) {
  ensureComponents();
  if (component < 0 || component >= int(columns_.size())) return;
  // Pending layout runs first because a row's offset depends on the column's inset, which is
  // worked out from its height.
  layoutIfNeeded();
  columns_[size_t(component)]->turnTo(row, animated, false);
}

int PickerView::selectedRowInComponent(int component) {
  ensureComponents();
  if (component < 0 || component >= int(columns_.size())) return -1;
  return columns_[size_t(component)]->selectedRow();
}

std::shared_ptr<View> PickerView::viewForRow(int row, int component) {
  ensureComponents();
  layoutIfNeeded();
  if (component < 0 || component >= int(columns_.size())) return nullptr;
  return columns_[size_t(component)]->viewForRow(row);
}

std::vector<std::shared_ptr<PickerColumn>> PickerView::columns() {
  ensureComponents();
  return columns_;
}

void PickerView::columnSettled(int component, int row) {
  // Keeps the picker alive through the callback, even if the delegate drops the last other
  // reference to it.
  auto keep = sharedFromThis();
  if (auto d = delegate()) d->pickerViewDidSelectRow(*this, row, component);
}

void PickerView::layoutSubviews() {
  ensureComponents();
  Rect b = bounds();
  if (columns_.empty()) return;
  auto d = delegate();
  std::vector<double> widths;
  // A single unanswered width makes every column take an equal share; answered and default widths
  // are never mixed.
  bool allAnswered = d != nullptr;
  for (size_t i = 0; i < columns_.size() && allAnswered; ++i) {
    auto width = d->pickerViewWidthForComponent(*this, int(i));
    if (!width) allAnswered = false;
    widths.push_back(width.value_or(0));
  }
  double gaps = kComponentGap * double(columns_.size() - 1);
  if (!allAnswered) {
    // With 320 to fill and 3 components, the gaps take 2 * 5 = 10 and each column gets 310 / 3,
    // about 103.3.
    widths.assign(columns_.size(), std::max(0.0, (b.width() - gaps) / double(columns_.size())));
  }
  double total = gaps;
  for (double w : widths) total += w;
  // Centres the columns as a group: two of 100 in a width of 320 total 205 with the gap, so the
  // first starts at 57.5.
  double x = b.minX() + (b.width() - total) / 2;
  for (size_t i = 0; i < columns_.size(); ++i) {
    columns_[i]->setFrame({x, b.minY(), widths[i], b.height()});
    x += widths[i] + kComponentGap;
  }
}

void PickerView::drawRect(const Rect&) {
  auto* context = GraphicsContext::current();
  if (!context) return;
  Rect b = bounds();
  double rowHeight = columns_.empty() ? kDefaultRowHeight : columns_.front()->rowHeight();
  double line = Screen::main().hairline();
  context->setFillColor(kSelectionLine);
  context->fillRect({b.minX(), b.midY() - rowHeight / 2 - line, b.width(), line});
  context->fillRect({b.minX(), b.midY() + rowHeight / 2, b.width(), line});
}

// ---- Wheels ----

std::shared_ptr<PickerColumn> PickerColumn::create(PickerView& picker, int component) {
  auto column = makeView<PickerColumn>(Rect{});
  // The link must exist before reload, which returns at once without a picker. It is weak because
  // the picker owns the column.
  column->picker_ = picker.self();
  column->component_ = component;
  column->reload();
  return column;
}

void PickerColumn::initWithFrame(const Rect& frame) {
  ScrollView::initWithFrame(frame);
  setShowsVerticalScrollIndicator(false);
  setShowsHorizontalScrollIndicator(false);
  setAlwaysBounceVertical(true);
  setBackgroundColor(std::nullopt);
  setOpaque(false);
  // The weak capture keeps the column from holding itself alive through its own observer. Every
  // scroll asks for layout because that is where tile makes views for rows coming into sight.
  dragWatch_ = observeScrollEvents([weak = weakSelf()](ScrollView&, ScrollEvent event) {
    auto self = weak.lock();
    if (!self) return;
    if (event == ScrollEvent::WillBeginDragging) self->movedByUser_ = true;
    if (event == ScrollEvent::DidScroll) self->setNeedsLayout();
  });
}

// Asks for the row count and height again, retires every row view so that the next layout refills
// them, and puts the wheel back on its selection.
void PickerColumn::reload() {
  auto picker = picker_.lock();
  if (!picker) return;
  auto source = picker->dataSource();
  auto d = picker->delegate();
  rows_ = source ? std::max(0, source->pickerViewNumberOfRowsInComponent(*picker, component_)) : 0;
  // The lower limit of 1 keeps the divisions by rowHeight_ away from zero.
  rowHeight_ = std::max(1.0, d ? d->pickerViewRowHeightForComponent(*picker, component_)
                                     .value_or(PickerView::kDefaultRowHeight)
                               : PickerView::kDefaultRowHeight);
  for (auto& [row, view] : rowViews_) {
    view->removeFromSuperview();
    spareViews_.push_back(view);
  }
  rowViews_.clear();
  // selected_ starts at -1, so the first reload that finds rows selects row 0. If 5 rows remain, a
  // selection of 7 becomes 4.
  selected_ = rows_ == 0 ? -1 : std::clamp(selected_, 0, rows_ - 1);
  setContentSize({bounds().width(), rowHeight_ * rows_});
  setNeedsLayout();
  // A wheel that is being dragged or is still spinning keeps its offset, so it does not jump under
  // the finger.
  if (selected_ >= 0 && !isDragging() && !isDecelerating()) {
    setContentOffset(offsetForRow(selected_));
  }
}

int PickerColumn::selectedRow() const { return selected_; }

Point PickerColumn::offsetForRow(int row) const {
  // In a column 216 high with rows of 32 the inset is 92, so row 0 rests at -92 and row 3 at 4.
  return {0, row * rowHeight_ - contentInset().top};
}

int PickerColumn::centredRow() const {
  if (rows_ == 0) return -1;
  // The inverse of offsetForRow, rounded to the nearest row: offset 20 with inset 92 gives 112 /
  // 32 = 3.5, hence row 4. The clamp covers a wheel pulled past its ends.
  int row = int(std::lround((contentOffset().y + contentInset().top) / rowHeight_));
  return std::clamp(row, 0, rows_ - 1);
}

void PickerColumn::turnTo(int row, bool animated, bool byUser) {
  if (rows_ == 0) return;
  row = std::clamp(row, 0, rows_ - 1);
  // Set before the offset changes, since scrollingDidSettle reads it. A turn made by code selects
  // the row at once, even when animated; a person's turn leaves selected_ alone until the wheel
  // settles.
  movedByUser_ = byUser;
  if (!byUser) selected_ = row;
  setContentOffset(offsetForRow(row), animated);
}

Point PickerColumn::restingOffsetForDrag(const Point& velocity) const {
  // Wherever the spin would end, it ends with a row on the centre line.
  Point projected = ScrollView::restingOffsetForDrag(velocity);
  if (rows_ == 0) return projected;
  int row = int(std::lround((projected.y + contentInset().top) / rowHeight_));
  return offsetForRow(std::clamp(row, 0, rows_ - 1));
}

void PickerColumn::scrollingDidSettle() {
  if (!movedByUser_ || rows_ == 0) return;
  // Cleared before the report, so one motion is reported once even if the delegate's callback
  // makes the wheel settle again.
  movedByUser_ = false;
  selected_ = centredRow();
  auto picker = picker_.lock();
  if (picker) picker->columnSettled(component_, selected_);
}

void PickerColumn::touchesEnded(const TouchSet& touches, const Event& event) {
  // A touch that merely stopped a moving wheel does not count as a tap on a row, so the scroll
  // view handles it.
  if (touchStoppedMotion() || touches.empty()) return ScrollView::touchesEnded(touches, event);
  // A tap on a row above or below the centre turns it to the centre.
  double y = touches.front()->locationInView(this).y;
  // Local coordinates move with the scrolled bounds, so no offset is added: y = 70 with rows of 32
  // is row 2. Rounding down keeps a touch above row 0 negative, where a plain cast would give 0.
  int row = int(std::floor(y / rowHeight_));
  if (row >= 0 && row < rows_ && row != centredRow()) turnTo(row, true, true);
}

std::shared_ptr<View> PickerColumn::makeRowView(int row, const std::shared_ptr<View>& reusing) {
  auto picker = picker_.lock();
  // d is set only when the picker could be locked, so picker is non-null wherever d is.
  auto d = picker ? picker->delegate() : nullptr;
  if (d) {
    if (auto view = d->pickerViewViewForRow(*picker, row, component_, reusing)) {
      // An answer that holds a null view falls through to the label.
      if (*view) return *view;
    }
  }
  auto label = std::dynamic_pointer_cast<Label>(reusing);
  if (!label) {
    label = Label::create();
    label->setFont(Font::systemFont(20));
    label->setTextAlignment(TextAlignment::Center);
  }
  std::optional<AttributedString> attributed =
      d ? d->pickerViewAttributedTitleForRow(*picker, row, component_) : std::nullopt;
  if (attributed) {
    label->setAttributedText(attributed);
  } else {
    label->setText(d ? d->pickerViewTitleForRow(*picker, row, component_) : std::nullopt);
  }
  return label;
}

std::shared_ptr<View> PickerColumn::viewForRow(int row) {
  for (auto& [r, view] : rowViews_) {
    if (r == row) return view;
  }
  return nullptr;
}

void PickerColumn::layoutSubviews() {
  ScrollView::layoutSubviews();
  // Half the spare height goes above and below the rows, so that the first and last can also reach
  // the centre line.
  double inset = std::max(0.0, (bounds().height() - rowHeight_) / 2);
  // Layout runs on every scroll, so the inset and offset are touched only when the geometry has
  // changed; otherwise the wheel would be pulled back to its selection while moving.
  if (contentInset().top != inset || contentSize().width != bounds().width()) {
    setContentInset({inset, 0, inset, 0});
    setContentSize({bounds().width(), rowHeight_ * rows_});
    if (selected_ >= 0 && !isDragging() && !isDecelerating() && !isAnimatingScroll()) {
      setContentOffset(offsetForRow(selected_));
    }
  }
  tile();
}

void PickerColumn::tile() {
  Rect visible = bounds();
  // Bounds from y = 40 to 256 with rows of 32 give rows 1 to 8. Without rows, last is -1: every
  // view is retired and the loop below does nothing.
  int first = std::max(0, int(std::floor(visible.minY() / rowHeight_)));
  int last = std::min(rows_ - 1, int(std::floor(visible.maxY() / rowHeight_)));
  // Rows out of sight give up their views before new rows are made, so those views can be reused
  // in this same pass.
  std::erase_if(rowViews_, [&](auto& entry) {
    if (entry.first >= first && entry.first <= last) return false;
    entry.second->removeFromSuperview();
    spareViews_.push_back(entry.second);
    return true;
  });
  for (int row = first; row <= last; ++row) {
    auto view = viewForRow(row);
    if (!view) {
      std::shared_ptr<View> spare;
      if (!spareViews_.empty()) {
        spare = spareViews_.back();
        spareViews_.pop_back();
      }
      view = makeRowView(row, spare);
      rowViews_.emplace_back(row, view);
      addSubview(view);
    }
    // Views that were kept are framed again too, because the column's width may have changed.
    view->setFrame({0, row * rowHeight_, visible.width(), rowHeight_});
  }
}

}  // namespace ui
