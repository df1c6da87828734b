/*
 * Holds the car that the edit forms work on: it starts a new car or reads one from a list answer,
 * copies it, writes it as JSON text, and tells whether it is empty or differs from another. Most
 * of this runs over lists of names looked up in the model's fields, so each list decides what one
 * operation sees, and a new field takes part only where it is listed. The salesperson is a nested
 * record that each operation treats apart. create and copyWithZone make sure there is one, while
 * the methods that read it also accept a car without.
 */
#include "app/records/TQCarInfoEditModel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "app/records/RecordDescription.h"
#include "platform/base/clock.h"
#include "platform/base/value.h"

QV_DEFINE_MODEL(TQCarInfoEditModel)

namespace {

using base::Json;

// The server's keys read from one car of a list answer, in reading order; "salesperson" is read
// by the salesperson's own reader.
// clang-format off
constexpr const char* kJsonReadKeys[] = {
    "configs", "vincode", "purposeid", "seriesname", "brandid", "productname", "verifytime",
    "veticaltaxtime", "usercomment", "errortext", "drivemileage", "views", "bookprice", "seriesid",
    "insurancedate", "imgurls", "state", "provinceid", "cityid", "colorid", "productid",
    "firstregtime", "thumbimgurls", "carid", "carname", "brandname", "displacement", "gearbox",
    "isincludetransferfee", "isfixprice", "drivingpermit", "registration", "invoice", "isnewcar",
    "extendedrepair", "qualityassdate", "qualityassmile", "dctionimg", "dctionthumbimg",
    "certificatetype", "isTextReport", "isExtendedrepair", "driverlicenseimage", "isrecommend",
    "isbailcar", "sharetimes", "levelid", "bailmoney", "carsourceid", "fromtype", "validdate",
    "haswarranty", "creditid", "saledealerprice", "issaledealer", "transfercount"};
// clang-format on

// The fields the JSON text carries (under their archive keys), in writing order; "salesperson"
// follows them.
// clang-format off
constexpr const char* kJsonTextFields[] = {
    "vincode", "carid", "isrecommend", "validdateText", "creditid", "haswarranty", "carname",
    "brandid", "seriesid", "productid", "displacement", "gearbox", "isincludetransferfee",
    "bookprice", "pifaprice", "isfixprice", "isSellDealer", "provinceid", "cityid", "drivemileage",
    "purposeid", "colorid", "firstregtime", "verifytime", "veticaltaxtime", "insurancedate",
    "usercomment", "imgurls", "drivingpermit", "registration", "invoice", "qualityassdate",
    "qualityassmile", "dctionimg", "certificatetype", "driverlicenseimage", "isbailcar",
    "sharetimes", "levelid", "bailmoney", "carsourceid", "fromtype"};
// clang-format on

// The salesperson's values that travel with a car and tell two cars apart.
constexpr const char* kSalesKeys[] = {"salesid", "salesname", "salesphone", "salesqq"};

// A car is null while none of these holds a value. An empty text is a value; a number that reads
// as 0 is none for the amounts, and NO is none for the switches.
// clang-format off
constexpr const char* kUnsetWhenAbsent[] = {
    "vincode", "creditid", "isrecommend", "haswarranty", "validdateText", "purposeid", "seriesname",
    "brandid", "productname", "verifytime", "veticaltaxtime", "usercomment", "errortext", "views",
    "seriesid", "insurancedate", "imgurls", "state", "provinceid", "cityid", "colorid", "productid",
    "firstregtime", "thumbimgurls", "carname", "brandname", "displacement", "gearbox",
    "drivingpermit", "registration", "invoice", "certificatetype", "dctionimg", "dctionthumbimg",
    "driverlicenseimage", "isbailcar", "sharetimes", "levelid", "bailmoney", "carsourceid",
    "transfercount", "configs", "fromtype"};
constexpr const char* kUnsetWhenZero[] = {"drivemileage", "bookprice", "pifaprice"};
constexpr const char* kUnsetWhenFalse[] = {
    "isincludetransferfee", "isfixprice", "extendedrepair", "isTextReport", "isExtendedrepair",
    "isSellDealer"};
// clang-format on

// What the forms compare to tell whether leaving would lose an edit. `qualityassmile` is left
// out here: it compares in single precision.
// clang-format off
constexpr const char* kComparedFields[] = {
    "creditid", "haswarranty", "validdateText", "vincode", "purposeid", "seriesname", "brandid",
    "productname", "verifytime", "isrecommend", "veticaltaxtime", "usercomment", "errortext",
    "drivemileage", "views", "bookprice", "pifaprice", "seriesid", "insurancedate", "imgurls",
    "state", "provinceid", "cityid", "colorid", "productid", "firstregtime", "thumbimgurls",
    "carid", "carname", "brandname", "displacement", "gearbox", "isincludetransferfee",
    "isfixprice", "isSellDealer", "drivingpermit", "registration", "invoice", "dctionimg",
    "dctionthumbimg", "certificatetype", "isTextReport", "isExtendedrepair", "qualityassdate",
    "extendedrepair", "driverlicenseimage"};
// clang-format on

const base::ModelInfo& info() { return base::modelInfoOf<TQCarInfoEditModel>(); }

// The fields behind a list of names or keys, resolved once.
template <std::size_t N, class Match>
std::vector<const base::FieldInfo*> fieldsOf(const char* const (&names)[N], Match matches) {
  // The fields come out in the order of the names, which gives the reading and writing order. A
  // name that matches no field is passed over silently, so a misspelt entry shows only as a value
  // that is never read or written.
  std::vector<const base::FieldInfo*> fields;
  for (const char* name : names) {
    for (const base::FieldInfo* field : info().fields()) {
      if (matches(*field, name)) fields.push_back(field);
    }
  }
  return fields;
}

// Resolved on the first call and kept, so reading a long list of cars does not search the field
// table again for each one.
const std::vector<const base::FieldInfo*>& jsonReadFields() {
  static const auto fields = fieldsOf(kJsonReadKeys, [](const base::FieldInfo& f, const char* key) {
    // Matches on the server's key and not on the field's name. Only paths of a single key qualify,
    // because initWithJson looks up just the first key in the car.
    return f.jsonPath.isSingleKey() && f.jsonPath.firstKey() == key;
  });
  return fields;
}

const std::vector<const base::FieldInfo*>& jsonTextFields() {
  // Matches on the field's name, unlike the reader above; json() then writes the value under the
  // field's archive key, which may differ from that name.
  static const auto fields = fieldsOf(
      kJsonTextFields, [](const base::FieldInfo& f, const char* name) { return f.name == name; });
  return fields;
}

// Booleans count as numbers, so a switch held as true equals one that came as 1.
bool isNumeric(const Json& value) { return value.is_number() || value.is_boolean(); }

// Numbers by value (1 equals 1.0), anything else as it is; no value equals only no value.
bool sameValue(const Json& a, const Json& b) {
  // Absence is settled before any value is read, so no value and a number 0 remain different.
  if (base::isAbsent(a) || base::isAbsent(b)) return base::isAbsent(a) && base::isAbsent(b);
  if (isNumeric(a) && isNumeric(b)) return base::doubleValue(a) == base::doubleValue(b);
  return a == b;
}

// Four characters are enough to accept https as well, and substr shortens itself when the text is
// shorter.
bool startsWithHttp(std::string_view text) { return text.substr(0, 4) == "http"; }

}  // namespace

std::shared_ptr<TQCarInfoEditModel> TQCarInfoEditModel::create() {
  auto car = std::make_shared<TQCarInfoEditModel>();
  // The negated time gives a new car a local id below zero. json() writes such an id as 0, while
  // isEqualModel still compares it as it is.
  car->carid = -base::now();
  car->salesPerson = std::make_shared<SalesPersonModel>();
  return car;
}

std::shared_ptr<TQCarInfoEditModel> TQCarInfoEditModel::initWithJson(const Json& car) {
  auto model = std::make_shared<TQCarInfoEditModel>();
  // Anything but an object returns here, before a salesperson is read, which is one reason the
  // methods below test for it.
  if (!car.is_object()) return model;
  for (const base::FieldInfo* field : jsonReadFields()) {
    auto found = car.find(field->jsonPath.firstKey());
    // A key missing from the answer leaves its field at the default; the codec is not called for
    // it.
    if (found != car.end()) field->ops->fromJson(*model, *found);
  }
  // Always one, read from whatever the answer holds (nothing unless it is an object).
  model->salesPerson = SalesPersonModel::initWithJson(base::member(car, "salesperson"));
  return model;
}

std::shared_ptr<TQCarInfoEditModel> TQCarInfoEditModel::copyWithZone() const {
  auto copy = base::copyModel(*this);
  // Code that edits the copy can then reach a salesperson without testing for one. The car being
  // copied stays as it was.
  if (!copy->salesPerson) copy->salesPerson = std::make_shared<SalesPersonModel>();
  return copy;
}

std::string TQCarInfoEditModel::json() const {
  Json object = Json::object();
  for (const base::FieldInfo* field : jsonTextFields()) {
    Json value = field->ops->toJson(*this);
    // A field without a value gives no key at all, whereas an empty text is a value and is
    // written.
    if (base::isAbsent(value)) continue;
    // An id made by create(), say -1700000000, goes out as 0; an id of 0 or more is written
    // unchanged.
    if (field->name == "carid" && base::doubleValue(value) < 0) value = 0;
    object[field->archiveKey] = std::move(value);
  }
  Json sales = Json::object();
  if (salesPerson) {
    for (const char* key : kSalesKeys) {
      Json value = salesPerson->valueForKey(key);
      if (!base::isAbsent(value)) sales[key] = std::move(value);
    }
  }
  // Written even when nothing was collected, so the text has a "salesperson" object in each case.
  object["salesperson"] = std::move(sales);
  return base::dumpJson(object);
}

// The car's own name comes first. Otherwise both series and product are needed: a series with an
// empty product name gives nothing, not half a name.
std::optional<std::string> TQCarInfoEditModel::getCarDisplayName() const {
  auto filled = [](const std::optional<std::string>& text) { return text && !text->empty(); };
  if (filled(carname)) return carname;
  if (filled(seriesname) && filled(productname)) return *seriesname + " " + *productname;
  return std::nullopt;
}

// Goes through the comma-joined list and stops at the first entry that does not begin with "http".
// A web address followed by "photo.jpg" fails at the second entry. No images at all counts as
// done, but an empty entry, as after a trailing comma, does not.
bool TQCarInfoEditModel::isImagesUploadDone() const {
  if (!imgurls || imgurls->empty()) return true;
  std::string_view rest = *imgurls;
  for (;;) {
    const std::size_t comma = rest.find(',');
    // Without a further comma, substr takes all that is left, so the last entry is tested before
    // the next line ends the loop.
    if (!startsWithHttp(rest.substr(0, comma))) return false;
    if (comma == std::string_view::npos) return true;
    rest.remove_prefix(comma + 1);
  }
}

// carid is in none of the three lists, so the id that create() gives does not make a car count as
// filled in.
bool TQCarInfoEditModel::isNull() const {
  for (const char* field : kUnsetWhenAbsent) {
    if (!base::isAbsent(valueForKey(field))) return false;
  }
  for (const char* field : kUnsetWhenZero) {
    // NaN differs from 0, so an amount text that reads as no number counts as a value.
    if (base::doubleValue(valueForKey(field)) != 0) return false;
  }
  for (const char* field : kUnsetWhenFalse) {
    if (base::boolValue(valueForKey(field))) return false;
  }
  if (!salesPerson) return true;
  const SalesPersonModel& sales = *salesPerson;
  // An empty name or phone counts as unset here, unlike the car's own texts, while salesqq counts
  // as soon as it is set.
  return base::isAbsentOrNull(sales.salesid) && !sales.salesqq &&
         (!sales.salesname || sales.salesname->empty()) &&
         (!sales.salesphone || sales.salesphone->empty());
}

bool TQCarInfoEditModel::isEqualModel(const TQCarInfoEditModel& other) const {
  // A field outside the list, such as levelid or sharetimes, can change without making two cars
  // differ.
  for (const char* field : kComparedFields) {
    if (!sameValue(valueForKey(field), other.valueForKey(field))) return false;
  }
  // A mileage text that reads as no number (NaN) equals only another such text.
  auto mile = [](const Json& value) {
    // Converting a double beyond the range of float is undefined, so the number is clamped first;
    // NaN goes round the clamp to reach the test below. Rounding to float makes close numbers
    // equal: 16777217 and 16777216 compare as the same mileage.
    constexpr double kLargest = std::numeric_limits<float>::max();
    const double number = base::doubleValue(value);
    return std::isnan(number) ? number
                              : static_cast<float>(std::clamp(number, -kLargest, kLargest));
  };
  const double mine = mile(qualityassmile);
  const double theirs = mile(other.qualityassmile);
  // NaN is unequal even to itself, so without the second test two cars with the same unreadable
  // text would count as different.
  if (mine != theirs && !(std::isnan(mine) && std::isnan(theirs))) return false;
  // A missing salesperson reads as no value for each key, so its absence is not a difference in
  // itself; only the four values decide.
  auto salesValue = [](const TQCarInfoEditModel& car, const char* key) {
    return car.salesPerson ? car.salesPerson->valueForKey(key) : base::absent();
  };
  for (const char* key : kSalesKeys) {
    if (!sameValue(salesValue(*this, key), salesValue(other, key))) return false;
  }
  return true;
}

std::string TQCarInfoEditModel::description() const {
  // clang-format off
  std::string text = records::describeFields(*this, {
      "vincode", "purposeid", "seriesname", "brandid", "productname", "verifytime",
      "veticaltaxtime", "usercomment", "errortext", "drivemileage", "views", "bookprice",
      "seriesid", "insurancedate", "imgurls", "state", "provinceid", "cityid", "colorid",
      "productid", "firstregtime", "thumbimgurls", "carid", "carname", "brandname", "displacement",
      "gearbox", "isincludetransferfee", "isfixprice", "drivingpermit", "registration", "invoice",
      "isnewcar", "extendedrepair", "qualityassdate", "qualityassmile", "dctionimg",
      "dctionthumbimg", "certificatetype", "isTextReport", "isExtendedrepair", "drivingpermitText",
      "salesPerson", "isbailcar", "sharetimes", "levelid", "bailmoney", "carsourceid", "fromtype"});
  // clang-format on
  // The two the server names otherwise, under its names.
  auto shown = [](const Json& value) {
    return base::isAbsentOrNull(value) ? std::string("(null)") : base::stringValue(value);
  };
  // The first label is joined straight onto the listed fields, so this relies on their text ending
  // in a line break.
  return text + "isselldealer : " + shown(isSellDealer) +
         "\nselldealerprice : " + shown(pifaprice) + "\n";
}
