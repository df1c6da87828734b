#pragma once
// The shipped market filter definition as the filter screens' tests use it: a fresh tree, its rows
// by key, and a tap on an option by title as the option panel would apply it.

#include <memory>
#include <string>

#include "app/core/tests/ShippedConfig.h"
#include "app/core/util/ConfigValues.h"
#include "app/market/TQFilterItemModelUtil.h"
#include "app/records/TQFilterBaseModel.h"
#include "app/records/TQFilterItemModel.h"

namespace markettest {

using FilterItems = TQFilterItemModelUtil::FilterItems;

inline std::shared_ptr<TQFilterItemModel> rowOf(const FilterItems& groups, const std::string& key) {
  for (const auto& group : groups) {
    for (const auto& row : group->items) {
      if (row->key == key) return row;
    }
  }
  return nullptr;
}

// The option of that title below the row (first match, depth first).
inline std::shared_ptr<TQFilterItemModel> optionOf(const TQFilterItemModel& node,
                                                   const std::string& title) {
  for (const auto& child : node.items) {
    if (child->title == title && !child->hasItems()) return child;
    if (auto found = optionOf(*child, title)) return found;
  }
  return nullptr;
}

inline void choose(TQFilterItemModel& row, const std::string& title) {
  if (auto option = optionOf(row, title))
    TQFilterItemModelUtil::selectOptionItem(*option, row, row.itemType());
}

// The custom option of the row confirmed with a range, as the range picker hands it back.
inline void chooseCustom(TQFilterItemModel& row, const std::string& range) {
  auto custom = optionOf(row, "自定义");
  if (!custom) return;
  custom->value = range;
  custom->selected = 1;
  TQFilterItemModelUtil::selectOptionItem(*custom, row, row.itemType());
}

struct ShippedFilter {
  ShippedConfig config;
  FilterItems groups = ConfigValues::separateFilterDefinition()->filter;
  std::shared_ptr<TQFilterItemModel> row(const std::string& key) const {
    return rowOf(groups, key);
  }
};

}  // namespace markettest
