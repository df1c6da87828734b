/*
 * Builds the filter definition from parsed JSON and writes it back in the same shape. The outer
 * model hands "config" to the config model, which hands each range to the range model, while
 * groups and the sort row go to TQFilterItemModel; dictionaryRepresentation walks the same path
 * back. Reading replaces missing parts with empty ones, and writing still checks for null because
 * a model can also be made without the builders.
 */
#include "app/records/TQFilterBaseModel.h"

#include <utility>

#include "app/records/TQFilterItemModel.h"
#include "platform/base/value.h"

QV_DEFINE_MODEL(TQFilterRangeModel)
QV_DEFINE_MODEL(TQFilterConfigModel)
QV_DEFINE_MODEL(TQFilterBaseModel)

namespace {

// Gives a new record in any case, so callers need no null check; a value that is not a dictionary
// leaves the record as constructed.
template <class Record>
std::shared_ptr<Record> recordFrom(const base::Json& value) {
  auto record = std::make_shared<Record>();
  if (value.is_object()) record->mapJson(value);
  return record;
}

using Range = std::shared_ptr<TQFilterRangeModel> TQFilterConfigModel::*;
// Pairs each range field with its key. Building, writing and lookup all loop over this table, so a
// further range has to be entered here to take part in any of them.
constexpr std::pair<Range, std::string_view> kRanges[] = {
    {&TQFilterConfigModel::customPrices, TQFilterConfigModel::kCustomPricesKey},
    {&TQFilterConfigModel::customRegisteageregions, "CustomRegisteageregions"},
    {&TQFilterConfigModel::customMileages, "CustomMileages"}};

// A price of this many ten thousands stands for no upper bound.
constexpr std::string_view kOpenUpperEnd = "65535";

std::string printed(const base::Json& dictionary) {
  return base::dumpJson(dictionary, base::JsonStyle::Pretty);
}

}  // namespace

std::shared_ptr<TQFilterRangeModel> TQFilterRangeModel::modelObjectWithDictionary(
    const base::Json& value) {
  return recordFrom<TQFilterRangeModel>(value);
}

std::string TQFilterRangeModel::description() const { return printed(dictionary()); }

std::shared_ptr<TQFilterConfigModel> TQFilterConfigModel::modelObjectWithDictionary(
    const base::Json& value) {
  auto config = std::make_shared<TQFilterConfigModel>();
  // Ranges are never null, so that readers need not ask: a missing one has no choices.
  for (const auto& [field, key] : kRanges)
    (*config).*field = TQFilterRangeModel::modelObjectWithDictionary(base::member(value, key));
  // A null colour table is treated like a missing one, which keeps "color" out of the dictionary
  // form as well.
  const auto& color = base::member(value, "color");
  if (!base::isAbsentOrNull(color)) config->color = color;
  return config;
}

base::Json TQFilterConfigModel::dictionaryRepresentation() const {
  base::Json dictionary = base::Json::object();
  for (const auto& [field, key] : kRanges) {
    // A config that was not built by modelObjectWithDictionary may hold null ranges; their keys
    // are left out.
    if (const auto& range = this->*field) dictionary[std::string(key)] = range->dictionary();
  }
  if (!color.is_null()) dictionary["color"] = color;
  return dictionary;
}

std::string TQFilterConfigModel::description() const { return printed(dictionaryRepresentation()); }

// Hands out the config's own range object rather than a copy, so a change made through the result
// shows in the config.
std::shared_ptr<TQFilterRangeModel> TQFilterConfigModel::rangeForKey(
    std::string_view customKey) const {
  for (const auto& [field, key] : kRanges) {
    if (key == customKey) return this->*field;
  }
  return nullptr;
}

std::string TQFilterConfigModel::customRangeText(std::string_view customKey,
                                                 const std::string& range) const {
  // An unknown key or a range without a unit adds nothing: "5-10" then stays "5-10".
  auto model = rangeForKey(customKey);
  const std::string unit = model ? model->unit.value_or("") : "";
  const size_t open = range.find(kOpenUpperEnd);
  // The match and everything after it are dropped and the lower bound with its dash is kept. For
  // "5-65535" the match is at 2, "5-" remains, and without a unit the result is "5-100以上". Under
  // another key the same range keeps its 65535.
  if (customKey == kCustomPricesKey && open != std::string::npos)
    return range.substr(0, open) + "100" + unit + "以上";
  return range + unit;
}

std::shared_ptr<TQFilterBaseModel> TQFilterBaseModel::modelObjectWithDictionary(
    const base::Json& value) {
  auto model = std::make_shared<TQFilterBaseModel>();
  // Here config and order stay null, unlike for a dictionary that merely lacks them, so the
  // dictionary form of this model is just an empty "filter" list.
  if (!value.is_object()) return model;
  model->config = TQFilterConfigModel::modelObjectWithDictionary(base::member(value, "config"));
  const auto& groups = base::member(value, "filter");
  if (groups.is_array()) {
    // Dropped elements leave no gap: an array of group, number, group gives two groups at 0 and 1,
    // so positions in filter may differ from those in the definition.
    for (const auto& group : groups) {
      if (group.is_object())
        model->filter.push_back(TQFilterItemModel::modelObjectWithDictionary(group));
    }
  } else if (groups.is_object()) {
    model->filter.push_back(TQFilterItemModel::modelObjectWithDictionary(groups));
  }
  model->order = TQFilterItemModel::modelObjectWithDictionary(base::member(value, "order"));
  model->version = versionOfDefinition(value);
  return model;
}

// The builder takes its version from here too, so a version read ahead of the tree equals the one
// the built model will carry.
std::optional<std::string> TQFilterBaseModel::versionOfDefinition(const base::Json& value) {
  const auto& version = base::member(value, "version");
  if (base::isAbsentOrNull(version)) return std::nullopt;
  return base::stringValue(version);
}

bool TQFilterBaseModel::isSameVersion(const std::optional<std::string>& one,
                                      const std::optional<std::string>& other) {
  // Two absent versions do not match, so a definition without a version never counts as the same
  // as another.
  return one && other && *one == *other;
}

base::Json TQFilterBaseModel::dictionaryRepresentation() const {
  base::Json dictionary = base::Json::object();
  if (config) dictionary["config"] = config->dictionaryRepresentation();
  base::Json groups = base::Json::array();
  // A null group is written as JSON null to hold its place in the list; reading the list back
  // drops it.
  for (const auto& group : filter) groups.push_back(group ? group->dictionary() : base::Json());
  dictionary["filter"] = std::move(groups);
  if (order) dictionary["order"] = order->dictionary();
  if (version) dictionary["version"] = *version;
  return dictionary;
}

std::string TQFilterBaseModel::description() const { return printed(dictionaryRepresentation()); }

std::shared_ptr<TQFilterBaseModel> TQFilterBaseModel::copyWithZone() const {
  auto copy = std::make_shared<TQFilterBaseModel>();
  if (config) copy->config = base::copyModel(*config);
  // Only the list is new, its pointers are shared: adding or removing a group affects one model,
  // but changing a group shows in both.
  copy->filter = filter;
  if (order) copy->order = order->copyWithZone();
  copy->version = version;
  return copy;
}
