/*
 * Converts between search parameters and the flat filter, and tells whether a filter is empty, how
 * many conditions it holds and whether two filters match. These methods mostly read fields by name
 * through valueForKey, driven by the key tables below. A new condition therefore takes part only
 * where its name is listed: in the request keys, in one of the condition tables and in one of the
 * comparison tables. The spec lists are kept as comma-joined texts, which the toggling methods
 * take apart and join again.
 */
#include "app/records/TQFilterModel.h"

#include <algorithm>
#include <string_view>

#include "app/records/RecordDescription.h"
#include "platform/base/value.h"

QV_DEFINE_MODEL(TQFilterModel)

namespace {

// What route and search parameters may hold, by the fields' own names, in the order requests
// send them.
constexpr std::string_view kRequestKeys[] = {
    "brandid",       "seriesid",         "specids",    "priceregion", "minprice", "maxprice",
    "mileageregion", "registeageregion", "levelid",    "gearboxid",   "color",    "displacement",
    "countryid",     "countrytype",      "powertrain", "structure",   "sourceid", "haswarranty",
    "extrepair",     "isnewcar",         "dealertype", "ispic"};

// Conditions that count once set to a text of one character or more.
constexpr std::string_view kTextConditions[] = {"priceregion",  "mileageregion", "registeageregion",
                                                "displacement", "countryid",     "isnewcar",
                                                "ispic"};
// Conditions that count once present, whatever they hold.
constexpr std::string_view kPresentConditions[] = {
    "levelid",   "gearboxid", "color",       "countrytype", "powertrain",
    "structure", "sourceid",  "haswarranty", "extrepair",   "dealertype"};
// Any of these set makes one condition together, since they all narrow down the same car.
constexpr std::string_view kCarConditions[] = {"brandid", "seriesid", "specid", "specids"};

// Fields compared as texts (absent differs from empty) and as integers (absent reads -1).
constexpr std::string_view kTextsCompared[] = {"orderName",   "orderId",       "sourceidText",
                                               "brandid",     "seriesid",      "specids",
                                               "priceregion", "mileageregion", "registeageregion",
                                               "levelid",     "displacement",  "countryid",
                                               "isnewcar",    "ispic",         "color",
                                               "countrytype", "powertrain",    "structure"};
// Compared by value because one side may hold a number and the other a text, depending on where
// the filter came from.
constexpr std::string_view kIntegersCompared[] = {"gearboxid", "sourceid", "haswarranty",
                                                  "extrepair", "dealertype"};

bool present(const base::Json& value) { return !base::isAbsentOrNull(value); }

// Only an empty text fails besides an absent value; a number counts even when it is 0.
bool nonEmpty(const base::Json& value) {
  return present(value) && !(value.is_string() && value.get_ref<const std::string&>().empty());
}

long long integerOrNone(const base::Json& value) {
  return present(value) ? base::integerValue(value) : -1;
}

// Empty parts are kept: "3,,5" gives "3", "" and "5", and an empty text gives one empty part, so
// callers deal with empty lists first. For the last part the length computed from npos is huge,
// and substr cuts it at the end of the text.
std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma - start));
    if (comma == std::string::npos) return parts;
    start = comma + 1;
  }
}

// Two absent values are equal, and an absent one differs from any present one, even an empty text.
bool sameText(const base::Json& one, const base::Json& other) {
  if (!present(one) || !present(other)) return !present(one) && !present(other);
  return one == other;
}

// Whole entries are compared, so "3" is not found in "35". Toggling "12" in "12,35,12" leaves
// "35"; toggling "35" then makes the list absent rather than empty, so it no longer appears among
// the request parameters.
void toggleInList(std::optional<std::string>& list, const std::string& entry) {
  if (!list || list->empty()) {
    list = entry;
    return;
  }
  auto parts = split(*list);
  const auto kept = std::remove(parts.begin(), parts.end(), entry);
  if (kept == parts.end()) {
    *list += "," + entry;
    return;
  }
  parts.erase(kept, parts.end());
  if (parts.empty()) {
    list.reset();
    return;
  }
  std::string joined = parts.front();
  for (size_t i = 1; i < parts.size(); ++i) joined += "," + parts[i];
  list = std::move(joined);
}

}  // namespace

std::shared_ptr<TQFilterModel> TQFilterModel::filterWithRequestKeys(const base::Json& json,
                                                                    bool withSpecid) {
  auto filter = std::make_shared<TQFilterModel>();
  if (!json.is_object()) return filter;
  // Mapping goes through a reduced dictionary so that other keys of the input, such as display
  // texts or the sort order, cannot reach the filter; null values are left out too.
  base::Json taken = base::Json::object();
  for (auto key : kRequestKeys) {
    const auto& value = base::member(json, key);
    if (present(value)) taken[std::string(key)] = value;
  }
  if (withSpecid && present(base::member(json, "specid")))
    taken["specid"] = base::member(json, "specid");
  filter->mapJson(taken);
  return filter;
}

base::Json TQFilterModel::filterParams() const {
  base::Json params = base::Json::object();
  for (auto field : kRequestKeys) {
    // The market lists show cars on sale, whatever the filter holds.
    if (field == "dealertype") {
      params["dealertype"] = "9";
      continue;
    }
    // The single specid is not among the request keys, so the "specid" sent comes from specids
    // alone.
    base::Json value = valueForKey(field);
    if (present(value))
      params[field == "specids" ? std::string("specid") : std::string(field)] = std::move(value);
  }
  if (orderId) params["orderby"] = *orderId;
  return params;
}

bool TQFilterModel::isNull() const {
  for (auto name : {"brandid", "orderName", "seriesid", "specid", "specids"}) {
    if (nonEmpty(valueForKey(name))) return false;
  }
  for (auto name : kTextConditions) {
    if (nonEmpty(valueForKey(name))) return false;
  }
  // A sort order makes the filter non-null although it is no condition: with only orderId set,
  // this method gives false while conditionCount gives 0.
  if (present(valueForKey("orderId"))) return false;
  for (auto name : kPresentConditions) {
    if (present(valueForKey(name))) return false;
  }
  return true;
}

// Adds at most 1 for the car, 7 for the text conditions and 10 for those that count by presence.
// Brand "12", series "35", priceregion "5-10" and an empty levelid give 1 + 1 + 1 = 3.
long long TQFilterModel::conditionCount() const {
  long long count = 0;
  for (auto name : kCarConditions) {
    if (nonEmpty(valueForKey(name))) {
      ++count;
      break;
    }
  }
  for (auto name : kTextConditions) count += nonEmpty(valueForKey(name)) ? 1 : 0;
  for (auto name : kPresentConditions) count += present(valueForKey(name)) ? 1 : 0;
  return count;
}

bool TQFilterModel::isEqualToFilter(const TQFilterModel& other) const {
  for (auto name : kTextsCompared) {
    if (!sameText(valueForKey(name), other.valueForKey(name))) return false;
  }
  // The integer comparison below reads an absent source as -1; this check keeps it apart from a
  // source that really holds -1. For the other integer fields the two count as equal.
  if (present(sourceid) != present(other.sourceid)) return false;
  for (auto name : kIntegersCompared) {
    if (integerOrNone(valueForKey(name)) != integerOrNone(other.valueForKey(name))) return false;
  }
  return true;
}

void TQFilterModel::dealWithMultipleSpecid(const std::string& specid) {
  toggleInList(specids, specid);
}

void TQFilterModel::dealWithMultipleSpecText(const std::string& name) {
  toggleInList(specidText, name);
}

std::vector<std::string> TQFilterModel::specidsArray() const {
  // Without this check an empty text would come back as a list with one empty id.
  if (!specids || specids->empty()) return {};
  return split(*specids);
}

std::string TQFilterModel::description() const { return records::describeArchivedFields(*this); }
