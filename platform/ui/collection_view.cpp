/*
 * Shows a data source's items as cells placed by a flow layout, holding cells just for the items
 * in the visible rectangle. Changes mark the layout stale; ensureLayout() prepares it again on the
 * next query or layout pass, and tile() then matches the visible cells, headers and footers to it.
 * Views that leave go into pools by reuse identifier, from which the dequeue methods serve the
 * data source. Selection is kept as index paths apart from the cells, so it outlasts their
 * recycling. Touches on a cell pass through highlighting before they select.
 */
#include "platform/ui/collection_view.h"

#include <algorithm>

#include "platform/base/run_loop.h"
#include "platform/ui/delegate_check.h"

namespace ui {

QV_REGISTER_CLASS(CollectionView)

CollectionView::CollectionView(std::shared_ptr<CollectionViewFlowLayout> layout)
    : layout_(layout ? std::move(layout) : CollectionViewFlowLayout::create()) {}

CollectionView::~CollectionView() = default;

void CollectionView::initWithFrame(const Rect& frame) {
  ScrollView::initWithFrame(frame);
  setBackgroundColor(Color::black());
}

// A null layout is ignored, and the constructor replaces one with a default, so layout_ can be
// used elsewhere without a null check. Cells on screen are kept, and the next tile() moves them to
// their new frames.
void CollectionView::setCollectionViewLayout(std::shared_ptr<CollectionViewFlowLayout> layout) {
  if (!layout) return;
  layout_ = std::move(layout);
  layoutValid_ = false;
  setNeedsLayout();
}

void CollectionView::setDataSource(std::shared_ptr<CollectionViewDataSource> dataSource) {
  checkDelegateHeld(dataSource, "CollectionView::setDataSource");
  dataSource_ = dataSource;
  layoutValid_ = false;
  setNeedsLayout();
}

void CollectionView::setDelegate(std::shared_ptr<CollectionViewDelegate> delegate) {
  checkDelegateHeld(delegate, "CollectionView::setDelegate");
  collectionDelegate_ = delegate;
  // The base class gets the same object, so one delegate serves both scrolling and items.
  ScrollView::setDelegate(delegate);
  layoutValid_ = false;
  setNeedsLayout();
}

// The view goes to index 0, behind the cells, and tile() relies on that when it chooses where to
// insert them. Its frame is set on each layout pass.
void CollectionView::setBackgroundView(std::shared_ptr<View> view) {
  if (backgroundView_) backgroundView_->removeFromSuperview();
  backgroundView_ = std::move(view);
  if (backgroundView_) {
    backgroundView_->setUserInteractionEnabled(false);
    insertSubview(backgroundView_, 0);
  }
  setNeedsLayout();
}

// ---- Reuse ----

void CollectionView::registerCellFactory(const std::string& identifier, CellFactory factory) {
  cellFactories_[identifier] = std::move(factory);
}

void CollectionView::registerSupplementaryViewFactory(const std::string& kind,
                                                      const std::string& identifier,
                                                      SupplementaryFactory factory) {
  supplementaryFactories_[{kind, identifier}] = std::move(factory);
}

// Takes the cell most recently put in the pool, and calls prepareForReuse() only on such a used
// cell. With an empty pool the registered factory is asked, and a plain cell stands in when there
// is no factory or it returns null. The index path plays no part in the choice.
std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCell(
    const std::string& identifier, IndexPath) {
  auto& pool = reusableCells_[identifier];
  std::shared_ptr<CollectionViewCell> cell;
  if (!pool.empty()) {
    cell = pool.back();
    pool.pop_back();
    cell->prepareForReuse();
    return cell;
  }
  auto factory = cellFactories_.find(identifier);
  if (factory != cellFactories_.end()) cell = factory->second();
  if (!cell) cell = CollectionViewCell::create();
  // recycleCell() reads this to find the pool the cell goes back to.
  cell->reuseIdentifier_ = identifier;
  return cell;
}

// Works as dequeueReusableCell() does, but pools and factories are keyed by kind and identifier
// together, so a header and a footer may share an identifier without sharing views.
std::shared_ptr<CollectionReusableView> CollectionView::dequeueReusableSupplementaryView(
    const std::string& kind, const std::string& identifier, IndexPath) {
  auto& pool = reusableSupplementary_[{kind, identifier}];
  std::shared_ptr<CollectionReusableView> view;
  if (!pool.empty()) {
    view = pool.back();
    pool.pop_back();
    view->prepareForReuse();
    return view;
  }
  auto factory = supplementaryFactories_.find({kind, identifier});
  if (factory != supplementaryFactories_.end()) view = factory->second();
  if (!view) view = CollectionReusableView::create();
  view->reuseIdentifier_ = identifier;
  return view;
}

size_t CollectionView::reusableCellCount() const {
  size_t count = 0;
  for (auto& [identifier, pool] : reusableCells_) count += pool.size();
  return count;
}

// ---- Data ----

void CollectionView::ensureLayout() const {
  if (layoutValid_ && preparedForSize_ == bounds().size) return;
  auto* self = const_cast<CollectionView*>(this);
  self->layout_->prepare(*self);
  self->layoutValid_ = true;
  // tile() compares this number to notice that the layout was prepared again while it was calling
  // out.
  ++self->layoutGeneration_;
  self->preparedForSize_ = bounds().size;
  // Comes last, so that a call leading back here from it finds the layout current.
  self->setContentSize(layout_->contentSize());
}

// Callers take the cell out of visibleCells_ first, so a delegate that looks the path up during
// this call no longer finds it. The delegate is told while the cell is still a subview. Forgetting
// the highlight keeps a path from staying highlighted after its cell is gone.
void CollectionView::recycleCell(const std::shared_ptr<CollectionViewCell>& cell, IndexPath path) {
  if (highlighted_ == path) highlighted_.reset();
  if (auto d = delegate()) d->collectionViewDidEndDisplayingCell(*this, *cell, path);
  cell->removeFromSuperview();
  reusableCells_[cell->reuseIdentifier()].push_back(cell);
}

void CollectionView::recycleAll() {
  // The map is moved aside before the delegate is called from recycleCell(), so a callback cannot
  // change the map being walked. The clear() makes the moved-from map certain to be empty.
  auto cells = std::move(visibleCells_);
  visibleCells_.clear();
  for (auto& [path, cell] : cells) recycleCell(cell, path);
  auto views = std::move(visibleSupplementary_);
  visibleSupplementary_.clear();
  for (auto& [key, view] : views) {
    view->removeFromSuperview();
    reusableSupplementary_[{key.first, view->reuseIdentifier()}].push_back(view);
  }
}

// The layout is prepared at once, not on the next pass, because the selection is checked against
// it: paths for which it has no frame are dropped. Selection follows the position and not the
// item, so after an insertion at the front a selected path stays selected but names another item.
void CollectionView::reloadData() {
  recycleAll();
  layoutValid_ = false;
  ensureLayout();
  std::erase_if(selected_,
                [this](const IndexPath& p) { return layout_->frameForItem(p).isNull(); });
  setNeedsLayout();
}

// The sections given are not used: everything is reloaded, and the same holds for single items
// below.
void CollectionView::reloadSections(const std::vector<int>&) { reloadData(); }

void CollectionView::reloadItemsAtIndexPaths(const std::vector<IndexPath>&) { reloadData(); }

void CollectionView::performBatchUpdates(const std::function<void()>& updates,
                                         std::function<void(bool)> completion) {
  if (updates) updates();
  reloadData();
  if (!completion) return;
  // Posted to the run loop, so the completion runs after this call has returned, not inside it.
  base::RunLoop::main().post([completion = std::move(completion)] { completion(true); });
}

// The counts come from the prepared layout, not straight from the data source, so they agree with
// the frames it gives.
int CollectionView::numberOfSections() const {
  ensureLayout();
  return layout_->numberOfSections();
}

int CollectionView::numberOfItemsInSection(int section) const {
  ensureLayout();
  return layout_->numberOfItems(section);
}

// ---- Layout ----

void CollectionView::layoutSubviews() {
  ScrollView::layoutSubviews();
  // Must come before tile(), which reads the layout without checking that it is current.
  ensureLayout();
  if (backgroundView_) backgroundView_->setFrame(bounds());
  tile();
}

void CollectionView::tile() {
  Rect visible = bounds();
  auto wanted = layout_->indexPathsForItemsInRect(visible);
  std::set<IndexPath> keep(wanted.begin(), wanted.end());
  // Walks a copy because entries are erased on the way. Cells that left are recycled before new
  // ones are asked for, so a cell scrolled off one edge can be dequeued for the other in the same
  // pass.
  for (auto& [path, cell] : std::map(visibleCells_)) {
    if (!keep.count(path)) {
      visibleCells_.erase(path);
      recycleCell(cell, path);
    }
  }
  auto source = dataSource();
  auto d = delegate();
  // Cells go in at the bottom, or just above the background view when there is one, which keeps
  // them beneath headers and footers added on top.
  size_t cellIndex = backgroundView_ && backgroundView_->superview().get() == this ? 1 : 0;
  unsigned long generation = layoutGeneration_;
  for (auto& path : wanted) {
    // The delegate reloaded from will-display: the next layout pass places the new items.
    if (generation != layoutGeneration_ || !layoutValid_) return;
    Rect frame = layout_->frameForItem(path);
    auto it = visibleCells_.find(path);
    if (it != visibleCells_.end()) {
      it->second->setFrame(frame);
      continue;
    }
    auto cell = source ? source->collectionViewCellForItemAtIndexPath(*this, path) : nullptr;
    // Without a data source, or when it returns null, a cell still fills the place, so the path
    // gets an entry in visibleCells_.
    if (!cell) cell = dequeueReusableCell("", path);
    cell->setFrame(frame);
    // A reused cell may carry the state of the item it showed before.
    cell->setSelected(selected_.count(path) > 0);
    // Recorded before the delegate is told, so that a lookup from the callback finds the cell.
    visibleCells_[path] = cell;
    insertSubview(cell, cellIndex);
    if (d) d->collectionViewWillDisplayCell(*this, *cell, path);
  }
  // Section headers and footers that show.
  std::set<SupplementaryKey> shown;
  for (const char* kind :
       {kCollectionElementKindSectionHeader, kCollectionElementKindSectionFooter}) {
    for (int section : layout_->sectionsWithSupplementaryElementInRect(kind, visible)) {
      SupplementaryKey key{kind, section};
      Rect frame = layout_->frameForSupplementaryElement(kind, section);
      auto it = visibleSupplementary_.find(key);
      if (it == visibleSupplementary_.end()) {
        auto view = source ? source->collectionViewViewForSupplementaryElementOfKind(*this, kind,
                                                                                     {section, 0})
                           : nullptr;
        // No entry is made for a null view, so the data source is asked again on the next pass for
        // as long as the section's element is in sight.
        if (!view) continue;
        it = visibleSupplementary_.emplace(key, view).first;
        addSubview(view);
      }
      it->second->setFrame(frame);
      shown.insert(key);
    }
  }
  // Unlike cells, these views return to their pool after the new ones were made, so one that
  // leaves in this pass can be reused from the next pass on.
  std::erase_if(visibleSupplementary_, [&](auto& entry) {
    if (shown.count(entry.first)) return false;
    entry.second->removeFromSuperview();
    reusableSupplementary_[{entry.first.first, entry.second->reuseIdentifier()}].push_back(
        entry.second);
    return true;
  });
}

// ---- Items ----

std::shared_ptr<CollectionViewCell> CollectionView::cellForItemAtIndexPath(IndexPath path) {
  layoutIfNeeded();
  return visibleCellAt(visibleCells_, path);
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() {
  layoutIfNeeded();
  return visibleCellList(visibleCells_);
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() {
  layoutIfNeeded();
  return visibleIndexPaths(visibleCells_);
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell& cell) const {
  return indexPathOfVisibleCell(visibleCells_, cell);
}

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(const Point& point) const {
  ensureLayout();
  // The layout is searched with a 1 by 1 rectangle, which can also touch a neighbour: for a point
  // at x = 10 it reaches to 11 and may meet an item starting at 10.5. The exact test below rejects
  // that one.
  for (auto& path : layout_->indexPathsForItemsInRect({point.x, point.y, 1, 1})) {
    if (layout_->frameForItem(path).contains(point)) return path;
  }
  return std::nullopt;
}

Rect CollectionView::frameForItemAtIndexPath(IndexPath path) const {
  ensureLayout();
  return layout_->frameForItem(path);
}

std::shared_ptr<CollectionReusableView> CollectionView::supplementaryViewForElementKind(
    const std::string& kind, int section) {
  layoutIfNeeded();
  auto it = visibleSupplementary_.find({kind, section});
  return it == visibleSupplementary_.end() ? nullptr : it->second;
}

// Changes one axis and leaves the other as it is. For an item from y = 300 to 350 in a view 200
// high, Top gives 300, CenteredVertically 325 - 100 = 225 and Bottom 350 - 200 = 150. The result
// is then clamped, so an item near the end may not reach the place asked for. A path without a
// frame is ignored.
void CollectionView::scrollToItemAtIndexPath(IndexPath path, CollectionViewScrollPosition position,
                                             bool animated) {
  Rect item = frameForItemAtIndexPath(path);
  if (item.isNull()) return;
  Rect visible = bounds();
  Point offset = contentOffset();
  switch (position) {
    case CollectionViewScrollPosition::Top:
      offset.y = item.minY();
      break;
    case CollectionViewScrollPosition::CenteredVertically:
      offset.y = item.midY() - visible.height() / 2;
      break;
    case CollectionViewScrollPosition::Bottom:
      offset.y = item.maxY() - visible.height();
      break;
    case CollectionViewScrollPosition::Left:
      offset.x = item.minX();
      break;
    case CollectionViewScrollPosition::CenteredHorizontally:
      offset.x = item.midX() - visible.width() / 2;
      break;
    case CollectionViewScrollPosition::Right:
      offset.x = item.maxX() - visible.width();
      break;
    case CollectionViewScrollPosition::None:
      return scrollRectToVisible(item, animated);
  }
  setContentOffset(clampedContentOffset(offset), animated);
}

// ---- Selection ----

std::vector<IndexPath> CollectionView::indexPathsForSelectedItems() const {
  return {selected_.begin(), selected_.end()};
}

// Changes the record and the cell on screen without telling the delegate. An item out of sight
// gets its look from tile() when it appears.
void CollectionView::setItemSelected(IndexPath path, bool selected) {
  if (selected) {
    selected_.insert(path);
  } else {
    selected_.erase(path);
  }
  if (auto cell = visibleCellAt(visibleCells_, path)) cell->setSelected(selected);
}

// Selection from code, with no delegate calls. No path clears the whole selection, even when
// several items may be selected, since every stored path differs from an empty one. With single
// selection, the others are cleared even if the new path turns out not to exist.
void CollectionView::selectItemAtIndexPath(std::optional<IndexPath> path, bool animated,
                                           CollectionViewScrollPosition position) {
  if (!path || !allowsMultipleSelection_) {
    // A copy, because setItemSelected() erases from the set.
    for (auto& other : std::set(selected_)) {
      if (other != path) setItemSelected(other, false);
    }
  }
  if (!path || frameForItemAtIndexPath(*path).isNull()) return;
  setItemSelected(*path, true);
  if (position != CollectionViewScrollPosition::None) {
    scrollToItemAtIndexPath(*path, position, animated);
  }
}

void CollectionView::deselectItemAtIndexPath(IndexPath path, bool) { setItemSelected(path, false); }

void CollectionView::cellTouchBegan(CollectionViewCell& cell) {
  auto path = indexPathForCell(cell);
  if (!path || !allowsSelection_) return;
  auto d = delegate();
  // A delegate that gives no answer counts as agreeing.
  if (d && !d->collectionViewShouldHighlightItemAtIndexPath(*this, *path).value_or(true)) return;
  highlighted_ = path;
  cell.setHighlighted(true);
  if (d) d->collectionViewDidHighlightItemAtIndexPath(*this, *path);
}

void CollectionView::cellTouchEnded(CollectionViewCell& cell, bool inside) {
  auto path = indexPathForCell(cell);
  // Ends here for a touch whose highlight was refused, or whose cell was recycled in the meantime.
  if (!path || highlighted_ != path) return;
  // The highlight is taken off, and the delegate told, before the selection starts. The path was
  // copied above, so it is still usable after those callbacks.
  cellTouchCancelled(cell);
  if (inside) selectByUser(*path);
}

void CollectionView::cellTouchCancelled(CollectionViewCell& cell) {
  auto path = indexPathForCell(cell);
  if (!path || highlighted_ != path) return;
  highlighted_.reset();
  cell.setHighlighted(false);
  if (auto d = delegate()) d->collectionViewDidUnhighlightItemAtIndexPath(*this, *path);
}

// Runs the user's tap through the delegate's should and did calls. With multiple selection a tap
// on a selected item deselects it; with single selection that item stays selected and the delegate
// hears of the selection again.
void CollectionView::selectByUser(IndexPath path) {
  // Holds the view alive in case a delegate callback drops the last other reference to it.
  auto keep = sharedFromThis();
  auto d = delegate();
  if (allowsMultipleSelection_ && selected_.count(path)) {
    if (d && !d->collectionViewShouldDeselectItemAtIndexPath(*this, path).value_or(true)) return;
    setItemSelected(path, false);
    if (d) d->collectionViewDidDeselectItemAtIndexPath(*this, path);
    return;
  }
  if (d && !d->collectionViewShouldSelectItemAtIndexPath(*this, path).value_or(true)) return;
  if (!allowsMultipleSelection_) {
    // The others are deselected, each with its own callback, before the new item is selected. The
    // loop uses a copy since both setItemSelected() and the delegate may change the set.
    for (auto& other : std::set(selected_)) {
      if (other == path) continue;
      setItemSelected(other, false);
      if (d) d->collectionViewDidDeselectItemAtIndexPath(*this, other);
    }
  }
  setItemSelected(path, true);
  if (d) d->collectionViewDidSelectItemAtIndexPath(*this, path);
}

}  // namespace ui
