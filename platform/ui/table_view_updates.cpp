// The table's batches of changes: reloads, insertions, deletions and moves of rows and sections,
// checked against the data source's new counts and applied together.

#include <algorithm>

#include "platform/ui/table_view.h"

namespace ui {
namespace {

// Where the k-th of the entries that survive an update goes: the k-th new position that is not
// an insertion. `removed` and `inserted` are sorted.
int survivorPosition(int oldIndex, const std::vector<int>& removed,
                     const std::vector<int>& inserted) {
  // Removing 1 and 2 and inserting 0, old index 4 has k = 4 - 2 = 2; the free new slots are 1, 2,
  // 3, so it lands at 3. oldIndex itself must not be in `removed`, or it would take the place of
  // the next survivor.
  int k =
      oldIndex - int(std::lower_bound(removed.begin(), removed.end(), oldIndex) - removed.begin());
  int position = 0;
  for (int slot = 0;; ++slot) {
    if (std::binary_search(inserted.begin(), inserted.end(), slot)) continue;
    if (position++ == k) return slot;
  }
}

// survivorPosition's binary searches need these rows ascending, which rests on the set ordering
// the paths of one section by row.
std::vector<int> rowsOf(const std::set<IndexPath>& paths, int section) {
  std::vector<int> rows;
  for (auto& path : paths) {
    if (path.section == section) rows.push_back(path.row);
  }
  return rows;
}

}  // namespace

bool TableView::Updates::any() const {
  return !deletedSections.empty() || !insertedSections.empty() || !deletedRows.empty() ||
         !insertedRows.empty();
}

// A reload is a deletion and an insertion at the same index: the counts stay balanced, the other
// sections keep their places, and the section's cells are recycled rather than carried over. With
// section 1 reloaded, old section 3 has k = 2, and the free slots 0, 2, 3 give 3 again.
void TableView::reloadSections(const std::vector<int>& sections, TableViewRowAnimation animation) {
  for (int s : sections) {
    pendingUpdates_.deletedSections.insert(s);
    pendingUpdates_.insertedSections.insert(s);
  }
  // A batch has a single animation: the last call's replaces any earlier one.
  pendingUpdates_.animation = animation;
  // Outside beginUpdates and endUpdates a call is a batch of its own, so the data source must
  // already have its new contents.
  if (updateDepth_ == 0) applyUpdates();
}

void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>& paths,
                                       TableViewRowAnimation animation) {
  for (auto& p : paths) {
    pendingUpdates_.deletedRows.insert(p);
    pendingUpdates_.insertedRows.insert(p);
  }
  pendingUpdates_.animation = animation;
  if (updateDepth_ == 0) applyUpdates();
}

void TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>& paths,
                                       TableViewRowAnimation animation) {
  pendingUpdates_.insertedRows.insert(paths.begin(), paths.end());
  pendingUpdates_.animation = animation;
  if (updateDepth_ == 0) applyUpdates();
}

void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>& paths,
                                       TableViewRowAnimation animation) {
  pendingUpdates_.deletedRows.insert(paths.begin(), paths.end());
  pendingUpdates_.animation = animation;
  if (updateDepth_ == 0) applyUpdates();
}

void TableView::insertSections(const std::vector<int>& sections, TableViewRowAnimation animation) {
  pendingUpdates_.insertedSections.insert(sections.begin(), sections.end());
  pendingUpdates_.animation = animation;
  if (updateDepth_ == 0) applyUpdates();
}

void TableView::deleteSections(const std::vector<int>& sections, TableViewRowAnimation animation) {
  pendingUpdates_.deletedSections.insert(sections.begin(), sections.end());
  pendingUpdates_.animation = animation;
  if (updateDepth_ == 0) applyUpdates();
}

void TableView::beginUpdates() { ++updateDepth_; }

void TableView::endUpdates() {
  // An endUpdates without its beginUpdates is ignored; otherwise the depth would fall below zero
  // and later calls would no longer apply at once.
  if (updateDepth_ == 0) return;
  if (--updateDepth_ == 0) applyUpdates();
}

// Deletions are indexed in the old table and insertions in the new one, and together they must
// account exactly for the change in counts: 5 rows less 2 deleted plus 1 inserted must be 4 in the
// data source. A false answer makes applyUpdates reload the whole table instead.
bool TableView::updatesMatchDataSource(const Updates& u, const std::vector<int>& oldCounts) const {
  auto source = dataSource();
  if (!source) return false;
  int oldSections = int(oldCounts.size());
  int newSections =
      std::max(0, source->numberOfSectionsInTableView(const_cast<TableView&>(*this)).value_or(1));
  for (int s : u.deletedSections) {
    if (s < 0 || s >= oldSections) return false;
  }
  for (int s : u.insertedSections) {
    if (s < 0 || s >= newSections) return false;
  }
  if (newSections != oldSections - int(u.deletedSections.size()) + int(u.insertedSections.size())) {
    return false;
  }
  std::vector<int> removed(u.deletedSections.begin(), u.deletedSections.end());
  std::vector<int> inserted(u.insertedSections.begin(), u.insertedSections.end());
  for (int os = 0; os < oldSections; ++os) {
    // Rows of a section deleted or inserted whole are not compared, as no old section maps to a
    // new one there.
    if (u.deletedSections.count(os)) continue;
    int ns = survivorPosition(os, removed, inserted);
    int newRows = source->tableViewNumberOfRowsInSection(const_cast<TableView&>(*this), ns);
    auto deletedHere = rowsOf(u.deletedRows, os);
    auto insertedHere = rowsOf(u.insertedRows, ns);
    for (int r : deletedHere) {
      if (r < 0 || r >= oldCounts[size_t(os)]) return false;
    }
    for (int r : insertedHere) {
      if (r < 0 || r >= newRows) return false;
    }
    if (newRows != oldCounts[size_t(os)] - int(deletedHere.size()) + int(insertedHere.size())) {
      return false;
    }
  }
  return true;
}

void TableView::remapAfterUpdates(const Updates& u, const std::vector<int>& oldCounts) {
  std::vector<int> removedSections(u.deletedSections.begin(), u.deletedSections.end());
  std::vector<int> insertedSections(u.insertedSections.begin(), u.insertedSections.end());
  // Deleted rows are looked up under the old section and inserted rows under the new one. nullopt
  // means that the entry has no place after the update.
  auto remap = [&](IndexPath p) -> std::optional<IndexPath> {
    if (p.section >= int(oldCounts.size()) || u.deletedSections.count(p.section) ||
        u.deletedRows.count(p)) {
      return std::nullopt;
    }
    int ns = survivorPosition(p.section, removedSections, insertedSections);
    int row = survivorPosition(p.row, rowsOf(u.deletedRows, p.section), rowsOf(u.insertedRows, ns));
    return IndexPath{ns, row};
  };
  std::map<IndexPath, std::shared_ptr<TableViewCell>> moved;
  // Iterating over a copy keeps the loop valid whatever recycle does to visibleCells_.
  auto cells = visibleCells_;
  for (auto& [path, cell] : cells) {
    if (auto to = remap(path)) {
      moved[*to] = cell;
    } else {
      recycle(cell, path);
    }
  }
  visibleCells_ = std::move(moved);
  std::set<IndexPath> selected;
  for (auto& p : selected_) {
    if (auto to = remap(p)) selected.insert(*to);
  }
  selected_ = std::move(selected);
  highlightedRow_.reset();
}

void TableView::applyUpdates() {
  // Emptied before anything else runs, so changes requested from here on start a new batch.
  Updates updates = std::move(pendingUpdates_);
  pendingUpdates_ = {};
  if (!geometryValid_) return reloadData();
  hideDeleteConfirmation();
  std::vector<int> oldCounts;
  for (auto& section : sections_) oldCounts.push_back(section.rows);
  if (updates.any()) {
    if (!updatesMatchDataSource(updates, oldCounts)) return reloadData();
    remapAfterUpdates(updates, oldCounts);
  }
  for (auto& [section, view] : headerViews_) view->removeFromSuperview();
  for (auto& [section, view] : footerViews_) view->removeFromSuperview();
  headerViews_.clear();
  footerViews_.clear();
  computeGeometry();
  setNeedsLayout();
  if (updates.animation == TableViewRowAnimation::None) return layoutIfNeeded();
  // The rows move into place as an animation on the clock that leaves them touchable.
  View::animate(kRowAnimationDuration, 0, AnimationOption::AllowUserInteraction,
                [this] { layoutIfNeeded(); });
}

void TableView::moveRowAtIndexPath(IndexPath from, IndexPath to) {
  ensureGeometry();
  if (from == to || from.section >= int(sections_.size()) || to.section >= int(sections_.size())) {
    return;
  }
  // `to` counts places after the row has left, so the old gap closes before the new one opens.
  // Moving row 1 to 3 in one section turns row 2 into 1, row 3 into 2, and row 4 into 3 and then
  // back into 4.
  auto shift = [&](IndexPath p) -> IndexPath {
    if (p == from) return to;
    if (p.section == from.section && p.row > from.row) --p.row;
    if (p.section == to.section && p.row >= to.row) ++p.row;
    return p;
  };
  std::map<IndexPath, std::shared_ptr<TableViewCell>> moved;
  for (auto& [path, cell] : visibleCells_) moved[shift(path)] = cell;
  visibleCells_ = std::move(moved);
  std::set<IndexPath> selected;
  for (auto& p : selected_) selected.insert(shift(p));
  selected_ = std::move(selected);
  computeGeometry();
  setNeedsLayout();
}

}  // namespace ui
