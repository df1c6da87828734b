// The areas of the region database shipped with the application. Its row classes belong to the
// catalogue above this layer: they are made by class name and read by field name here.

#include <nlohmann/json.hpp>

#include "app/core/session/TQAreaModel.h"
#include "app/core/storage/KZDatabaseHelper.h"
#include "platform/base/value.h"

namespace {

// The aliases are TQAreaModel's field names, since firstArea() maps a row onto the area by name; a
// renamed field needs its alias renamed too.
constexpr const char* kProvinceAndCityColumns =
    "select a.ProvinceId as pid, a.ProvinceName as pName, a.lat as pLat, a.lng as pLng, "
    "b.CityId as cid, b.CityName as cName, b.lat as cLat, b.lng as cLng";

// None means the database could not be opened; callers treat that like a result without rows.
std::optional<std::vector<KZDatabaseHelper::Row>> regionRows(
    const std::string& sql, const KZDatabaseHelper::Params& params) {
  auto database = KZDatabaseHelper::initWithDbName("ChinaCountry");
  if (!database) return std::nullopt;
  return database->querryTable(sql, params);
}

std::shared_ptr<TQAreaModel> firstArea(const std::string& sql, const std::string& id) {
  // Ids reach the statement only as integers: anything else names no row.
  long long number = 0;
  // std::stoll stops at the first character that is no digit: "110100x" gives 110100 with used at
  // 6 against a size of 7, so the comparison below turns it away. Empty text, text without a
  // leading number and numbers out of range throw instead.
  std::size_t used = 0;
  try {
    number = std::stoll(id, &used);
  } catch (const std::exception&) {
    return nullptr;
  }
  if (used != id.size()) return nullptr;
  auto rows = regionRows(sql, {number});
  // Only the first row counts, so a statement that can match several must order them itself.
  if (!rows || rows->empty()) return nullptr;
  auto area = std::make_shared<TQAreaModel>();
  area->mapJson(rows->front());
  return area;
}

bool isMunicipality(long long provinceId) {
  return provinceId == 110000 || provinceId == 310000 || provinceId == 500000 ||
         provinceId == 120000;
}

void appendRows(std::vector<std::shared_ptr<base::Model>>& found, const char* className,
                const std::optional<std::vector<KZDatabaseHelper::Row>>& rows) {
  if (!rows) return;
  for (const auto& row : *rows) {
    // The row class is known here only by its name; when no object can be made for it, the
    // remaining rows are left out.
    auto record = base::createModel(className);
    if (!record) return;
    record->mapJson(row);
    found.push_back(std::move(record));
  }
}

// The prefix as a LIKE pattern; "%" and "_" in it stay wildcards, as typed.
std::string prefixPattern(const std::string& name) { return name + "%"; }

}  // namespace

// The join needs both rows: a city whose province is not in the table gives null, as an unknown id
// does.
std::shared_ptr<TQAreaModel> TQAreaModel::areaModelWithCityid(const std::string& cityid) {
  return firstArea(
      std::string(kProvinceAndCityColumns) +
          " from Province a, City b where a.ProvinceId = b.ProvinceId and b.CityId = ?;",
      cityid);
}

// Joins three levels, so the county, its city and that city's province must all be present for an
// area to come back.
std::shared_ptr<TQAreaModel> TQAreaModel::areaModelWithCountyid(const std::string& countyid) {
  return firstArea(std::string(kProvinceAndCityColumns) +
                       ", c.CountyId as countyid, c.CountyName as countyName from Province a, City "
                       "b, County c where a.ProvinceId = b.ProvinceId and b.CityId = c.CityId and "
                       "c.CountyId = ?;",
                   countyid);
}

// The order decides the result, as only the first row is used: the city that sorts first by id,
// leaving out the rows with city id 0.
std::shared_ptr<TQAreaModel> TQAreaModel::areaModelWithProvinceid(const std::string& provinceid) {
  return firstArea(std::string(kProvinceAndCityColumns) +
                       " from Province a, City b where a.ProvinceId = b.ProvinceId and b.CityId "
                       "!=0 and a.ProvinceId = ? order by cid;",
                   provinceid);
}

std::shared_ptr<TQAreaModel> TQAreaModel::areaModelWithModel(const base::Model* row) {
  auto area = std::make_shared<TQAreaModel>();
  if (!row) return area;
  if (row->isKindOfClass("TQProvinceModel")) {
    area->setProvinceValueWithModel(*row);
    // The id is read from the row itself, not from area->pid, which already holds it as text.
    long long provinceId = base::integerValue(row->valueForKey("PI"));
    if (isMunicipality(provinceId)) {
      // Adds the first city by id. If the query or the row object fails, the area still comes back
      // with its province level filled.
      auto rows = regionRows(
          "select CityId as CI, CityName as CN, FirstCharacter as FL, lat, lng from City where "
          "ProvinceId = ? order by CityId;",
          {provinceId});
      if (rows && !rows->empty()) {
        auto city = base::createModel("TQCityModel");
        if (city) {
          city->mapJson(rows->front());
          area->setCityValueWithModel(*city);
        }
      }
    }
    return area;
  }
  // dump() prints an integer id as plain digits, such as 110100, which is the form firstArea()
  // accepts. This branch and the county one build the area from the database instead of the given
  // row, and so can return null.
  if (row->isKindOfClass("TQCityModel")) return areaModelWithCityid(row->valueForKey("CI").dump());
  if (row->isKindOfClass("TQCountyModel"))
    return areaModelWithCountyid(row->valueForKey("countyid").dump());
  return area;
}

std::vector<std::shared_ptr<base::Model>> TQAreaModel::fuzzySearchWithName(
    const std::string& name) {
  std::vector<std::shared_ptr<base::Model>> found;
  // An empty name gives the pattern "%", which matches any text, so the search then lists the
  // regions instead of finding none.
  auto prefix = prefixPattern(name);
  // The single bound pattern serves all three comparisons through ?1. Each query sorts only its
  // own rows, and this call coming first is what puts provinces ahead of cities.
  appendRows(found, "TQProvinceModel",
             regionRows("select ProvinceId as PI, ProvinceName as PN, lat, lng, FirstCharacter as "
                        "FL from Province where FirstCharacter like ?1 or ProvinceName like ?1 or "
                        "Pinyin like ?1 order by Pinyin;",
                        {prefix}));
  appendRows(found, "TQCityModel",
             regionRows("select CityId as CI, CityName as CN, lat, lng, FirstCharacter as FL from "
                        "City where (FirstCharacter like ?1 or CityName like ?1 or Pinyin like ?1) "
                        "and CityId not in (110100, 310100, 500100, 120100, 0) order by Pinyin;",
                        {prefix}));
  return found;
}
