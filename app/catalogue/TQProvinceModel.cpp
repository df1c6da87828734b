/*
 * Reads provinces from the region database: the list for a picker, or the one province that
 * matches its own id or that of a city or county within it. The list is cached for the whole
 * process, while the single lookups run a statement on each call.
 */
#include "app/catalogue/TQProvinceModel.h"

#include "app/catalogue/TQCatalogueDatabase.h"

QV_DEFINE_MODEL(TQProvinceModel)

std::vector<std::shared_ptr<TQProvinceModel>> TQProvinceModel::loadModel() {
  // Written once on the main thread, then only read.
  static std::vector<std::shared_ptr<TQProvinceModel>> provinces;
  // Emptiness doubles as the "not loaded" mark, so a failed read is repeated on the next call. The
  // returned vector is a copy whose records are shared with the cache.
  if (provinces.empty()) {
    provinces = catalogue::recordsOf<TQProvinceModel>(catalogue::regionRows(
        "select ProvinceId as PI, ProvinceName as PN, FirstCharacter as FL, lat, lng, "
        "ProvinceSample as NumberPlate from Province where Provinceid not in (820000, 710000, "
        "810000) order by FL;"));
  }
  return provinces;
}

// Unlike loadModel, this applies no exclusion, so 710000, 810000 and 820000 can be found by id.
std::shared_ptr<TQProvinceModel> TQProvinceModel::loadModelByProvinceId(std::int64_t provinceId) {
  return catalogue::firstRecordOf<TQProvinceModel>(catalogue::regionRows(
      "select ProvinceId as PI, ProvinceName as PN, FirstCharacter as FL, lat, lng, "
      "ProvinceSample as NumberPlate from Province where ProvinceId = ?;",
      {static_cast<long long>(provinceId)}));
}

std::shared_ptr<TQProvinceModel> TQProvinceModel::loadModelByCityId(std::int64_t cityId) {
  return catalogue::firstRecordOf<TQProvinceModel>(catalogue::regionRows(
      "select a.ProvinceId as PI, a.ProvinceName as PN, a.FirstCharacter as FL, a.lat, a.lng, "
      "a.ProvinceSample as NumberPlate from Province a, City b "
      "where a.ProvinceId = b.ProvinceId and b.CityId = ?;",
      {static_cast<long long>(cityId)}));
}

// A county row is linked to its city and not directly to a province, so the statement goes through
// City: an absent city row gives null even when the county exists.
std::shared_ptr<TQProvinceModel> TQProvinceModel::loadModelByCountyId(std::int64_t countyId) {
  return catalogue::firstRecordOf<TQProvinceModel>(catalogue::regionRows(
      "select a.ProvinceId as PI, a.ProvinceName as PN, a.FirstCharacter as FL, a.lat, a.lng, "
      "a.ProvinceSample as NumberPlate from Province a, City b, County c "
      "where a.ProvinceId = b.ProvinceId and b.CityId = c.CityId and c.CountyId = ?;",
      {static_cast<long long>(countyId)}));
}
