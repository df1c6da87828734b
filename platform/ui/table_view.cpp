/*
 * Lays out rows in sections and keeps cells only around the rows in view. Answers from the data
 * source and delegate become absolute y positions in sections_, which row lookup, scrolling and
 * tiling read. Changed settings clear geometryValid_ and ask for layout; the next query or layout
 * pass computes the positions again. A layout pass recycles the cells that left, makes those that
 * came in, and puts section headers and footers over them. Touches reported by the cells become
 * highlighting and then selection here, with the delegate asked along the way.
 */
#include "platform/ui/table_view.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/delegate_check.h"
#include "platform/ui/gesture_recognizers.h"
#include "platform/ui/table_view_header_footer_view.h"
#include "platform/ui/table_view_index.h"

namespace ui {
namespace {

const Color kGroupedBackground = Color::fromRGB(239, 239, 244);

}  // namespace

QV_REGISTER_CLASS(TableView)

TableView::TableView(TableViewStyle style)
    : style_(style),
      sectionHeaderHeight_(style == TableViewStyle::Plain ? 22 : 18),
      sectionFooterHeight_(style == TableViewStyle::Plain ? 22 : 18) {}

TableView::~TableView() = default;

void TableView::initWithFrame(const Rect& frame) {
  ScrollView::initWithFrame(frame);
  setAlwaysBounceVertical(true);
  setBackgroundColor(style_ == TableViewStyle::Grouped ? kGroupedBackground : Color::white());
  // The table owns the recognizer, so the handler holds the table weakly; a strong capture would
  // keep both alive.
  swipeToDelete_ = SwipeGestureRecognizer::create([weak = weakSelf()](GestureRecognizer& swipe) {
    auto self = weak.lock();
    if (!self) return;
    auto row = self->indexPathForRowAtPoint(swipe.locationInView(self.get()));
    if (row && self->canSwipeToDelete(*row)) self->showDeleteConfirmation(*row);
  });
  swipeToDelete_->setDirection(SwipeDirection::Left);
  addGestureRecognizer(swipeToDelete_);
}

void TableView::setDataSource(std::shared_ptr<TableViewDataSource> dataSource) {
  checkDelegateHeld(dataSource, "TableView::setDataSource");
  dataSource_ = dataSource;
  // Nothing is asked of the new source yet: several settings in a row cost one computation, at the
  // next layout or query.
  geometryValid_ = false;
  setNeedsLayout();
}

void TableView::setDelegate(std::shared_ptr<TableViewDelegate> delegate) {
  checkDelegateHeld(delegate, "TableView::setDelegate");
  // Kept twice: typed here for the table's questions, and in the base class for scrolling events.
  tableDelegate_ = delegate;
  ScrollView::setDelegate(delegate);
  geometryValid_ = false;
  setNeedsLayout();
}

// ---- Geometry settings ----

void TableView::setRowHeight(double height) {
  rowHeight_ = height;
  geometryValid_ = false;
  setNeedsLayout();
}

void TableView::setSectionHeaderHeight(double height) {
  sectionHeaderHeight_ = height;
  geometryValid_ = false;
  setNeedsLayout();
}

void TableView::setSectionFooterHeight(double height) {
  sectionFooterHeight_ = height;
  geometryValid_ = false;
  setNeedsLayout();
}

// Only cells in view need the change; makeCell applies the current style to those made later.
void TableView::setSeparatorStyle(TableViewCellSeparatorStyle style) {
  separatorStyle_ = style;
  for (auto& [path, cell] : visibleCells_) {
    cell->setSeparatorShown(style != TableViewCellSeparatorStyle::None, separatorColor_);
  }
}

void TableView::setSeparatorColor(const Color& color) {
  separatorColor_ = color;
  // Setting the same style again carries the new colour to the visible cells.
  setSeparatorStyle(separatorStyle_);
}

void TableView::setSeparatorInset(const EdgeInsets& insets) {
  separatorInset_ = insets;
  separatorInsetSet_ = true;
  for (auto& [path, cell] : visibleCells_) {
    // Written straight to the field, which leaves the cell's separatorInsetSet_ false, so a later
    // change of the table's inset still reaches this cell.
    if (!cell->separatorInsetSet_) cell->separatorInset_ = insets;
    cell->setNeedsLayout();
  }
}

double TableView::sectionsTop() const {
  return tableHeaderView_ ? tableHeaderView_->frame().height() : 0;
}

void TableView::setTableHeaderView(std::shared_ptr<View> view) {
  // Taken before the header is replaced. Going from a 50-point header to one of 80 gives a shift
  // of 30, and a first section at 50 moves to 80.
  double oldTop = sectionsTop();
  if (tableHeaderView_) tableHeaderView_->removeFromSuperview();
  tableHeaderView_ = std::move(view);
  if (tableHeaderView_) addSubview(tableHeaderView_);
  // The sections move down or up by the change; their rows are not asked for again.
  double shift = sectionsTop() - oldTop;
  for (auto& section : sections_) {
    section.top += shift;
    for (auto& top : section.rowTops) top += shift;
  }
  updateContentSize();
  setNeedsLayout();
}

// No section moves, because the footer lies below them; only the content's end changes.
void TableView::setTableFooterView(std::shared_ptr<View> view) {
  if (tableFooterView_) tableFooterView_->removeFromSuperview();
  tableFooterView_ = std::move(view);
  if (tableFooterView_) addSubview(tableFooterView_);
  updateContentSize();
  setNeedsLayout();
}

void TableView::setBackgroundView(std::shared_ptr<View> view) {
  if (backgroundView_) backgroundView_->removeFromSuperview();
  backgroundView_ = std::move(view);
  if (backgroundView_) {
    backgroundView_->setUserInteractionEnabled(false);
    // Index 0 matters: tileCells puts cells in at index 1 while the background is a subview, which
    // keeps it behind them.
    insertSubview(backgroundView_, 0);
  }
  setNeedsLayout();
}

// ---- Data ----

void TableView::computeGeometry() {
  // One running y goes down from the table header through each section's header, rows and footer.
  // A plain table without a table header, whose first section has a header title, no footer and
  // two rows of 44, gets top 0, rowTops {22, 66, 110} and bottom 110.
  auto source = dataSource();
  auto d = delegate();
  // Without a data source there are no sections; a source that leaves the question unanswered has
  // one. Negative counts become zero.
  int count = source ? std::max(0, source->numberOfSectionsInTableView(*this).value_or(1)) : 0;
  bool grouped = style_ == TableViewStyle::Grouped;
  std::vector<Section> sections(static_cast<size_t>(count));
  double y = sectionsTop();
  for (int s = 0; s < count; ++s) {
    Section& section = sections[size_t(s)];
    section.rows = std::max(0, source->tableViewNumberOfRowsInSection(*this, s));
    section.headerTitle = source->tableViewTitleForHeaderInSection(*this, s);
    section.footerTitle = source->tableViewTitleForFooterInSection(*this, s);
    auto header = d ? d->tableViewHeightForHeaderInSection(*this, s) : std::nullopt;
    auto footer = d ? d->tableViewHeightForFooterInSection(*this, s) : std::nullopt;
    // Without a height of its own, a title or a view from the delegate shows at the table's.
    double headerHeight = 0;
    // A height from the delegate wins even when it is 0, which hides the title. The view requested
    // below only shows whether there is one; makeSectionView asks for it again when the section
    // comes into view.
    if (header) {
      headerHeight = *header;
    } else if (grouped || section.headerTitle ||
               (d && d->tableViewViewForHeaderInSection(*this, s))) {
      headerHeight = sectionHeaderHeight_;
    }
    double footerHeight = 0;
    if (footer) {
      footerHeight = *footer;
    } else if (grouped || section.footerTitle ||
               (d && d->tableViewViewForFooterInSection(*this, s))) {
      footerHeight = sectionFooterHeight_;
    }
    section.headerHeight = std::max(0.0, headerHeight);
    section.footerHeight = std::max(0.0, footerHeight);
    section.top = y;
    y += section.headerHeight;
    section.rowTops.reserve(size_t(section.rows) + 1);
    for (int r = 0; r < section.rows; ++r) {
      section.rowTops.push_back(y);
      auto height = d ? d->tableViewHeightForRowAtIndexPath(*this, {s, r}) : std::nullopt;
      y += std::max(0.0, height.value_or(rowHeight_));
    }
    // The extra entry ends the last row, so a row's height is the difference of two neighbours. It
    // also keeps rowTops from being empty in a section without rows, which front(), back() and
    // bottom() rely on.
    section.rowTops.push_back(y);
    y += section.footerHeight;
  }
  sections_ = std::move(sections);
  geometryValid_ = true;
  // Tells a tileCells loop in progress that the positions it started from have been replaced.
  ++geometryGeneration_;
  indexTitles_ =
      source ? source->sectionIndexTitlesForTableView(*this).value_or(std::vector<std::string>{})
             : std::vector<std::string>{};
  updateContentSize();
}

void TableView::updateContentSize() {
  double end = sections_.empty() ? sectionsTop() : sections_.back().bottom();
  if (tableFooterView_) end += tableFooterView_->frame().height();
  setContentSize({bounds().width(), end});
}

// Lets const lookups compute on demand, so a plain query can call into the data source and
// delegate.
void TableView::ensureGeometry() const {
  if (!geometryValid_) const_cast<TableView*>(this)->computeGeometry();
}

void TableView::reloadData() {
  hideDeleteConfirmation();
  // Done before the new counts are read, so the delegate hears of the departing cells under their
  // old index paths.
  recycleAllCells();
  for (auto& [section, view] : headerViews_) view->removeFromSuperview();
  for (auto& [section, view] : footerViews_) view->removeFromSuperview();
  headerViews_.clear();
  footerViews_.clear();
  // Changes still queued from a batch are dropped, as the counts read next replace the ones they
  // referred to.
  pendingUpdates_ = {};
  computeGeometry();
  // Selections of rows that are gone go with them.
  std::erase_if(selected_, [this](const IndexPath& p) {
    return p.section >= int(sections_.size()) || p.row >= sections_[size_t(p.section)].rows;
  });
  setNeedsLayout();
}

int TableView::numberOfSections() const {
  ensureGeometry();
  return int(sections_.size());
}

int TableView::numberOfRowsInSection(int section) const {
  ensureGeometry();
  if (section < 0 || section >= int(sections_.size())) return 0;
  return sections_[size_t(section)].rows;
}

// ---- Cells ----

void TableView::registerCellFactory(const std::string& identifier, CellFactory factory) {
  cellFactories_[identifier] = std::move(factory);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier) {
  auto it = reusableCells_.find(identifier);
  if (it == reusableCells_.end() || it->second.empty()) return nullptr;
  auto cell = it->second.back();
  // The cell leaves the pool before it is handed out; otherwise two rows could receive the same
  // one.
  it->second.pop_back();
  cell->prepareForReuse();
  return cell;
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier,
                                                              IndexPath) {
  if (auto cell = dequeueReusableCell(identifier)) return cell;
  auto factory = cellFactories_.find(identifier);
  if (factory != cellFactories_.end()) {
    // A factory that returns nullptr falls through to the default cell below.
    if (auto cell = factory->second(identifier)) return cell;
  }
  return TableViewCell::create(TableViewCellStyle::Default, identifier);
}

size_t TableView::reusableCellCount() const {
  size_t count = 0;
  for (auto& [identifier, cells] : reusableCells_) count += cells.size();
  return count;
}

std::shared_ptr<TableViewCell> TableView::makeCell(IndexPath path) {
  auto source = dataSource();
  std::shared_ptr<TableViewCell> cell =
      source ? source->tableViewCellForRowAtIndexPath(*this, path) : nullptr;
  if (!cell) cell = TableViewCell::create();
  // A reused cell still carries the state of its last row, so separator, selection and editing are
  // set again from the table's own state.
  cell->setSeparatorShown(separatorStyle_ != TableViewCellSeparatorStyle::None, separatorColor_);
  if (separatorInsetSet_ && !cell->separatorInsetSet_) cell->separatorInset_ = separatorInset_;
  // selected_ holds the selection, not the cells, so a selected row that scrolled away comes back
  // selected.
  cell->setSelected(selected_.count(path) > 0, false);
  configureEditing(*cell, path);
  return cell;
}

void TableView::recycle(const std::shared_ptr<TableViewCell>& cell, IndexPath path) {
  // With the highlight cleared, a touch still down on the departing cell selects nothing when it
  // ends.
  if (highlightedRow_ == path) highlightedRow_.reset();
  if (auto d = delegate()) d->tableViewDidEndDisplayingCell(*this, *cell, path);
  cell->removeFromSuperview();
  // A cell without an identifier is not pooled and goes away with its last owner.
  if (!cell->reuseIdentifier().empty()) reusableCells_[cell->reuseIdentifier()].push_back(cell);
}

void TableView::recycleAllCells() {
  // Emptied before the delegate is called, so a callback that looks up cells does not find ones
  // already on their way out.
  auto cells = std::move(visibleCells_);
  visibleCells_.clear();
  for (auto& [path, cell] : cells) recycle(cell, path);
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(IndexPath path) {
  // Pending layout runs first, so a query right after a scroll or reload sees the cells of the new
  // position.
  layoutIfNeeded();
  return visibleCellAt(visibleCells_, path);
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() {
  layoutIfNeeded();
  return visibleCellList(visibleCells_);
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() {
  layoutIfNeeded();
  return visibleIndexPaths(visibleCells_);
}

// Looks only at the cells as last tiled, without a layout pass, so touch handling can ask about a
// cell without causing it to be recycled.
std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const {
  return indexPathOfVisibleCell(visibleCells_, cell);
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(const Point& point) const {
  ensureGeometry();
  for (int s = 0; s < int(sections_.size()); ++s) {
    const Section& section = sections_[size_t(s)];
    // Headers and footers lie outside this range, and in a section without rows front() equals
    // back(), so no point passes.
    if (point.y < section.rowTops.front() || point.y >= section.rowTops.back()) continue;
    // Finds the first top beyond the point; the row is the one before it. With tops {22, 66, 66,
    // 110}, y = 66 stops at entry 3 and gives row 2, so the zero-height row 1 is never hit.
    auto it = std::upper_bound(section.rowTops.begin(), section.rowTops.end(), point.y);
    int row = int(it - section.rowTops.begin()) - 1;
    if (row >= 0 && row < section.rows) return IndexPath{s, row};
  }
  return std::nullopt;
}

std::vector<IndexPath> TableView::indexPathsForRowsInRect(const Rect& rect) const {
  ensureGeometry();
  std::vector<IndexPath> paths;
  Rect r = rect.standardized();
  for (int s = 0; s < int(sections_.size()); ++s) {
    const Section& section = sections_[size_t(s)];
    // Sections run downwards, so none after this one can reach the rectangle.
    if (section.rowTops.front() >= r.maxY()) break;
    if (section.rowTops.back() <= r.minY()) continue;
    // Searches the row bottoms, which are the tops from entry 1 on. With tops {0, 44, 88, 132} and
    // a rectangle from 44 to 100, the first bottom past 44 is row 1's, and rows 1 and 2 result;
    // row 0 only touches the edge.
    auto first = std::upper_bound(section.rowTops.begin() + 1, section.rowTops.end(), r.minY());
    for (int row = int(first - (section.rowTops.begin() + 1));
         row < section.rows && section.rowTops[size_t(row)] < r.maxY(); ++row) {
      // Rows of zero height are left out and so get no cell.
      if (section.rowTops[size_t(row) + 1] > section.rowTops[size_t(row)]) {
        paths.push_back({s, row});
      }
    }
  }
  return paths;
}

Rect TableView::rectForRowAtIndexPath(IndexPath path) const {
  ensureGeometry();
  if (path.section < 0 || path.section >= int(sections_.size())) return Rect::null();
  const Section& section = sections_[size_t(path.section)];
  if (path.row < 0 || path.row >= section.rows) return Rect::null();
  double top = section.rowTops[size_t(path.row)];
  return {0, top, bounds().width(), section.rowTops[size_t(path.row) + 1] - top};
}

Rect TableView::rectForSection(int s) const {
  ensureGeometry();
  if (s < 0 || s >= int(sections_.size())) return Rect::null();
  const Section& section = sections_[size_t(s)];
  return {0, section.top, bounds().width(), section.bottom() - section.top};
}

Rect TableView::rectForHeaderInSection(int s) const {
  ensureGeometry();
  if (s < 0 || s >= int(sections_.size())) return Rect::null();
  const Section& section = sections_[size_t(s)];
  return {0, section.top, bounds().width(), section.headerHeight};
}

Rect TableView::rectForFooterInSection(int s) const {
  ensureGeometry();
  if (s < 0 || s >= int(sections_.size())) return Rect::null();
  const Section& section = sections_[size_t(s)];
  return {0, section.rowTops.back(), bounds().width(), section.footerHeight};
}

std::shared_ptr<View> TableView::headerViewForSection(int section) {
  layoutIfNeeded();
  auto it = headerViews_.find(section);
  return it == headerViews_.end() ? nullptr : it->second;
}

std::shared_ptr<View> TableView::footerViewForSection(int section) {
  layoutIfNeeded();
  auto it = footerViews_.find(section);
  return it == footerViews_.end() ? nullptr : it->second;
}

// ---- Layout ----

void TableView::contentOffsetDidChange() {
  // Only a drag by the user closes the delete button; an offset set in code leaves it open.
  if (isDragging()) hideDeleteConfirmation();
  // Each change of offset asks for layout, and that pass is what brings cells in and out.
  setNeedsLayout();
}

void TableView::layoutSubviews() {
  ScrollView::layoutSubviews();
  ensureGeometry();
  // A new width needs only a wider content size; the row heights are not asked for again.
  if (contentSize().width != bounds().width()) updateContentSize();
  // The bounds move with the offset, so following them holds the background still while the rows
  // scroll.
  if (backgroundView_) backgroundView_->setFrame(bounds());
  tileCells();
  tileHeadersAndFooters(bounds());
  placeTableHeaderAndFooter();
  updateIndexBar();
}

void TableView::tileCells() {
  Rect visible = bounds();
  auto wanted = indexPathsForRowsInRect(visible);
  std::set<IndexPath> keep(wanted.begin(), wanted.end());
  // The row being dragged keeps its cell even when its own place is out of view; recycling it
  // would take the cell from under the finger.
  if (movingRow_) keep.insert(*movingRow_);
  // A copy is walked because the loop erases from visibleCells_ and recycle calls the delegate.
  auto cells = visibleCells_;
  for (auto& [path, cell] : cells) {
    if (!keep.count(path)) {
      visibleCells_.erase(path);
      recycle(cell, path);
    }
  }
  // New cells go in just above the background, or at the very back without one, and so beneath
  // header and footer views.
  size_t cellIndex = backgroundView_ && backgroundView_->superview().get() == this ? 1 : 0;
  auto d = delegate();
  unsigned long generation = geometryGeneration_;
  for (auto& path : wanted) {
    // The delegate reloaded or updated the table from will-display: the rows wanted here are
    // stale, and the layout pass that change asked for places the new ones.
    if (generation != geometryGeneration_ || !geometryValid_) return;
    Rect frame = rectForRowAtIndexPath(path);
    auto it = visibleCells_.find(path);
    if (it != visibleCells_.end()) {
      // The moving row's cell is not put back in its slot while it is being dragged.
      if (movingRow_ != path) it->second->setFrame(frame);
      continue;
    }
    auto cell = makeCell(path);
    cell->setFrame(frame);
    // Recorded before the delegate hears of it, so indexPathForCell already knows the cell during
    // will-display.
    visibleCells_[path] = cell;
    insertSubview(cell, cellIndex);
    if (d) d->tableViewWillDisplayCell(*this, *cell, path);
  }
}

std::shared_ptr<View> TableView::makeSectionView(int s, bool header) {
  auto d = delegate();
  auto view = d ? (header ? d->tableViewViewForHeaderInSection(*this, s)
                          : d->tableViewViewForFooterInSection(*this, s))
                : nullptr;
  if (view) return view;
  const Section& section = sections_[size_t(s)];
  const auto& title = header ? section.headerTitle : section.footerTitle;
  // A section can have a height and yet neither title nor view, as in a grouped table; its space
  // then stays blank.
  if (!title) return nullptr;
  return TableViewHeaderFooterView::create(*title, style_, header);
}

void TableView::tileHeadersAndFooters(const Rect& visible) {
  bool plain = style_ == TableViewStyle::Plain;
  // Headers pin below the top inset, not at the edge of the bounds.
  double pinnedTop = visible.minY() + contentInset().top;
  auto tile = [&](std::map<int, std::shared_ptr<View>>& views, bool header) {
    std::set<int> shown;
    for (int s = 0; s < int(sections_.size()); ++s) {
      const Section& section = sections_[size_t(s)];
      double height = header ? section.headerHeight : section.footerHeight;
      if (height <= 0) continue;
      Rect frame = header ? rectForHeaderInSection(s) : rectForFooterInSection(s);
      // A plain table's header stays at the top while its section shows, until the section's
      // end pushes it up.
      if (header && plain) {
        // For a section from 0 to 110 with a 22-point header, a pinned top of 50 puts the header
        // at 50. At 100 the section's end holds it at 88, so it slides out with the last row.
        double pinned = std::max(section.top, pinnedTop);
        frame.origin.y = std::min(pinned, section.bottom() - height);
      }
      // A pinned header is judged by its whole section, a footer or a grouped header by its own
      // frame.
      bool inView = header && plain
                        ? section.bottom() > visible.minY() && section.top < visible.maxY()
                        : frame.intersects(visible);
      if (!inView) continue;
      auto it = views.find(s);
      if (it == views.end()) {
        auto view = makeSectionView(s, header);
        if (!view) continue;
        it = views.emplace(s, view).first;
        addSubview(view);
        if (auto d = delegate(); d && header) d->tableViewWillDisplayHeaderView(*this, *view, s);
      }
      it->second->setFrame(frame);
      // Raised on every pass, so that the views lie above the rows.
      bringSubviewToFront(it->second.get());
      shown.insert(s);
    }
    // Views out of sight are dropped, not pooled; makeSectionView asks for them again when their
    // section returns.
    std::erase_if(views, [&](auto& entry) {
      if (shown.count(entry.first)) return false;
      entry.second->removeFromSuperview();
      return true;
    });
  };
  // Headers come second and end up in front, so a pinned one covers a footer passing under it.
  tile(footerViews_, false);
  tile(headerViews_, true);
}

void TableView::placeTableHeaderAndFooter() {
  double width = bounds().width();
  // Both views take the table's width but keep their own height, which sectionsTop and
  // updateContentSize count in.
  if (tableHeaderView_) {
    tableHeaderView_->setFrame({0, 0, width, tableHeaderView_->frame().height()});
  }
  if (tableFooterView_) {
    double top = sections_.empty() ? sectionsTop() : sections_.back().bottom();
    tableFooterView_->setFrame({0, top, width, tableFooterView_->frame().height()});
  }
}

// ---- Scrolling ----

void TableView::scrollToRowAtIndexPath(IndexPath path, TableViewScrollPosition position,
                                       bool animated) {
  Rect row = rectForRowAtIndexPath(path);
  if (row.isNull()) return;
  EdgeInsets inset = contentInset();
  double height = bounds().height();
  double visibleHeight = height - inset.top - inset.bottom;
  double top = contentOffset().y + inset.top;
  // None picks the nearer edge, or returns if the row is fully shown. With height 480, top inset
  // 64, no bottom inset and offset -64, content from 0 to 416 shows. A row from 440 to 484 becomes
  // Bottom, and y = 484 - 480 = 4.
  if (position == TableViewScrollPosition::None) {
    if (row.minY() < top) {
      position = TableViewScrollPosition::Top;
    } else if (row.maxY() > top + visibleHeight) {
      position = TableViewScrollPosition::Bottom;
    } else {
      return;
    }
  }
  double y = contentOffset().y;
  switch (position) {
    case TableViewScrollPosition::Top:
      y = row.minY() - inset.top;
      break;
    case TableViewScrollPosition::Middle:
      y = row.midY() - inset.top - visibleHeight / 2;
      break;
    case TableViewScrollPosition::Bottom:
      y = row.maxY() - height + inset.bottom;
      break;
    case TableViewScrollPosition::None:
      break;
  }
  setContentOffset(clampedContentOffset({contentOffset().x, y}), animated);
}

// ---- Selection ----

bool TableView::selectionAllowedNow() const {
  return editing_ ? allowsSelectionDuringEditing_ : allowsSelection_;
}

std::optional<IndexPath> TableView::indexPathForSelectedRow() const {
  if (selected_.empty()) return std::nullopt;
  // With several rows selected this is the first in the set's order, not the one selected first.
  return *selected_.begin();
}

std::vector<IndexPath> TableView::indexPathsForSelectedRows() const {
  return {selected_.begin(), selected_.end()};
}

void TableView::setCellSelected(IndexPath path, bool selected, bool animated) {
  if (selected) {
    selected_.insert(path);
  } else {
    selected_.erase(path);
  }
  // A row out of view has no cell to change; makeCell applies the selection when the row returns.
  if (auto cell = visibleCellAt(visibleCells_, path)) cell->setSelected(selected, animated);
}

void TableView::selectRowAtIndexPath(std::optional<IndexPath> path, bool animated,
                                     TableViewScrollPosition position) {
  if (!path || !allowsMultipleSelection_) {
    // Copied because setCellSelected erases from selected_. Without a path every selected row
    // differs from it, so all are deselected.
    for (auto& p : std::set<IndexPath>(selected_)) {
      if (p != path) setCellSelected(p, false, animated);
    }
  }
  // The earlier selection has been cleared by now in single selection, even when the new row turns
  // out not to exist.
  if (!path || rectForRowAtIndexPath(*path).isNull()) return;
  setCellSelected(*path, true, animated);
  if (position != TableViewScrollPosition::None) scrollToRowAtIndexPath(*path, position, animated);
}

void TableView::deselectRowAtIndexPath(IndexPath path, bool animated) {
  setCellSelected(path, false, animated);
}

void TableView::deselectByUser(IndexPath path) {
  auto d = delegate();
  if (d) {
    // The answer has two layers: no outer value goes on with this row, an empty inner one stops
    // the change, and an inner path takes the row's place.
    if (auto answer = d->tableViewWillDeselectRowAtIndexPath(*this, path)) {
      if (!*answer) return;
      path = **answer;
    }
  }
  setCellSelected(path, false, false);
  if (d) d->tableViewDidDeselectRowAtIndexPath(*this, path);
}

void TableView::selectByUser(IndexPath path) {
  // Holds the table through the delegate calls, which may drop the last other reference to it, for
  // instance by closing the screen.
  auto keep = sharedFromThis();
  if (allowsMultipleSelection_ && selected_.count(path)) return deselectByUser(path);
  auto d = delegate();
  if (d) {
    if (auto answer = d->tableViewWillSelectRowAtIndexPath(*this, path)) {
      if (!*answer) return;
      path = **answer;
    }
  }
  // The other rows go through the delegate too, which may keep one selected by refusing.
  // Did-deselect thus comes before did-select. A tap on the row already selected skips it here and
  // reports did-select again.
  if (!allowsMultipleSelection_) {
    for (auto& other : std::set<IndexPath>(selected_)) {
      if (other != path) deselectByUser(other);
    }
  }
  setCellSelected(path, true, false);
  if (d) d->tableViewDidSelectRowAtIndexPath(*this, path);
}

void TableView::cellTouchBegan(TableViewCell& cell) {
  auto path = indexPathForCell(cell);
  if (!path || !selectionAllowedNow() || cell.showingDeleteConfirmation()) return;
  auto d = delegate();
  if (d && !d->tableViewShouldHighlightRowAtIndexPath(*this, *path).value_or(true)) return;
  // Marks the one row this touch may select. A row refused by the delegate above is never marked,
  // so cellTouchEnded does not select it either.
  highlightedRow_ = path;
  cell.setHighlighted(true, false);
  if (d) d->tableViewDidHighlightRowAtIndexPath(*this, *path);
}

void TableView::cellTouchEnded(TableViewCell& cell, bool inside) {
  auto path = indexPathForCell(cell);
  if (!path || highlightedRow_ != path) return;
  // The highlight ends before selection begins, so the delegate hears unhighlight first. The path
  // was looked up beforehand and stays usable for selectByUser.
  cellTouchCancelled(cell);
  if (inside && selectionAllowedNow()) selectByUser(*path);
}

void TableView::cellTouchCancelled(TableViewCell& cell) {
  auto path = indexPathForCell(cell);
  if (!path || highlightedRow_ != path) return;
  highlightedRow_.reset();
  cell.setHighlighted(false, false);
  if (auto d = delegate()) d->tableViewDidUnhighlightRowAtIndexPath(*this, *path);
}

// Goes straight to the delegate, past the highlight and selection checks, so it works even where
// selection is off.
void TableView::accessoryTapped(TableViewCell& cell) {
  auto path = indexPathForCell(cell);
  if (!path) return;
  if (auto d = delegate()) d->tableViewAccessoryButtonTappedForRowWithIndexPath(*this, *path);
}

}  // namespace ui
