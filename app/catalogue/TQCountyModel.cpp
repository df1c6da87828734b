/*
 * Looks up counties in the region database, either the list for a city or a single one by its own
 * id.
 */
#include "app/catalogue/TQCountyModel.h"

#include "app/catalogue/TQCatalogueDatabase.h"

QV_DEFINE_MODEL(TQCountyModel)

std::vector<std::shared_ptr<TQCountyModel>> TQCountyModel::loadModelByCityId(std::int64_t cityId) {
  // An empty list means either that the city has no counties or that the read failed; the two
  // cannot be told apart here.
  return catalogue::recordsOf<TQCountyModel>(catalogue::regionRows(
      "select CountyId as countyid, CountyName as countyName, FirstCharacter as FL from County "
      "where CityId = ? order by CountyId;",
      {static_cast<long long>(cityId)}));
}

std::shared_ptr<TQCountyModel> TQCountyModel::loadModelByCountyId(std::int64_t countyId) {
  return catalogue::firstRecordOf<TQCountyModel>(catalogue::regionRows(
      "select CountyId as countyid, CountyName as countyName, FirstCharacter as FL from County "
      "where CountyId = ?",
      {static_cast<long long>(countyId)}));
}
