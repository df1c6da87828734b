#pragma once
// What the two wheel pickers built from tables share (TQPickerView, UISelectorView): the column
// tables with their tags and insets, the search for the row in the band, the live highlight while
// a column scrolls, one column moving at a time, and the snap that puts a row in the band.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/color.h"
#include "platform/ui/geometry.h"
#include "platform/ui/index_path.h"
#include "platform/ui/table_view.h"

namespace ui {
class Label;
}  // namespace ui

namespace wheel {

// The texts of each column's rows; pickers tell a new list from the same list by identity.
using Columns = std::vector<std::vector<std::string>>;

// Column i's table has the tag kTableTag + i; the band or marker lines of a column carry the
// table's tag + kBandTagOffset.
constexpr int kTableTag = 71992493;
constexpr int kBandTagOffset = 81064606;
inline const std::string kCellIdentifier = "DataCell";

// A plain column table without separators, indicators or background, with `inset` above and below
// so that its first and last rows can reach the band; row 0 starts in the band.
std::shared_ptr<ui::TableView> makeColumnTable(const ui::Rect& frame, int column, double inset);
// The column of a table made by makeColumnTable.
int columnOf(const ui::View& table);
// A reused or new default cell of the wheels' look: no selection highlight, clear background.
std::shared_ptr<ui::TableViewCell> dequeueCell(ui::TableView& table);

// The row that overlaps `band` (in the table's superview) by the greatest height; on equal
// overlap the later row wins. `visit` hears each row met, in order, and whether it became the
// best so far.
std::optional<ui::IndexPath> rowInBand(
    ui::TableView& table, const ui::Rect& band,
    const std::function<void(ui::IndexPath, bool best)>& visit = {});

// The columns' tables and selections, and what a finger does to them. A wheel view derives from
// its view class and from this, and is the data source and delegate of its column tables.
class Wheel : public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  const std::shared_ptr<Columns>& dataSource() const { return dataSource_; }
  // Per column, the selected row (section 0).
  const std::vector<ui::IndexPath>& selectedIndexPaths() const { return selectedIndexPaths_; }
  double rowHeight() const { return rowHeight_; }
  void setRowHeight(double height) { rowHeight_ = height; }
  const ui::Color& colorStateNormal() const { return colorStateNormal_; }
  void setColorStateNormal(const ui::Color& color) { colorStateNormal_ = color; }
  const ui::Color& colorStateSelected() const { return colorStateSelected_; }
  void setColorStateSelected(const ui::Color& color) { colorStateSelected_ = color; }

  // ---- The column tables ----
  int tableViewNumberOfRowsInSection(ui::TableView& table, int section) override;
  std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override {
    return rowHeight_;
  }
  // Turns the tapped row into the band, records it and reports it.
  void tableViewDidSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
  void scrollViewWillBeginDragging(ui::ScrollView& view) override;
  // The live highlight: the row in the band takes the selected colour and becomes the selection,
  // unreported.
  void scrollViewDidScroll(ui::ScrollView& view) override;
  void scrollViewDidEndDragging(ui::ScrollView& view, bool willDecelerate) override;
  void scrollViewDidEndDecelerating(ui::ScrollView& view) override;

 protected:
  Wheel(ui::Color normal, ui::Color selected)
      : colorStateNormal_(normal), colorStateSelected_(selected) {}
  // A different list rebuilds every column; the same list again does nothing.
  void setColumns(std::shared_ptr<Columns> columns);
  std::shared_ptr<ui::TableView> tableOf(int component) const;
  // Starts a build: no tables, one selection of row 0 per column.
  void resetColumns();
  void addColumn(std::shared_ptr<ui::TableView> table) { tables_.push_back(std::move(table)); }
  std::vector<ui::IndexPath>& selections() { return selectedIndexPaths_; }
  const std::string& textOf(const ui::TableView& table, ui::IndexPath path) const;
  bool isSelectedRow(const ui::TableView& table, ui::IndexPath path) const;

  virtual void buildView() = 0;
  // The row in the band of the column.
  virtual std::optional<ui::IndexPath> indexPathForRectInScrollView(ui::TableView& table) = 0;
  // The label that shows a row whose cell is on screen.
  virtual std::shared_ptr<ui::Label> labelOfRow(ui::TableView& table, ui::IndexPath path) = 0;
  virtual void reportRow(int row, int component) = 0;
  // Which columns the user may scroll.
  virtual bool columnScrolls(int) const { return true; }

 private:
  void scrollToTheSelectedCell(ui::TableView& table);

  std::shared_ptr<Columns> dataSource_;
  std::vector<ui::IndexPath> selectedIndexPaths_;
  std::vector<std::shared_ptr<ui::TableView>> tables_;
  double rowHeight_ = 30;
  ui::Color colorStateNormal_;
  ui::Color colorStateSelected_;
};

}  // namespace wheel
