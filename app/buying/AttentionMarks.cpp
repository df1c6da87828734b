/*
 * Keeps a list of per-subscription marks in the user defaults and works out how it changes.
 * Reading and changing are separate: load gives a copy, afterList only computes a new list from
 * the one it is handed, and nothing persists until save runs. The clear and remove functions do
 * the whole load, change and save round themselves.
 */
#include "app/buying/AttentionMarks.h"

#include "app/market/TQCarListView.h"
#include "app/records/TQCarAttenModel.h"
#include "platform/base/user_defaults.h"

namespace attention_marks {

namespace {

using base::Json;

bool sameID(const Json& entry, const Json& id) {
  return entry.is_object() && TQCarListView::predicateWithID(base::stringValue(id))(entry);
}

}  // namespace

Json load() {
  Json entries =
      base::UserDefaults::standardUserDefaults().objectForKey(TQCarListView::attentionListKey());
  // Anything stored that is not an array counts as no entries, so callers can loop and append
  // without checking the type.
  return entries.is_array() ? entries : Json::array();
}

void save(const Json& entries) {
  auto& defaults = base::UserDefaults::standardUserDefaults();
  defaults.setObject(entries, TQCarListView::attentionListKey());
  defaults.synchronize();
}

std::optional<size_t> find(const Json& entries, const Json& id) {
  for (size_t index = 0; index < entries.size(); ++index) {
    if (sameID(entries[index], id)) return index;
  }
  return std::nullopt;
}

bool isShown(const Json& id) {
  const Json entries = load();
  const auto index = find(entries, id);
  return index && base::boolValue(base::member(entries[*index], "isShow"));
}

Json afterList(Json entries, const std::vector<TQCarAttenModel>& listed) {
  for (const auto& subscription : listed) {
    const auto index = find(entries, subscription.attenID);
    if (!index) {
      entries.push_back({{"id", subscription.attenID}, {"count", subscription.count},
                         {"isShow", true}});
      continue;
    }
    // This refers into the list, so the new entry is completed, with the old mark and time copied
    // out, before the slot is overwritten below.
    const Json& old = entries[*index];
    // A stored count of 3 with its mark cleared stays cleared when 3 is listed again; 5 or 2 sets
    // it, as a drop also counts as a change.
    const bool sameCount =
        base::integerValue(base::member(old, "count")) == base::integerValue(subscription.count);
    Json entry = {{"id", subscription.attenID},
                  {"count", subscription.count},
                  {"isShow", sameCount ? base::boolValue(base::member(old, "isShow")) : true}};
    const Json& seen = base::member(old, TQCarListView::kLastUpdateKey);
    if (!base::isAbsentOrNull(seen)) entry[TQCarListView::kLastUpdateKey] = seen;
    entries[*index] = std::move(entry);
  }
  return entries;
}

bool clear(const Json& id) {
  Json entries = load();
  const auto index = find(entries, id);
  if (!index) return false;
  entries[*index]["isShow"] = false;
  save(entries);
  return true;
}

void remove(const Json& id) {
  Json entries = load();
  Json kept = Json::array();
  for (const auto& entry : entries) {
    if (!sameID(entry, id)) kept.push_back(entry);
  }
  save(kept);
}

}  // namespace attention_marks
