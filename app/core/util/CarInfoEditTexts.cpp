/*
 * Turns the raw fields of a sale car into the texts a screen shows and writes them back into the
 * same record. The work is done by `setTextValue`, which reads the value lists once, formats
 * dates, prices and paper states with the small helpers above it, and asks the region database for
 * place names through a cache kept for the whole process. The raw fields it formats are read and
 * not overwritten, `isrecommend` aside, which is why running it again gives the same texts.
 */
#include "app/core/util/CarInfoEditTexts.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <tuple>
#include <vector>

#include "app/core/storage/KZDatabaseHelper.h"
#include "app/core/util/ConfigValues.h"
#include "app/records/TQCarInfoEditModel.h"
#include "platform/base/bundle.h"
#include "platform/base/text.h"
#include "platform/base/value.h"

namespace {

using base::Json;
using Text = std::optional<std::string>;

constexpr const char* kExpired = "已过期";
constexpr const char* kNoRejectReason = "无被退回原因";

bool filledText(const Text& text) { return text && !text->empty(); }

std::string filledOrEmpty(const Text& text) { return filledText(text) ? *text : std::string(); }

// "2015-06" (and "2015-06-01") as "2015年06月"; anything without a "-" gives nothing.
std::string yearMonth(const Text& date) {
  // With "2015-06-01" the dashes are at 4 and 7, so the month is the two characters between them.
  // With "2015-06" there is no second dash: `next` is npos, the length becomes huge and substr
  // cuts it at the end of the text.
  if (!filledText(date)) return {};
  const std::size_t dash = date->find('-');
  if (dash == std::string::npos) return {};
  const std::size_t next = date->find('-', dash + 1);
  return date->substr(0, dash) + "年" + date->substr(dash + 1, next - dash - 1) + "月";
}

// An absent value stays an empty text instead of becoming "0.00", so a price nobody entered
// differs from a price of zero.
std::string twoDecimalsOf(const Json& number) {
  if (base::isAbsentOrNull(number)) return {};
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", base::doubleValue(number));
  return text;
}

// A name given by the dealer wins unchanged. Otherwise the name is put together from the parts
// that are filled, and series and product enter only as a pair: one without the other is left out.
std::string carName(const TQCarInfoEditModel& car) {
  if (filledText(car.carname)) return *car.carname;
  std::string name;
  if (filledText(car.seriesname) && filledText(car.productname))
    name = *car.seriesname + " " + *car.productname;
  if (filledText(car.gearbox)) name += " " + *car.gearbox;
  // "0" stands for no displacement, yet the composed name still shows it.
  if (filledText(car.displacement)) name += " " + *car.displacement + "L";
  return name;
}

// The region database ships with the application and never changes while it runs: each name is
// read once (every list page names the same few places again) and kept per database file.
std::string regionName(const char* sql, long long id, const char* column) {
  // The lock is held across the query too, so two threads asking for the same new place do not
  // both read it. The column name is part of the key because a province and a city may have the
  // same number.
  static std::mutex mutex;
  static std::map<std::tuple<std::string, std::string, long long>, std::string> names;
  auto database = KZDatabaseHelper::initWithDbName("ChinaCountry");
  if (!database || id <= 0) return {};
  std::lock_guard lock(mutex);
  const auto key = std::make_tuple(database->dbPath(), std::string(column), id);
  if (auto known = names.find(key); known != names.end()) return known->second;
  auto rows = database->querryTable(sql, {id});
  if (!rows) return {};  // unreadable now, perhaps not later
  // An id without a row is remembered as an empty name, unlike a failed query, and so is not
  // looked up again.
  std::string name =
      rows->empty() ? std::string()
                    : base::trimWhitespace(base::stringValue(base::member(rows->front(), column)));
  return names.emplace(key, std::move(name)).first->second;
}

}  // namespace

std::string CarInfoEditTexts::paperState(const Json& code) {
  if (base::isAbsentOrNull(code)) return {};
  switch (base::integerValue(code)) {
    case 1:
      return "有";
    case 2:
      return "补办中";
    case 3:
      return "丢失";
    default:
      return {};
  }
}

std::string CarInfoEditTexts::provinceName(long long provinceId) {
  return regionName("select ProvinceName from Province where ProvinceId = ?;", provinceId,
                    "ProvinceName");
}

std::string CarInfoEditTexts::cityName(long long cityId) {
  return regionName("select CityName from City where CityId = ?;", cityId, "CityName");
}

void CarInfoEditTexts::setTextValue(TQCarInfoEditModel& car) {
  setTextValue(car, ConfigValues::filterValues());
}

void CarInfoEditTexts::setTextValue(TQCarInfoEditModel& car, const Json& values) {
  using M = TQCarInfoEditModel;
  const Json& colours = base::member(values, "CarColorsEx");
  const Json& purposes = base::member(values, "CarPurposes");

  std::string purpose;
  const long long purposeIndex = base::integerValue(car.purposeid);
  // Use numbers count from 1 while the list counts from 0: 1 reads `purposes[0]`, and with five
  // uses 5 is the last valid number. The check for a positive number must come before the cast, as
  // a negative one would turn into a huge unsigned value.
  if (purposeIndex > 0 && purposes.is_array() &&
      static_cast<unsigned long long>(purposeIndex) <= purposes.size())
    purpose = base::stringValue(purposes[purposeIndex - 1]);
  car.set(&M::purposeidText, purpose);
  car.set(&M::seriesnameText, filledOrEmpty(car.seriesname));
  car.set(&M::brandnameText, filledOrEmpty(car.brandname));
  car.set(&M::productnameText, filledOrEmpty(car.productname));
  car.set(&M::verifytimeText, yearMonth(car.verifytime));
  std::string tax;
  // The expired mark is a complete text already and gets no "年"; a plain "2016" becomes "2016年".
  if (car.veticaltaxtime == kExpired)
    tax = kExpired;
  else if (filledText(car.veticaltaxtime))
    tax = *car.veticaltaxtime + "年";
  car.set(&M::veticaltaxtimeText, tax);
  car.set(&M::usercommentText, filledOrEmpty(car.usercomment));
  car.set(&M::isrecommend, car.isrecommend.value_or("0"));
  car.set(&M::errortextText, filledText(car.errortext) ? *car.errortext : kNoRejectReason);
  car.set(&M::drivemileageText, twoDecimalsOf(car.drivemileage));
  car.set(&M::viewsText,
          base::isAbsentOrNull(car.views) ? std::string("0") : base::stringValue(car.views));
  car.set(&M::bookpriceText, twoDecimalsOf(car.bookprice));
  car.set(&M::insurancedateText, yearMonth(car.insurancedate));
  car.set(&M::imgurlsText, filledOrEmpty(car.imgurls));
  // A city is named only inside a province.
  const long long province = base::integerValue(car.provinceid);
  car.set(&M::provinceidText, province > 0 ? provinceName(province) : std::string());
  const long long city = base::integerValue(car.cityid);
  car.set(&M::cityidText, province > 0 && city > 0 ? cityName(city) : std::string());
  std::string colour;
  if (!base::isAbsentOrNull(car.colorid)) {
    // Colours are looked up by key, not by position, so the number is turned into text first. An
    // unknown key or a name that is not a string leaves the colour empty.
    const Json& name = base::member(colours, base::stringValue(car.colorid));
    if (name.is_string()) colour = name.get<std::string>();
  }
  car.set(&M::coloridText, colour);
  car.set(&M::firstregtimeText, yearMonth(car.firstregtime));
  car.set(&M::thumbimgurlsText, filledOrEmpty(car.thumbimgurls));
  car.set(&M::displacementText,
          car.displacement == "0" ? std::string() : filledOrEmpty(car.displacement));
  car.set(&M::gearboxText, filledOrEmpty(car.gearbox));
  car.set(&M::carnameText, carName(car));
  std::string transferFee;
  // Three outcomes are kept apart: included, not included, and an empty text when the record says
  // nothing about the fee.
  if (!base::isAbsentOrNull(car.isincludetransferfee))
    transferFee = base::boolValue(car.isincludetransferfee) ? "包含" : "不含";
  car.set(&M::isincludetransferfeeText, transferFee);
  car.set(&M::drivingpermitText, paperState(car.drivingpermit));
  car.set(&M::registrationText, paperState(car.registration));
  car.set(&M::invoiceText, paperState(car.invoice));
}
