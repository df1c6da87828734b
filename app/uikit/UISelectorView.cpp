/*
 * Lays out one table and one band per data column, rebuilding everything whenever buildView runs.
 * The base Wheel holds the data, the selections and the colours; this class supplies the cells,
 * the row lying in the band and the report to the delegate. Tables and bands are paired by tag,
 * the band's being the table's plus a fixed offset.
 */
#include "app/uikit/UISelectorView.h"

#include "app/uikit/ViewUtil.h"
#include "platform/ui/delegate_check.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view_cell.h"

QV_REGISTER_CLASS(UISelectorView)

UISelectorView::UISelectorView() : Wheel(ui::Color::fromWhite(199.0 / 255), ui::Color::white()) {}

// The delegate is held weakly, so the caller must keep it alive; once it is gone, reportRow tells
// nobody.
void UISelectorView::setDelegate(std::shared_ptr<UISelectorViewDelegate> delegate) {
  ui::checkDelegateHeld(delegate, "UISelectorView::setDelegate");
  delegate_ = delegate;
}

void UISelectorView::buildView() {
  // Without this a rebuild would lay the new columns over the old ones.
  ViewUtil::removeAllSubviews(*this);
  resetColumns();
  // Null or empty data leaves the view blank and keeps the count below from being a zero divisor.
  if (!dataSource() || dataSource()->empty()) return;
  const double width = bounds().width(), height = bounds().height();
  const int count = int(dataSource()->size());
  // A margin stands before, between and after the columns: two columns in 320 with margin 3 are
  // (320 - 9) / 2 = 155.5 wide, at x 3 and 161.5.
  const double columnWidth = (width - (count + 1) * marginWidth_) / count;
  const double inset = (height - rowHeight()) / 2;
  auto self = std::static_pointer_cast<UISelectorView>(sharedFromThis());
  for (int i = 0; i < count; ++i) {
    const double x = i * columnWidth + (i + 1) * marginWidth_;
    auto table = wheel::makeColumnTable({x, 0, columnWidth, height}, i, inset);
    table->setDataSource(self);
    table->setDelegate(self);
    auto band = ui::View::create({x, inset, columnWidth, rowHeight()});
    band->setUserInteractionEnabled(false);
    band->setBackgroundColor(colorSelector_);
    // indexPathForRectInScrollView finds the band again through this tag.
    band->setTag(table->tag() + wheel::kBandTagOffset);
    // Under its table.
    addSubview(band);
    addSubview(table);
    addColumn(table);
  }
}

void UISelectorView::reloadComponent(int component) {
  if (auto table = tableOf(component)) table->reloadData();
}

void UISelectorView::selectRow(int row, int component, bool animated) {
  if (auto table = tableOf(component)) {
    // The highlight and the recorded selection follow from the scrolling.
    table->scrollToRowAtIndexPath(ui::IndexPath::forRow(row, 0),
                                  ui::TableViewScrollPosition::Bottom, animated);
  } else if (component >= 0 && component < int(selections().size())) {
    selections()[size_t(component)] = ui::IndexPath::forRow(row, 0);
  }
  // Told right after the scroll is requested, without waiting for an animation to end.
  reportRow(row, component);
}

std::shared_ptr<ui::TableViewCell> UISelectorView::tableViewCellForRowAtIndexPath(
    ui::TableView& table, ui::IndexPath path) {
  auto cell = wheel::dequeueCell(table);
  auto label = cell->textLabel();
  label->setText(textOf(table, path));
  label->setTextAlignment(ui::TextAlignment::Center);
  label->setTextColor(isSelectedRow(table, path) ? colorStateSelected() : colorStateNormal());
  return cell;
}

std::shared_ptr<ui::Label> UISelectorView::labelOfRow(ui::TableView& table, ui::IndexPath path) {
  // The table has no cell for a row that is out of sight, so callers must expect nullptr.
  auto cell = table.cellForRowAtIndexPath(path);
  return cell ? cell->textLabel() : nullptr;
}

std::optional<ui::IndexPath> UISelectorView::indexPathForRectInScrollView(ui::TableView& table) {
  auto band = viewWithTag(table.tag() + wheel::kBandTagOffset);
  if (!band) return std::nullopt;
  return wheel::rowInBand(table, band->frame());
}

void UISelectorView::reportRow(int row, int component) {
  if (auto delegate = this->delegate()) delegate->selectorViewDidSelectRow(*this, row, component);
}
