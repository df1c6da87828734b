#include "app/catalogue/TQCityModel.h"

#include "app/core/storage/KZDatabaseHelper.h"

QV_DEFINE_MODEL(TQCityModel)

namespace {

// The name as a LIKE pattern that matches only itself (with ESCAPE '\').
std::string literalPattern(const std::string& text) {
  std::string pattern;
  for (char c : text) {
    if (c == '%' || c == '_' || c == '\\') pattern += '\\';
    pattern += c;
  }
  return pattern;
}

}  // namespace

std::shared_ptr<TQCityModel> TQCityModel::loadModelByCityName(const std::string& name) {
  auto database = KZDatabaseHelper::initWithDbName("ChinaCountry");
  if (!database) return nullptr;
  auto rows = database->querryTable(
      "select CityId as CI, CityName as CN, lat, lng, FirstCharacter as FL from City "
      "where CityName like ? escape '\\' order by Pinyin;",
      {literalPattern(name)});
  if (!rows || rows->empty()) return nullptr;
  auto city = std::make_shared<TQCityModel>();
  city->mapJson(rows->front());
  return city;
}
