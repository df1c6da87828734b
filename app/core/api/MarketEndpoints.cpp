/*
 * Turns market calls (search, banner, car views, subscriptions, favorites) into request parameters
 * and sends each through a fixed Endpoint. Every call fills a fresh JSON object and hands it to
 * send, so no state is kept here between calls. The shorter search forms and the map search
 * converge on the longest searchCarWithKeyword, while adding a subscription and editing one from
 * filter entries share sendSubscription. The order of steps matters in both: later entries replace
 * earlier ones under the same key, and the place corrections come last so that they also cover
 * what the filters brought in.
 */
#include "app/core/api/MarketEndpoints.h"

#include <array>
#include <cmath>

#include "app/core/session/TQAreaModel.h"
#include "app/records/TQCarAttenModel.h"
#include "platform/device/services.h"

namespace api {
namespace {

constexpr Endpoint kSearch{kPublicSite, "/wdx/v1", "/cars/search.ashx", 0};
constexpr Endpoint kActivityInfo{kPublicSite, "/activity", "/ad40.ashx", 0};
constexpr Endpoint kGetCarPV{kPublicSite, "/phone/v38", "/Cars/GetCarPv.ashx", 0};
constexpr Endpoint kSetCarPV{kApi, "/wdx/v1", "/car/setcarpv.ashx", 2};
constexpr Endpoint kAddAttention{kApi, "/wdx/v1", "/Push/SetConcernCars.ashx", 5};
constexpr Endpoint kEditAttention{kApi, "/wdx/v1", "/Push/UpdateConcernCars.ashx", 5};
constexpr Endpoint kAddFavorite{kApi, "/wdx/v1", "/ucenter/personcollectadd.ashx", 3};
constexpr Endpoint kDeleteFavorite{kApi, "/wdx/v1", "/ucenter/personcollectdelete.ashx", 3};
constexpr Endpoint kSyncFavorites{kApi, "/wdx/v1", "/ucenter/personcollectaddsync.ashx", 8};

// The cities that are provinces: a search or subscription of one names the province alone.
constexpr std::array<long long, 4> kProvinceLevelCities = {110000, 310000, 500000, 120000};

// Takes the province id, not a city id. The four places are recognised by their pid, and the
// callers then drop the cid that came with it.
bool isProvinceLevelCity(long long provinceId) {
  for (long long city : kProvinceLevelCities)
    if (city == provinceId) return true;
  return false;
}

// The search compares the province argument as text.
bool isProvinceLevelCityText(const base::Json& pid) {
  if (base::isAbsentOrNull(pid)) return false;
  // The match is on exact text: "110000" is found, while "0110000" is not, although it would be
  // equal as a number.
  const std::string text = base::stringValue(pid);
  for (long long city : kProvinceLevelCities)
    if (text == std::to_string(city)) return true;
  return false;
}

// floor(value × 1000 + 0.5) / 1000, as a number.
void putRounded(base::Json& params, std::string_view key, const base::Json& coordinate) {
  // An absent coordinate leaves its key out, whereas a coordinate of 0 is a real position and is
  // sent.
  if (base::isAbsentOrNull(coordinate)) return;
  // 39.9087 becomes 39908.7, then 39909.2 after adding 0.5, floor gives 39909 and the result is
  // 39.909. Because floor rounds downwards, an exact half goes up for negative values too: -0.0005
  // gives 0, not -0.001.
  params[std::string(key)] = std::floor(base::doubleValue(coordinate) * 1000 + 0.5) / 1000;
}

// The subscription record's fields, sent under their own names.
constexpr std::array<const char*, 23> kSubscriptionKeys = {
    "areaid",     "pid",         "cid",           "brandid",          "seriesid",
    "specid",     "priceregion", "mileageregion", "registeageregion", "levelid",
    "gearboxid",  "color",       "displacement",  "countryid",        "countrytype",
    "powertrain", "structure",   "sourceid",      "haswarranty",      "extrepair",
    "isnewcar",   "dealertype",  "ispic"};

// Shared body of adding and editing by filter entries; the two differ only in the endpoint and in
// whether an id is given. The id is written first, so an entry called "id" in filterParams or
// carParams would take its place.
void sendSubscription(APIHelper& helper, const Endpoint& endpoint, const base::Json& id,
                      const base::Json& filterParams, const base::Json& carParams,
                      const std::shared_ptr<TQAreaModel>& area) {
  base::Json params = base::Json::object();
  put(params, "id", id);
  copyEntries(params, filterParams);
  copyEntries(params, carParams);
  if (area) {
    // The area is written after the filters, so its non-empty fields win over a cid, pid or areaid
    // found there. An empty field of the area leaves the filter's value standing.
    putNonEmpty(params, "cid", area->cid);
    putNonEmpty(params, "pid", area->pid);
    putNonEmpty(params, "areaid", area->areaid);
    // Decided from the area's own pid and cid, not from the merged parameters. With pid "310000"
    // and a cid above 0 the request keeps the pid and loses the cid; with any other province both
    // stay. A missing field is read as empty text, so the optional is never dereferenced while
    // empty.
    if (isProvinceLevelCity(base::integerValueOfText(area->pid.value_or(""))) &&
        base::integerValueOfText(area->cid.value_or("")) > 0)
      params.erase("cid");
  }
  endpoint.send(helper, params);
}

// A car id above 0 under `key`, else nothing.
void sendCarView(APIHelper& helper, const Endpoint& endpoint, std::string_view key,
                 const base::Json& carid) {
  base::Json params = base::Json::object();
  // An id of 0 or below is left out, but the request is still sent, without parameters. The key is
  // passed in because the two endpoints name it differently: "id" for reading, "carid" for
  // setting.
  if (base::integerValue(carid) > 0) params[std::string(key)] = carid;
  endpoint.send(helper, params);
}

}  // namespace

// The overloads are told apart by argument count alone: 17 here, then 13, 12 and 16, counting the
// helper. Nearly every argument is the same Json type, so adding or dropping one at a call site
// can silently select another form and shift the values that follow.
void searchCarWithKeyword(APIHelper& helper, const base::Json& keyword, const base::Json& pagesize,
                          const base::Json& pageindex, const base::Json& areaid,
                          const base::Json& pid, const base::Json& cid, const base::Json& dealerid,
                          const base::Json& filterParams, const base::Json& carParams,
                          const base::Json& orderby, const base::Json& lastUpdate,
                          const base::Json& stype, const base::Json& longitude,
                          const base::Json& latitude, const base::Json& km,
                          const base::Json& needaroundtype) {
  base::Json params = base::Json::object();
  put(params, "pagesize", pagesize);
  put(params, "pageindex", pageindex);
  put(params, "keywords", keyword);
  put(params, "areaid", areaid);
  put(params, "pid", pid);
  put(params, "cid", cid);
  put(params, "dealerid", dealerid);
  put(params, "orderby", orderby);
  put(params, "lastdate", lastUpdate);
  put(params, "stype", stype);
  putRounded(params, "longitude", longitude);
  putRounded(params, "latitude", latitude);
  put(params, "km", km);
  put(params, "needaroundtype", needaroundtype);
  // Copied after the named arguments so that a filter can override them, and before the place
  // rules below so that those have the last word.
  copyEntries(params, filterParams);
  copyEntries(params, carParams);

  // The choice follows the needaroundtype argument, even if a filter entry has replaced the value
  // that is sent. Values other than 1 and 2 leave the place keys alone.
  if (!base::isAbsentOrNull(needaroundtype)) {
    const long long aroundType = base::integerValue(needaroundtype);
    // Tests the arguments, not the merged parameters: an area and a city that come only from the
    // filters do not trigger this.
    if (aroundType == 1 && isNonEmpty(areaid) && isNonEmpty(cid)) {
      params["areaid"] = "0";
    } else if (aroundType == 2) {
      // Erasing from the merged object also removes place keys that came from filterParams or
      // carParams.
      params.erase("cid");
      params.erase("pid");
      params.erase("areaid");
    }
  }
  // Runs whatever the around type was. With type 1, pid "110000", a city and an area, the request
  // carries areaid "0" and the pid but no cid. After type 2 the cid is already gone and erasing it
  // again changes nothing.
  if (isProvinceLevelCityText(pid) && isNonEmpty(cid)) params.erase("cid");
  kSearch.send(helper, params);
}

void searchCarWithKeyword(APIHelper& helper, const base::Json& keyword, const base::Json& pagesize,
                          const base::Json& pageindex, const base::Json& areaid,
                          const base::Json& pid, const base::Json& cid, const base::Json& dealerid,
                          const base::Json& filterParams, const base::Json& carParams,
                          const base::Json& orderby, const base::Json& lastUpdate,
                          const base::Json& needaroundtype) {
  searchCarWithKeyword(helper, keyword, pagesize, pageindex, areaid, pid, cid, dealerid,
                       filterParams, carParams, orderby, lastUpdate, base::absent(), base::absent(),
                       base::absent(), base::absent(), needaroundtype);
}

void searchCarWithKeyword(APIHelper& helper, const base::Json& keyword, const base::Json& pagesize,
                          const base::Json& pageindex, const base::Json& areaid,
                          const base::Json& pid, const base::Json& cid, const base::Json& dealerid,
                          const base::Json& filterParams, const base::Json& carParams,
                          const base::Json& orderby, const base::Json& needaroundtype) {
  searchCarWithKeyword(helper, keyword, pagesize, pageindex, areaid, pid, cid, dealerid,
                       filterParams, carParams, orderby, base::absent(), base::absent(),
                       base::absent(), base::absent(), base::absent(), needaroundtype);
}

void searchCarWithKeyword(APIHelper& helper, const base::Json& /*keyword: not sent*/,
                          const base::Json& pagesize, const base::Json& pageindex,
                          const base::Json& areaid, const base::Json& pid, const base::Json& cid,
                          const base::Json& dealerid, const base::Json& filterParams,
                          const base::Json& carParams, const base::Json& orderby,
                          const base::Json& stype, const base::Json& longitude,
                          const base::Json& latitude, const base::Json& km,
                          const base::Json& needaroundtype) {
  // Only the argument is withheld; a "keywords" entry inside filterParams would still be copied
  // into the request.
  searchCarWithKeyword(helper, base::absent(), pagesize, pageindex, areaid, pid, cid, dealerid,
                       filterParams, carParams, orderby, base::absent(), stype, longitude, latitude,
                       km, needaroundtype);
}

void searchCarInMapModeWithAreaid(APIHelper& helper, const base::Json& areaid,
                                  const base::Json& pid, const base::Json& cid,
                                  const base::Json& filterParams, const base::Json& carParams,
                                  const base::Json& stype, const base::Json& longitude,
                                  const base::Json& latitude, const base::Json& km,
                                  const base::Json& needaroundtype) {
  // Calls the 17-argument form directly. Page size, page index and sort order are ordinary
  // arguments there, so filter entries with the same keys replace them.
  searchCarWithKeyword(helper, base::absent(), 1, 1, areaid, pid, cid, base::absent(), filterParams,
                       carParams, "0", base::absent(), stype, longitude, latitude, km,
                       needaroundtype);
}

void getActivityInfo(APIHelper& helper, const base::Json& pid, const base::Json& cid) {
  base::Json params = base::Json::object();
  put(params, "pid", pid);
  put(params, "cid", cid);
  const device::DeviceProfile profile = device::Services::profile();
  // The width loses its fraction before scaling and the product is cut again: 414 at scale 2.6 is
  // 1076.4 and goes out as "1076". A scale of 0 or less leaves the unscaled width.
  long ratio = static_cast<long>(profile.screenSize.width);
  if (profile.scale > 0) ratio = static_cast<long>(static_cast<double>(ratio) * profile.scale);
  params["ratio"] = std::to_string(ratio);
  kActivityInfo.send(helper, params);
}

void getCarPVWithCarID(APIHelper& helper, const base::Json& carid) {
  sendCarView(helper, kGetCarPV, "id", carid);
}

void setCarPVWithCarID(APIHelper& helper, const base::Json& carid) {
  sendCarView(helper, kSetCarPV, "carid", carid);
}

void addAttentionWithAttentionParams(APIHelper& helper, const base::Json& filterParams,
                                     const base::Json& carParams,
                                     const std::shared_ptr<TQAreaModel>& area) {
  sendSubscription(helper, kAddAttention, base::absent(), filterParams, carParams, area);
}

void editAttentionWithID(APIHelper& helper, const base::Json& id, const base::Json& filterParams,
                         const base::Json& carParams, const std::shared_ptr<TQAreaModel>& area) {
  sendSubscription(helper, kEditAttention, id, filterParams, carParams, area);
}

void editAttentionWithID(APIHelper& helper, const base::Json& id, TQCarAttenModel& subscription) {
  // The city has to be cleared before the loop below, which reads the fields back from the record
  // by name. The change stays in the caller's object after the call.
  if (isProvinceLevelCity(base::integerValue(subscription.pid)) &&
      base::integerValue(subscription.cid) > 0)
    subscription.set(&TQCarAttenModel::cid, base::Json(nullptr));
  base::Json params = base::Json::object();
  put(params, "id", id);
  // "id" is not among these keys, so the loop cannot replace the id set above.
  for (const char* key : kSubscriptionKeys) put(params, key, subscription.valueForKey(key));
  kEditAttention.send(helper, params);
}

void addOrDeleteFavorite(APIHelper& helper, const base::Json& carid, long type) {
  base::Json params = base::Json::object();
  // The id goes out as text whatever its JSON type. Without one the request is still sent, with no
  // carid.
  if (!base::isAbsentOrNull(carid)) params["carid"] = base::stringValue(carid);
  (type != 0 ? kAddFavorite : kDeleteFavorite).send(helper, params);
}

void clientSyncFavoritesWithCarIDs(APIHelper& helper, const base::Json& carIds) {
  base::Json params = base::Json::object();
  // When joinedList yields no value the key is left out, yet the sync request is still made.
  if (auto joined = joinedList(carIds)) params["carids"] = *joined;
  kSyncFavorites.send(helper, params);
}

}  // namespace api
