/*
 * Walks the filter definition tree against the texts a subscription stores, once to mark options
 * for the filter screen and once to collect titles for display. Both walks recurse to the leaves
 * and let the type of the root item decide where a text is looked up and how it is compared.
 * Ranges get a second pass, because a range typed by hand equals no preset leaf. Marking writes
 * into the tree that ConfigValues hands out, while the title walk just reads it. The two source
 * switches have no leaves and are handled outside the walks.
 */
#include "app/buying/TQCarAttenEditing.h"

#include <algorithm>
#include <set>

#include "app/catalogue/TQSelectedCarModel.h"
#include "app/core/session/TQAreaModel.h"
#include "app/core/util/ConfigValues.h"
#include "app/records/TQCarAttenModel.h"
#include "app/records/TQFilterBaseModel.h"
#include "app/records/TQFilterItemModel.h"
#include "platform/base/value.h"

namespace atten_editing {

namespace {

using base::Json;

// One seat-count option's value: its commas are its own, so it is matched whole.
constexpr std::string_view kSeatToken = "8,9,10,11,20";
constexpr const char* kSeatKey = "setcount";
const std::set<std::string, std::less<>> kRangeKeys = {"priceregion", "mileageregion",
                                                       "registeageregion"};
// Pairs the key a range is stored under with the key that customRangeText expects for its wording.
constexpr std::pair<const char*, const char*> kCustomRanges[] = {
    {"priceregion", "CustomPrices"},
    {"mileageregion", "CustomMileages"},
    {"registeageregion", "CustomRegisteageregions"}};

// The type of the root item decides where a leaf's text is found: kSingle and kMultiple use the
// root's key, kOwnKeySingle and kOwnKeyMultiple the leaf's own key. A kSwitch root has no leaves
// and is read directly in filterArrayModelForEditting.
enum Type { kLocationOrBrand = 0, kSingle = 1, kMultiple = 2, kSwitch = 3, kOwnKeyMultiple = 4,
            kOwnKeySingle = 5 };

// Empty pieces are kept: "10,20," gives "10", "20" and "", and an empty text gives one empty
// piece. An option without a value, which is compared as "", can therefore match a stored empty
// text.
std::vector<std::string> split(std::string_view text) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t comma = text.find(','); ; comma = text.find(',', start)) {
    pieces.emplace_back(text.substr(start, comma == std::string_view::npos ? comma : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return pieces;
}

bool contains(const std::vector<std::string>& pieces, const std::string& value) {
  return std::find(pieces.begin(), pieces.end(), value) != pieces.end();
}

// The stored text under `key`, if the subscription keeps one.
std::optional<std::string> stored(const TQCarAttenModel& subscription, std::string_view key) {
  // A value that is not a string, such as a number, counts as not stored, so the option or switch
  // stays as the definition has it.
  const Json& value = base::member(subscription.filterParams, key);
  if (!value.is_string()) return std::nullopt;
  return value.get<std::string>();
}

// Marks the leaf and the item directly above it; items higher up are left as they are.
void select(TQFilterItemModel& leaf, TQFilterItemModel& parent) {
  leaf.selected = 1;
  parent.selected = 1;
}

// Whether the multiple-choice leaf is chosen by the stored text: pieces of the text, and for seat
// counts the token whole with only the pieces before it compared.
bool multipleChoiceSelects(const std::string& text, const std::string& value, bool seats) {
  const auto token = text.find(kSeatToken);
  if (!seats || token == std::string::npos) return contains(split(text), value);
  if (value == kSeatToken) return true;
  if (token == 0) return false;
  // Cuts off the token and the comma before it: for "5,7,8,9,10,11,20" the token starts at 4, so
  // "5,7" is split and "8" does not match. The token == 0 test above keeps token - 1 from wrapping
  // around.
  return contains(split(std::string_view(text).substr(0, token - 1)), value);
}

// The first child of a range root holds the presets and the last one the custom entry, which
// customsDataForRangeModel relies on. A preset without a value is listed as "".
std::vector<std::string> presetValues(const TQFilterItemModel& root) {
  std::vector<std::string> values;
  if (root.items.empty()) return values;
  for (const auto& option : root.items.front()->items) values.push_back(option->value.value_or(""));
  return values;
}

}  // namespace

std::shared_ptr<TQAreaModel> areaModelForEditting(const TQCarAttenModel& subscription) {
  auto area = std::make_shared<TQAreaModel>();
  // Keeps an absent or null id unset instead of turning it into text.
  const auto number = [](const Json& value) -> std::optional<std::string> {
    if (base::isAbsentOrNull(value)) return std::nullopt;
    return base::stringValue(value);
  };
  area->pid = number(subscription.pid);
  area->cid = number(subscription.cid);
  area->areaid = number(subscription.areaid);
  area->pName = subscription.province;
  area->cName = subscription.city;
  area->areaName = subscription.areaname;
  return area;
}

std::shared_ptr<TQSelectedCarModel> carModelForEditting(const TQCarAttenModel&) {
  return std::make_shared<TQSelectedCarModel>();
}

void enumerateSubItemsOfRootItem(const TQCarAttenModel& subscription, const TQFilterItemModel& root,
                                 TQFilterItemModel& parent) {
  const std::string rootKey = root.key.value_or("");
  for (const auto& child : parent.items) {
    if (!child->items.empty()) {
      // The root is passed down unchanged, because its key and type govern leaves at any depth;
      // the child becomes the parent that select marks.
      enumerateSubItemsOfRootItem(subscription, root, *child);
      continue;
    }
    const std::string value = child->value.value_or("");
    switch (root.itemType()) {
      case kLocationOrBrand:
        if (child->key == "location") {
          // Fills the children of this placeholder, not the list being looped over, so the loop's
          // iterators stay valid. The return leaves the siblings after it unvisited.
          child->items = TQAreaModel::selectedAreaFilterItemModelFromAreaModel(
              *areaModelForEditting(subscription), *child);
          return;
        }
        if (child->key == "brand") {
          child->items = TQSelectedCarModel::selectedCarFilterItemModelFromCarModel(
              *carModelForEditting(subscription), *child);
          return;
        }
        break;
      case kSingle:
      case kOwnKeySingle: {
        const auto key = root.itemType() == kSingle ? rootKey : child->key.value_or("");
        // A missing text is an empty optional and equals no value, not even "", so an option
        // without a value is chosen just when an empty text is really stored.
        if (stored(subscription, key) == value) select(*child, parent);
        break;
      }
      case kMultiple:
      case kOwnKeyMultiple: {
        const bool own = root.itemType() == kOwnKeyMultiple;
        const auto text = stored(subscription, own ? child->key.value_or("") : rootKey);
        // The seat token applies when the text comes from the root's key "setcount"; a leaf with
        // its own key is compared piece by piece.
        if (text && multipleChoiceSelects(*text, value, !own && rootKey == kSeatKey))
          select(*child, parent);
        break;
      }
      default:
        break;
    }
  }
}

void customsDataForRangeModel(const TQCarAttenModel& subscription, TQFilterItemModel& root) {
  const auto range = stored(subscription, root.key.value_or(""));
  // A range that equals a preset was already marked by the walk, so the custom entry is filled
  // just for the others. With presets "0-5" and "5-10", a stored "3-7" goes to the custom entry
  // and "5-10" does not.
  if (!range || root.items.empty() || contains(presetValues(root), *range)) return;
  auto& custom = *root.items.back();
  for (const auto& option : custom.items) {
    option->value = *range;
    option->selected = 1;
  }
  custom.selected = 1;
}

FilterItems filterArrayModelForEditting(const TQCarAttenModel& subscription) {
  auto definition = ConfigValues::separateFilterDefinition();
  FilterItems groups = definition ? definition->filter : FilterItems{};
  for (const auto& group : groups) {
    for (const auto& root : group->items) {
      if (!root->items.empty()) {
        enumerateSubItemsOfRootItem(subscription, *root, *root);
        if (root->itemType() == kSingle && kRangeKeys.contains(root->key.value_or("")))
          customsDataForRangeModel(subscription, *root);
        continue;
      }
      if (root->itemType() != kSwitch) continue;
      const std::string key = root->key.value_or("");
      // Gives the stored value that means off for the two known switches; other switches have none
      // and keep the state from the definition.
      const char* off = key == "dealertype" ? "9" : key == "ispic" ? "1" : nullptr;
      const auto value = off ? stored(subscription, key) : std::nullopt;
      if (!value) continue;
      // A stored "9" (on sale only) or "1" (with photos only) turns off the switch that lets the
      // others in.
      root->selected = *value == off ? 0 : 1;
      // The group is marked just when the switch is on, so a stored "9" or "1" does not make it
      // look chosen.
      if (*value != off) group->selected = 1;
    }
  }
  return groups;
}

void enumerateSubItemsOfRootItem(const TQCarAttenModel& subscription, const TQFilterItemModel& root,
                                 const TQFilterItemModel& parent, std::vector<std::string>& titles) {
  const std::string rootKey = root.key.value_or("");
  for (const auto& child : parent.items) {
    if (!child->items.empty()) {
      enumerateSubItemsOfRootItem(subscription, root, *child, titles);
      continue;
    }
    const std::string value = child->value.value_or("");
    const std::string title = child->title.value_or("");
    const auto type = root.itemType();
    if (type != kSingle && type != kOwnKeySingle && type != kMultiple && type != kOwnKeyMultiple)
      continue;
    // Same choice of key as in the marking walk; the two must change together or the titles will
    // disagree with the options marked.
    const std::string key = type == kSingle || type == kMultiple ? rootKey : child->key.value_or("");
    const auto text = stored(subscription, key);
    if (!text) continue;
    if (type == kSingle || type == kOwnKeySingle) {
      if (*text == value) titles.push_back(title);
      continue;
    }
    // Splitting would break this option's value into five pieces that cannot equal it, so the
    // token is searched for in the whole text.
    if (type == kMultiple && rootKey == kSeatKey && value == kSeatToken) {
      if (text->find(kSeatToken) != std::string::npos) titles.push_back(title);
      continue;
    }
    for (const auto& piece : split(*text))
      if (piece == value) titles.push_back(title);
  }
}

std::vector<std::string> filterTitlesArrayFromAttentionModel(const TQCarAttenModel& subscription) {
  std::vector<std::string> titles;
  auto definition = ConfigValues::separateFilterDefinition();
  const FilterItems groups = definition ? definition->filter : FilterItems{};
  for (const auto& group : groups) {
    for (const auto& root : group->items) {
      if (root->itemType() != kLocationOrBrand)
        enumerateSubItemsOfRootItem(subscription, *root, *root, titles);
    }
  }
  // Without a definition no option or range titles are added, but the two source titles below
  // still are, so the result is not empty.
  const auto config = definition ? definition->config : nullptr;
  for (const auto& [key, customKey] : kCustomRanges) {
    const auto range = stored(subscription, key);
    if (!range || !config) continue;
    // A range that matches a preset already gave its title in the walk above; adding the custom
    // text as well would show it twice.
    bool preset = false;
    for (const auto& group : groups)
      for (const auto& root : group->items)
        if (root->key == key && contains(presetValues(*root), *range)) preset = true;
    if (!preset) titles.push_back(config->customRangeText(customKey, *range));
  }
  // A missing text differs from "9" and "1", so a subscription without these keys gets the two
  // wider titles.
  titles.push_back(stored(subscription, "dealertype") == "9" ? "在售车源" : "含已售车源");
  titles.push_back(stored(subscription, "ispic") == "1" ? "有图车源" : "含无图车源");
  return titles;
}

std::string filterValueText(const TQCarAttenModel& subscription) {
  std::string text;
  for (const auto& title : filterTitlesArrayFromAttentionModel(subscription))
    text += (text.empty() ? "" : ",") + title;
  return text;
}

}  // namespace atten_editing
