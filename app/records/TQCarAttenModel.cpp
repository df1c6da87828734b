/*
 * Turns one subscription record into typed fields and a dictionary of request conditions, then
 * derives display texts and a condition count from the fields. initWithJson builds filterParams
 * from the raw record, so later changes to the fields, such as those of setAreaValue, do not reach
 * it. setTextValue is a separate step, to be run once the fields are mapped, because it reads them
 * and needs the value lists. A value may be a number or a text, so the tests read it as an integer
 * or as text and seldom look at its JSON type.
 */
#include "app/records/TQCarAttenModel.h"

#include <array>
#include <set>
#include <string_view>
#include <vector>

#include "app/records/RecordDescription.h"
#include "platform/base/value.h"

QV_DEFINE_MODEL(TQCarAttenModel)

namespace {

using base::Json;

// Keys of the record that are not filter conditions.
const std::set<std::string, std::less<>> kNotConditions = {
    "specId", "id",   "seriesId", "Name",   "count",    "province", "seriesyearid", "cid",
    "brandId", "city", "pid",      "areaid", "areaname", "lastdate", "filterParams"};

// A province-level city: `pid` is matched against the record's, and the other two are what a
// record without a city receives.
struct Municipality {
  long long pid;
  long long cid;
  const char* city;
};
constexpr std::array<Municipality, 4> kMunicipalities = {{{110000, 110100, "北京"},
                                                           {120000, 120100, "天津"},
                                                           {310000, 310100, "上海"},
                                                           {500000, 500100, "重庆"}}};

bool hasText(const Json& value) { return !base::stringValue(value).empty(); }

// A missing or null name gives nothing, which lets callers keep the text they had; an empty name
// is still a name.
std::optional<std::string> entryName(const Json& entry) {
  const Json& name = base::member(entry, "Name");
  if (base::isAbsentOrNull(name)) return std::nullopt;
  return base::stringValue(name);
}

// The name of the first entry of `list` whose "Value" has the integer value `value`.
std::optional<std::string> nameOfValue(const Json& list, long long value) {
  if (!list.is_array()) return std::nullopt;
  for (const auto& entry : list) {
    // The first match ends the search even when it has no name, so a later entry with the same
    // value is not tried.
    if (base::integerValue(base::member(entry, "Value")) == value) return entryName(entry);
  }
  return std::nullopt;
}

struct RangeWords {
  const char* below;
  const char* above;
  const char* between;
};

// Words a "low-high" text, where 0 leaves that end open. With the price words "0-5" gives "5万以下",
// "10-0" gives "10万以上" and "5-10" gives "5-10万元". "0-0" gives nothing, and neither does a text
// without exactly one dash.
std::optional<std::string> rangeText(const Json& range, const RangeWords& words) {
  const std::string text = base::stringValue(range);
  const auto dash = text.find('-');
  if (dash == std::string::npos || text.find('-', dash + 1) != std::string::npos)
    return std::nullopt;
  const long long low = base::integerValueOfText(std::string_view(text).substr(0, dash));
  const long long high = base::integerValueOfText(std::string_view(text).substr(dash + 1));
  if (low == 0 && high >= 1) return std::to_string(high) + words.below;
  if (low >= 1 && high == 0) return std::to_string(low) + words.above;
  if (low >= 1 && high >= 1)
    return std::to_string(low) + "-" + std::to_string(high) + words.between;
  return std::nullopt;
}

// An area's id text as a number, or nothing for an empty one.
Json areaNumber(const Json& id) {
  // Null keeps an area that was not picked apart from the number 0.
  return hasText(id) ? Json(base::integerValue(id)) : Json(nullptr);
}

}  // namespace

TQCarAttenModel TQCarAttenModel::initWithJson(const Json& record) {
  TQCarAttenModel model;
  // Set before the early return, so filterParams is an object even when the record is not.
  model.filterParams = Json::object();
  if (!record.is_object()) return model;
  // Only the server's own keys: a record never sets a display text or the conditions. They are
  // left out as the record is copied: taking each out after moved every later key, the square of
  // a record that is mostly texts.
  Json own = Json::object();
  for (const auto& [key, value] : record.items()) {
    // The length test lets a key that is exactly "Text" through; only longer keys with that ending
    // are taken for display texts.
    if (key != "filterParams" && !(key.size() > 4 && key.ends_with("Text"))) own[key] = value;
  }
  model.mapJson(own);
  // Needs the mapped pid and city, so it follows mapJson. A record with pid 110000 and no city
  // gets cid 110100 and "北京", replacing any cid it brought; a province outside the table changes
  // nothing.
  if (!model.city || model.city->empty()) {
    const long long province = base::integerValue(model.pid);
    for (const auto& municipality : kMunicipalities) {
      if (municipality.pid != province) continue;
      model.cid = municipality.cid;
      model.city = municipality.city;
    }
  }
  // Walks the raw record and not the mapped fields, so a condition that has no declared field is
  // carried too.
  for (const auto& [key, value] : record.items()) {
    if (kNotConditions.count(key)) continue;
    const bool keptAsIs = key == "ispic" || key == "dealertype";
    // A text is tested for emptiness only, so "0" stays, while the number 0 is dropped unless its
    // key is kept as it is. The number 3 becomes "3". Booleans, nulls, arrays and objects are
    // passed over.
    if (value.is_string()) {
      if (keptAsIs || !value.get<std::string>().empty()) model.filterParams[key] = value;
    } else if (value.is_number()) {
      const long long number = base::integerValue(value);
      if (keptAsIs || number != 0) model.filterParams[key] = std::to_string(number);
    }
  }
  return model;
}

void TQCarAttenModel::setTextValue(const Json& filterValues) {
  const auto list = [&](const char* name) -> const Json& {
    return base::member(filterValues, name);
  };
  // A position past the list's end names no colour.
  const long long colour = base::integerValue(color);
  const Json& colours = list("FilterColors");
  // The position counts from 1, so colour 1 names entry 0. The lower bound also keeps the
  // subtraction from going negative before the cast to size_t.
  if (colour >= 1 && colours.is_array() && size_t(colour) <= colours.size()) {
    if (auto name = entryName(colours[size_t(colour - 1)])) colorText = name;
  }
  // Each row ties a field to the value list that names it and to the text it fills. The list names
  // do not follow from the field names, so a new condition needs its own row.
  const struct {
    const Json* field;
    const char* list;
    std::optional<std::string>* text;
  } byValue[] = {{&countryid, "County", &countryidText},
                 {&countrytype, "Property", &countrytypeText},
                 {&levelid, "FilterLevels", &levelidText},
                 {&powertrain, "FilterDrive", &powertrainText},
                 {&sourceid, "Source", &sourceidText},
                 {&structure, "Structure", &structureText}};
  for (const auto& rule : byValue) {
    const long long value = base::integerValue(*rule.field);
    if (value < 1) continue;
    if (auto name = nameOfValue(list(rule.list), value)) *rule.text = name;
  }
  // Compared as text, so the spelling must agree: "2.0" does not find an entry whose value is "2".
  // As with the lists above, the first matching entry ends the search, named or not.
  if (hasText(displacement)) {
    const std::string wanted = base::stringValue(displacement);
    const Json& entries = list("Displacement");
    if (entries.is_array()) {
      for (const auto& entry : entries) {
        if (base::stringValue(base::member(entry, "Value")) != wanted) continue;
        if (auto name = entryName(entry)) displacementText = name;
        break;
      }
    }
  }
  const long long gearbox = base::integerValue(gearboxid);
  if (gearbox == 1) gearboxidText = "手动挡";
  if (gearbox == 2) gearboxidText = "自动挡";
  // Each row fires on one exact value, and any other value leaves the target text alone.
  const struct {
    const Json* field;
    long long equal;
    const char* text;
    std::optional<std::string>* target;
  } flags[] = {{&haswarranty, 1, "原厂质保", &haswarrantyText},
               {&extrepair, 1, "延长质保", &extrepairText},
               {&isnewcar, 1, "准新车", &isnewcarText},
               {&dealertype, 9, "只看在售", &dealertypeText},
               {&ispic, 1, "只看有图", &ispicText}};
  for (const auto& flag : flags) {
    if (base::integerValue(*flag.field) == flag.equal) *flag.target = flag.text;
  }
  const struct {
    const Json* field;
    RangeWords words;
    std::optional<std::string>* target;
  } ranges[] = {{&priceregion, {"万以下", "万以上", "万元"}, &priceregionText},
                {&mileageregion, {"万以下", "万以上", "万公里"}, &mileageregionText},
                {&registeageregion, {"年以内", "年以上", "年"}, &registeageregionText}};
  for (const auto& range : ranges) {
    if (auto text = rangeText(*range.field, range.words)) *range.target = text;
  }
}

// Replaces all six area fields together. A key missing from `area` clears its field, an id to null
// and a name to an empty text, so nothing of the previous area remains beside the new one.
void TQCarAttenModel::setAreaValue(const Json& area) {
  const auto name = [&](const char* key) {
    const Json& value = base::member(area, key);
    return hasText(value) ? base::stringValue(value) : std::string();
  };
  areaid = areaNumber(base::member(area, "areaid"));
  areaname = name("areaName");
  pid = areaNumber(base::member(area, "pid"));
  province = name("pName");
  cid = areaNumber(base::member(area, "cid"));
  city = name("cName");
}

// Counts groups of fields. A subscription with brandid 5, seriesid 12 and priceregion "5-10" gives
// 2, because brand and series share one count. The area fields add nothing.
int TQCarAttenModel::conditionsCount() const {
  const auto atLeastOne = [](const Json& value) { return base::integerValue(value) >= 1; };
  int count = 0;
  if (atLeastOne(brandid) || atLeastOne(seriesid) || atLeastOne(specid)) ++count;
  // These four are tested for text, since "0-5" is a condition although its first number is 0.
  for (const Json* text : {&priceregion, &mileageregion, &registeageregion, &displacement})
    count += hasText(*text) ? 1 : 0;
  for (const Json* value : {&levelid, &gearboxid, &color, &countryid, &countrytype, &powertrain,
                            &structure, &sourceid})
    count += atLeastOne(*value) ? 1 : 0;
  if (base::integerValue(haswarranty) == 1 || base::integerValue(extrepair) == 1) ++count;
  if (base::integerValue(isnewcar) == 1) ++count;
  if (base::integerValue(dealertype) == 9) ++count;
  if (atLeastOne(ispic)) ++count;
  return count;
}

// The names are both lookup keys and labels, and their order is the order of the lines. A new
// field shows up only once it is listed here.
std::string TQCarAttenModel::description() const {
  return records::describeFields(
      *this,
      {"Name",           "areaname",         "city",           "province",
       "count",          "attenID",          "areaid",         "pid",
       "cid",            "brandid",          "seriesid",       "specid",
       "priceregion",    "mileageregion",    "registeageregion", "levelid",
       "gearboxid",      "color",            "displacement",   "countryid",
       "countrytype",    "powertrain",       "structure",      "sourceid",
       "haswarranty",    "extrepair",        "isnewcar",       "dealertype",
       "ispic",          "lastdate",         "brandidText",    "seriesidText",
       "specidText",     "priceregionText",  "mileageregionText", "registeageregionText",
       "levelidText",    "gearboxidText",    "colorText",      "displacementText",
       "countryidText",  "countrytypeText",  "powertrainText", "structureText",
       "sourceidText",   "haswarrantyText",  "extrepairText",  "isnewcarText",
       "dealertypeText", "ispicText"});
}
