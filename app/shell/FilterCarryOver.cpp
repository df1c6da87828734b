// Carrying the saved market filter over to a new filter definition: the saved tree becomes request
// parameters, and the parameters choose the options of a fresh tree of the shipped definition.
// Conditions the new definition cannot express fall away; nothing here ever clears a choice.

#include <algorithm>
#include <string_view>

#include "app/catalogue/TQSelectedCarModel.h"
#include "app/core/session/TQAreaModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/market/TQFilterItemModelUtil.h"
#include "app/records/TQFilterBaseModel.h"
#include "app/records/TQFilterItemModel.h"
#include "app/shell/TQConfigProvider.h"
#include "platform/base/value.h"

namespace {

// One option of the seat count that itself holds commas: every count above seven.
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

bool listHolds(std::string_view list, const std::optional<std::string>& value) {
  if (!value) return false;
  size_t start = 0;
  while (true) {
    const size_t comma = list.find(',', start);
    if (list.substr(start, comma - start) == *value) return true;
    if (comma == std::string_view::npos) return false;
    start = comma + 1;
  }
}

void select(TQFilterItemModel& option, TQFilterItemModel& parent) {
  option.selected = 1;
  parent.selected = 1;
}

// Multiple choice: "setcount" may hold the above-seven option beside single counts; only the
// counts before it are matched one by one.
void selectMultiple(const std::string& value, const TQFilterItemModel& root,
                    TQFilterItemModel& option, TQFilterItemModel& parent) {
  const size_t at = root.key == kSeatCountKey ? value.find(kSeatsAboveSeven) : std::string::npos;
  if (at == std::string::npos) {
    if (listHolds(value, option.value)) select(option, parent);
    return;
  }
  if (option.value == kSeatsAboveSeven) {
    select(option, parent);
  } else if (value.size() > kSeatsAboveSeven.size()) {
    std::string_view before = std::string_view(value).substr(0, at);
    if (!before.empty() && before.back() == ',') before.remove_suffix(1);
    if (listHolds(before, option.value)) select(option, parent);
  }
}

// A value outside the presets (the first section) becomes the custom entry (the last section).
void carryCustomRange(TQFilterItemModel& item, const base::Json& params, const char* key) {
  auto value = textParam(params, std::string(key));
  if (!value || item.items.empty()) return;
  const auto& presets = item.items.front()->items;
  if (std::any_of(presets.begin(), presets.end(),
                  [&](const auto& option) { return option->value == *value; }))
    return;
  auto& custom = *item.items.back();
  for (auto& entry : custom.items) {
    entry->value = *value;
    entry->selected = 1;
  }
  custom.selected = 1;
}

}  // namespace

void TQConfigProvider::updateCachedFilterData() {
  const auto params = TQFilterItemModelUtil::dictionaryFilterResultModelFromFilter(
      TQCacheManager::currentMultiFilter().value_or(FilterItems{}));
  TQCacheManager::setCurrentMultiFilter(filterArrayModelForUpdate(params));
}

TQConfigProvider::FilterItems TQConfigProvider::filterArrayModelForUpdate(
    const base::Json& params) {
  // The shipped definition itself: the cached copy may still be the old version's.
  auto groups = TQFilterBaseModel::modelObjectWithDictionary(getFilterFromJsonFile())->filter;
  for (auto& group : groups) {
    for (auto& item : group->items) {
      if (item->hasItems()) {
        enumerateSubItemsOfRootItem(*item, *item, params);
        if (item->itemType() != 1) continue;
        if (item->key == "priceregion") customsDataForPriceModel(*item, params);
        if (item->key == "mileageregion") customsDataForMileageModel(*item, params);
        if (item->key == "registeageregion") customsDataForRegisterAgeModel(*item, params);
        continue;
      }
      if (item->itemType() != 3) continue;
      for (const auto& toggle : kSwitches) {
        if (item->key != toggle.key) continue;
        auto value = textParam(params, item->key);
        if (!value) continue;
        if (*value != toggle.value)
          select(*item, *group);
        else
          item->selected = 0;
      }
    }
  }
  return groups;
}

void TQConfigProvider::enumerateSubItemsOfRootItem(TQFilterItemModel& root,
                                                   TQFilterItemModel& parent,
                                                   const base::Json& params) {
  for (auto& child : parent.items) {
    if (child->hasItems()) {
      enumerateSubItemsOfRootItem(root, *child, params);
      continue;
    }
    switch (root.itemType()) {
      case 0:  // the pickers are rebuilt from what the application holds, not from parameters
        if (child->key == "location") {
          auto area = TQAreaModel::currentArea();
          child->items = TQAreaModel::selectedAreaFilterItemModelFromAreaModel(
              area ? *area : TQAreaModel(), parent);
          return;
        }
        if (child->key == "brand") {
          auto car = std::dynamic_pointer_cast<TQSelectedCarModel>(
              TQCacheManager::currentSelectdCarModel());
          child->items = TQSelectedCarModel::selectedCarFilterItemModelFromCarModel(
              car ? *car : TQSelectedCarModel(), parent);
          return;
        }
        break;
      case 1:
        if (auto value = textParam(params, root.key); value && child->value == *value)
          select(*child, parent);
        break;
      case 2:
        if (auto value = textParam(params, root.key)) selectMultiple(*value, root, *child, parent);
        break;
      case 4:
        if (auto value = textParam(params, child->key); value && listHolds(*value, child->value))
          select(*child, parent);
        break;
      case 5:
        if (auto value = textParam(params, child->key); value && child->value == *value)
          select(*child, parent);
        break;
      default:
        break;
    }
  }
}

void TQConfigProvider::customsDataForPriceModel(TQFilterItemModel& item, const base::Json& params) {
  carryCustomRange(item, params, "priceregion");
}

void TQConfigProvider::customsDataForMileageModel(TQFilterItemModel& item,
                                                  const base::Json& params) {
  carryCustomRange(item, params, "mileageregion");
}

void TQConfigProvider::customsDataForRegisterAgeModel(TQFilterItemModel& item,
                                                      const base::Json& params) {
  carryCustomRange(item, params, "registeageregion");
}
