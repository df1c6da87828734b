/*
 * Builds the car picker's levels, search hits, request parameters and filter items from catalogue
 * tables and a selection. Both level builders take the same path: the kind of record passed in
 * decides what to load, the rows go through a Grouping, and its sections are put after the
 * unlimited one. One builder reads its rows by SQL; the other walks a JSON list and looks up each
 * id it finds. Nothing about a selection is kept between calls, and the only argument written to
 * is the parent filter item.
 */
#include "app/catalogue/TQSelectedCarModel.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/catalogue/TQCatalogueDatabase.h"
#include "app/records/TQFilterItemModel.h"

QV_DEFINE_MODEL(TQSelectedCarModel)

namespace {

// Missing and empty text count the same. The id "0" of the unlimited rows is not blank, so an
// unlimited brand or series counts as chosen wherever this test is used.
bool blankText(const std::optional<std::string>& text) { return !text || text->empty(); }

// A spec without the field still takes its place between the commas: ids 12, none and 15 give
// "12,,15". The pointers are followed unchecked, so the list must hold no null.
std::string joined(const std::vector<std::shared_ptr<TQYearModel>>& specs,
                   std::optional<std::string> TQYearModel::*field) {
  std::string text;
  for (std::size_t i = 0; i < specs.size(); ++i) {
    if (i > 0) text += ",";
    text += ((*specs[i]).*field).value_or("");
  }
  return text;
}

// Sections in the order their keys first appear.
class Grouping {
 public:
  // Looks through the sections for the key, so rows need not arrive sorted: keys A, B, A give
  // section A with two rows, then section B.
  void add(const std::string& key, std::shared_ptr<base::Model> row) {
    auto found = std::find_if(sections_.begin(), sections_.end(),
                              [&](const TQCarSection& s) { return s.SectionTitle == key; });
    if (found == sections_.end()) {
      sections_.push_back({key, {}});
      // The push may have moved the vector's storage, so the iterator is taken anew from the end.
      found = sections_.end() - 1;
    }
    found->SectionBodyDatas.push_back(std::move(row));
  }
  bool has(const std::string& key) const {
    return std::any_of(sections_.begin(), sections_.end(),
                       [&](const TQCarSection& s) { return s.SectionTitle == key; });
  }
  // Moves the sections out, so the grouping is used up after this call.
  void appendTo(std::vector<TQCarSection>& level) {
    for (auto& section : sections_) level.push_back(std::move(section));
  }

 private:
  std::vector<TQCarSection> sections_;
};

// The unlimited section of the level under `model`; none for a record of another kind.
std::optional<TQCarSection> unlimitedSection(const std::shared_ptr<base::Model>& model) {
  // The unlimited row is always one of the level being opened: a brand for no model, a series
  // under a brand, a spec under a series.
  if (!model) {
    auto brand = std::make_shared<TQBrandModel>();
    brand->BrandId = "0";
    brand->Name = "不限品牌";
    return TQCarSection{"*", {brand}};
  }
  if (std::dynamic_pointer_cast<TQBrandModel>(model)) {
    auto series = std::make_shared<TQSeriesModel>();
    series->SeriesId = "0";
    series->Name = "全部车系";
    return TQCarSection{"", {series}};
  }
  if (std::dynamic_pointer_cast<TQSeriesModel>(model)) {
    auto spec = std::make_shared<TQYearModel>();
    spec->SpecId = "0";
    spec->Name = "全部车型";
    return TQCarSection{"", {spec}};
  }
  return std::nullopt;
}

// Missing text, or text that gives no integer id, becomes 0, so the query runs with FatherId = 0
// instead of failing.
long long integerOf(const std::optional<std::string>& text) {
  return catalogue::integerId(text.value_or("")).value_or(0);
}

// An id of a source list, number or text, as text.
std::string idText(const base::Json& entry, const char* key) {
  // The object test must come first, because a list may hold entries of other kinds; those give
  // empty text.
  if (!entry.is_object() || !entry.contains(key)) return {};
  const auto& id = entry[key];
  if (id.is_string()) return id.get<std::string>();
  if (id.is_number_integer()) return std::to_string(id.get<long long>());
  // A fraction keeps its JSON form: 12.0 becomes "12.0", which does not match an id stored as
  // "12".
  if (id.is_number()) return id.dump();
  return {};
}

// Returns a reference into the entry, which must therefore outlive its use. The static empty array
// lets a missing or wrongly typed list be looped over like an empty one.
const base::Json& listAt(const base::Json& entry, const char* key) {
  static const base::Json none = base::Json::array();
  if (!entry.is_object() || !entry.contains(key) || !entry[key].is_array()) return none;
  return entry[key];
}

std::shared_ptr<TQFilterItemModel> filterItem(const std::optional<std::string>& title,
                                              const std::optional<std::string>& value,
                                              std::optional<std::string> key, long long selected) {
  auto item = std::make_shared<TQFilterItemModel>();
  item->title = title;
  item->value = value;
  item->key = std::move(key);
  item->selected = selected;
  return item;
}

}  // namespace

// Only ids count for brand and series, not names. For specs, one element in the list is enough,
// even if it has no id.
bool TQSelectedCarModel::isNull() const {
  return (!mBrand || blankText(mBrand->BrandId)) && (!mSeries || blankText(mSeries->SeriesId)) &&
         models.empty();
}

std::string TQSelectedCarModel::convertModelIDToString() const {
  return joined(models, &TQYearModel::SpecId);
}

std::string TQSelectedCarModel::convertModelNameToString() const {
  return joined(models, &TQYearModel::Name);
}

base::Json TQSelectedCarModel::selectedCarParamsFromModel(const TQSelectedCarModel& selection) {
  auto params = base::Json::object();
  if (selection.mBrand && !blankText(selection.mBrand->BrandId))
    params["brandid"] = *selection.mBrand->BrandId;
  if (selection.mSeries && !blankText(selection.mSeries->SeriesId))
    params["seriesid"] = *selection.mSeries->SeriesId;
  auto specIds = selection.convertModelIDToString();
  // One spec without an id joins to empty text, so the list being non-empty is not enough to send
  // the key.
  if (!selection.models.empty() && !specIds.empty()) params["specid"] = specIds;
  return params;
}

std::vector<TQCarSection> TQSelectedCarModel::carsBrandArrayWitLimitType(unsigned limitType) {
  // The selection type is read only at the level of specs, so the 1 passed here has no effect on
  // brands.
  return carsArrayWithModel(nullptr, limitType, 1);
}

std::vector<TQCarSection> TQSelectedCarModel::carsArrayWithModel(
    const std::shared_ptr<base::Model>& model, unsigned limitType, unsigned selectionType) {
  std::vector<TQCarSection> level;
  if (limitType < kFirstLimitWithoutUnlimitedRow) {
    if (auto unlimited = unlimitedSection(model)) level.push_back(std::move(*unlimited));
  }
  Grouping groups;
  if (!model) {
    // Sections keep the order in which their keys appear, so sorting the rows by letter is what
    // puts the sections in letter order.
    for (auto& brand : catalogue::recordsOf<TQBrandModel>(
             catalogue::carRows("SELECT * FROM CarBrand ORDER BY FirstLetter")))
      groups.add(brand->FirstLetter.value_or(""), brand);
  } else if (auto brand = std::dynamic_pointer_cast<TQBrandModel>(model)) {
    // Orderby ranks the series, and through them the factories: the factory of the first series
    // gets the first section.
    for (auto& series : catalogue::recordsOf<TQSeriesModel>(
             catalogue::carRows("SELECT * FROM CarSeries WHERE FatherId = ? ORDER BY Orderby",
                                {integerOf(brand->BrandId)})))
      groups.add(series->FactoryName.value_or(""), series);
  } else if (auto series = std::dynamic_pointer_cast<TQSeriesModel>(model)) {
    for (auto& spec : catalogue::recordsOf<TQYearModel>(
             catalogue::carRows("SELECT * FROM CarSpec WHERE FatherId = ? ORDER BY Year DESC",
                                {integerOf(series->SeriesId)}))) {
      // The suffix goes on before grouping, so the section title and the row's own Year agree:
      // "2017" becomes "2017款" in both.
      spec->Year = spec->Year.value_or("") + "款";
      // Must be asked before the spec is added. It holds only for the first spec of a year, so the
      // whole-year row is added once and leads its section.
      if (selectionType == 0 && !groups.has(*spec->Year)) {
        auto wholeYear = std::make_shared<TQYearModel>();
        // For 2017 the name is "2017款 全部". No SpecId is set; the row is tied to its series by
        // FatherId and to its year by Year.
        wholeYear->Name = *spec->Year + " 全部";
        wholeYear->Year = spec->Year;
        wholeYear->FatherId = series->SeriesId;
        groups.add(*spec->Year, wholeYear);
      }
      groups.add(*spec->Year, spec);
    }
  }
  groups.appendTo(level);
  return level;
}

// Both type arguments are ignored here. Unlike the SQL version, this one adds no whole-year rows
// and leaves Year without the suffix.
std::vector<TQCarSection> TQSelectedCarModel::carsArrayWithModel(
    const std::shared_ptr<base::Model>& model, unsigned, unsigned, const base::Json& sourceArray) {
  std::vector<TQCarSection> level;
  if (auto unlimited = unlimitedSection(model)) level.push_back(std::move(*unlimited));
  Grouping groups;
  static const base::Json noEntries = base::Json::array();
  // Both choices are const lvalues, so the reference binds without copying the list. A source that
  // is not an array leaves just the unlimited section.
  const auto& entries = sourceArray.is_array() ? sourceArray : noEntries;
  if (!model) {
    for (const auto& entry : entries) {
      // An id for which the lookup finds no brand is skipped; one listed twice gives two rows.
      if (auto brand = TQBrandModel::brandModelByBrandID(idText(entry, "brandid")))
        groups.add(brand->FirstLetter.value_or(""), brand);
    }
  } else if (auto brand = std::dynamic_pointer_cast<TQBrandModel>(model)) {
    for (const auto& entry : entries) {
      // Ids are compared as text, so the number 33 and the text "33" both match a brand with id
      // "33".
      if (idText(entry, "brandid") != brand->BrandId.value_or("")) continue;
      for (const auto& seriesEntry : listAt(entry, "Serieslist")) {
        if (auto series = TQSeriesModel::seriesModelBySeriesID(idText(seriesEntry, "seriesid")))
          groups.add(series->FactoryName.value_or(""), series);
      }
    }
  } else if (auto series = std::dynamic_pointer_cast<TQSeriesModel>(model)) {
    // The series record is matched by its own id alone, so the series lists of all brands are
    // searched.
    for (const auto& entry : entries) {
      for (const auto& seriesEntry : listAt(entry, "Serieslist")) {
        if (idText(seriesEntry, "seriesid") != series->SeriesId.value_or("")) continue;
        for (const auto& specEntry : listAt(seriesEntry, "Speclist")) {
          if (auto spec = TQYearModel::specModelBySpecID(idText(specEntry, "specid")))
            groups.add(spec->Year.value_or(""), spec);
        }
      }
    }
  }
  groups.appendTo(level);
  return level;
}

std::vector<std::shared_ptr<base::Model>> TQSelectedCarModel::fuzzySearchCar(
    const std::string& keyword) {
  // An empty keyword would become "%%", which matches any name. The keyword is only tested here,
  // not trimmed, so spaces around a word take part in the search.
  if (keyword.find_first_not_of(" \t\r\n") == std::string::npos) return {};
  std::vector<std::shared_ptr<base::Model>> found;
  auto contains = "%" + keyword + "%";
  for (auto& brand : catalogue::recordsOf<TQBrandModel>(
           catalogue::carRows("SELECT * FROM CarBrand WHERE Name LIKE ?", {contains})))
    found.push_back(brand);
  for (auto& series : catalogue::recordsOf<TQSeriesModel>(
           catalogue::carRows("SELECT * FROM CarSeries WHERE Name LIKE ?", {contains})))
    found.push_back(series);
  // Compared with = and not LIKE, so a "%" in the keyword is an ordinary character here.
  auto namedBrands = catalogue::recordsOf<TQBrandModel>(
      catalogue::carRows("SELECT * FROM CarBrand WHERE Name = ? order by BrandId", {keyword}));
  auto namedSeries = catalogue::recordsOf<TQSeriesModel>(
      catalogue::carRows("SELECT * FROM CarSeries WHERE Name = ? order by Orderby", {keyword}));
  // Compares names, not ids, and sees the rows added during the loop below. A series that the LIKE
  // query already found is thus not listed again under its brand.
  auto seriesNamed = [&found](const std::optional<std::string>& name) {
    return std::any_of(found.begin(), found.end(), [&](const std::shared_ptr<base::Model>& row) {
      auto series = std::dynamic_pointer_cast<TQSeriesModel>(row);
      return series && series->Name == name;
    });
  };
  for (const auto& brand : namedBrands) {
    for (auto& series : catalogue::recordsOf<TQSeriesModel>(
             catalogue::carRows("SELECT * FROM CarSeries WHERE FatherId = ? order by Orderby",
                                {integerOf(brand->BrandId)}))) {
      if (!seriesNamed(series->Name)) found.push_back(series);
    }
  }
  for (const auto& series : namedSeries) {
    for (auto& spec : catalogue::recordsOf<TQYearModel>(
             catalogue::carRows("SELECT * FROM CarSpec WHERE FatherId = ? order by SpecId",
                                {integerOf(series->SeriesId)})))
      found.push_back(spec);
  }
  return found;
}

std::vector<std::shared_ptr<TQFilterItemModel>>
TQSelectedCarModel::selectedCarFilterItemModelFromCarModel(const TQSelectedCarModel& selection,
                                                           TQFilterItemModel& parent) {
  // Choosing between an object and a temporary yields a copy, whose life the reference extends to
  // the end of the function. A null brand then reads like one with no fields set.
  const auto& brand = selection.mBrand ? *selection.mBrand : TQBrandModel();
  const auto& series = selection.mSeries ? *selection.mSeries : TQSeriesModel();
  bool hasSpecs = !selection.models.empty();
  // Specs alone are enough to call for a series item, even when the series has no id, because the
  // spec items need a parent to hang from.
  bool hasSeries = hasSpecs || !blankText(series.SeriesId);
  if (!hasSeries && blankText(brand.BrandId)) {
    // Written in both outcomes, so a parent marked by an earlier selection is cleared again.
    parent.selected = 0;
    return {filterItem("不限", std::nullopt, std::nullopt, 0)};
  }
  auto brandItem = filterItem(brand.Name, brand.BrandId, "brand", 1);
  if (hasSeries) {
    auto seriesItem = filterItem(series.Name, series.SeriesId, "Series", 1);
    for (const auto& spec : selection.models)
      seriesItem->items.push_back(filterItem(spec->Name, spec->SpecId, "models", 1));
    brandItem->items.push_back(seriesItem);
  }
  parent.selected = 1;
  return {brandItem};
}

// Only the deepest chosen level shows: a brand with a series and two specs gives two items, both
// specs. The items have no key, and selected stays 0 even for a chosen car.
std::vector<std::shared_ptr<TQFilterItemModel>>
TQSelectedCarModel::selectedCarFilterItemModelFromCarModel(const TQSelectedCarModel& selection) {
  std::vector<std::shared_ptr<TQFilterItemModel>> items;
  for (const auto& spec : selection.models)
    items.push_back(filterItem(spec->Name, spec->SpecId, std::nullopt, 0));
  if (!items.empty()) return items;
  if (selection.mSeries && !blankText(selection.mSeries->SeriesId))
    return {filterItem(selection.mSeries->Name, selection.mSeries->SeriesId, std::nullopt, 0)};
  if (selection.mBrand && !blankText(selection.mBrand->BrandId))
    return {filterItem(selection.mBrand->Name, selection.mBrand->BrandId, std::nullopt, 0)};
  return {filterItem("品牌", std::nullopt, std::nullopt, 0)};
}
