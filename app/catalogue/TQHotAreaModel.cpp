/*
 * Reads hot-area groups and their members from one table, HotArea, in which a group's id and name
 * repeat on its member rows. Members are first read as TQHotAreaItemModel and then turned into
 * city or province records, so callers can treat them like ordinary places.
 */
#include "app/catalogue/TQHotAreaModel.h"

#include "app/catalogue/TQCatalogueDatabase.h"
#include "app/catalogue/TQCityModel.h"
#include "app/catalogue/TQProvinceModel.h"

QV_DEFINE_MODEL(TQHotAreaModel)
QV_DEFINE_MODEL(TQHotAreaItemModel)

namespace {

// The two member pointers say which fields of Row take the id and the name, as these differ
// between cities and provinces; the initial and the centre have the same names in both.
template <class Row>
std::shared_ptr<Row> placeOf(const TQHotAreaItemModel& member, std::int64_t Row::*id,
                             std::optional<std::string> Row::*name) {
  auto row = std::make_shared<Row>();
  (*row).*id = member.HotItemId;
  (*row).*name = member.HotItemName;
  row->FL = member.FL;
  row->lat = member.lat;
  row->lng = member.lng;
  return row;
}

}  // namespace

std::vector<std::shared_ptr<TQHotAreaModel>> TQHotAreaModel::loadModel() {
  // Written once on the main thread, then only read.
  static std::vector<std::shared_ptr<TQHotAreaModel>> groups;
  // An empty result is not kept as final, so a failed first read is tried again on the next call.
  // Callers get a copy of the vector but share the records in it.
  if (groups.empty()) {
    groups = catalogue::recordsOf<TQHotAreaModel>(catalogue::regionRows(
        "select DISTINCT hotid as HI, hotname as HN, HotType from HotArea order by hotid ASC;"));
  }
  return groups;
}

std::vector<std::shared_ptr<base::Model>> TQHotAreaModel::loadHotItemsByHotId(std::int64_t hotId) {
  std::vector<std::shared_ptr<base::Model>> places;
  for (const auto& member : catalogue::recordsOf<TQHotAreaItemModel>(catalogue::regionRows(
           "select HotItemId, HotItemname, FirstCharacter as FL, lat, lng, HotType from HotArea "
           "where HotId = ? order by HotItemId;",
           {static_cast<long long>(hotId)}))) {
    if (member->HotType != 0)
      places.push_back(placeOf<TQCityModel>(*member, &TQCityModel::CI, &TQCityModel::CN));
    else
      places.push_back(
          placeOf<TQProvinceModel>(*member, &TQProvinceModel::PI, &TQProvinceModel::PN));
  }
  return places;
}

std::vector<std::string> TQHotAreaModel::hotItemIds() {
  std::vector<std::string> ids;
  auto rows = catalogue::regionRows(
      "select HotItemId from HotArea where HotItemId != 0 order by HotItemId;");
  if (!rows) return ids;
  for (const auto& row : *rows) {
    // Values that are not text, and empty texts, are left out of the list.
    if (row.contains("HotItemId") && row["HotItemId"].is_string() &&
        !row["HotItemId"].get<std::string>().empty())
      ids.push_back(row["HotItemId"].get<std::string>());
  }
  return ids;
}

std::shared_ptr<TQHotAreaModel> TQHotAreaModel::loadHotModelByItemId(std::int64_t itemId) {
  return catalogue::firstRecordOf<TQHotAreaModel>(
      catalogue::regionRows("select HotId as HI, HotName as HN from HotArea where HotItemId = ?;",
                            {static_cast<long long>(itemId)}));
}
