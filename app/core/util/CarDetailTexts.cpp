/*
 * Builds the car detail model together with the texts shown for its fields, either from a server
 * answer or from a car being edited. The edited car is first rewritten as an answer, so both ways
 * run through initWithJson(). There the order counts: fields are mapped, the texts are emptied,
 * seller and dealer are built, and the texts are then made from the mapped fields.
 */
#include "app/core/util/CarDetailTexts.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "app/core/util/CarInfoEditTexts.h"
#include "app/core/util/ConfigValues.h"
#include "app/core/util/OMG.h"
#include "app/records/TQCarDetailInfoModel.h"
#include "app/records/TQCarInfoEditModel.h"
#include "platform/base/text.h"
#include "platform/base/value.h"

namespace {

using base::Json;
using Text = std::optional<std::string>;
using M = TQCarDetailInfoModel;

bool hasText(const Text& text) { return text && !text->empty(); }
std::string sameOrEmpty(const Text& text) { return hasText(text) ? *text : std::string(); }

// Entry `id` − 1 of a list of names, when `id` lies within 1 … `limit` and the list.
std::string listEntry(const Json& list, const Json& id, long long limit) {
  if (base::isAbsentOrNull(id) || !list.is_array()) return {};
  const long long index = base::integerValue(id);
  // Ids count from 1: in a list of three, id 3 gives the last entry, while 0 and 4 give an empty
  // text. The test for less than 1 comes first, since a negative index cast to size_t would become
  // huge.
  if (index < 1 || index > limit || static_cast<std::size_t>(index) > list.size()) return {};
  return base::stringValue(list[std::size_t(index - 1)]);
}

std::string levelName(const Json& levels, const Json& levelid) {
  if (base::isAbsentOrNull(levelid) || !levels.is_array()) return {};
  // Levels are found by their "Value", compared as text, and not by position as in listEntry().
  // The first match wins.
  const std::string value = base::stringValue(levelid);
  for (const Json& level : levels) {
    if (base::stringValue(base::member(level, "Value")) == value)
      return base::stringValue(base::member(level, "Name"));
  }
  return {};
}

// A region's name; none for an id the database does not know; empty for no id.
Text regionText(const Json& id, std::string (*name)(long long)) {
  const long long value = base::integerValue(id);
  // Zero and negative ids count as no id and are not looked up.
  if (value <= 0) return std::string();
  std::string found = name(value);
  if (found.empty()) return std::nullopt;
  return found;
}

Text publishDay(const Text& publicdate) {
  // A car without a publishing date gets an empty text; "2020-01-02 08:30:00" becomes "20年01月02日".
  if (!hasText(publicdate)) return std::string();
  return OMG::stringFromDateWithFormat(
      "yy年MM月dd日", OMG::dateFromStringWithFormat("yyyy-MM-dd HH:mm:ss", *publicdate));
}

// Nulls are dropped so that every reader below sees them as absent.
Json withoutNulls(const Json& object) {
  Json kept = Json::object();
  // Looks at the top level only: a null inside "salesperson" or "dealer" stays.
  for (const auto& [key, value] : object.items()) {
    if (!value.is_null()) kept[key] = value;
  }
  return kept;
}

// Sets the listed texts to empty rather than absent. `dealername` is among them although it is
// read from the answer, so initWithJson() has to put it back afterwards.
void emptyTexts(M& model) {
  for (Text M::*twin :
       {&M::pdateText, &M::publicdateText, &M::priceText, &M::registrationdateText,
        &M::carnameText, &M::drivemileageText, &M::caridText, &M::sourceidText, &M::levelidText,
        &M::viewsText, &M::bookpriceText, &M::isincludetransferfeeText, &M::provinceidText,
        &M::cityidText, &M::purposeidText, &M::coloridText, &M::seriesidText, &M::productidText,
        &M::displacementText, &M::gearboxText, &M::firstregtimeText, &M::verifytimeText,
        &M::insurancedateText, &M::veticaltaxtimeText, &M::drivingpermitText,
        &M::registrationText, &M::invoiceText, &M::usercommentText, &M::configsText,
        &M::thumbimgurlsText, &M::dealername, &M::transfercount, &M::maintenance})
    model.*twin = std::string();
}

// Expects emptyTexts() to have run: texts with no source here, such as `priceText`, and those
// skipped for an absent id keep the empty text from there.
void makeTexts(M& model) {
  const Json values = ConfigValues::filterValues();
  model.publicdateText = publishDay(model.publicdate);
  model.viewsText = base::stringValue(model.views);
  model.provinceidText = regionText(model.provinceid, &CarInfoEditTexts::provinceName);
  model.cityidText = regionText(model.cityid, &CarInfoEditTexts::cityName);
  model.carnameText = hasText(model.carname) ? base::trimWhitespace(*model.carname) : std::string();
  model.bookpriceText = CarDetailTexts::twoDecimals(model.bookprice).value_or("");
  // An absent value leaves the text empty, so that "not known" does not read as "not included".
  if (!base::isAbsentOrNull(model.isincludetransferfee))
    model.isincludetransferfeeText =
        base::integerValue(model.isincludetransferfee) == 0 ? "不含" : "包含";
  model.drivemileageText = CarDetailTexts::twoDecimals(model.drivemileage).value_or("");
  model.purposeidText = listEntry(base::member(values, "CarPurposes"), model.purposeid,
                                  std::numeric_limits<long long>::max());
  // Colour ids above 11 get an empty text even if the list is longer.
  model.coloridText = listEntry(base::member(values, "CarColors"), model.colorid, 11);
  model.firstregtimeText = sameOrEmpty(model.firstregtime);
  model.verifytimeText = sameOrEmpty(model.verifytime);
  model.insurancedateText = sameOrEmpty(model.insurancedate);
  model.veticaltaxtimeText = sameOrEmpty(model.veticaltaxtime);
  model.transfercount = std::string();
  model.maintenance = std::string();
  model.commercialinsurance = std::string();
  model.drivingpermitText = CarInfoEditTexts::paperState(model.drivingpermit);
  model.registrationText = CarInfoEditTexts::paperState(model.registration);
  model.invoiceText = CarInfoEditTexts::paperState(model.invoice);
  if (!base::isAbsentOrNull(model.sourceid))
    model.sourceidText = base::integerValue(model.sourceid) == 1 ? "个人" : "商家";
  model.levelidText = levelName(base::member(values, "Levels"), model.levelid);
  model.usercommentText = sameOrEmpty(model.usercomment);
  // "a,b" is shown as "a、b".
  model.configsText = hasText(model.configs) ? base::replaceAll(*model.configs, ",", "、") : "";
  model.gearboxText = sameOrEmpty(model.gearbox);
  model.displacementText = sameOrEmpty(model.displacement);
  // Unlike its neighbours, this one is absent and not empty when there are no images.
  model.thumbimgurlsText = hasText(model.thumbimgurls) ? model.thumbimgurls : std::nullopt;
}

}  // namespace

std::optional<std::string> CarDetailTexts::twoDecimals(const Json& value) {
  double number = 0;
  if (value.is_number()) {
    number = value.get<double>();
  } else if (value.is_string()) {
    // Only a text that is a number as a whole: "3.5" is one, "3.5km" and "" are not.
    const std::string& text = value.get_ref<const std::string&>();
    char* end = nullptr;
    number = std::strtod(text.c_str(), &end);
    // strtod() stops at the first character it cannot use, so the end must be the end of the text:
    // for "3.5km" it stops before the "k". An empty text is tested separately, since there both
    // ends coincide.
    if (text.empty() || end != text.c_str() + text.size()) return std::nullopt;
  } else {
    return std::nullopt;
  }
  // strtod() also accepts "inf" and "nan", and gives infinity for a number too large, such as
  // "1e999".
  if (!std::isfinite(number)) return std::nullopt;
  char text[64];
  // 5 becomes "5.00" and 3.456 becomes "3.46".
  std::snprintf(text, sizeof text, "%.2f", number);
  return text;
}

std::shared_ptr<TQCarDetailInfoModel> CarDetailTexts::initWithJson(const Json& result) {
  auto model = std::make_shared<M>();
  // Anything but an object still gives a model, with its texts emptied, so callers get no null.
  if (!result.is_object()) {
    emptyTexts(*model);
    return model;
  }
  const Json answer = withoutNulls(result);
  model->mapJson(answer);
  // The answer's own texts never stand for the ones made here; the seller's name is read as given.
  const Text dealername = model->dealername;
  emptyTexts(*model);
  model->dealername = dealername;
  model->salesPerson = SalesPersonModel::initWithJson(base::member(answer, "salesperson"));
  model->dealer = DealerModel::initWithJson(base::member(answer, "dealer"));
  makeTexts(*model);
  return model;
}

std::shared_ptr<TQCarDetailInfoModel> CarDetailTexts::initWithCarInfoEditModel(
    const TQCarInfoEditModel& car) {
  // Only fields named here reach the detail model, besides `carid` and the seller, which are added
  // below. A new field to be shown for an edited car has to be listed.
  static constexpr std::string_view kSameKeys[] = {
      "bookprice", "brandid", "brandname", "carname", "cityid", "colorid", "displacement",
      "drivemileage", "drivingpermit", "firstregtime", "gearbox", "imgurls", "insurancedate",
      "invoice", "isfixprice", "isincludetransferfee", "productid", "productname", "provinceid",
      "purposeid", "registration", "seriesid", "seriesname", "state", "thumbimgurls",
      "usercomment", "verifytime", "veticaltaxtime", "views", "isnewcar", "extendedrepair",
      "certificatetype", "qualityassdate", "qualityassmile", "dctionimg", "dctionthumbimg"};
  const Json fields = car.dictionary();
  Json answer = Json::object();
  for (auto key : kSameKeys) {
    const Json& value = base::member(fields, key);
    if (!base::isAbsentOrNull(value)) answer[std::string(key)] = value;
  }
  if (!base::isAbsentOrNull(car.carid))
    answer["carid"] = base::integerValue(car.carid) < 0 ? Json(0) : car.carid;
  Json person = Json::object();
  if (car.salesPerson) {
    const Json seller = car.salesPerson->dictionary();
    for (auto key : {"salesid", "saleslinktime", "salesname", "salesphone", "salesqq",
                     "salestype"}) {
      const Json& value = base::member(seller, key);
      if (!base::isAbsentOrNull(value)) person[key] = value;
    }
  }
  // Set even when the car has no seller: initWithJson() then finds an empty object.
  answer["salesperson"] = std::move(person);
  return initWithJson(answer);
}
