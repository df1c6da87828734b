// Device registration, push, start-up and configuration endpoints as they reach the server.

#include <gtest/gtest.h>

#include "app/core/api/DeviceEndpoints.h"
#include "app/core/session/TQAreaModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/core/tests/APIHelperSupport.h"
#include "app/core/util/OMG.h"
#include "platform/base/bundle.h"
#include "platform/device/services.h"

namespace apitest {
namespace {

using qvtest::ReceivedRequest;
using qvtest::Reply;

// Replaces the current area for the whole process. An id given as nullopt stays absent, which is
// not the same as an empty string: the requests treat the two differently.
void setCurrentArea(std::optional<std::string> pid, std::optional<std::string> cid) {
  auto area = std::make_shared<TQAreaModel>();
  area->pid = std::move(pid);
  area->cid = std::move(cid);
  TQAreaModel::setCurrentArea(area);
}

class DeviceEndpointsTest : public APIHelperTest {};

// Besides server, path and code, the rows fix what is left out: an hour of 0 in setPushTime is not
// sent, so start 0 and end 2200 give only "endtime".
TEST_F(DeviceEndpointsTest, EveryEndpointReachesItsServerAsListed) {
  // Needed first, because getHotBrands and getTQToolsButtonConfig take no area from the caller and
  // read the current one instead.
  setCurrentArea("440000", "440100");
  // Read at run time, since the name depends on the bundle the tests run in.
  const std::string appName = base::Bundle::mainBundle().displayName();
  // downloadImage takes a complete address, while the table lists its server and path separately.
  const std::string image = addressOf(APIServers::kPublicSite) + "/img/a.jpg";
  // setPushTime turns its flag into "10" for on and "20" for off. Its type may be the text "2" or
  // the number 4, and both arrive as text.
  const EndpointCase cases[] = {
      {"submitToken",
       [](APIHelper& h) { api::submitToken(h, "tok-9"); },
       APIServers::kPushToken,
       "/usedcarv3.0/CollectSnToken.ashx",
       0,
       {{"sn", OMG::halvid()}, {"t", "tok-9"}, {"p", "1"}, {"a", "3"}}},
      {"registDeviceWithPid",
       [](APIHelper& h) { api::registDeviceWithPid(h, "110000", 110100); },
       APIServers::kApi,
       "/wdx/v1/Push/regUser.ashx",
       4,
       {{"pid", "110000"},
        {"cid", "110100"},
        {"syssn", "iPhone"},
        {"sysversion", "9.3"},
        {"appname", appName}}},
      {"registPush",
       [](APIHelper& h) { api::registPush(h); },
       APIServers::kApi,
       "/wdx/v1/Push/regPush.ashx",
       7,
       {}},
      {"logoutPush",
       [](APIHelper& h) { api::logoutPush(h); },
       APIServers::kApi,
       "/wdx/v1/Push/UnRegPush.ashx",
       5,
       {}},
      {"setPushTime on",
       [](APIHelper& h) { api::setPushTime(h, true, "2", 0, 2200); },
       APIServers::kApi,
       "/wdx/v1/push/setpushtime.ashx",
       5,
       {{"type", "2"}, {"state", "10"}, {"endtime", "2200"}}},
      {"setPushTime off",
       [](APIHelper& h) { api::setPushTime(h, false, 4, 800, 0); },
       APIServers::kApi,
       "/wdx/v1/push/setpushtime.ashx",
       5,
       {{"type", "4"}, {"state", "20"}, {"starttime", "800"}}},
      // Its own appversion (the build) and channelid give way to the transport's.
      {"getUpdateInitialize",
       [](APIHelper& h) { api::getUpdateInitialize(h); },
       APIServers::kApi,
       "/wdx/Initialize.ashx",
       2,
       {}},
      {"getNewCars",
       [](APIHelper& h) { api::getNewCars(h, 31234); },
       APIServers::kPublicSite,
       "/phone/v34/product/getnewcars.ashx",
       0,
       {{"lastproductid", "31234"}}},
      {"getHotBrands",
       [](APIHelper& h) { api::getHotBrands(h); },
       APIServers::kPublicSite,
       "/phone/v37/OfferNews/GetHotBrand.ashx",
       0,
       {{"pid", "440000"}}},
      {"getTQToolsButtonConfig",
       [](APIHelper& h) { api::getTQToolsButtonConfig(h); },
       APIServers::kPublicSite,
       "/phone/v44/config/AppTools.ashx",
       0,
       {{"pid", "440000"}, {"cid", "440100"}, {"ratio", "750"}}},
      {"downloadImage",
       [image](APIHelper& h) { api::downloadImage(h, image); },
       APIServers::kPublicSite,
       "/img/a.jpg",
       9,
       {}},
  };
  for (const auto& endpoint : cases) expectEndpoint(endpoint);
}

// Both requests read the current area, but they disagree on an empty province id. The screen
// counts for the tools request alone.
TEST_F(DeviceEndpointsTest, AreaAndScreenDecideTheConfigurationParameters) {
  struct Case {
    const char* name;
    std::optional<std::optional<std::string>> pid;  // outer none: no current area
    std::optional<std::string> cid;
    double width;
    double scale;
    Params hotBrands;
    Params tools;
  };
  // The ratio is the screen width times the scale, without decimals: 414 at 3 gives "1242" and 320
  // at 1.5 gives "480". For a province id that is set but empty, hot brands sends pid "" and the
  // tools request leaves pid out. With only a city, hot brands sends nothing of the area.
  const Case cases[] = {
      {"no area", std::nullopt, std::nullopt, 375, 2, {}, {{"ratio", "750"}}},
      {"city only",
       std::optional<std::string>(),
       "310100",
       414,
       3,
       {},
       {{"cid", "310100"}, {"ratio", "1242"}}},
      {"empty province, no city",
       std::optional<std::string>(""),
       std::nullopt,
       320,
       2,
       {{"pid", ""}},
       {{"ratio", "640"}}},
      {"province",
       std::optional<std::string>("440000"),
       std::nullopt,
       320,
       1.5,
       {{"pid", "440000"}},
       {{"pid", "440000"}, {"ratio", "480"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The area outlives a round and a test, so the case without one has to clear it explicitly.
    if (c.pid)
      setCurrentArea(*c.pid, c.cid);
    else
      TQAreaModel::setCurrentArea(nullptr);
    device::DeviceProfile profile;
    // The height plays no part in the expected values; only the width varies between the cases.
    profile.screenSize = {c.width, 700};
    profile.scale = c.scale;
    // Installed before the requests are sent, as the ratio is worked out from the profile when the
    // tools request is built.
    device::Services::setProfile(profile);

    ReceivedRequest brands = sendSignedIn([](APIHelper& h) { api::getHotBrands(h); });
    Params own;
    // The transport adds parameters of its own, so only those that depend on the area are picked
    // out for the comparison.
    for (const auto& [key, value] : brands.queryItems)
      if (key == "pid") own.emplace_back(key, value);
    EXPECT_EQ(own, c.hotBrands);

    ReceivedRequest tools = sendSignedIn([](APIHelper& h) { api::getTQToolsButtonConfig(h); });
    Params toolParams;
    for (const auto& [key, value] : tools.queryItems)
      if (key == "pid" || key == "cid" || key == "ratio") toolParams.emplace_back(key, value);
    // Both sides are sorted, because the order in which the parameters are sent is not part of
    // what is checked.
    EXPECT_EQ(sorted(toolParams), sorted(c.tools));
  }
}

// An empty stored token counts as no token: "devicetoken" must then be missing, not sent empty.
TEST_F(DeviceEndpointsTest, RegistrationSendsTheStoredTokenOnlyWhenNotEmpty) {
  for (const char* token : {"", "apns-77"}) {
    TQCacheManager::sharedCacheManagerForApp()->setToken(std::string(token));
    // base::absent() and nullptr are two ways of passing no value, and both must keep their
    // parameter out of the request.
    const ReceivedRequest request =
        sendSignedIn([](APIHelper& h) { api::registDeviceWithPid(h, base::absent(), nullptr); });
    const Params params = receivedParams(request);
    // *token is the first character, which is the terminating zero for "", so nullopt is expected
    // in that round and the token itself in the other.
    EXPECT_EQ(valueOf(params, "devicetoken"),
              *token ? std::optional<std::string>(token) : std::nullopt);
    EXPECT_EQ(valueOf(params, "pid"), std::nullopt);
    EXPECT_EQ(valueOf(params, "cid"), std::nullopt);
  }
}

// This call differs from the other endpoints: it returns the server's answer directly, and the
// client's finish block is not told about it.
TEST_F(DeviceEndpointsTest, AdvertisementIsFetchedSynchronouslyAndAnswersTheEnvelope) {
  // The answer has to be in place before the call, since getAdScreenData does not return until it
  // has one.
  server.on("GET", "/wdx/v1/startad.ashx",
            Reply::json(R"({"returncode":0,"result":{"imageurl":"http://x/ad.png"}})"));
  int notices = 0;
  auto client = APIHelper::create();
  // Counts the notices, of which there must be none, including late ones.
  client->setFinishBlock([&](const APIHelper::Ptr&, const auto&) { ++notices; });
  const BaseModel envelope = api::getAdScreenData(*client);
  EXPECT_EQ(envelope.returncode, 0);
  EXPECT_EQ(base::stringValue(base::member(envelope.result, "imageurl")), "http://x/ad.png");

  const ReceivedRequest request = server.lastRequest();
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.path, "/wdx/v1/startad.ashx");
  // The Host header shows which of the configured servers the request was addressed to.
  EXPECT_EQ(request.header("Host"), hostHeaderOf(APIServers::kPublicSite));
  EXPECT_FALSE(request.hasHeader("Referer"));
  const Params params = receivedParams(request);
  EXPECT_EQ(valueOf(params, "_appid"), "bxdhii.niy");
  EXPECT_TRUE(valueOf(params, "_sign").has_value());
  // The request is signed and names the app, but it carries no channelid, which getpricearea does
  // get from the transport.
  EXPECT_EQ(valueOf(params, "channelid"), std::nullopt);
  // A notice posted to the main loop would arrive only now, so the loop is run empty before the
  // count is checked.
  qvtest::drainMainLoop();
  EXPECT_EQ(notices, 0);
}

// These three operations send nothing and give no finish notice either, unlike carOperate with an
// unknown operation, which reports an error. A caller must not wait for them.
TEST_F(DeviceEndpointsTest, OperationsWithoutARequestNeverFinish) {
  Outcome outcome;
  auto client = recordingClient(outcome);
  api::getRecommeCount(*client, 3);
  api::getDynamicWebDomain(*client);
  api::getHotSearchWithKeyword(*client, "宝马");
  qvtest::drainMainLoop();
  EXPECT_EQ(outcome.finishCalls, 0);
  EXPECT_EQ(server.requestCount(), 0u);
  // The client must not be left looking busy when no request was started.
  EXPECT_FALSE(client->isConnecting());
}

// A small pair of models for the conversion below: the parent exists only to hold a field that the
// child inherits.
struct ConvertedParent : base::Model {
  QV_MODEL(ConvertedParent, base::Model)
  QV_FIELD(std::optional<std::string>, inherited);
};
QV_DEFINE_MODEL(ConvertedParent)

struct ConvertedChild : ConvertedParent {
  QV_MODEL(ConvertedChild, ConvertedParent)
  QV_FIELD(std::optional<std::string>, name);
  // A JSON field, so that the number can be seen to stay the number 3 and not become the text "3".
  QV_FIELD(base::Json, count);
  // Left unset by the test, to show that a field without a value gets no entry.
  QV_FIELD(std::optional<std::string>, missing);
};
QV_DEFINE_MODEL(ConvertedChild)

TEST_F(DeviceEndpointsTest, ObjectToDictionaryTakesTheOwnClassFieldsThatHaveValues) {
  // `inherited` is given a value on purpose. Its absence from the result then comes from belonging
  // to the parent class, whereas `missing` is absent for want of a value.
  ConvertedChild child;
  child.inherited = "parent";
  child.name = "child";
  child.count = 3;
  const base::Json dictionary = api::convertObjectToDic(child);
  // The dictionaries are compared whole, so an extra entry, even one holding null, would fail.
  EXPECT_EQ(dictionary, (base::Json{{"name", "child"}, {"count", 3}}));
}

}  // namespace
}  // namespace apitest
