#include "app/market/TQFilterItemModelUtil.h"

#include <string>

#include "app/records/TQFilterItemModel.h"
#include "platform/base/value.h"

namespace {

constexpr const char* kUnlimited = "不限";

bool chosen(const TQFilterItemModel& item) { return item.selected != 0; }
bool chosenOption(const TQFilterItemModel& option) {
  return chosen(option) && option.title != kUnlimited;
}

// A missing value removes the parameter, as setting nil would.
void put(base::Json& params, const std::optional<std::string>& key,
         const std::optional<std::string>& value) {
  if (!key) return;
  if (value)
    params[*key] = *value;
  else
    params.erase(*key);
}

// Type 4: every chosen option is a parameter of its own key; repeated keys collect their values.
void enumerateMultipleSubKeyItem(const TQFilterItemModel& item, base::Json& params) {
  for (const auto& child : item.items) {
    if (!chosen(*child)) continue;
    if (child->hasItems()) {
      enumerateMultipleSubKeyItem(*child, params);
    } else if (child->title != kUnlimited && child->key) {
      const auto& existing = base::member(params, *child->key);
      const std::string value = child->value.value_or("");
      params[*child->key] =
          existing.is_string() ? existing.get<std::string>() + "," + value : value;
    }
  }
}

void enumerateFilter(const TQFilterItemModel& filter, base::Json& params) {
  switch (filter.itemType()) {
    case 1:  // one value; a later section's choice wins
      for (const auto& section : filter.items) {
        if (!chosen(*section)) continue;
        for (const auto& option : section->items) {
          if (!chosenOption(*option)) continue;
          put(params, filter.key, option->value);
          break;
        }
      }
      break;
    case 5:  // each chosen option under its own key
      for (const auto& section : filter.items) {
        if (!chosen(*section)) continue;
        for (const auto& option : section->items) {
          if (chosenOption(*option)) put(params, option->key, option->value);
        }
      }
      break;
    case 2: {  // the chosen values joined
      std::string joined;
      for (const auto& section : filter.items) {
        if (!chosen(*section)) continue;
        for (const auto& option : section->items) {
          if (chosenOption(*option)) joined += option->value.value_or("") + ",";
        }
      }
      if (!joined.empty() && filter.key) {
        joined.pop_back();
        params[*filter.key] = joined;
      }
      break;
    }
    case 4:
      enumerateMultipleSubKeyItem(filter, params);
      break;
    default:  // pickers (0, 7), switches outside a switch group (3) and 6 send nothing here
      break;
  }
}

}  // namespace

base::Json TQFilterItemModelUtil::dictionaryFilterResultModelFromFilter(const FilterItems& groups) {
  base::Json params = base::Json::object();
  for (const auto& group : groups) {
    if (!group) continue;
    if (group->itemType() == 3) {
      for (const auto& toggle : group->items) {
        if (chosen(*toggle)) put(params, toggle->key, toggle->value);
      }
      continue;
    }
    for (const auto& filter : group->items) enumerateFilter(*filter, params);
  }
  return params;
}
