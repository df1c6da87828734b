/*
 * Builds the column tables and turns their scrolling into a selection per column. A table's tag is
 * the only link back to its column, so tables, selections and texts are all indexed through
 * columnOf. During a scroll the row under the band is recoloured and stored; when the finger or
 * the momentum stops, that row snaps into the band and is reported. A drag locks the other
 * columns, and the snap at its end unlocks them.
 */
#include "app/uikit/WheelColumns.h"

#include "platform/ui/label.h"
#include "platform/ui/table_view_cell.h"

namespace wheel {

std::shared_ptr<ui::TableView> makeColumnTable(const ui::Rect& frame, int column, double inset) {
  auto table = ui::TableView::create(frame);
  table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  table->setBackgroundColor(ui::Color::clear());
  // Column 2 gets kTableTag + 2, from which columnOf gives 2 back; a changed tag would break every
  // lookup.
  table->setTag(kTableTag + column);
  table->setShowsVerticalScrollIndicator(false);
  table->setShowsHorizontalScrollIndicator(false);
  table->setContentInset({inset, 0, inset, 0});
  // Row 0, every column's selection after a build, starts in the band.
  table->setContentOffset({0, -inset});
  return table;
}

int columnOf(const ui::View& table) { return table.tag() - kTableTag; }

std::shared_ptr<ui::TableViewCell> dequeueCell(ui::TableView& table) {
  auto cell = table.dequeueReusableCell(kCellIdentifier);
  if (cell) return cell;
  cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kCellIdentifier);
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  cell->setBackgroundColor(ui::Color::clear());
  return cell;
}

std::optional<ui::IndexPath> rowInBand(ui::TableView& table, const ui::Rect& band,
                                       const std::function<void(ui::IndexPath, bool)>& visit) {
  // The table's coordinates include its scroll offset, so the band has to be converted again for
  // each search.
  const ui::Rect inTable = table.convertRectFromView(band, table.superview().get());
  std::optional<ui::IndexPath> best;
  double bestHeight = 0;
  for (auto path : table.indexPathsForRowsInRect(inTable)) {
    // The row's rectangle is its cell's frame, also before the cell is laid out after a scroll.
    const ui::Rect overlap = table.rectForRowAtIndexPath(path).intersection(inTable);
    const double height = overlap.isNull() ? 0 : overlap.height();
    // Rows come in order and >= lets an equal one win: if rows 4 and 5 each overlap the band by 15
    // points, row 5 is returned.
    const bool better = height >= bestHeight;
    if (better) {
      best = path;
      bestHeight = height;
    }
    if (visit) visit(path, better);
  }
  return best;
}

// ---- Wheel ----

void Wheel::setColumns(std::shared_ptr<Columns> columns) {
  // Compares pointers, not texts, so changing the strings inside the current list and setting it
  // again rebuilds nothing.
  if (columns == dataSource_) return;
  dataSource_ = std::move(columns);
  buildView();
}

void Wheel::resetColumns() {
  tables_.clear();
  selectedIndexPaths_.assign(dataSource_ ? dataSource_->size() : 0, ui::IndexPath::forRow(0, 0));
}

std::shared_ptr<ui::TableView> Wheel::tableOf(int component) const {
  if (component < 0 || component >= int(tables_.size())) return nullptr;
  return tables_[size_t(component)];
}

const std::string& Wheel::textOf(const ui::TableView& table, ui::IndexPath path) const {
  // Nothing is range-checked here: a data source must be set, and the table's tag and the row must
  // lie within it.
  return (*dataSource_)[size_t(columnOf(table))][size_t(path.row)];
}

bool Wheel::isSelectedRow(const ui::TableView& table, ui::IndexPath path) const {
  return selectedIndexPaths_[size_t(columnOf(table))].row == path.row;
}

int Wheel::tableViewNumberOfRowsInSection(ui::TableView& table, int) {
  const int column = columnOf(table);
  if (!dataSource_ || column < 0 || column >= int(dataSource_->size())) return 0;
  return int((*dataSource_)[size_t(column)].size());
}

void Wheel::scrollViewDidScroll(ui::ScrollView& view) {
  auto& table = static_cast<ui::TableView&>(view);
  const int column = columnOf(table);
  if (column < 0 || column >= int(selectedIndexPaths_.size())) return;
  auto found = indexPathForRectInScrollView(table);
  if (!found) return;
  auto& stored = selectedIndexPaths_[size_t(column)];
  // The old row loses its colour before the new one gains it; in the other order a row that stays
  // in the band would end up in the normal colour.
  if (auto label = labelOfRow(table, stored)) label->setTextColor(colorStateNormal_);
  if (auto label = labelOfRow(table, *found)) label->setTextColor(colorStateSelected_);
  stored = *found;
}

void Wheel::scrollViewWillBeginDragging(ui::ScrollView& view) {
  // One column moves at a time.
  for (auto& table : tables_) {
    if (table.get() != &view) table->setScrollEnabled(false);
  }
}

void Wheel::scrollViewDidEndDragging(ui::ScrollView& view, bool willDecelerate) {
  // With momentum left, the snap waits for scrollViewDidEndDecelerating, so the row is not
  // reported while the column still moves.
  if (!willDecelerate) scrollToTheSelectedCell(static_cast<ui::TableView&>(view));
}

void Wheel::scrollViewDidEndDecelerating(ui::ScrollView& view) {
  scrollToTheSelectedCell(static_cast<ui::TableView&>(view));
}

void Wheel::scrollToTheSelectedCell(ui::TableView& table) {
  const int column = columnOf(table);
  if (auto found = indexPathForRectInScrollView(table)) {
    // Bottom respects the inset: in a table 150 high with an inset of 60 and rows of 30, the row
    // comes to rest at 60 to 90.
    table.scrollToRowAtIndexPath(*found, ui::TableViewScrollPosition::Bottom, true);
    selectedIndexPaths_[size_t(column)] = *found;
    reportRow(found->row, column);
  }
  // Runs even when no row was found, or the columns locked by the drag would stay locked. Columns
  // that columnScrolls refuses are not switched on.
  for (auto& each : tables_) {
    if (columnScrolls(columnOf(*each))) each->setScrollEnabled(true);
  }
}

void Wheel::tableViewDidSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) {
  const int column = columnOf(table);
  table.scrollToRowAtIndexPath(path, ui::TableViewScrollPosition::Bottom, true);
  selectedIndexPaths_[size_t(column)] = path;
  // The tap is reported at once, without waiting for the scroll animation to end.
  reportRow(path.row, column);
}

}  // namespace wheel
