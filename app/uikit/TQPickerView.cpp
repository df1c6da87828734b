/*
 * Draws a wheel picker with one table per data column and a band across the middle marking the
 * chosen row. buildView creates the tables and names this view as their data source and delegate,
 * so they come back here for cells. indexPathForRectInScrollView finds the row lying in the band,
 * and reportRow passes a chosen row to the picker's own delegate. Tags tie each table to its
 * column and its band markers.
 */
#include "app/uikit/TQPickerView.h"

#include "app/uikit/ViewUtil.h"
#include "platform/ui/delegate_check.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view_cell.h"

QV_REGISTER_CLASS(TQPickerView)

namespace {
// For scrolling columns; once a search for the row in the band has run, only the best row keeps
// this size.
constexpr double kValueFont = 15;
constexpr double kFixedFont = 13;
}  // namespace

TQPickerView::TQPickerView() : Wheel(ui::Color::fromRGB(119, 119, 119), ui::Color::black()) {}

void TQPickerView::initWithFrame(const ui::Rect& frame) {
  TQView::initWithFrame(frame);
  setShouldRemoveShadow(true);
}

void TQPickerView::setPickerDelegate(std::shared_ptr<TQPickerViewDelegate> delegate) {
  ui::checkDelegateHeld(delegate, "TQPickerView::setPickerDelegate");
  pickerDelegate_ = delegate;
}

void TQPickerView::buildView() {
  // The old views and columns go before the check for data, so an empty source leaves a blank
  // picker.
  ViewUtil::removeAllSubviews(*this);
  resetColumns();
  if (!dataSource() || dataSource()->empty()) return;
  const double width = bounds().width(), height = bounds().height();
  const int count = int(dataSource()->size());
  const double columnWidth = width / count;
  // Top of the middle row: with a height of 200 and rows of 40 it is 80, and the lines sit at 80
  // and 119.
  const double band = (height - rowHeight()) / 2;
  auto self = std::static_pointer_cast<TQPickerView>(sharedFromThis());
  for (int i = 0; i < count; ++i) {
    const double x = i * columnWidth;
    for (double y : {band, band + rowHeight() - 1}) {
      auto marker = ViewUtil::initWithClearFrame<ui::View>({x, y, columnWidth, 1});
      marker->setUserInteractionEnabled(false);
      // The table's tag plus a fixed offset, by which indexPathForRectInScrollView finds the band
      // of a column.
      marker->setTag(wheel::kTableTag + i + wheel::kBandTagOffset);
      addSubview(marker);
    }
    auto table = wheel::makeColumnTable({x, 0, columnWidth, height}, i, band);
    table->setScrollEnabled(columnScrolls(i));
    table->setDataSource(self);
    table->setDelegate(self);
    addSubview(table);
    addColumn(table);
  }
  const ui::Color line = ui::Color::fromRGB(204, 204, 204);
  for (double y : {band, band + rowHeight() - 1}) {
    // Added after the tables so that the lines lie over them; with interaction off, drags still
    // reach the tables.
    auto rule = ViewUtil::initLineWithFrame<ui::View>({15, y, width - 30, 1}, line);
    rule->setUserInteractionEnabled(false);
    addSubview(rule);
  }
}

void TQPickerView::reloadComponent(int component) {
  if (auto table = tableOf(component)) table->reloadData();
}

void TQPickerView::selectTQPickerRow(int row, int component, bool animated) {
  auto table = tableOf(component);
  if (!table) return;
  table->scrollToRowAtIndexPath(ui::IndexPath::forRow(row, 0), ui::TableViewScrollPosition::Bottom,
                                animated);
  // Recorded at once, without waiting for an animated scroll to finish.
  selections()[size_t(component)] = ui::IndexPath::forRow(row, 0);
}

int TQPickerView::selectedTQPickerRowInComponent(int component) const {
  // An unknown column answers 0, the same as a column with its first row selected.
  if (component < 0 || component >= int(selectedIndexPaths().size())) return 0;
  return selectedIndexPaths()[size_t(component)].row;
}

std::shared_ptr<ui::TableViewCell> TQPickerView::tableViewCellForRowAtIndexPath(
    ui::TableView& table, ui::IndexPath path) {
  auto cell = wheel::dequeueCell(table);
  auto label = std::dynamic_pointer_cast<ui::Label>(cell->viewWithTag(kLabelTag));
  // A reused cell already has its label; frame, text, colour and font are set again below because
  // it may last have shown another row.
  if (!label) {
    label = ui::Label::create();
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setBackgroundColor(ui::Color::clear());
    label->setTag(kLabelTag);
    cell->contentView()->addSubview(label);
  }
  label->setFrame({0, 0, table.bounds().width(), rowHeight()});
  label->setText(textOf(table, path));
  if (columnScrolls(wheel::columnOf(table))) {
    label->setTextColor(isSelectedRow(table, path) ? colorStateSelected() : colorStateNormal());
    label->setFont(ui::Font::systemFont(kValueFont));
  } else {
    label->setTextColor(colorStateNormal());
    label->setFont(ui::Font::systemFont(kFixedFont));
  }
  return cell;
}

std::shared_ptr<ui::Label> TQPickerView::labelOfRow(ui::TableView& table, ui::IndexPath path) {
  auto cell = table.cellForRowAtIndexPath(path);
  // A row with no cell at the moment has no label either, so callers must expect nullptr.
  return cell ? std::dynamic_pointer_cast<ui::Label>(cell->viewWithTag(kLabelTag)) : nullptr;
}

std::optional<ui::IndexPath> TQPickerView::indexPathForRectInScrollView(ui::TableView& table) {
  auto marker = viewWithTag(table.tag() + wheel::kBandTagOffset);
  // No markers exist until buildView has run with data.
  if (!marker) return std::nullopt;
  const bool value = columnScrolls(wheel::columnOf(table));
  return wheel::rowInBand(table, marker->frame(), [&](ui::IndexPath path, bool best) {
    // Columns that do not scroll keep the font their cells were given.
    if (!value) return;
    if (auto label = labelOfRow(table, path)) {
      label->setFont(ui::Font::systemFont(best ? kValueFont : kFixedFont));
    }
  });
}

void TQPickerView::reportRow(int row, int component) {
  if (auto delegate = pickerDelegate()) delegate->pickerViewDidSelectedRow(*this, row, component);
}
