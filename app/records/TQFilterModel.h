#pragma once
// The market search filter in flat form: one field per request parameter of the market car search,
// a display text beside most of them, the sort order, the area, and the salesperson and take-down
// reason that the own-stock lists keep in it. Every field may be absent. Number fields keep the
// kind the dictionary they came from had (a route parameter is a text), so they are JSON values.
//
// Archives hold the request fields and the display texts; the bounds of a custom price, the sort
// order, the own-stock pairs, the area and isMulti come back absent. A copy has every field but
// the area (absent) and isMulti (false).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/json_fwd.h"
#include "platform/base/model.h"

struct TQFilterModel : base::Model {
  QV_MODEL(TQFilterModel, base::Model)
  QV_FIELD(std::optional<std::string>, brandid);
  QV_FIELD(std::optional<std::string>, seriesid);
  QV_FIELD(std::optional<std::string>, specid);   // a single spec (from JSON, a subscription)
  QV_FIELD(std::optional<std::string>, specids);  // spec ids joined with ","
  QV_FIELD(std::optional<std::string>, priceregion);
  QV_FIELD(std::optional<std::string>, minprice, .archived = false);
  QV_FIELD(std::optional<std::string>, maxprice, .archived = false);
  QV_FIELD(std::optional<std::string>, mileageregion);
  QV_FIELD(std::optional<std::string>, registeageregion);
  QV_FIELD(base::Json, salesid, .archived = false);
  QV_FIELD(std::optional<std::string>, salesname, .archived = false);
  QV_FIELD(base::Json, soldout, .archived = false);
  QV_FIELD(std::optional<std::string>, soldoutName, .archived = false);
  QV_FIELD(std::optional<std::string>, orderName, .archived = false);
  QV_FIELD(std::optional<std::string>, orderId, .archived = false);
  QV_FIELD(std::optional<std::string>, levelid);
  QV_FIELD(base::Json, gearboxid);  // 1 manual, 2 automatic
  QV_FIELD(std::optional<std::string>, color);
  QV_FIELD(std::optional<std::string>, displacement);
  QV_FIELD(std::optional<std::string>, countryid);
  QV_FIELD(std::optional<std::string>, countrytype);
  QV_FIELD(std::optional<std::string>, powertrain);
  QV_FIELD(std::optional<std::string>, structure);
  QV_FIELD(base::Json, sourceid);  // 1 private sellers' cars, 2 dealers' cars
  QV_FIELD(base::Json, haswarranty);
  QV_FIELD(base::Json, extrepair);
  QV_FIELD(std::optional<std::string>, isnewcar);
  QV_FIELD(base::Json, dealertype);  // the listing state; 9 is cars on sale only
  QV_FIELD(std::optional<std::string>, ispic);
  QV_FIELD(std::optional<std::string>, brandidText);
  QV_FIELD(std::optional<std::string>, seriesidText);
  QV_FIELD(std::optional<std::string>, specidText);  // of the spec in specid or in specids
  QV_FIELD(std::optional<std::string>, priceregionText);
  QV_FIELD(std::optional<std::string>, mileageregionText);
  QV_FIELD(std::optional<std::string>, registeageregionText);
  // A TQAreaModel, which lives with the current area in app/core, above the records.
  QV_FIELD(std::shared_ptr<base::Model>, mArea, .archived = false, .copied = false);
  QV_FIELD(std::optional<std::string>, levelidText);
  QV_FIELD(std::optional<std::string>, gearboxidText);
  QV_FIELD(std::optional<std::string>, colorText);
  QV_FIELD(std::optional<std::string>, displacementText);
  QV_FIELD(std::optional<std::string>, countryidText);
  QV_FIELD(std::optional<std::string>, countrytypeText);
  QV_FIELD(std::optional<std::string>, powertrainText);
  QV_FIELD(std::optional<std::string>, structureText);
  QV_FIELD(std::optional<std::string>, sourceidText);
  QV_FIELD(std::optional<std::string>, haswarrantyText);
  QV_FIELD(std::optional<std::string>, extrepairText);
  QV_FIELD(std::optional<std::string>, isnewcarText);
  QV_FIELD(std::optional<std::string>, dealertypeText);
  QV_FIELD(std::optional<std::string>, ispicText);
  QV_FIELD(bool, isMulti, .archived = false, .copied = false);

  // The request keys of route or search parameters ("brandid", "specids", … "ispic"), values as
  // the dictionary holds them; `withSpecid` also takes "specid" (a filter's own JSON form).
  static std::shared_ptr<TQFilterModel> filterWithRequestKeys(const base::Json& json,
                                                              bool withSpecid);
  static std::shared_ptr<TQFilterModel> initWithSearchJson(const base::Json& json) {
    return filterWithRequestKeys(json, false);
  }

  // Each set field under its request key (an empty text too), `specids` as "specid", `orderId` as
  // "orderby", and "dealertype" always "9": the market lists show cars on sale.
  base::Json filterParams() const;
  // No condition set; the custom price bounds, the own-stock pairs and the area do not count.
  bool isNull() const;
  // Conditions set, 0 to 18; brand, series and specs count once.
  long long conditionCount() const;
  // The same conditions and sort order. Ids and lists of ids compare as texts (colour "3" is not
  // "3,5"); gearbox, source, warranty and dealer type as integers (2 is "2").
  bool isEqualToFilter(const TQFilterModel& other) const;
  // Adds the model version to the comma list, or removes it (every occurrence) when it is there
  // already.
  void dealWithMultipleSpecid(const std::string& specid);
  void dealWithMultipleSpecText(const std::string& name);
  std::vector<std::string> specidsArray() const;
  // "key : value" per archived field, in archive order.
  std::string description() const;
};
