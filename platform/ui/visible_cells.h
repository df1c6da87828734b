#pragma once
// What a table or collection view answers about the cells it shows, kept as a map from index path
// to cell: one place for the queries both views offer.

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/index_path.h"

namespace ui {

template <class Cell>
using VisibleCells = std::map<IndexPath, std::shared_ptr<Cell>>;

// The cell shown at `path`; nullptr when none is.
template <class Cell>
std::shared_ptr<Cell> visibleCellAt(const VisibleCells<Cell>& cells, IndexPath path) {
  auto it = cells.find(path);
  return it == cells.end() ? nullptr : it->second;
}

// The cells shown, in index path order.
template <class Cell>
std::vector<std::shared_ptr<Cell>> visibleCellList(const VisibleCells<Cell>& cells) {
  std::vector<std::shared_ptr<Cell>> list;
  list.reserve(cells.size());
  for (const auto& [path, cell] : cells) list.push_back(cell);
  return list;
}

// The index paths of the cells shown, in order.
template <class Cell>
std::vector<IndexPath> visibleIndexPaths(const VisibleCells<Cell>& cells) {
  std::vector<IndexPath> paths;
  paths.reserve(cells.size());
  for (const auto& [path, cell] : cells) paths.push_back(path);
  return paths;
}

// Where `cell` is shown; absent when it is not one of the cells shown.
template <class Cell>
std::optional<IndexPath> indexPathOfVisibleCell(const VisibleCells<Cell>& cells, const Cell& cell) {
  for (const auto& [path, visible] : cells) {
    if (visible.get() == &cell) return path;
  }
  return std::nullopt;
}

}  // namespace ui
