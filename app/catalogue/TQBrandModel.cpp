/*
 * Finds brand, series and spec rows by id and turns them into records. Id texts pass through
 * integerId first and reach the SQL only as bound numbers, so a text that is no integer ends in
 * null or an empty list before a query runs.
 */
#include "app/catalogue/TQBrandModel.h"

#include "app/catalogue/TQCatalogueDatabase.h"

QV_DEFINE_MODEL(TQBrandModel)
QV_DEFINE_MODEL(TQSeriesModel)
QV_DEFINE_MODEL(TQYearModel)

namespace {

template <class Record>
std::shared_ptr<Record> byId(const char* sql, const std::string& id) {
  auto number = catalogue::integerId(id);
  if (!number) return nullptr;
  return catalogue::firstRecordOf<Record>(catalogue::carRows(sql, {*number}));
}

}  // namespace

std::shared_ptr<TQBrandModel> TQBrandModel::brandModelByBrandID(const std::string& brandId) {
  return byId<TQBrandModel>("SELECT * FROM CarBrand where BrandId = ?", brandId);
}

std::shared_ptr<TQSeriesModel> TQSeriesModel::seriesModelBySeriesID(const std::string& seriesId) {
  return byId<TQSeriesModel>("SELECT * FROM CarSeries where SeriesId = ?", seriesId);
}

std::shared_ptr<TQYearModel> TQYearModel::specModelBySpecID(const std::string& specId) {
  return byId<TQYearModel>("SELECT * FROM CarSpec where SpecId = ?", specId);
}

std::vector<std::shared_ptr<TQYearModel>> TQYearModel::carSpecModelArrayBySpecIDs(
    const std::string& specIds) {
  KZDatabaseHelper::Params ids;
  std::string placeholders;
  std::size_t start = 0;
  // With "12,34" the pieces start at 0 and 3, and the next start, 6, exceeds the size 5. The <=
  // also lets an empty list or a trailing comma yield an empty piece.
  while (start <= specIds.size()) {
    auto comma = specIds.find(',', start);
    if (comma == std::string::npos) comma = specIds.size();
    auto id = catalogue::integerId(std::string_view(specIds).substr(start, comma - start));
    if (!id) return {};
    // Grows in step with ids: three ids give "?, ?, ?".
    placeholders += placeholders.empty() ? "?" : ", ?";
    ids.emplace_back(*id);
    start = comma + 1;
  }
  return catalogue::recordsOf<TQYearModel>(
      catalogue::carRows("SELECT * FROM CarSpec where SpecId in (" + placeholders + ")", ids));
}
