#pragma once
// A row's (or item's) place in a sectioned list: table and collection views speak it. Index paths
// order by section, then row.

#include <compare>
#include <string>

namespace ui {

struct IndexPath {
  int section = 0;
  int row = 0;

  static IndexPath forRow(int row, int section) { return {section, row}; }
  static IndexPath forItem(int item, int section) { return {section, item}; }
  // The collection views' name for the row.
  int item() const { return row; }

  auto operator<=>(const IndexPath&) const = default;
};

// "{section, row}".
std::string toString(const IndexPath& indexPath);

}  // namespace ui
