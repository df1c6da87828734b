// The start-up update of the car catalogue's working copy: the specs the listing platform added
// after the highest one the copy holds, with their series and brands, appended in one transaction.
// Nothing is ever updated or deleted; a new application version starts again from the shipped
// catalogue. Ids are keys of the shipped schema, so a brand or series the copy has already is
// refused by the database while its new series and specs still go in.

#include <nlohmann/json.hpp>

#include "app/core/api/DeviceEndpoints.h"
#include "app/core/network/APIHelper.h"
#include "app/core/network/BaseModel.h"
#include "app/core/storage/KZDatabaseHelper.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/shell/TQConfigProvider.h"
#include "platform/base/value.h"

namespace {

const base::Json& entries(const base::Json& object, std::string_view key) {
  static const base::Json none = base::Json::array();
  const auto& list = base::member(object, key);
  return list.is_array() ? list : none;
}

long long integerOf(const base::Json& object, std::string_view key) {
  return base::integerValue(base::member(object, key));
}

std::string seriesText(const base::Json& object, std::string_view key) {
  return base::stringValue(base::member(object, key));
}

// Each row goes in on its own: a refused one (an id the copy has already) is passed over and the
// rest of the answer still goes in. Within a brand the order is specs, series, brand.
void appendSeries(KZDatabaseHelper& db, const base::Json& series, long long brandId) {
  const long long seriesId = integerOf(series, "seriesid");
  const std::string name = seriesText(series, "seriesname");
  const auto& specs = entries(series, "productlist");
  if (seriesId <= 0 || name.empty() || specs.empty()) return;
  for (const auto& spec : specs) {
    const long long specId = integerOf(spec, "productid");
    std::string specName = seriesText(spec, "productname");
    if (specId <= 0 || specName.empty()) continue;
    db.insertTable("INSERT INTO CarSpec (SpecId, Name, Year, FatherId) VALUES (?, ?, ?, ?)",
                   {specId, std::move(specName), integerOf(spec, "productyear"), seriesId}, false);
  }
  db.insertTable(
      "INSERT INTO CarSeries (SeriesId, Name, FatherId, FactoryId, FactoryName, Orderby) "
      "VALUES (?, ?, ?, ?, ?, ?)",
      {seriesId, name, brandId, integerOf(series, "factoryid"), seriesText(series, "factoryname"),
       integerOf(series, "orderby")},
      false);
}

void appendBrands(const base::Json& result) {
  auto path = TQConfigProvider::cacheConfigDbPathForCars();
  if (!path) return;
  KZDatabaseHelper db(*path);
  if (!db.openOrCreateDatabase()) return;
  db.beginTransaction();
  for (const auto& brand : entries(result, "brandidlist")) {
    const long long brandId = integerOf(brand, "brandid");
    const std::string name = seriesText(brand, "brandname");
    const std::string firstLetter = seriesText(brand, "firstletter");
    const auto& series = entries(brand, "serieslist");
    if (brandId <= 0 || name.empty() || firstLetter.empty() || series.empty()) continue;
    for (const auto& entry : series) appendSeries(db, entry, brandId);
    db.insertTable("INSERT INTO CarBrand (BrandId, Name, FirstLetter, LogoUrl) VALUES (?, ?, ?, ?)",
                   {brandId, name, firstLetter, seriesText(brand, "logourl")}, false);
  }
  db.commitTransaction();
  db.closeDatabase();
}

// The highest spec id of the working copy; 0 when it has none or cannot be read.
long long highestSpecId() {
  auto path = TQConfigProvider::cacheConfigDbPathForCars();
  if (!path) return 0;
  auto rows = KZDatabaseHelper(*path).querryTable("select max(SpecId) from CarSpec");
  if (!rows || rows->empty()) return 0;
  return integerOf(rows->front(), "max(SpecId)");
}

}  // namespace

void TQConfigProvider::updateCarsDB() {
  if (!apiUpdateCar_) apiUpdateCar_ = APIHelper::create();
  apiUpdateCar_->cancel();
  apiUpdateCar_->setFinishBlock(
      [weak = weakSelf()](const APIHelper::Ptr& helper, const std::optional<base::Error>& error) {
        if (!weak.lock() || error || helper->data().empty()) return;
        const auto envelope = BaseModel::initWithData(helper->data());
        if (envelope.returncode != 0 || base::isAbsentOrNull(envelope.result)) return;
        appendBrands(envelope.result);
      });
  const long long last = highestSpecId();
  api::getNewCars(*apiUpdateCar_, last == 0 ? 1 : last);
}
