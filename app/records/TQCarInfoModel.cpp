/*
 * Builds the market-list item from four sources, each with its own factory, and writes it out
 * again as a dictionary or a log text. Search JSON is the one source whose values are reworked:
 * price and mileage become two-decimal texts, the name is trimmed and the extended warranty may
 * come from another key. The other three factories take over values from an existing record, with
 * at most a change of type or a cut to a prefix. The helpers keep an absent value absent instead
 * of turning it into 0 or an empty text.
 */
#include "app/records/TQCarInfoModel.h"

#include <cstdio>

#include "app/records/RecordDescription.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/records/TQFavoritesCloudModel.h"
#include "app/records/TQFavoritesModel.h"
#include "platform/base/text.h"
#include "platform/base/value.h"

QV_DEFINE_MODEL(TQCarInfoModel)

namespace {

// The list shows prices and mileages with two decimals whatever the answer held: a text that
// starts with no number reads 0.00; an empty text and no value stay as they are.
void toTwoDecimals(base::Json& value) {
  // The number 12 becomes the text "12.00", and the text "8.456" becomes "8.46".
  double number = 0;
  if (value.is_number()) {
    number = value.get<double>();
  } else if (value.is_string() && !value.get_ref<const std::string&>().empty()) {
    number = base::doubleValueOfText(value.get_ref<const std::string&>());
  } else {
    // Null, an empty text, a boolean, an array or an object leaves here unchanged.
    return;
  }
  // Sign, point, two decimals and the closing zero byte bring that to 314 characters at most.
  char text[400];  // room for the largest double's 309 digits
  std::snprintf(text, sizeof text, "%.2f", number);
  value = text;
}

std::optional<std::string> optionalText(const base::Json& value) {
  if (base::isAbsentOrNull(value)) return std::nullopt;
  return base::stringValue(value);
}

// No text gives JSON null, while an empty text stays an empty text.
base::Json jsonText(const std::optional<std::string>& text) {
  return text ? base::Json(*text) : base::Json();
}

// A number only where there is a value: an absent flag stays absent.
base::Json integerOf(const base::Json& value) {
  return base::isAbsentOrNull(value) ? base::Json() : base::Json(base::integerValue(value));
}

}  // namespace

std::shared_ptr<TQCarInfoModel> TQCarInfoModel::initWithJson(const base::Json& json) {
  auto car = std::make_shared<TQCarInfoModel>();
  if (!json.is_object()) return car;
  car->mapJson(json);
  // Without "invoice" the answer's extended warranty stands under "extendedrepair"; its
  // "extrepair" then counts for nothing.
  if (!json.contains("invoice")) {
    // Replaces what mapJson stored: "extrepair" 1 beside "extendedrepair" 2 ends as 2, and
    // "extrepair" 1 alone ends as null. An "invoice" that is present but null still counts as
    // present and leaves the mapped value.
    car->extrepair = base::isAbsentOrNull(base::member(json, "extendedrepair"))
                         ? base::Json()
                         : base::member(json, "extendedrepair");
  }
  toTwoDecimals(car->price);
  if (car->carname) car->carname = base::trimWhitespace(*car->carname);
  toTwoDecimals(car->mileage);
  return car;
}

std::vector<std::shared_ptr<TQCarInfoModel>> TQCarInfoModel::itemsWithList(const base::Json& list) {
  std::vector<std::shared_ptr<TQCarInfoModel>> cars;
  if (!list.is_array()) return cars;
  cars.reserve(list.size());
  // Skipped elements leave no gap, so positions can shift: a car, a null and a car give two items.
  for (const auto& element : list)
    if (element.is_object()) cars.push_back(initWithJson(element));
  return cars;
}

std::shared_ptr<TQCarInfoModel> TQCarInfoModel::initWithFavoriteModel(
    const TQFavoritesModel& favorite) {
  auto car = std::make_shared<TQCarInfoModel>();
  car->publishdate = favorite.publishDate;
  car->price = jsonText(favorite.price);
  car->image = favorite.image;
  car->registrationdate = favorite.registrationDate;
  car->carname = favorite.name;
  car->mileage = jsonText(favorite.mileage);
  // The favourite keeps the id as text, the item as a number; without an id it is null, not 0.
  car->carid =
      favorite.quoteID ? base::Json(base::integerValueOfText(*favorite.quoteID)) : base::Json();
  car->sourceid = integerOf(favorite.isDealer);
  car->isnewcar = integerOf(favorite.isnewcar);
  car->invoice = integerOf(favorite.invoice);
  return car;
}

std::shared_ptr<TQCarInfoModel> TQCarInfoModel::initWithFavoriteCloudModel(
    const TQFavoritesCloudModel& favorite) {
  // Every field of the favourite is a field of the item under the same name.
  auto car = std::make_shared<TQCarInfoModel>();
  // Values are matched by name alone, so a field renamed in one of the two models must be renamed
  // in the other. Price and mileage keep the form the favourite holds.
  car->setValuesForKeys(favorite.dictionary());
  return car;
}

// Run setTextValue on the stock car first: its place names are display twins, which a fresh copy
// lacks, and without them `cname` and `pname` stay absent.
std::shared_ptr<TQCarInfoModel> TQCarInfoModel::initWithCarInfoEditModelModel(
    const TQCarInfoEditModel& stock) {
  auto car = std::make_shared<TQCarInfoModel>();
  car->carid = stock.carid;
  car->carname = stock.carname;
  car->cid = stock.cityid;
  // The place names are display texts of the stock car, read by name wherever it keeps them.
  car->cname = optionalText(stock.valueForKey("cityidText"));
  car->pid = stock.provinceid;
  car->pname = optionalText(stock.valueForKey("provinceidText"));
  car->specid = stock.productid;
  // Text as the stock car holds it, not brought to two decimals.
  car->price = jsonText(optionalText(stock.bookprice));
  // The first address only: "a.jpg,b.jpg" gives "a.jpg". Without a comma find returns npos, and
  // substr then takes the whole text.
  if (stock.thumbimgurls) car->image = stock.thumbimgurls->substr(0, stock.thumbimgurls->find(','));
  car->imageLargeURLs = stock.imgurls;
  // The year; a shorter text is all there is of it.
  if (stock.firstregtime) car->registrationdate = base::utf16Prefix(*stock.firstregtime, 4);
  car->mileage = jsonText(optionalText(stock.drivemileage));
  car->sourceid = stock.carsourceid;
  car->isnewcar = stock.isnewcar;
  // The stock car's own `invoice` is the state of a paper and is not carried over; the item's
  // field of that name means extended warranty.
  car->invoice = stock.extendedrepair;
  car->state = stock.state;
  car->dealertype = stock.state;
  // The item's `isbailcar` stays null for a stock car.
  car->hasDeposit = stock.isbailcar;
  car->sharetimes = stock.sharetimes;
  return car;
}

base::Json TQCarInfoModel::dictionaryRepresentation() const {
  base::Json fields = dictionary();
  // Works on a local copy, so the model keeps these values; erasing a key that is not there does
  // nothing.
  for (const char* key : {"imageLargeURLs", "state", "hasDeposit", "sharetimes"}) fields.erase(key);
  return fields;
}

std::string TQCarInfoModel::description() const {
  // Names are listed by hand in declaration order, so a new field appears in logs only once it is
  // added here.
  return records::describeFields(*this, {"carid",
                                         "carname",
                                         "SeriesName",
                                         "SpecName",
                                         "cid",
                                         "cname",
                                         "pid",
                                         "pname",
                                         "specid",
                                         "pdate",
                                         "publishdate",
                                         "price",
                                         "image",
                                         "registrationdate",
                                         "mileage",
                                         "sourceid",
                                         "isnewcar",
                                         "invoice",
                                         "extrepair",
                                         "haswarranty",
                                         "haswarrantydate",
                                         "creditid",
                                         "state",
                                         "dealertype",
                                         "goodcarofpic",
                                         "isoutsite",
                                         "isNew",
                                         "sharetimes",
                                         "fromtype",
                                         "bailmoney",
                                         "saledealerprice",
                                         "Environmental",
                                         "countrytype",
                                         "isbailcar",
                                         "Seriesid",
                                         "Brandid",
                                         "BrandName",
                                         "offerid",
                                         "tips"});
}
