// The area of a city, read from the region database shipped with the application.

#include "app/core/session/TQAreaModel.h"
#include "app/core/storage/KZDatabaseHelper.h"

namespace {

bool emptyText(const std::optional<std::string>& text) { return !text || text->empty(); }

}  // namespace

bool TQAreaModel::isNull() const {
  return emptyText(areaid) && emptyText(pid) && emptyText(cid) && emptyText(countyid) &&
         !countyName;
}

std::shared_ptr<TQAreaModel> TQAreaModel::areaModelWithCityid(const std::string& cityid) {
  auto database = KZDatabaseHelper::initWithDbName("ChinaCountry");
  if (!database) return nullptr;
  auto rows = database->querryTable(
      "select a.ProvinceId as pid, a.ProvinceName as pName, a.lat as pLat, a.lng as pLng, "
      "b.CityId as cid, b.CityName as cName, b.lat as cLat, b.lng as cLng "
      "from Province a, City b where a.ProvinceId = b.ProvinceId and b.CityId = ?;",
      {cityid});
  if (!rows || rows->empty()) return nullptr;
  auto area = std::make_shared<TQAreaModel>();
  area->mapJson(rows->front());
  return area;
}
