/*
 * Marks the options of a filter tree that stand for stored parameters, a car and an area.
 * mappedFilterModelArray walks groups and rows: a row with items goes through
 * enumerateSubItemsOfRootItem, which descends to the leaves, and three range rows then get a
 * second pass for values outside the presets; a row without items is handled as a switch. Marks
 * are written into the nodes themselves, while the helper's parameters, car and area are just
 * read, so they must be set before the mapping is called.
 */
#include "app/market/TQFilterModelHelper.h"

#include <algorithm>
#include <string_view>

#include "app/catalogue/TQSelectedCarModel.h"
#include "app/core/session/TQAreaModel.h"
#include "app/core/util/ConfigValues.h"
#include "app/records/TQFilterBaseModel.h"
#include "app/records/TQFilterItemModel.h"

QV_REGISTER_CLASS(TQFilterModelHelper)

namespace {

// One option of the seat count that itself holds commas: every count above seven. It is the last
// of the joined values, as the options are in that order.
constexpr std::string_view kSeatCountKey = "setcount";
constexpr std::string_view kSeatsAboveSeven = "8,9,10,11,20";

struct SwitchDefault {
  std::string_view key;
  std::string_view value;  // what the lists send while the switch is off
};
constexpr SwitchDefault kSwitches[] = {{"dealertype", "9"}, {"ispic", "1"}};

// The parameter's value when it is a text; parameters of other kinds are ignored.
std::optional<std::string> textParam(const base::Json& params,
                                     const std::optional<std::string>& key) {
  if (!key) return std::nullopt;
  const auto& value = base::member(params, *key);
  if (!value.is_string()) return std::nullopt;
  return value.get<std::string>();
}

// Compares whole pieces between commas, so "1" is not found in "10,11". For the list "3,10" and
// the value "10", the first piece "3" differs, start moves to 2 and the rest matches.
bool listHolds(std::string_view list, const std::optional<std::string>& value) {
  if (!value) return false;
  size_t start = 0;
  while (true) {
    const size_t comma = list.find(',', start);
    // On the last piece comma is npos; npos - start is then at least as long as what is left, and
    // substr stops at the end of the list.
    if (list.substr(start, comma - start) == *value) return true;
    if (comma == std::string_view::npos) return false;
    start = comma + 1;
  }
}

void select(TQFilterItemModel& option, TQFilterItemModel& parent) {
  option.selected = 1;
  parent.selected = 1;
}

// Multiple choice: "setcount" may hold the above-seven option after single counts; only the
// counts before it are matched one by one.
void selectMultiple(const std::string& value, const TQFilterItemModel& root,
                    TQFilterItemModel& option, TQFilterItemModel& parent) {
  // Splitting at commas would tear the above-seven option into "8", "9" and so on, none equal to
  // its value, so it is first located as a whole. In "5,7,8,9,10,11,20" it starts at 4; the other
  // options are then sought in the "5,7," before it.
  const size_t at = root.key == kSeatCountKey ? value.find(kSeatsAboveSeven) : std::string::npos;
  if (at == std::string::npos) {
    if (listHolds(value, option.value)) select(option, parent);
    return;
  }
  if (option.value == kSeatsAboveSeven) {
    select(option, parent);
  } else if (value.size() > kSeatsAboveSeven.size()) {
    std::string_view before = std::string_view(value).substr(0, at);
    // A comma left at the end would add an empty last piece, which an option with an empty value
    // would match.
    if (!before.empty() && before.back() == ',') before.remove_suffix(1);
    if (listHolds(before, option.value)) select(option, parent);
  }
}

}  // namespace

std::shared_ptr<TQFilterModelHelper> TQFilterModelHelper::initWithFilterParams(
    base::Json filterParams, std::shared_ptr<TQSelectedCarModel> selectedCar,
    std::shared_ptr<TQAreaModel> area) {
  auto helper = std::make_shared<TQFilterModelHelper>();
  helper->filterParams_ = std::move(filterParams);
  helper->mSelectedCar_ = std::move(selectedCar);
  helper->mArea_ = std::move(area);
  return helper;
}

TQFilterModelHelper::FilterItems TQFilterModelHelper::mappedFilterModelArray() const {
  return mappedFilterModelArray(ConfigValues::separateFilterDefinition()->filter);
}

// The vector is a copy but its pointers are shared, so the caller's own nodes are marked and
// returned.
TQFilterModelHelper::FilterItems TQFilterModelHelper::mappedFilterModelArray(
    FilterItems groups) const {
  for (auto& group : groups) {
    for (auto& row : group->items) {
      if (row->hasItems()) {
        enumerateSubItemsOfRootItem(*row, *row);
        if (row->itemType() != 1) continue;
        if (row->key == "priceregion") customsDataForPriceModel(*row);
        if (row->key == "mileageregion") customsDataForMileageModel(*row);
        if (row->key == "registeageregion") customsDataForRegisterAgeModel(*row);
        continue;
      }
      if (row->itemType() != 3) continue;
      for (const auto& toggle : kSwitches) {
        if (row->key != toggle.key) continue;
        auto value = textParam(filterParams_, row->key);
        if (!value) continue;
        // Any text but the off value switches the row on: "dealertype" at "1" marks the row and
        // its group, at "9" it clears the row alone. Without the parameter the row's mark stays as
        // it is.
        if (*value != toggle.value)
          select(*row, *group);
        else
          row->selected = 0;
      }
    }
  }
  return groups;
}

void TQFilterModelHelper::enumerateSubItemsOfRootItem(TQFilterItemModel& root,
                                                      TQFilterItemModel& parent) const {
  for (auto& child : parent.items) {
    if (child->hasItems()) {
      // The root is passed on unchanged, as its type and key decide how leaves at any depth are
      // matched; the parent moves down so that select marks the direct one.
      enumerateSubItemsOfRootItem(root, *child);
      continue;
    }
    switch (root.itemType()) {
      case 0:  // the pickers' rows stand for the car and the area, not for parameters
        if (child->key == "location") {
          child->items = TQAreaModel::selectedAreaFilterItemModelFromAreaModel(
              mArea_ ? *mArea_ : TQAreaModel(), parent);
          // Ends the walk over this parent's children, so siblings after the filled one are not
          // visited; the loops of the levels above go on.
          return;
        }
        if (child->key == "brand") {
          child->items = TQSelectedCarModel::selectedCarFilterItemModelFromCarModel(
              mSelectedCar_ ? *mSelectedCar_ : TQSelectedCarModel(), parent);
          return;
        }
        break;
      case 1:
        if (auto value = textParam(filterParams_, root.key); value && child->value == *value)
          select(*child, parent);
        break;
      case 2:
        if (auto value = textParam(filterParams_, root.key))
          selectMultiple(*value, root, *child, parent);
        break;
      case 4:
        // Types 4 and 5 look the parameter up under the leaf's own key, types 1 and 2 under the
        // row's, so leaves of one type 4 or 5 row can answer to different parameters.
        if (auto value = textParam(filterParams_, child->key);
            value && listHolds(*value, child->value))
          select(*child, parent);
        break;
      case 5:
        if (auto value = textParam(filterParams_, child->key); value && child->value == *value)
          select(*child, parent);
        break;
      default:
        break;
    }
  }
}

void TQFilterModelHelper::customsDataForPriceModel(TQFilterItemModel& row) const {
  customsData(row, "priceregion");
}

void TQFilterModelHelper::customsDataForMileageModel(TQFilterItemModel& row) const {
  customsData(row, "mileageregion");
}

void TQFilterModelHelper::customsDataForRegisterAgeModel(TQFilterItemModel& row) const {
  customsData(row, "registeageregion");
}

void TQFilterModelHelper::customsData(TQFilterItemModel& row, const char* key) const {
  auto value = textParam(filterParams_, std::string(key));
  if (!value || row.items.empty()) return;
  const auto& presets = row.items.front()->items;
  const bool preset = std::any_of(presets.begin(), presets.end(), [&](const auto& option) {
    return option->value && !option->value->empty() && *option->value == *value;
  });
  // The walk before this call has already chosen a matching preset. With presets "0-3" and "3-5",
  // a stored "4-7" goes on and becomes the value of the last section's entries.
  if (preset) return;
  auto& custom = *row.items.back();
  for (auto& entry : custom.items) {
    entry->value = *value;
    entry->selected = 1;
  }
  custom.selected = 1;
}
