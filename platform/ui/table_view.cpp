#include "platform/ui/table_view.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/button.h"
#include "platform/ui/gesture_recognizers.h"

namespace ui {
namespace {

const char* const kDefaultDeleteTitle = "删除";
const Color kPlainHeaderBackground = Color::fromRGB(247, 247, 247);
const Color kGroupedBackground = Color::fromRGB(239, 239, 244);
const Color kGroupedTitleGrey = Color::fromRGB(109, 109, 114);

// Where the k-th of the entries that survive an update goes: the k-th new position that is not
// an insertion. `removed` and `inserted` are sorted.
int survivorPosition(int oldIndex, const std::vector<int>& removed,
                     const std::vector<int>& inserted) {
  int k =
      oldIndex - int(std::lower_bound(removed.begin(), removed.end(), oldIndex) - removed.begin());
  int position = 0;
  for (int slot = 0;; ++slot) {
    if (std::binary_search(inserted.begin(), inserted.end(), slot)) continue;
    if (position++ == k) return slot;
  }
}

std::vector<int> rowsOf(const std::set<IndexPath>& paths, int section) {
  std::vector<int> rows;
  for (auto& path : paths) {
    if (path.section == section) rows.push_back(path.row);
  }
  return rows;
}

}  // namespace

QV_REGISTER_CLASS(TableView)
QV_REGISTER_CLASS(TableViewIndex)
QV_REGISTER_CLASS(TableViewHeaderFooterView)

bool TableView::Updates::any() const {
  return !deletedSections.empty() || !insertedSections.empty() || !deletedRows.empty() ||
         !insertedRows.empty();
}

TableView::TableView(TableViewStyle style)
    : style_(style),
      sectionHeaderHeight_(style == TableViewStyle::Plain ? 22 : 18),
      sectionFooterHeight_(style == TableViewStyle::Plain ? 22 : 18) {}

TableView::~TableView() = default;

void TableView::initWithFrame(const Rect& frame) {
  ScrollView::initWithFrame(frame);
  setAlwaysBounceVertical(true);
  setBackgroundColor(style_ == TableViewStyle::Grouped ? kGroupedBackground : Color::white());
  std::weak_ptr<View> weak = sharedFromThis();
  swipeToDelete_ = SwipeGestureRecognizer::create([weak](GestureRecognizer& swipe) {
    auto self = std::static_pointer_cast<TableView>(weak.lock());
    if (!self) return;
    auto row = self->indexPathForRowAtPoint(swipe.locationInView(self.get()));
    if (row && self->canSwipeToDelete(*row)) self->showDeleteConfirmation(*row);
  });
  swipeToDelete_->setDirection(SwipeDirection::Left);
  addGestureRecognizer(swipeToDelete_);
}

void TableView::setDataSource(const std::shared_ptr<TableViewDataSource>& dataSource) {
  dataSource_ = dataSource;
  geometryValid_ = false;
  setNeedsLayout();
}

void TableView::setDelegate(const std::shared_ptr<TableViewDelegate>& delegate) {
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

void TableView::setSeparatorStyle(TableViewCellSeparatorStyle style) {
  separatorStyle_ = style;
  for (auto& [path, cell] : visibleCells_) {
    cell->setSeparatorShown(style != TableViewCellSeparatorStyle::None, separatorColor_);
  }
}

void TableView::setSeparatorColor(const Color& color) {
  separatorColor_ = color;
  setSeparatorStyle(separatorStyle_);
}

void TableView::setSeparatorInset(const EdgeInsets& insets) {
  separatorInset_ = insets;
  separatorInsetSet_ = true;
  for (auto& [path, cell] : visibleCells_) {
    if (!cell->separatorInsetSet_) cell->separatorInset_ = insets;
    cell->setNeedsLayout();
  }
}

double TableView::sectionsTop() const {
  return tableHeaderView_ ? tableHeaderView_->frame().height() : 0;
}

void TableView::setTableHeaderView(std::shared_ptr<View> view) {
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
    insertSubview(backgroundView_, 0);
  }
  setNeedsLayout();
}

// ---- Data ----

void TableView::computeGeometry() {
  auto source = dataSource();
  auto d = delegate();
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
    section.rowTops.push_back(y);
    y += section.footerHeight;
  }
  sections_ = std::move(sections);
  geometryValid_ = true;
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

void TableView::ensureGeometry() const {
  if (!geometryValid_) const_cast<TableView*>(this)->computeGeometry();
}

void TableView::reloadData() {
  hideDeleteConfirmation();
  recycleAllCells();
  for (auto& [section, view] : headerViews_) view->removeFromSuperview();
  for (auto& [section, view] : footerViews_) view->removeFromSuperview();
  headerViews_.clear();
  footerViews_.clear();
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

void TableView::reloadSections(const std::vector<int>& sections, TableViewRowAnimation animation) {
  for (int s : sections) {
    pendingUpdates_.deletedSections.insert(s);
    pendingUpdates_.insertedSections.insert(s);
  }
  pendingUpdates_.animation = animation;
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
  if (updateDepth_ == 0) return;
  if (--updateDepth_ == 0) applyUpdates();
}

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

// ---- Cells ----

void TableView::registerCellFactory(const std::string& identifier, CellFactory factory) {
  cellFactories_[identifier] = std::move(factory);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier) {
  auto it = reusableCells_.find(identifier);
  if (it == reusableCells_.end() || it->second.empty()) return nullptr;
  auto cell = it->second.back();
  it->second.pop_back();
  cell->prepareForReuse();
  return cell;
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier,
                                                              IndexPath) {
  if (auto cell = dequeueReusableCell(identifier)) return cell;
  auto factory = cellFactories_.find(identifier);
  if (factory != cellFactories_.end()) {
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
  cell->setSeparatorShown(separatorStyle_ != TableViewCellSeparatorStyle::None, separatorColor_);
  if (separatorInsetSet_ && !cell->separatorInsetSet_) cell->separatorInset_ = separatorInset_;
  cell->setSelected(selected_.count(path) > 0, false);
  configureEditing(*cell, path);
  return cell;
}

void TableView::recycle(const std::shared_ptr<TableViewCell>& cell, IndexPath path) {
  if (highlightedRow_ == path) highlightedRow_.reset();
  if (auto d = delegate()) d->tableViewDidEndDisplayingCell(*this, *cell, path);
  cell->removeFromSuperview();
  if (!cell->reuseIdentifier().empty()) reusableCells_[cell->reuseIdentifier()].push_back(cell);
}

void TableView::recycleAllCells() {
  auto cells = std::move(visibleCells_);
  visibleCells_.clear();
  for (auto& [path, cell] : cells) recycle(cell, path);
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(IndexPath path) {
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

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const {
  return indexPathOfVisibleCell(visibleCells_, cell);
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(const Point& point) const {
  ensureGeometry();
  for (int s = 0; s < int(sections_.size()); ++s) {
    const Section& section = sections_[size_t(s)];
    if (point.y < section.rowTops.front() || point.y >= section.rowTops.back()) continue;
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
    if (section.rowTops.front() >= r.maxY()) break;
    if (section.rowTops.back() <= r.minY()) continue;
    auto first = std::upper_bound(section.rowTops.begin() + 1, section.rowTops.end(), r.minY());
    for (int row = int(first - (section.rowTops.begin() + 1));
         row < section.rows && section.rowTops[size_t(row)] < r.maxY(); ++row) {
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
  if (isDragging()) hideDeleteConfirmation();
  setNeedsLayout();
}

void TableView::layoutSubviews() {
  ScrollView::layoutSubviews();
  ensureGeometry();
  if (contentSize().width != bounds().width()) updateContentSize();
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
  if (movingRow_) keep.insert(*movingRow_);
  auto cells = visibleCells_;
  for (auto& [path, cell] : cells) {
    if (!keep.count(path)) {
      visibleCells_.erase(path);
      recycle(cell, path);
    }
  }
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
      if (movingRow_ != path) it->second->setFrame(frame);
      continue;
    }
    auto cell = makeCell(path);
    cell->setFrame(frame);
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
  if (!title) return nullptr;
  return TableViewHeaderFooterView::create(*title, style_, header);
}

void TableView::tileHeadersAndFooters(const Rect& visible) {
  bool plain = style_ == TableViewStyle::Plain;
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
        double pinned = std::max(section.top, pinnedTop);
        frame.origin.y = std::min(pinned, section.bottom() - height);
      }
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
      bringSubviewToFront(it->second.get());
      shown.insert(s);
    }
    std::erase_if(views, [&](auto& entry) {
      if (shown.count(entry.first)) return false;
      entry.second->removeFromSuperview();
      return true;
    });
  };
  tile(footerViews_, false);
  tile(headerViews_, true);
}

void TableView::placeTableHeaderAndFooter() {
  double width = bounds().width();
  if (tableHeaderView_) {
    tableHeaderView_->setFrame({0, 0, width, tableHeaderView_->frame().height()});
  }
  if (tableFooterView_) {
    double top = sections_.empty() ? sectionsTop() : sections_.back().bottom();
    tableFooterView_->setFrame({0, top, width, tableFooterView_->frame().height()});
  }
}

void TableView::updateIndexBar() {
  if (indexTitles_.empty()) {
    if (indexBar_) indexBar_->removeFromSuperview();
    indexBar_.reset();
    return;
  }
  if (!indexBar_) {
    indexBar_ = TableViewIndex::create();
    addSubview(indexBar_);
  }
  indexBar_->setTitles(indexTitles_, sectionIndexColor_);
  indexBar_->setBackgroundColor(sectionIndexBackground_);
  Rect b = bounds();
  EdgeInsets inset = contentInset();
  indexBar_->setFrame({b.maxX() - TableViewIndex::kWidth, b.minY() + inset.top,
                       TableViewIndex::kWidth,
                       std::max(0.0, b.height() - inset.top - inset.bottom)});
  bringSubviewToFront(indexBar_.get());
}

void TableView::indexTitleTouched(int index) {
  if (index < 0 || index >= int(indexTitles_.size())) return;
  auto source = dataSource();
  int section = index;
  if (source) {
    section =
        source->tableViewSectionForSectionIndexTitle(*this, indexTitles_[size_t(index)], index)
            .value_or(index);
  }
  Rect rect = rectForSection(section);
  if (rect.isNull()) return;
  setContentOffset(clampedContentOffset({contentOffset().x, rect.minY() - contentInset().top}));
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
  if (auto cell = visibleCellAt(visibleCells_, path)) cell->setSelected(selected, animated);
}

void TableView::selectRowAtIndexPath(std::optional<IndexPath> path, bool animated,
                                     TableViewScrollPosition position) {
  if (!path || !allowsMultipleSelection_) {
    for (auto& p : std::set<IndexPath>(selected_)) {
      if (p != path) setCellSelected(p, false, animated);
    }
  }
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
    if (auto answer = d->tableViewWillDeselectRowAtIndexPath(*this, path)) {
      if (!*answer) return;
      path = **answer;
    }
  }
  setCellSelected(path, false, false);
  if (d) d->tableViewDidDeselectRowAtIndexPath(*this, path);
}

void TableView::selectByUser(IndexPath path) {
  auto keep = sharedFromThis();
  if (allowsMultipleSelection_ && selected_.count(path)) return deselectByUser(path);
  auto d = delegate();
  if (d) {
    if (auto answer = d->tableViewWillSelectRowAtIndexPath(*this, path)) {
      if (!*answer) return;
      path = **answer;
    }
  }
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
  highlightedRow_ = path;
  cell.setHighlighted(true, false);
  if (d) d->tableViewDidHighlightRowAtIndexPath(*this, *path);
}

void TableView::cellTouchEnded(TableViewCell& cell, bool inside) {
  auto path = indexPathForCell(cell);
  if (!path || highlightedRow_ != path) return;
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

void TableView::accessoryTapped(TableViewCell& cell) {
  auto path = indexPathForCell(cell);
  if (!path) return;
  if (auto d = delegate()) d->tableViewAccessoryButtonTappedForRowWithIndexPath(*this, *path);
}

// ---- Editing ----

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
  bool canEdit = source && source->tableViewCanEditRowAtIndexPath(*this, path).value_or(true);
  auto style = TableViewCellEditingStyle::None;
  if (canEdit) {
    style = d ? d->tableViewEditingStyleForRowAtIndexPath(*this, path)
                    .value_or(TableViewCellEditingStyle::Delete)
              : TableViewCellEditingStyle::Delete;
  }
  bool reorder = cell.showsReorderControl() && source && source->respondsToMoveRow() &&
                 source->tableViewCanMoveRowAtIndexPath(*this, path).value_or(true);
  cell.setEditingControls(style, reorder);
}

bool TableView::canSwipeToDelete(IndexPath path) {
  auto source = dataSource();
  if (editing_ || !source || !source->respondsToCommitEditingStyle()) return false;
  if (!source->tableViewCanEditRowAtIndexPath(*this, path).value_or(true)) return false;
  auto d = delegate();
  auto style = d ? d->tableViewEditingStyleForRowAtIndexPath(*this, path) : std::nullopt;
  return style.value_or(TableViewCellEditingStyle::Delete) == TableViewCellEditingStyle::Delete;
}

void TableView::showDeleteConfirmation(IndexPath path) {
  hideDeleteConfirmation();
  auto cell = cellForRowAtIndexPath(path);
  if (!cell) return;
  auto d = delegate();
  if (d) d->tableViewWillBeginEditingRowAtIndexPath(*this, path);
  std::string title = kDefaultDeleteTitle;
  if (d) {
    title = d->tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(*this, path)
                .value_or(kDefaultDeleteTitle);
  }
  std::weak_ptr<View> weakTable = sharedFromThis();
  std::weak_ptr<View> weakCell = cell;
  cell->showDeleteConfirmation(title, [weakTable, weakCell] {
    auto self = std::static_pointer_cast<TableView>(weakTable.lock());
    auto shown = std::static_pointer_cast<TableViewCell>(weakCell.lock());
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
  deleteConfirmationRow_.reset();
  for (auto& [p, cell] : visibleCells_) cell->hideDeleteConfirmation();
  if (auto d = delegate()) d->tableViewDidEndEditingRowAtIndexPath(*this, path);
}

void TableView::editControlTapped(TableViewCell& cell) {
  auto path = indexPathForCell(cell);
  if (!path) return;
  if (cell.editingControlStyle() == TableViewCellEditingStyle::Delete) {
    if (deleteConfirmationRow_ == path) return hideDeleteConfirmation();
    return showDeleteConfirmation(*path);
  }
  if (auto source = dataSource()) {
    source->tableViewCommitEditingStyle(*this, TableViewCellEditingStyle::Insert, *path);
  }
}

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
        proposed = drop.y < sectionsTop() || last < 0
                       ? IndexPath{0, 0}
                       : IndexPath{last, std::max(0, sections_.back().rows - 1)};
      }
      IndexPath to = *proposed;
      if (auto d = delegate()) {
        to = d->tableViewTargetIndexPathForMoveFromRowAtIndexPath(*this, from, to).value_or(to);
      }
      if (to != from && pan.state() == GestureRecognizerState::Ended) {
        if (auto source = dataSource()) source->tableViewMoveRowAtIndexPath(*this, from, to);
        moveRowAtIndexPath(from, to);
      }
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

// ---- Index bar ----

void TableViewIndex::initWithFrame(const Rect& frame) {
  View::initWithFrame(frame);
  setOpaque(false);
}

void TableViewIndex::setTitles(std::vector<std::string> titles, const Color& color) {
  if (titles == titles_ && (labels_.empty() || labels_.front()->textColor() == color)) return;
  titles_ = std::move(titles);
  for (auto& label : labels_) label->removeFromSuperview();
  labels_.clear();
  for (auto& title : titles_) {
    auto label = Label::create();
    label->setText(title);
    label->setFont(Font::boldSystemFont(11));
    label->setTextColor(color);
    label->setTextAlignment(TextAlignment::Center);
    addSubview(label);
    labels_.push_back(label);
  }
  setNeedsLayout();
}

void TableViewIndex::layoutSubviews() {
  Rect b = bounds();
  if (labels_.empty()) return;
  // The titles sit together in the middle of the bar, one line each.
  double line = 14;
  double top = std::max(0.0, (b.height() - line * double(labels_.size())) / 2);
  for (size_t i = 0; i < labels_.size(); ++i) {
    labels_[i]->setFrame({0, top + line * double(i), b.width(), line});
  }
}

int TableViewIndex::indexAtPoint(const Point& point) const {
  if (labels_.empty()) return -1;
  double line = 14;
  double top = std::max(0.0, (bounds().height() - line * double(labels_.size())) / 2);
  int index = int(std::floor((point.y - top) / line));
  return std::clamp(index, 0, int(labels_.size()) - 1);
}

void TableViewIndex::touched(const TouchSet& touches) {
  if (touches.empty()) return;
  int index = indexAtPoint(touches.front()->locationInView(this));
  if (index == lastIndex_) return;
  lastIndex_ = index;
  for (auto view = superview(); view; view = view->superview()) {
    if (auto table = std::dynamic_pointer_cast<TableView>(view)) {
      table->indexTitleTouched(index);
      return;
    }
  }
}

void TableViewIndex::touchesBegan(const TouchSet& touches, const Event&) {
  lastIndex_ = -1;
  touched(touches);
}

void TableViewIndex::touchesMoved(const TouchSet& touches, const Event&) { touched(touches); }

// ---- Title views ----

std::shared_ptr<TableViewHeaderFooterView> TableViewHeaderFooterView::create(
    const std::string& title, TableViewStyle style, bool header) {
  auto view = makeView<TableViewHeaderFooterView>(Rect{});
  view->grouped_ = style == TableViewStyle::Grouped;
  view->header_ = header;
  view->textLabel_ = Label::create();
  view->textLabel_->setNumberOfLines(view->grouped_ ? 0 : 1);
  if (view->grouped_) {
    view->setBackgroundColor(std::nullopt);
    view->textLabel_->setFont(Font::systemFont(header ? 14 : 13));
    view->textLabel_->setTextColor(kGroupedTitleGrey);
  } else {
    view->setBackgroundColor(kPlainHeaderBackground);
    view->textLabel_->setFont(Font::boldSystemFont(17));
  }
  view->textLabel_->setText(title);
  view->addSubview(view->textLabel_);
  return view;
}

void TableViewHeaderFooterView::layoutSubviews() {
  Rect b = bounds();
  Rect text = b.inset({0, 15, 0, 15});
  if (grouped_) {
    // Grouped titles sit on the line next to their rows: above for headers, below for footers.
    Size size = textLabel_->sizeThatFits({text.width(), 0});
    double height = std::min(b.height(), std::ceil(size.height));
    text = header_ ? Rect(text.minX(), b.maxY() - 7 - height, text.width(), height)
                   : Rect(text.minX(), 7, text.width(), height);
  }
  textLabel_->setFrame(text);
}

}  // namespace ui
