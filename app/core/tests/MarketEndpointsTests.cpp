// Market search, car detail facts, subscriptions and server favorites as they reach the server.

#include <gtest/gtest.h>

#include "app/core/api/MarketEndpoints.h"
#include "app/core/session/TQAreaModel.h"
#include "app/core/tests/APIHelperSupport.h"
#include "app/records/TQCarAttenModel.h"
#include "platform/device/services.h"

namespace apitest {
namespace {

using base::absent;
using qvtest::ReceivedRequest;

// Builds an area for the subscription tests. An areaid that is left out becomes an empty string,
// not an unset value, and the tests below expect no areaid parameter from it.
std::shared_ptr<TQAreaModel> area(std::string pid, std::string cid, std::string areaid = "") {
  auto model = std::make_shared<TQAreaModel>();
  model->pid = std::move(pid);
  model->cid = std::move(cid);
  model->areaid = std::move(areaid);
  return model;
}

// Adds a helper that runs the longest form of the search and keeps only the keys touched by the
// area, coordinate and merging rules, so a case need not list the rest of the request.
class MarketEndpointsTest : public APIHelperTest {
 protected:
  // What a full search with these arguments sends of the area, city, province and coordinates.
  Params searched(const base::Json& areaid, const base::Json& pid, const base::Json& cid,
                  const base::Json& filterParams, const base::Json& carParams,
                  const base::Json& longitude, const base::Json& latitude,
                  const base::Json& needaroundtype) {
    // Arguments outside these rules are passed as absent. The lambda refers to the parameters of
    // this method, which is fine because the request has been received by the time sendSignedIn
    // returns.
    const ReceivedRequest request = sendSignedIn([&](APIHelper& h) {
      api::searchCarWithKeyword(h, absent(), absent(), absent(), areaid, pid, cid, absent(),
                                filterParams, carParams, absent(), absent(), absent(), longitude,
                                latitude, absent(), needaroundtype);
    });
    Params picked;
    // needaroundtype is not picked although it is passed in. That is why a case can expect an
    // empty result while the request still carries other parameters. dealertype is kept only to
    // show which of the two objects wins.
    for (const auto& [key, value] : receivedParams(request)) {
      if (key == "areaid" || key == "pid" || key == "cid" || key == "longitude" ||
          key == "latitude" || key == "dealertype")
        picked.emplace_back(key, value);
    }
    // Sorted so that the order of parameters in the request does not matter; the expected side
    // must be sorted too.
    return sorted(picked);
  }
};

// The search can be called with several argument lists, and all of them end at the same path with
// code 0. The cases show which arguments turn into which keys in each form.
TEST_F(MarketEndpointsTest, SearchFormsReachTheServerAsListed) {
  // The entries of this object and of the next one are not nested in the request: they become
  // parameters of their own, here brandid and dealertype.
  const base::Json filter = {{"brandid", "33"}};
  const base::Json car = {{"dealertype", "1"}};
  const EndpointCase cases[] = {
      {"searchCarWithKeyword, all arguments",
       [&](APIHelper& h) {
         // Coordinates are cut to three decimals by rounding, so 116.40449 becomes 116.404 and
         // 39.9155 becomes 39.916. The closing 0 is still sent as needaroundtype; only an absent
         // value leaves that key out.
         api::searchCarWithKeyword(h, "宝马", 20, 1, "3", "440000", "440300", 77, filter, car, "2",
                                   "2024-01-01", "1", 116.40449, 39.9155, 10, 0);
       },
       APIServers::kPublicSite,
       "/wdx/v1/cars/search.ashx",
       0,
       {{"pagesize", "20"},
        {"pageindex", "1"},
        {"keywords", "宝马"},
        {"areaid", "3"},
        {"pid", "440000"},
        {"cid", "440300"},
        {"dealerid", "77"},
        {"orderby", "2"},
        {"lastdate", "2024-01-01"},
        {"stype", "1"},
        {"longitude", "116.404"},
        {"latitude", "39.916"},
        {"km", "10"},
        {"needaroundtype", "0"},
        {"brandid", "33"},
        {"dealertype", "1"}}},
      {"searchCarWithKeyword with a last-seen date",
       [&](APIHelper& h) {
         // The three absent arguments have no entry in the expected list, and the two empty
         // objects add nothing either. The order 0 is a string here and is sent as given.
         api::searchCarWithKeyword(h, "奥迪", 20, 2, absent(), "440000", "440300", absent(),
                                   base::Json::object(), base::Json::object(), "0", "2024-02-02",
                                   absent());
       },
       APIServers::kPublicSite,
       "/wdx/v1/cars/search.ashx",
       0,
       {{"pagesize", "20"},
        {"pageindex", "2"},
        {"keywords", "奥迪"},
        {"pid", "440000"},
        {"cid", "440300"},
        {"orderby", "0"},
        {"lastdate", "2024-02-02"}}},
      {"searchCarWithKeyword without a date",
       [&](APIHelper& h) {
         // This shorter form has no date argument, so the closing 0 arrives as needaroundtype. A
         // null car object is accepted and adds nothing, just like an empty one, and the absent
         // city leaves cid out.
         api::searchCarWithKeyword(h, "车", 1, 1, "5", "440000", absent(), 8, filter, nullptr, "1",
                                   0);
       },
       APIServers::kPublicSite,
       "/wdx/v1/cars/search.ashx",
       0,
       {{"pagesize", "1"},
        {"pageindex", "1"},
        {"keywords", "车"},
        {"areaid", "5"},
        {"pid", "440000"},
        {"dealerid", "8"},
        {"orderby", "1"},
        {"needaroundtype", "0"},
        {"brandid", "33"}}},
      {"searchCarWithKeyword with coordinates",
       [&](APIHelper& h) {
         // The keyword is taken as an argument but has no entry in the expected list, as its own
         // text says. This form also has no date, so the values after the order are stype, the two
         // coordinates, the distance and the around type.
         api::searchCarWithKeyword(h, "不发送", 10, 3, absent(), "440000", "440300", absent(),
                                   absent(), car, "4", "2", 113.26436, 23.12908, 5, 0);
       },
       APIServers::kPublicSite,
       "/wdx/v1/cars/search.ashx",
       0,
       {{"pagesize", "10"},
        {"pageindex", "3"},
        {"pid", "440000"},
        {"cid", "440300"},
        {"orderby", "4"},
        {"stype", "2"},
        {"longitude", "113.264"},
        {"latitude", "23.129"},
        {"km", "5"},
        {"needaroundtype", "0"},
        {"dealertype", "1"}}},
      {"searchCarInMapModeWithAreaid",
       [&](APIHelper& h) {
         // Map mode takes no page, page size or order: they are expected as 1, 1 and 0.
         // Coordinates with fewer than three decimals are not padded, so 113.3 stays 113.3.
         api::searchCarInMapModeWithAreaid(h, "3", "440000", "440300", filter, absent(), "1", 113.3,
                                           23.1, 5, absent());
       },
       APIServers::kPublicSite,
       "/wdx/v1/cars/search.ashx",
       0,
       {{"pagesize", "1"},
        {"pageindex", "1"},
        {"areaid", "3"},
        {"pid", "440000"},
        {"cid", "440300"},
        {"orderby", "0"},
        {"stype", "1"},
        {"longitude", "113.3"},
        {"latitude", "23.1"},
        {"km", "5"},
        {"brandid", "33"}}},
  };
  for (const auto& endpoint : cases) expectEndpoint(endpoint);
}

// Pins the calls around a single car, the saved searches and the favorites. Most of them differ in
// code as well as in path, so both have to be checked when one is copied for a new endpoint.
TEST_F(MarketEndpointsTest, DetailSubscriptionAndFavoriteEndpointsReachTheServerAsListed) {
  // Mixes numbers and strings on purpose, since the request is expected to carry both as text.
  // Province 440000 is not a province-level city, so the city is kept; the chongqing subscription
  // further down shows the other outcome.
  auto subscription = std::make_shared<TQCarAttenModel>();
  subscription->pid = 440000;
  subscription->cid = 440300;
  subscription->brandid = "33";
  subscription->priceregion = "5-10";
  subscription->levelid = 2;
  subscription->isnewcar = "0";
  subscription->ispic = "1";
  subscription->dealertype = 3;
  // The empty areaid is why neither case using this area lists an areaid. The lambdas copy the
  // shared pointer, so they all refer to this one object.
  const auto guangzhou = area("440000", "440300", "");
  // The ratio 750 of the activity call is not an argument; it follows the device profile, as the
  // last test in this suite shows. For favorites, the final argument chooses the path: 1 goes to
  // the add page and 0 to the delete page, with the same carid parameter.
  const EndpointCase cases[] = {
      {"getActivityInfo",
       [](APIHelper& h) { api::getActivityInfo(h, "440000", "440300"); },
       APIServers::kPublicSite,
       "/activity/ad40.ashx",
       0,
       {{"pid", "440000"}, {"cid", "440300"}, {"ratio", "750"}}},
      {"getCarInfo",
       [](APIHelper& h) { api::getCarInfo(h, 9001); },
       APIServers::kPublicSite,
       "/phone/v44/Cars/getcarinfodetail.ashx",
       0,
       {{"carid", "9001"}}},
      {"getCarPVWithCarID",
       [](APIHelper& h) { api::getCarPVWithCarID(h, 9001); },
       APIServers::kPublicSite,
       "/phone/v38/Cars/GetCarPv.ashx",
       0,
       {{"id", "9001"}}},
      {"setCarPVWithCarID",
       [](APIHelper& h) { api::setCarPVWithCarID(h, "9001"); },
       APIServers::kApi,
       "/wdx/v1/car/setcarpv.ashx",
       2,
       {{"carid", "9001"}}},
      {"callstatisticsEventWithCarID",
       [](APIHelper& h) { api::callstatisticsEventWithCarID(h, 9001, 1, 77); },
       APIServers::kApi,
       "/wdx/v1/statistics/callstatistics.ashx",
       2,
       {{"carid", "9001"}, {"type", "1"}, {"dealerid", "77"}}},
      {"getLocalAnalysisData",
       [](APIHelper& h) {
         // The object's entries become the parameters under the same names.
         base::Json params = {{"pid", "440000"}, {"cid", "440300"}, {"specid", "1234"}};
         api::getLocalAnalysisData(h, params);
       },
       APIServers::kApi,
       "/n/qvn/v1/Dealer/GetLocalAnalysisData.ashx",
       2,
       {{"pid", "440000"}, {"cid", "440300"}, {"specid", "1234"}}},
      {"getAttentionCount",
       [](APIHelper& h) { api::getAttentionCount(h); },
       APIServers::kApi,
       "/wdx/v1/Push/GetConcernCount.ashx",
       2,
       {}},
      {"getAttentionCars",
       [](APIHelper& h) { api::getAttentionCars(h); },
       APIServers::kApi,
       "/wdx/v1/Push/GetConcernCars.ashx",
       2,
       {}},
      {"addAttentionWithAttentionParams",
       [guangzhou](APIHelper& h) {
         // Three sources end up in one flat parameter list: the first object gives brandid, the
         // second dealertype, and the area gives pid and cid.
         api::addAttentionWithAttentionParams(h, base::Json{{"brandid", "33"}},
                                              base::Json{{"dealertype", "1"}}, guangzhou);
       },
       APIServers::kApi,
       "/wdx/v1/Push/SetConcernCars.ashx",
       5,
       {{"brandid", "33"}, {"dealertype", "1"}, {"cid", "440300"}, {"pid", "440000"}}},
      {"editAttentionWithID",
       [guangzhou](APIHelper& h) {
         // An absent second object is allowed and adds nothing; the subscription id goes out as
         // id.
         api::editAttentionWithID(h, 12, base::Json{{"brandid", "33"}}, absent(), guangzhou);
       },
       APIServers::kApi,
       "/wdx/v1/Push/UpdateConcernCars.ashx",
       5,
       {{"id", "12"}, {"brandid", "33"}, {"cid", "440300"}, {"pid", "440000"}}},
      {"editAttentionWithID from a subscription",
       [subscription](APIHelper& h) { api::editAttentionWithID(h, 12, *subscription); },
       APIServers::kApi,
       "/wdx/v1/Push/UpdateConcernCars.ashx",
       5,
       {{"id", "12"},
        {"pid", "440000"},
        {"cid", "440300"},
        {"brandid", "33"},
        {"priceregion", "5-10"},
        {"levelid", "2"},
        {"isnewcar", "0"},
        {"dealertype", "3"},
        {"ispic", "1"}}},
      {"deleteConcernCars",
       [](APIHelper& h) { api::deleteConcernCars(h, 12); },
       APIServers::kApi,
       "/wdx/v1/Push/DeleteConcernCars.ashx",
       5,
       {{"id", "12"}}},
      {"updatecarsLastdateWithAttentionid",
       [](APIHelper& h) { api::updatecarsLastdateWithAttentionid(h, 12); },
       APIServers::kApi,
       "/wdx/v1/push/updatecarsLastdate.ashx",
       5,
       {{"id", "12"}}},
      {"addOrDeleteFavorite adds",
       [](APIHelper& h) { api::addOrDeleteFavorite(h, 9001, 1); },
       APIServers::kApi,
       "/wdx/v1/ucenter/personcollectadd.ashx",
       3,
       {{"carid", "9001"}}},
      {"addOrDeleteFavorite deletes",
       [](APIHelper& h) { api::addOrDeleteFavorite(h, 9001, 0); },
       APIServers::kApi,
       "/wdx/v1/ucenter/personcollectdelete.ashx",
       3,
       {{"carid", "9001"}}},
      {"isFavoriteCar",
       [](APIHelper& h) { api::isFavoriteCar(h, "9001"); },
       APIServers::kApi,
       "/wdx/v1/ucenter/PersonCollectIsFavorite.ashx",
       3,
       {{"carid", "9001"}}},
      {"getFavoritesListPageIndex",
       [](APIHelper& h) { api::getFavoritesListPageIndex(h, 1, 20); },
       APIServers::kApi,
       "/wdx/v1/ucenter/PersonCollectGetList.ashx",
       3,
       {{"pageindex", "1"}, {"pagesize", "20"}}},
      {"clientSyncFavoritesWithCarIDs",
       [](APIHelper& h) {
         // Numbers and strings may be mixed in the list; they are joined with commas and without
         // brackets, giving 1,2,3.
         api::clientSyncFavoritesWithCarIDs(h, base::Json{1, "2", 3});
       },
       APIServers::kApi,
       "/wdx/v1/ucenter/personcollectaddsync.ashx",
       8,
       {{"carids", "1,2,3"}}},
  };
  for (const auto& endpoint : cases) expectEndpoint(endpoint);
}

// Covers the rewriting that the search applies before sending: which city and area values are
// dropped or replaced, how coordinates are rounded, and which object wins when both name the same
// key.
TEST_F(MarketEndpointsTest, SearchRulesForCitiesAroundTypesAndCoordinates) {
  struct Case {
    const char* name;
    base::Json areaid, pid, cid, filter, car, longitude, latitude, around;
    Params expected;
  };
  // Absent means that no value was given at all. It is kept apart from the empty strings used
  // below, which can still be sent as empty parameters.
  const base::Json none = absent();
  const base::Json empty = base::Json::object();
  // A province-level city such as 110000 is searched by its province alone, so city 110100 is
  // dropped, but an empty city is still sent as empty. The test is on the province: city 110100
  // under 440000 stays. Around type 1 turns a given area into 0 and leaves an empty one empty.
  // Around type 2 removes area, city and province, even those coming from the filter. Rounding
  // follows the decimal digits, so 116.4045 gives 116.405, and -0.0004 gives 0 without a minus
  // sign.
  const Case cases[] = {
      {"province-level city",
       none,
       "110000",
       "110100",
       empty,
       empty,
       none,
       none,
       none,
       {{"pid", "110000"}}},
      {"province-level city as a number",
       none,
       310000,
       "310100",
       empty,
       empty,
       none,
       none,
       none,
       {{"pid", "310000"}}},
      {"province-level city without a city",
       none,
       "500000",
       "",
       empty,
       empty,
       none,
       none,
       none,
       {{"cid", ""}, {"pid", "500000"}}},
      {"other province",
       none,
       "440000",
       "440300",
       empty,
       empty,
       none,
       none,
       none,
       {{"cid", "440300"}, {"pid", "440000"}}},
      {"around type 1 with area and city",
       "3",
       "440000",
       "110100",
       empty,
       empty,
       none,
       none,
       1,
       {{"areaid", "0"}, {"cid", "110100"}, {"pid", "440000"}}},
      {"around type 1 without an area",
       "",
       "440000",
       "440300",
       empty,
       empty,
       none,
       none,
       1,
       {{"areaid", ""}, {"cid", "440300"}, {"pid", "440000"}}},
      {"around type 2",
       "3",
       "440000",
       "440300",
       base::Json{{"pid", "1"}, {"areaid", "9"}},
       empty,
       none,
       none,
       2,
       {}},
      {"coordinates round half up",
       none,
       none,
       none,
       empty,
       empty,
       116.4045,
       "39.9155",
       none,
       {{"latitude", "39.916"}, {"longitude", "116.405"}}},
      {"coordinates round down",
       none,
       none,
       none,
       empty,
       empty,
       116.40449,
       -0.0004,
       none,
       {{"latitude", "0"}, {"longitude", "116.404"}}},
      {"car entries replace filter entries",
       none,
       none,
       none,
       base::Json{{"dealertype", "1"}},
       base::Json{{"dealertype", "2"}},
       none,
       none,
       none,
       {{"dealertype", "2"}}},
  };
  for (const Case& c : cases) {
    // Without the name, a failure would not say which of the cases it belongs to, since they all
    // share one comparison.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(searched(c.areaid, c.pid, c.cid, c.filter, c.car, c.longitude, c.latitude, c.around),
              sorted(c.expected));
  }
}

// Subscriptions follow the same idea as the search: when the province is itself a city, only the
// province is sent. The rule holds for an area model and for a stored subscription.
TEST_F(MarketEndpointsTest, SubscriptionsNameAProvinceLevelCityByItsProvince) {
  struct Case {
    std::shared_ptr<TQAreaModel> area;
    Params expected;
  };
  // The first area loses its city 310100 but keeps areaid 7. A city of 0 is still sent, even for
  // province 120000. Empty strings send nothing at all, unlike in the search, and a null area is
  // accepted and sends nothing.
  const Case cases[] = {
      {area("310000", "310100", "7"), {{"areaid", "7"}, {"pid", "310000"}}},
      {area("120000", "0"), {{"cid", "0"}, {"pid", "120000"}}},
      {area("440000", "440300"), {{"cid", "440300"}, {"pid", "440000"}}},
      {area("", ""), {}},
      {nullptr, {}},
  };
  for (const Case& c : cases) {
    // Both objects are absent, so any of the three picked keys can only come from the area.
    const ReceivedRequest request = sendSignedIn(
        [&](APIHelper& h) { api::addAttentionWithAttentionParams(h, absent(), absent(), c.area); });
    Params picked;
    for (const auto& [key, value] : receivedParams(request))
      if (key == "pid" || key == "cid" || key == "areaid") picked.emplace_back(key, value);
    // The area may be null, so the message checks it before reading the province.
    EXPECT_EQ(sorted(picked), sorted(c.expected)) << (c.area ? c.area->pid.value_or("") : "none");
  }

  // Not const, because the call changes this object. Here the ids are numbers, while the area
  // models above hold strings; the rule has to recognise both.
  TQCarAttenModel chongqing;
  chongqing.pid = 500000;
  chongqing.cid = 500100;
  // The lambda captures by reference, so a change made by the call reaches this object and can be
  // checked afterwards.
  const Params sent = receivedParams(
      sendSignedIn([&](APIHelper& h) { api::editAttentionWithID(h, 3, chongqing); }));
  EXPECT_EQ(valueOf(sent, "pid"), "500000");
  // City 500100 must be missing from the request, not sent as an empty value.
  EXPECT_EQ(valueOf(sent, "cid"), std::nullopt);
  EXPECT_TRUE(chongqing.cid.is_null()) << "the given subscription loses its city";
}

// An unusable car id does not stop the request; it goes out without the id.
TEST_F(MarketEndpointsTest, PageViewsNeedACarIdAboveZero) {
  // Covers zero, a negative number, text that is not a number, and no value at all.
  for (const base::Json& carid : {base::Json(0), base::Json(-5), base::Json("abc"), absent()}) {
    SCOPED_TRACE(base::dumpJson(carid));
    // The reading call names its parameter id, while the counting call below uses carid, so each
    // needs its own key here.
    EXPECT_EQ(valueOf(receivedParams(
                          sendSignedIn([&](APIHelper& h) { api::getCarPVWithCarID(h, carid); })),
                      "id"),
              std::nullopt);
    EXPECT_EQ(valueOf(receivedParams(
                          sendSignedIn([&](APIHelper& h) { api::setCarPVWithCarID(h, carid); })),
                      "carid"),
              std::nullopt);
  }
}

// The ratio is the screen width times the scale, taken from the device profile when the call is
// made, so no argument can change it.
TEST_F(MarketEndpointsTest, ActivityBannerAsksForTheScreenWidthInPixels) {
  struct Case {
    double width;
    double scale;
    const char* ratio;
  };
  // The width loses its fraction before it is multiplied: 414 times 3 gives 1242, but 320.7
  // becomes 320 and then 640, where multiplying first would give 641. A scale of 0 counts as 1, so
  // 320 stays 320.
  for (const Case& c : {Case{414, 3, "1242"}, Case{320.7, 2, "640"}, Case{320, 0, "320"}}) {
    device::DeviceProfile profile;
    profile.screenSize = {c.width, 600};
    profile.scale = c.scale;
    // Has to happen before the call below, which reads the profile. Services keeps it outside this
    // loop, so each round must set its own.
    device::Services::setProfile(profile);
    const Params sent = receivedParams(
        sendSignedIn([](APIHelper& h) { api::getActivityInfo(h, absent(), absent()); }));
    // Only the width and the scale vary between rounds; the height is 600 throughout.
    EXPECT_EQ(valueOf(sent, "ratio"), c.ratio);
  }
}

}  // namespace
}  // namespace apitest
