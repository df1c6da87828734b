#pragma once
// The market: car search (one full operation and shorter forms that forward to it), the activity
// banner, car detail facts, subscriptions (saved searches) and favorites kept on the server.

#include <memory>

#include "app/core/api/Endpoint.h"

struct TQAreaModel;
struct TQCarAttenModel;

namespace api {

// ---- Search
// Every argument may be absent. Coordinates go out rounded to three decimals; the filter entries,
// then the car entries, replace earlier keys. Around type 1 with an area and a city sends areaid
// "0"; around type 2 sends no pid, cid or areaid; a city of the four province-level cities
// ("110000", "310000", "500000", "120000") is sent as its province alone.
void searchCarWithKeyword(APIHelper& helper, const base::Json& keyword, const base::Json& pagesize,
                          const base::Json& pageindex, const base::Json& areaid,
                          const base::Json& pid, const base::Json& cid, const base::Json& dealerid,
                          const base::Json& filterParams, const base::Json& carParams,
                          const base::Json& orderby, const base::Json& lastUpdate,
                          const base::Json& stype, const base::Json& longitude,
                          const base::Json& latitude, const base::Json& km,
                          const base::Json& needaroundtype);
// With a last-seen date, without search type and coordinates.
void searchCarWithKeyword(APIHelper& helper, const base::Json& keyword, const base::Json& pagesize,
                          const base::Json& pageindex, const base::Json& areaid,
                          const base::Json& pid, const base::Json& cid, const base::Json& dealerid,
                          const base::Json& filterParams, const base::Json& carParams,
                          const base::Json& orderby, const base::Json& lastUpdate,
                          const base::Json& needaroundtype);
// Without last-seen date, search type and coordinates.
void searchCarWithKeyword(APIHelper& helper, const base::Json& keyword, const base::Json& pagesize,
                          const base::Json& pageindex, const base::Json& areaid,
                          const base::Json& pid, const base::Json& cid, const base::Json& dealerid,
                          const base::Json& filterParams, const base::Json& carParams,
                          const base::Json& orderby, const base::Json& needaroundtype);
// With search type and coordinates; the keyword is not sent, nor a last-seen date.
void searchCarWithKeyword(APIHelper& helper, const base::Json& keyword, const base::Json& pagesize,
                          const base::Json& pageindex, const base::Json& areaid,
                          const base::Json& pid, const base::Json& cid, const base::Json& dealerid,
                          const base::Json& filterParams, const base::Json& carParams,
                          const base::Json& orderby, const base::Json& stype,
                          const base::Json& longitude, const base::Json& latitude,
                          const base::Json& km, const base::Json& needaroundtype);
// The map: one car per page, page 1, sort order "0", no keyword, dealer or last-seen date.
void searchCarInMapModeWithAreaid(APIHelper& helper, const base::Json& areaid,
                                  const base::Json& pid, const base::Json& cid,
                                  const base::Json& filterParams, const base::Json& carParams,
                                  const base::Json& stype, const base::Json& longitude,
                                  const base::Json& latitude, const base::Json& km,
                                  const base::Json& needaroundtype);

// ---- Market lists and car detail
// The banner of the province and city, with the screen's width in pixels.
void getActivityInfo(APIHelper& helper, const base::Json& pid, const base::Json& cid);
inline constexpr auto getCarInfo =
    withKeys(kPublicSite, "/phone/v44", "/Cars/getcarinfodetail.ashx", 0, "carid");
// id only for a car id above 0.
void getCarPVWithCarID(APIHelper& helper, const base::Json& carid);
// carid only for a car id above 0.
void setCarPVWithCarID(APIHelper& helper, const base::Json& carid);
inline constexpr auto callstatisticsEventWithCarID =
    withKeys(kApi, "/wdx/v1", "/statistics/callstatistics.ashx", 2, "carid", "type", "dealerid");
inline constexpr auto getLocalAnalysisData =
    withCallerDictionary(kApi, "/n/qvn/v1", "/Dealer/GetLocalAnalysisData.ashx", 2);

// ---- Subscriptions
inline constexpr auto getAttentionCount =
    withKeys(kApi, "/wdx/v1", "/Push/GetConcernCount.ashx", 2);
inline constexpr auto getAttentionCars = withKeys(kApi, "/wdx/v1", "/Push/GetConcernCars.ashx", 2);
// The filter entries, the car entries, then the area's cid, pid and areaid when not empty.
void addAttentionWithAttentionParams(APIHelper& helper, const base::Json& filterParams,
                                     const base::Json& carParams,
                                     const std::shared_ptr<TQAreaModel>& area);
void editAttentionWithID(APIHelper& helper, const base::Json& id, const base::Json& filterParams,
                         const base::Json& carParams, const std::shared_ptr<TQAreaModel>& area);
// From a subscription record; a city of a province-level city is removed from `subscription`.
void editAttentionWithID(APIHelper& helper, const base::Json& id, TQCarAttenModel& subscription);
inline constexpr auto deleteConcernCars =
    withKeys(kApi, "/wdx/v1", "/Push/DeleteConcernCars.ashx", 5, "id");
inline constexpr auto updatecarsLastdateWithAttentionid =
    withKeys(kApi, "/wdx/v1", "/push/updatecarsLastdate.ashx", 5, "id");

// ---- Favorites kept on the server
// Adds for a type other than 0, deletes for 0.
void addOrDeleteFavorite(APIHelper& helper, const base::Json& carid, long type);
inline constexpr auto isFavoriteCar =
    withKeys(kApi, "/wdx/v1", "/ucenter/PersonCollectIsFavorite.ashx", 3, "carid");
inline constexpr auto getFavoritesListPageIndex =
    withKeys(kApi, "/wdx/v1", "/ucenter/PersonCollectGetList.ashx", 3, "pageindex", "pagesize");
// carids: the list joined with ",".
void clientSyncFavoritesWithCarIDs(APIHelper& helper, const base::Json& carIds);

}  // namespace api
