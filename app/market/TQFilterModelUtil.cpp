/*
 * Fills a market filter with values and the texts shown for them, from one of two sources.
 * initWithJson builds a new filter from a dictionary and looks the texts up in the configured
 * value lists. convertFromAttentionModel writes a subscription's conditions into a filter the
 * caller holds, naming ids from the stored catalogue tables and wording ranges itself. Both reach
 * most fields by name through the constant tables here, and the text of a field goes under the
 * same name with "Text" added.
 */
#include "app/market/TQFilterModelUtil.h"

#include <optional>
#include <string>
#include <string_view>

#include "app/catalogue/TQCarFilterModels.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/ConfigValues.h"
#include "app/records/TQCarAttenModel.h"
#include "app/records/TQFilterModel.h"
#include "platform/base/value.h"

namespace {

// Display texts that are the entry of a value list at the field's integer value.
struct IndexedText {
  // The field's value is a position counted from 0 in the named list: a sourceid of 2 reads the
  // third entry of "Sources".
  std::string_view field;
  std::string_view list;
};
constexpr IndexedText kIndexedTexts[] = {{"priceregion", "Prices"},
                                         {"mileageregion", "Mileages"},
                                         {"registeageregion", "Registeageregions"},
                                         {"sourceid", "Sources"},
                                         {"gearboxid", "Gearbox"},
                                         {"dealertype", "state"}};

std::optional<std::string> entryAt(const base::Json& list, long long index) {
  // The check runs on the signed number before the cast, since a negative index would turn into a
  // huge size_t. With five entries 4 is the last index accepted; 5 and -1 give no text.
  if (!list.is_array() || index < 0 || index >= static_cast<long long>(list.size()))
    return std::nullopt;
  const auto& entry = list[static_cast<size_t>(index)];
  if (!entry.is_string()) return std::nullopt;
  return entry.get<std::string>();
}

// A level id is not a position, so the entries are searched for the one whose "Value" equals it as
// a text; the first match wins.
std::optional<std::string> levelName(const base::Json& levels, const std::string& levelid) {
  if (!levels.is_array()) return std::nullopt;
  for (const auto& entry : levels) {
    if (base::stringValue(base::member(entry, "Value")) == levelid)
      return base::stringValue(base::member(entry, "Name"));
  }
  return std::nullopt;
}

// Zero counts as unset here: a condition at 0 or below is skipped and the filter keeps what it
// had.
bool positive(const base::Json& value) {
  return !base::isAbsentOrNull(value) && base::integerValue(value) >= 1;
}

bool nonEmptyText(const base::Json& value) {
  return !base::isAbsentOrNull(value) && !base::stringValue(value).empty();
}

std::string textKey(std::string_view field) { return std::string(field) + "Text"; }

// Brand, series and model version: the id, and the catalogue's name for it when it has one.
struct CatalogueCondition {
  std::string_view field;
  std::string_view table;
  std::string_view column;
  // A plain function pointer is enough because the lambdas in the table capture nothing, and it
  // lets the table be constexpr.
  std::optional<std::string> (*name)(const base::Json& row);
};
constexpr CatalogueCondition kCatalogueConditions[] = {
    {"brandid", "CarBrand", "BrandId",
     [](const base::Json& row) { return TQCarBrandModel::initWithJson(row)->name; }},
    {"seriesid", "CarSeries", "SeriesId",
     [](const base::Json& row) { return TQCarSeriesModel::initWithJson(row)->name; }},
    {"specid", "CarSpec", "SpecId",
     [](const base::Json& row) { return TQCarSpecModel::initWithJson(row)->name; }},
};

struct RangeWording {
  std::string_view field;
  std::string_view below, above, between;  // after the number(s): "万以下", "万以上", "万"
};
constexpr RangeWording kRangeWordings[] = {{"mileageregion", "万以下", "万以上", "万"},
                                           {"registeageregion", "年以下", "年以上", "年"}};

// "0-3" reads "3万以下", "5-0" "5万以上", "3-6" "3-6万"; anything else has no wording.
std::optional<std::string> rangeText(const std::string& range, const RangeWording& wording) {
  const size_t dash = range.find('-');
  // Exactly one dash is required before a number is read: "5", "1-3-5" and "3--5" all have no
  // wording.
  if (dash == std::string::npos || range.find('-', dash + 1) != std::string::npos)
    return std::nullopt;
  const long long low = base::integerValueOfText(range.substr(0, dash));
  const long long high = base::integerValueOfText(range.substr(dash + 1));
  if (low == 0 && high >= 1) return std::to_string(high) + std::string(wording.below);
  if (low >= 1 && high == 0) return std::to_string(low) + std::string(wording.above);
  if (low >= 1 && high >= 1)
    return std::to_string(low) + "-" + std::to_string(high) + std::string(wording.between);
  // "0-0" ends here: neither end sets a limit, so there is nothing to word.
  return std::nullopt;
}

// Conditions taken over as texts, and as numbers, when they are 1 or more.
constexpr std::string_view kFilterTextConditions[] = {
    "levelid", "color", "countryid", "countrytype", "powertrain", "structure", "isnewcar", "ispic"};
constexpr std::string_view kNumberConditions[] = {"gearboxid", "sourceid", "haswarranty",
                                                  "extrepair"};

}  // namespace

std::shared_ptr<TQFilterModel> TQFilterModelUtil::initWithJson(const base::Json& json) {
  if (!json.is_object()) return std::make_shared<TQFilterModel>();
  auto filter = TQFilterModel::filterWithRequestKeys(json, true);
  filter->isMulti = true;
  const base::Json values = ConfigValues::filterValues();
  for (const auto& text : kIndexedTexts) {
    const long long index = base::integerValue(filter->valueForKey(text.field));
    auto entry = entryAt(base::member(values, text.list), index);
    // Without an entry the text is set to absent rather than skipped, so that no earlier text
    // stays beside a value the list does not know.
    filter->setValueForKey(textKey(text.field), entry ? base::Json(*entry) : base::absent());
  }
  // Two kinds of empty: without a level id the text is "", with an id that "Levels" does not hold
  // it is unset.
  filter->levelidText = filter->levelid
                            ? levelName(base::member(values, "Levels"), *filter->levelid)
                            : std::optional<std::string>("");
  return filter;
}

void TQFilterModelUtil::convertFromAttentionModel(TQFilterModel& filter,
                                                  const TQCarAttenModel& attention) {
  for (const auto& condition : kCatalogueConditions) {
    const base::Json id = attention.valueForKey(condition.field);
    if (!positive(id)) continue;
    const std::string text = base::stringValue(id);
    filter.setValueForKey(condition.field, text);
    auto rows = TQCacheManager::selectFrome(std::string(condition.table),
                                            std::string(condition.column), text);
    // The lookup may bring null or no rows. Then, or when the first row has no name, the id alone
    // is written and the text field is not touched.
    if (rows && !rows->empty()) {
      if (auto name = condition.name(rows->front()))
        filter.setValueForKey(textKey(condition.field), *name);
    }
  }
  // The price has no entry in kRangeWordings, so its range is taken over without a display text.
  if (nonEmptyText(attention.valueForKey("priceregion")))
    filter.priceregion = base::stringValue(attention.valueForKey("priceregion"));
  for (const auto& wording : kRangeWordings) {
    const base::Json range = attention.valueForKey(wording.field);
    if (!nonEmptyText(range)) continue;
    const std::string text = base::stringValue(range);
    filter.setValueForKey(wording.field, text);
    // The range itself is stored even when it cannot be worded. A mileage of "3-6" is stored as
    // "3-6" with the text "3-6万"; "0-0" is stored without setting a text.
    if (auto worded = rangeText(text, wording))
      filter.setValueForKey(textKey(wording.field), *worded);
  }
  // Here the display text is not worked out but copied from the subscription, an absent one
  // included, so value and text come from the same source.
  const auto takeOver = [&](std::string_view field, base::Json value) {
    filter.setValueForKey(field, value);
    filter.setValueForKey(textKey(field), attention.valueForKey(textKey(field)));
  };
  for (auto field : kFilterTextConditions) {
    const base::Json value = attention.valueForKey(field);
    if (positive(value)) takeOver(field, base::stringValue(value));
  }
  // Displacement is tested for content and not for being 1 or more, and goes over as a text
  // without being read as a number.
  if (nonEmptyText(attention.valueForKey("displacement")))
    takeOver("displacement", base::stringValue(attention.valueForKey("displacement")));
  // The same test as for the text conditions, but the filter receives integers here.
  for (auto field : kNumberConditions) {
    const base::Json value = attention.valueForKey(field);
    if (positive(value)) takeOver(field, base::integerValue(value));
  }
  // 0 is a dealer type of its own, which positive() would drop, so just an absent or null one is
  // skipped.
  if (!base::isAbsentOrNull(attention.dealertype))
    takeOver("dealertype", base::integerValue(attention.dealertype));
}
