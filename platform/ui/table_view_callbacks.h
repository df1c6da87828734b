#pragma once
// A table's data source and delegate made of callbacks, for form and list screens that would
// otherwise write a class only to answer a few questions. An empty slot is an operation not
// implemented: the table does what it does without it (one section, the table's row height, …).
// Its owner holds it like any data source; the table holds it weakly.
//
// clang-format off
//   rows_ = std::make_shared<ui::TableViewCallbacks>();
//   rows_->numberOfRowsInSection = [this](ui::TableView&, int) { return int(cars_.size()); };
//   rows_->cellForRow = [this](ui::TableView& table, ui::IndexPath path) { return carCell(table, path); };
//   rows_->didSelectRow = [this](ui::TableView&, ui::IndexPath path) { openCar(path.row); };
//   table->setDataSource(rows_);
//   table->setDelegate(rows_);
// clang-format on
//
// Callbacks that capture their screen should capture it weakly or by `this`, never by a shared
// reference: the screen holds the callbacks.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/table_view.h"

namespace ui {

class TableViewCallbacks : public TableViewDataSource, public TableViewDelegate {
 public:
  // ---- Data ----
  std::function<int(TableView&)> numberOfSections;
  // Empty: no rows.
  std::function<int(TableView&, int section)> numberOfRowsInSection;
  // Empty, or nullptr: an empty row.
  std::function<std::shared_ptr<TableViewCell>(TableView&, IndexPath)> cellForRow;
  std::function<std::optional<std::string>(TableView&, int section)> titleForHeader;
  std::function<std::optional<std::string>(TableView&, int section)> titleForFooter;
  std::function<bool(TableView&, IndexPath)> canEditRow;
  // Set: rows can be swiped to delete.
  std::function<void(TableView&, TableViewCellEditingStyle, IndexPath)> commitEditing;

  // ---- Looks ----
  std::function<double(TableView&, IndexPath)> heightForRow;
  std::function<double(TableView&, int section)> heightForHeader;
  std::function<double(TableView&, int section)> heightForFooter;
  std::function<std::shared_ptr<View>(TableView&, int section)> viewForHeader;
  std::function<std::shared_ptr<View>(TableView&, int section)> viewForFooter;
  std::function<void(TableView&, TableViewCell&, IndexPath)> willDisplayCell;

  // ---- Actions ----
  std::function<void(TableView&, IndexPath)> didSelectRow;
  std::function<void(TableView&, IndexPath)> didDeselectRow;
  std::function<void(TableView&, IndexPath)> accessoryTapped;
  std::function<void(ScrollView&)> didScroll;

  int tableViewNumberOfRowsInSection(TableView& table, int section) override;
  std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& table,
                                                                IndexPath indexPath) override;
  std::optional<int> numberOfSectionsInTableView(TableView& table) override;
  std::optional<std::string> tableViewTitleForHeaderInSection(TableView& table,
                                                              int section) override;
  std::optional<std::string> tableViewTitleForFooterInSection(TableView& table,
                                                              int section) override;
  std::optional<bool> tableViewCanEditRowAtIndexPath(TableView& table,
                                                     IndexPath indexPath) override;
  bool respondsToCommitEditingStyle() const override { return bool(commitEditing); }
  void tableViewCommitEditingStyle(TableView& table, TableViewCellEditingStyle style,
                                   IndexPath indexPath) override;

  std::optional<double> tableViewHeightForRowAtIndexPath(TableView& table,
                                                         IndexPath indexPath) override;
  std::optional<double> tableViewHeightForHeaderInSection(TableView& table, int section) override;
  std::optional<double> tableViewHeightForFooterInSection(TableView& table, int section) override;
  std::shared_ptr<View> tableViewViewForHeaderInSection(TableView& table, int section) override;
  std::shared_ptr<View> tableViewViewForFooterInSection(TableView& table, int section) override;
  void tableViewWillDisplayCell(TableView& table, TableViewCell& cell,
                                IndexPath indexPath) override;
  void tableViewDidSelectRowAtIndexPath(TableView& table, IndexPath indexPath) override;
  void tableViewDidDeselectRowAtIndexPath(TableView& table, IndexPath indexPath) override;
  void tableViewAccessoryButtonTappedForRowWithIndexPath(TableView& table,
                                                         IndexPath indexPath) override;
  void scrollViewDidScroll(ScrollView& scrollView) override;
};

}  // namespace ui
