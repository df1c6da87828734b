// The table's editing: swipe to delete with its confirmation button, the editing controls of
// editing mode, and moving rows by their reorder control.

#include "platform/ui/button.h"
#include "platform/ui/gesture_recognizers.h"
#include "platform/ui/table_view.h"

namespace ui {
namespace {

// Runs the table's row editing as a few small state machines over shared members.
// deleteConfirmationRow_ holds the row whose delete button is open, and showing, hiding and hit
// testing all go by it. While it is set, hitTest sends touches outside the button to the table,
// whose touch handlers close it. movingRow_ and reorderStartY_ last for one reorder drag. Changes
// to the rows go through the data source's commit or move calls, with the delegate able to adjust
// style, title and drop target.
const char* const kDefaultDeleteTitle = "删除";

}  // namespace

// An open confirmation is closed before editing_ changes, so the delegate's end call still sees
// the old mode.
void TableView::setEditing(bool editing, bool) {
  if (editing_ == editing) return;
  hideDeleteConfirmation();
  editing_ = editing;
  for (auto& [path, cell] : visibleCells_) configureEditing(*cell, path);
}

void TableView::configureEditing(TableViewCell& cell, IndexPath path) {
  cell.setEditing(editing_, false);
  if (!editing_) return;
  auto source = dataSource();
  auto d = delegate();
  // No answer from the data source counts as yes, but no data source at all means the row can't be
  // edited.
  bool canEdit = source && source->tableViewCanEditRowAtIndexPath(*this, path).value_or(true);
  auto style = TableViewCellEditingStyle::None;
  if (canEdit) {
    style = d ? d->tableViewEditingStyleForRowAtIndexPath(*this, path)
                    .value_or(TableViewCellEditingStyle::Delete)
              : TableViewCellEditingStyle::Delete;
  }
  // The reorder control needs the cell's wish, a data source that implements the move, and no
  // refusal for this row.
  bool reorder = cell.showsReorderControl() && source && source->respondsToMoveRow() &&
                 source->tableViewCanMoveRowAtIndexPath(*this, path).value_or(true);
  cell.setEditingControls(style, reorder);
}

bool TableView::canSwipeToDelete(IndexPath path) {
  auto source = dataSource();
  if (editing_ || !source || !source->respondsToCommitEditingStyle()) return false;
  if (!source->tableViewCanEditRowAtIndexPath(*this, path).value_or(true)) return false;
  auto d = delegate();
  // An empty style, from a missing delegate or one that gives no answer, falls back to Delete.
  auto style = d ? d->tableViewEditingStyleForRowAtIndexPath(*this, path) : std::nullopt;
  return style.value_or(TableViewCellEditingStyle::Delete) == TableViewCellEditingStyle::Delete;
}

void TableView::showDeleteConfirmation(IndexPath path) {
  hideDeleteConfirmation();
  auto cell = cellForRowAtIndexPath(path);
  // Returns before the delegate hears of editing, so a row without a cell gets no begin call that
  // lacks its end.
  if (!cell) return;
  auto d = delegate();
  if (d) d->tableViewWillBeginEditingRowAtIndexPath(*this, path);
  std::string title = kDefaultDeleteTitle;
  if (d) {
    title = d->tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(*this, path)
                .value_or(kDefaultDeleteTitle);
  }
  // Weak captures keep the closure, which the cell stores, from owning the cell or the table. The
  // row is looked up at tap time, as its index may have changed since the button appeared.
  cell->showDeleteConfirmation(title, [weakTable = weakSelf(), weakCell = cell->weakSelf()] {
    auto self = weakTable.lock();
    auto shown = weakCell.lock();
    if (!self || !shown) return;
    auto row = self->indexPathForCell(*shown);
    self->hideDeleteConfirmation();
    auto source = self->dataSource();
    if (row && source) {
      source->tableViewCommitEditingStyle(*self, TableViewCellEditingStyle::Delete, *row);
    }
  });
  deleteConfirmationRow_ = path;
}

void TableView::hideDeleteConfirmation() {
  if (!deleteConfirmationRow_) return;
  IndexPath path = *deleteConfirmationRow_;
  // Cleared before the delegate is called, so a nested call returns at once and the end is
  // reported once.
  deleteConfirmationRow_.reset();
  for (auto& [p, cell] : visibleCells_) cell->hideDeleteConfirmation();
  if (auto d = delegate()) d->tableViewDidEndEditingRowAtIndexPath(*this, path);
}

void TableView::editControlTapped(TableViewCell& cell) {
  auto path = indexPathForCell(cell);
  if (!path) return;
  if (cell.editingControlStyle() == TableViewCellEditingStyle::Delete) {
    // A call for the row already open closes it again.
    if (deleteConfirmationRow_ == path) return hideDeleteConfirmation();
    return showDeleteConfirmation(*path);
  }
  if (auto source = dataSource()) {
    source->tableViewCommitEditingStyle(*this, TableViewCellEditingStyle::Insert, *path);
  }
}

// The recognizer must be a pan, since the cast is unchecked.
void TableView::reorderMoved(TableViewCell& cell, GestureRecognizer& recognizer) {
  auto& pan = static_cast<PanGestureRecognizer&>(recognizer);
  switch (pan.state()) {
    case GestureRecognizerState::Began:
      movingRow_ = indexPathForCell(cell);
      if (movingRow_) reorderStartY_ = cell.center().y;
      bringSubviewToFront(&cell);
      break;
    case GestureRecognizerState::Changed:
      if (movingRow_) {
        // Offsets the starting centre by the whole translation: a start of 66 and a drag of 44
        // give 110. x stays fixed.
        cell.setCenter({cell.center().x, reorderStartY_ + pan.translationInView(this).y});
      }
      break;
    case GestureRecognizerState::Ended:
    case GestureRecognizerState::Cancelled: {
      if (!movingRow_) break;
      IndexPath from = *movingRow_;
      movingRow_.reset();
      // The row lands where its centre was dropped, within the rows that exist.
      Point drop = cell.center();
      auto proposed = indexPathForRowAtPoint(drop);
      if (!proposed) {
        int last = int(sections_.size()) - 1;
        // Above the sections, or with none, the target is the first row; otherwise the last. With
        // sections of 3 and 5 rows that is {1, 4}; max keeps an empty last section at row 0.
        proposed = drop.y < sectionsTop() || last < 0
                       ? IndexPath{0, 0}
                       : IndexPath{last, std::max(0, sections_.back().rows - 1)};
      }
      IndexPath to = *proposed;
      if (auto d = delegate()) {
        to = d->tableViewTargetIndexPathForMoveFromRowAtIndexPath(*this, from, to).value_or(to);
      }
      // A cancelled drag changes no rows. On a real move the data source updates its data before
      // the table moves the row.
      if (to != from && pan.state() == GestureRecognizerState::Ended) {
        if (auto source = dataSource()) source->tableViewMoveRowAtIndexPath(*this, from, to);
        moveRowAtIndexPath(from, to);
      }
      // Also reached after a cancel or an unchanged row, as the drag has shifted the cell's
      // centre.
      setNeedsLayout();
      layoutIfNeeded();
      break;
    }
    default:
      break;
  }
}

// ---- Touches on the table itself ----

std::shared_ptr<View> TableView::hitTest(const Point& point, const Event* event) {
  auto hit = ScrollView::hitTest(point, event);
  if (!hit || !deleteConfirmationRow_) return hit;
  auto cell = visibleCellAt(visibleCells_, *deleteConfirmationRow_);
  auto button = cell ? cell->deleteConfirmationButton() : nullptr;
  if (button && hit->isDescendantOf(button.get())) return hit;
  // Any other touch only closes the delete button.
  touchClosesDeleteConfirmation_ = true;
  return sharedFromThis();
}

void TableView::touchesBegan(const TouchSet& touches, const Event& event) {
  // The flag stays set here so that touchesEnded also keeps this touch from the scroll view.
  if (touchClosesDeleteConfirmation_) return hideDeleteConfirmation();
  ScrollView::touchesBegan(touches, event);
}

void TableView::touchesEnded(const TouchSet& touches, const Event& event) {
  if (touchClosesDeleteConfirmation_) {
    touchClosesDeleteConfirmation_ = false;
    return;
  }
  ScrollView::touchesEnded(touches, event);
}

}  // namespace ui
