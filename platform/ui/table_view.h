#pragma once
// The table view: rows in sections, plain (section headers stay at the top while their section
// shows) or grouped, on a vertical scroll view. Only the rows that show have cells: the data source
// makes them and the table takes back those that scroll away for reuse by identifier, so a table
// of ten thousand rows holds a screenful of cells. Heights, titles and header views are asked of
// the data source and delegate at reload and after updates; cells when they come into view.
//
// Data source and delegate are held weakly. Their operations are named after the phone's
// selectors: the first keyword and the second (tableView:cellForRowAtIndexPath: is
// tableViewCellForRowAtIndexPath). Optional questions answer std::optional: std::nullopt means not
// implemented, and the table then does what the phone did without the operation. Where a void
// operation's mere presence changes behaviour, a responds… query says whether it is there.
//
//   table->setDataSource(self);
//   table->setDelegate(self);
//   table->reloadData();
//
// A screen that only answers a few questions fills a ui::TableViewCallbacks instead
// (table_view_callbacks.h). Updates, editing and the index bar live in table_view_updates.cpp,
// table_view_editing.cpp and table_view_index.h.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/index_path.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/table_view_cell.h"
#include "platform/ui/visible_cells.h"

namespace ui {

class TableView;
class TableViewIndex;
class SwipeGestureRecognizer;

enum class TableViewStyle { Plain, Grouped };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };
enum class TableViewRowAnimation { Fade, Right, Left, Top, Bottom, None, Middle, Automatic };
enum class TableViewCellSeparatorStyle { None, SingleLine, SingleLineEtched };

class TableViewDataSource {
 public:
  virtual ~TableViewDataSource() = default;
  virtual int tableViewNumberOfRowsInSection(TableView& table, int section) = 0;
  // A missing cell shows as an empty row.
  virtual std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& table,
                                                                        IndexPath indexPath) = 0;
  // Absent: one section.
  virtual std::optional<int> numberOfSectionsInTableView(TableView&) { return std::nullopt; }
  virtual std::optional<std::string> tableViewTitleForHeaderInSection(TableView&, int) {
    return std::nullopt;
  }
  virtual std::optional<std::string> tableViewTitleForFooterInSection(TableView&, int) {
    return std::nullopt;
  }
  // Absent: every row can be edited.
  virtual std::optional<bool> tableViewCanEditRowAtIndexPath(TableView&, IndexPath) {
    return std::nullopt;
  }
  // Swiping a row to delete it exists only when the data source commits edits.
  virtual bool respondsToCommitEditingStyle() const { return false; }
  virtual void tableViewCommitEditingStyle(TableView&, TableViewCellEditingStyle, IndexPath) {}
  // Absent: every row can move, provided the data source moves rows.
  virtual std::optional<bool> tableViewCanMoveRowAtIndexPath(TableView&, IndexPath) {
    return std::nullopt;
  }
  // Reorder controls show in editing mode only when the data source moves rows.
  virtual bool respondsToMoveRow() const { return false; }
  virtual void tableViewMoveRowAtIndexPath(TableView&, IndexPath /*from*/, IndexPath /*to*/) {}
  // The titles of the index bar at the right; absent or empty: no index bar.
  virtual std::optional<std::vector<std::string>> sectionIndexTitlesForTableView(TableView&) {
    return std::nullopt;
  }
  // The section an index title leads to; absent: the title's own position.
  virtual std::optional<int> tableViewSectionForSectionIndexTitle(TableView&,
                                                                  const std::string& /*title*/,
                                                                  int /*index*/) {
    return std::nullopt;
  }
};

class TableViewDelegate : public ScrollViewDelegate {
 public:
  // Absent: the table's rowHeight.
  virtual std::optional<double> tableViewHeightForRowAtIndexPath(TableView&, IndexPath) {
    return std::nullopt;
  }
  // Absent: the table's section header height when the section has a title or header view
  // (grouped tables: always), else none.
  virtual std::optional<double> tableViewHeightForHeaderInSection(TableView&, int) {
    return std::nullopt;
  }
  // Absent: likewise with the section's footer title or view.
  virtual std::optional<double> tableViewHeightForFooterInSection(TableView&, int) {
    return std::nullopt;
  }
  // A view takes the place of the section's title.
  virtual std::shared_ptr<View> tableViewViewForHeaderInSection(TableView&, int) { return nullptr; }
  virtual std::shared_ptr<View> tableViewViewForFooterInSection(TableView&, int) { return nullptr; }
  virtual void tableViewWillDisplayCell(TableView&, TableViewCell&, IndexPath) {}
  virtual void tableViewDidEndDisplayingCell(TableView&, TableViewCell&, IndexPath) {}
  virtual void tableViewWillDisplayHeaderView(TableView&, View&, int /*section*/) {}
  // Absent: every row highlights under the finger.
  virtual std::optional<bool> tableViewShouldHighlightRowAtIndexPath(TableView&, IndexPath) {
    return std::nullopt;
  }
  virtual void tableViewDidHighlightRowAtIndexPath(TableView&, IndexPath) {}
  virtual void tableViewDidUnhighlightRowAtIndexPath(TableView&, IndexPath) {}
  // Absent: the tapped row is selected. Present: the row to select instead, or std::nullopt
  // inside to select nothing.
  virtual std::optional<std::optional<IndexPath>> tableViewWillSelectRowAtIndexPath(TableView&,
                                                                                    IndexPath) {
    return std::nullopt;
  }
  virtual void tableViewDidSelectRowAtIndexPath(TableView&, IndexPath) {}
  virtual std::optional<std::optional<IndexPath>> tableViewWillDeselectRowAtIndexPath(TableView&,
                                                                                      IndexPath) {
    return std::nullopt;
  }
  virtual void tableViewDidDeselectRowAtIndexPath(TableView&, IndexPath) {}
  virtual void tableViewAccessoryButtonTappedForRowWithIndexPath(TableView&, IndexPath) {}
  // Absent: rows delete.
  virtual std::optional<TableViewCellEditingStyle> tableViewEditingStyleForRowAtIndexPath(
      TableView&, IndexPath) {
    return std::nullopt;
  }
  // Absent: "删除".
  virtual std::optional<std::string> tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(
      TableView&, IndexPath) {
    return std::nullopt;
  }
  virtual void tableViewWillBeginEditingRowAtIndexPath(TableView&, IndexPath) {}
  virtual void tableViewDidEndEditingRowAtIndexPath(TableView&, IndexPath) {}
  // Absent: a moved row goes where it was dropped.
  virtual std::optional<IndexPath> tableViewTargetIndexPathForMoveFromRowAtIndexPath(
      TableView&, IndexPath /*from*/, IndexPath /*proposed*/) {
    return std::nullopt;
  }
};

class TableView : public ScrollView {
  QV_CLASS(TableView, ScrollView)

 public:
  static std::shared_ptr<TableView> create(const Rect& frame = {},
                                           TableViewStyle style = TableViewStyle::Plain) {
    return makeView<TableView>(frame, style);
  }
  explicit TableView(TableViewStyle style = TableViewStyle::Plain);
  ~TableView() override;
  void initWithFrame(const Rect& frame) override;

  TableViewStyle style() const { return style_; }
  std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
  void setDataSource(std::shared_ptr<TableViewDataSource> dataSource);
  std::shared_ptr<TableViewDelegate> delegate() const { return tableDelegate_.lock(); }
  // Also the scroll view's delegate.
  void setDelegate(std::shared_ptr<TableViewDelegate> delegate);

  // ---- Geometry ----
  double rowHeight() const { return rowHeight_; }
  void setRowHeight(double height);
  double sectionHeaderHeight() const { return sectionHeaderHeight_; }
  void setSectionHeaderHeight(double height);
  double sectionFooterHeight() const { return sectionFooterHeight_; }
  void setSectionFooterHeight(double height);
  TableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
  void setSeparatorStyle(TableViewCellSeparatorStyle style);
  Color separatorColor() const { return separatorColor_; }
  void setSeparatorColor(const Color& color);
  // The default inset of cells' separators (a cell's own inset wins when it was set).
  EdgeInsets separatorInset() const { return separatorInset_; }
  void setSeparatorInset(const EdgeInsets& insets);
  // Above the first section and below the last, at their own heights.
  std::shared_ptr<View> tableHeaderView() const { return tableHeaderView_; }
  void setTableHeaderView(std::shared_ptr<View> view);
  std::shared_ptr<View> tableFooterView() const { return tableFooterView_; }
  void setTableFooterView(std::shared_ptr<View> view);
  // Fills the table behind the rows, whatever the offset.
  std::shared_ptr<View> backgroundView() const { return backgroundView_; }
  void setBackgroundView(std::shared_ptr<View> view);

  // ---- Data ----
  // Asks the data source for everything again (counts, heights, titles) and remakes the cells
  // that show.
  void reloadData();
  int numberOfSections() const;
  int numberOfRowsInSection(int section) const;
  void reloadSections(const std::vector<int>& sections, TableViewRowAnimation animation);
  void reloadRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths,
                              TableViewRowAnimation animation);
  // The data source must already hold the change: its counts afterwards must be the old ones
  // with the rows and sections inserted and deleted. When they are not (the phone raised an
  // exception), the table reloads everything instead.
  void insertRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths,
                              TableViewRowAnimation animation);
  void deleteRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths,
                              TableViewRowAnimation animation);
  void insertSections(const std::vector<int>& sections, TableViewRowAnimation animation);
  void deleteSections(const std::vector<int>& sections, TableViewRowAnimation animation);
  void moveRowAtIndexPath(IndexPath from, IndexPath to);
  // Changes between them apply together (and heights are asked again) at the outermost end.
  void beginUpdates();
  void endUpdates();
  static constexpr double kRowAnimationDuration = 0.3;

  // ---- Cells ----
  using CellFactory = std::function<std::shared_ptr<TableViewCell>(const std::string& identifier)>;
  // Makes cells for dequeueReusableCell(identifier, indexPath) when none waits for reuse.
  void registerCellFactory(const std::string& identifier, CellFactory factory);
  // A cell that scrolled away with this identifier, or nullptr.
  std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier);
  // The same, or a new cell from the registered factory (a default-style cell without one).
  std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier,
                                                     IndexPath indexPath);
  // The cell of a row that shows; nullptr for others.
  std::shared_ptr<TableViewCell> cellForRowAtIndexPath(IndexPath indexPath);
  std::vector<std::shared_ptr<TableViewCell>> visibleCells();
  std::vector<IndexPath> indexPathsForVisibleRows();
  std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;
  // The row under a point in content coordinates.
  std::optional<IndexPath> indexPathForRowAtPoint(const Point& point) const;
  std::vector<IndexPath> indexPathsForRowsInRect(const Rect& rect) const;
  // In content coordinates; the null rectangle for a row or section that does not exist.
  Rect rectForRowAtIndexPath(IndexPath indexPath) const;
  Rect rectForSection(int section) const;
  Rect rectForHeaderInSection(int section) const;
  Rect rectForFooterInSection(int section) const;
  // The header or footer view of a section that shows.
  std::shared_ptr<View> headerViewForSection(int section);
  std::shared_ptr<View> footerViewForSection(int section);
  // Cells waiting for reuse (for tests and figures).
  size_t reusableCellCount() const;

  // ---- Scrolling ----
  // Brings the row to the top, middle or bottom of the area within the content insets; None
  // scrolls only as far as needed to show it.
  void scrollToRowAtIndexPath(IndexPath indexPath, TableViewScrollPosition position, bool animated);

  // ---- Selection ----
  bool allowsSelection() const { return allowsSelection_; }
  void setAllowsSelection(bool allows) { allowsSelection_ = allows; }
  bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
  void setAllowsMultipleSelection(bool allows) { allowsMultipleSelection_ = allows; }
  bool allowsSelectionDuringEditing() const { return allowsSelectionDuringEditing_; }
  void setAllowsSelectionDuringEditing(bool allows) { allowsSelectionDuringEditing_ = allows; }
  std::optional<IndexPath> indexPathForSelectedRow() const;
  std::vector<IndexPath> indexPathsForSelectedRows() const;
  // Programmatic selection tells the delegate nothing, as on the phone; std::nullopt deselects
  // all.
  void selectRowAtIndexPath(std::optional<IndexPath> indexPath, bool animated,
                            TableViewScrollPosition position);
  void deselectRowAtIndexPath(IndexPath indexPath, bool animated);

  // ---- Editing ----
  bool isEditing() const { return editing_; }
  void setEditing(bool editing, bool animated = false);
  // The row whose delete button shows after a swipe, if any.
  std::optional<IndexPath> rowShowingDeleteConfirmation() const { return deleteConfirmationRow_; }

  // ---- Index bar ----
  Color sectionIndexColor() const { return sectionIndexColor_; }
  void setSectionIndexColor(const Color& color) { sectionIndexColor_ = color; }
  std::optional<Color> sectionIndexBackgroundColor() const { return sectionIndexBackground_; }
  void setSectionIndexBackgroundColor(std::optional<Color> color) {
    sectionIndexBackground_ = color;
  }
  // The index bar's view while it shows.
  std::shared_ptr<TableViewIndex> indexBar() const { return indexBar_; }

  std::shared_ptr<View> hitTest(const Point& point, const Event* event) override;

 protected:
  void layoutSubviews() override;
  void contentOffsetDidChange() override;
  void touchesBegan(const TouchSet& touches, const Event& event) override;
  void touchesEnded(const TouchSet& touches, const Event& event) override;

 private:
  friend class TableViewCell;
  friend class TableViewCellAccessory;
  friend class TableViewCellEditControl;
  friend class TableViewIndex;
  struct Section {
    int rows = 0;
    double top = 0;
    double headerHeight = 0;
    double footerHeight = 0;
    // Absolute tops of the rows, and the end of the last one.
    std::vector<double> rowTops;
    std::optional<std::string> headerTitle;
    std::optional<std::string> footerTitle;
    double bottom() const { return rowTops.back() + footerHeight; }
  };
  struct Updates {
    std::set<int> deletedSections, insertedSections;
    std::set<IndexPath> deletedRows, insertedRows;
    TableViewRowAnimation animation = TableViewRowAnimation::Automatic;
    bool any() const;
  };

  void computeGeometry();
  void ensureGeometry() const;
  void updateContentSize();
  double sectionsTop() const;
  void tileCells();
  void tileHeadersAndFooters(const Rect& visible);
  void placeTableHeaderAndFooter();
  void updateIndexBar();
  std::shared_ptr<TableViewCell> makeCell(IndexPath indexPath);
  void recycle(const std::shared_ptr<TableViewCell>& cell, IndexPath indexPath);
  std::shared_ptr<View> makeSectionView(int section, bool header);
  void recycleAllCells();
  void applyUpdates();
  bool updatesMatchDataSource(const Updates& updates, const std::vector<int>& oldCounts) const;
  void remapAfterUpdates(const Updates& updates, const std::vector<int>& oldCounts);
  void configureEditing(TableViewCell& cell, IndexPath indexPath);
  bool canSwipeToDelete(IndexPath indexPath);
  void showDeleteConfirmation(IndexPath indexPath);
  void hideDeleteConfirmation();
  // Touches of cells and controls.
  void cellTouchBegan(TableViewCell& cell);
  void cellTouchEnded(TableViewCell& cell, bool inside);
  void cellTouchCancelled(TableViewCell& cell);
  void accessoryTapped(TableViewCell& cell);
  void editControlTapped(TableViewCell& cell);
  void reorderMoved(TableViewCell& cell, GestureRecognizer& pan);
  void indexTitleTouched(int index);
  void selectByUser(IndexPath indexPath);
  void deselectByUser(IndexPath indexPath);
  void setCellSelected(IndexPath indexPath, bool selected, bool animated);
  bool selectionAllowedNow() const;

  TableViewStyle style_;
  std::weak_ptr<TableViewDataSource> dataSource_;
  std::weak_ptr<TableViewDelegate> tableDelegate_;
  std::vector<Section> sections_;
  bool geometryValid_ = false;
  unsigned long geometryGeneration_ = 0;
  VisibleCells<TableViewCell> visibleCells_;
  std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> reusableCells_;
  std::map<std::string, CellFactory> cellFactories_;
  std::map<int, std::shared_ptr<View>> headerViews_;
  std::map<int, std::shared_ptr<View>> footerViews_;
  std::set<IndexPath> selected_;
  std::shared_ptr<View> tableHeaderView_;
  std::shared_ptr<View> tableFooterView_;
  std::shared_ptr<View> backgroundView_;
  std::shared_ptr<TableViewIndex> indexBar_;
  std::shared_ptr<SwipeGestureRecognizer> swipeToDelete_;
  std::optional<IndexPath> deleteConfirmationRow_;
  std::optional<IndexPath> highlightedRow_;
  std::optional<IndexPath> movingRow_;
  double reorderStartY_ = 0;
  std::vector<std::string> indexTitles_;
  Updates pendingUpdates_;
  int updateDepth_ = 0;
  double rowHeight_ = 44;
  double sectionHeaderHeight_;
  double sectionFooterHeight_;
  TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::SingleLine;
  Color separatorColor_ = Color::fromRGB(200, 199, 204);
  EdgeInsets separatorInset_{0, 15, 0, 0};
  bool separatorInsetSet_ = false;
  Color sectionIndexColor_ = Color::fromRGB(0, 122, 255);
  std::optional<Color> sectionIndexBackground_;
  bool allowsSelection_ = true;
  bool allowsMultipleSelection_ = false;
  bool allowsSelectionDuringEditing_ = false;
  bool editing_ = false;
  // A touch that only closes the delete button goes nowhere else.
  bool touchClosesDeleteConfirmation_ = false;
};

}  // namespace ui
