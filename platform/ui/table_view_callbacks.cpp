/*
 * Forwards a table's data source and delegate calls to std::function slots and gives a neutral
 * answer where the slot is empty. Questions then return std::nullopt, nullptr or 0, and
 * notifications do nothing. The slot is tested at the moment of the call and no answer is kept, so
 * a slot assigned or replaced later takes effect from the next call. Arguments and results pass
 * through unchanged.
 */
#include "platform/ui/table_view_callbacks.h"

namespace ui {
namespace {

// The slot's answer, or "not implemented" when the slot is empty.
template <typename Result, typename Slot, typename... Args>
std::optional<Result> answer(const Slot& slot, Args&&... args) {
  // Calling an empty std::function throws std::bad_function_call, so this test must come first.
  // Callers name Result themselves, since it appears just in the return type and can't be deduced.
  // A slot that returns 0 gives an optional holding 0, which is not the same as no answer.
  if (!slot) return std::nullopt;
  return slot(std::forward<Args>(args)...);
}

}  // namespace

int TableViewCallbacks::tableViewNumberOfRowsInSection(TableView& table, int section) {
  // The plain int leaves no room for "not implemented": an empty slot looks the same as a section
  // without rows.
  return numberOfRowsInSection ? numberOfRowsInSection(table, section) : 0;
}

std::shared_ptr<TableViewCell> TableViewCallbacks::tableViewCellForRowAtIndexPath(
    TableView& table, IndexPath indexPath) {
  return cellForRow ? cellForRow(table, indexPath) : nullptr;
}

std::optional<int> TableViewCallbacks::numberOfSectionsInTableView(TableView& table) {
  return answer<int>(numberOfSections, table);
}

std::optional<std::string> TableViewCallbacks::tableViewTitleForHeaderInSection(TableView& table,
                                                                                int section) {
  // Called directly, not through answer(): the slot already returns an optional, so a filled slot
  // can still decline a title for one section, and the caller sees the same std::nullopt as for an
  // empty slot.
  return titleForHeader ? titleForHeader(table, section) : std::nullopt;
}

std::optional<std::string> TableViewCallbacks::tableViewTitleForFooterInSection(TableView& table,
                                                                                int section) {
  return titleForFooter ? titleForFooter(table, section) : std::nullopt;
}

std::optional<bool> TableViewCallbacks::tableViewCanEditRowAtIndexPath(TableView& table,
                                                                       IndexPath indexPath) {
  return answer<bool>(canEditRow, table, indexPath);
}

void TableViewCallbacks::tableViewCommitEditingStyle(TableView& table,
                                                     TableViewCellEditingStyle style,
                                                     IndexPath indexPath) {
  // respondsToCommitEditingStyle() tests this same slot, so its answer and the effect of this call
  // can't disagree.
  if (commitEditing) commitEditing(table, style, indexPath);
}

std::optional<double> TableViewCallbacks::tableViewHeightForRowAtIndexPath(TableView& table,
                                                                           IndexPath indexPath) {
  return answer<double>(heightForRow, table, indexPath);
}

std::optional<double> TableViewCallbacks::tableViewHeightForHeaderInSection(TableView& table,
                                                                            int section) {
  return answer<double>(heightForHeader, table, section);
}

std::optional<double> TableViewCallbacks::tableViewHeightForFooterInSection(TableView& table,
                                                                            int section) {
  return answer<double>(heightForFooter, table, section);
}

std::shared_ptr<View> TableViewCallbacks::tableViewViewForHeaderInSection(TableView& table,
                                                                          int section) {
  // A slot that returns nullptr for one section is indistinguishable from an empty slot.
  return viewForHeader ? viewForHeader(table, section) : nullptr;
}

std::shared_ptr<View> TableViewCallbacks::tableViewViewForFooterInSection(TableView& table,
                                                                          int section) {
  return viewForFooter ? viewForFooter(table, section) : nullptr;
}

void TableViewCallbacks::tableViewWillDisplayCell(TableView& table, TableViewCell& cell,
                                                  IndexPath indexPath) {
  if (willDisplayCell) willDisplayCell(table, cell, indexPath);
}

void TableViewCallbacks::tableViewDidSelectRowAtIndexPath(TableView& table, IndexPath indexPath) {
  if (didSelectRow) didSelectRow(table, indexPath);
}

void TableViewCallbacks::tableViewDidDeselectRowAtIndexPath(TableView& table, IndexPath indexPath) {
  if (didDeselectRow) didDeselectRow(table, indexPath);
}

void TableViewCallbacks::tableViewAccessoryButtonTappedForRowWithIndexPath(TableView& table,
                                                                           IndexPath indexPath) {
  if (accessoryTapped) accessoryTapped(table, indexPath);
}

void TableViewCallbacks::scrollViewDidScroll(ScrollView& scrollView) {
  if (didScroll) didScroll(scrollView);
}

}  // namespace ui
