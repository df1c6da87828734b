/*
 * Checks what API calls put on the wire by running them against a local test server and comparing
 * the requests it received with a table of expectations. SetUp points each server role at its own
 * host name on the loopback address, so the Host header tells which role was addressed. An
 * expectation first sets the session and the stored device id, clears the recorded requests, makes
 * the call and waits for the finish block. The received parameters are then split into common
 * ones, identity and the endpoint's own, and each group is checked separately. Session and device
 * id are shared state, so each check sets them anew.
 */
#include "app/core/tests/APIHelperSupport.h"

#include <algorithm>
#include <array>

#include "app/core/network/MutableDictionaryHTTP.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/StringUtil.h"
#include "platform/base/bundle.h"
#include "platform/base/value.h"
#include "platform/net/connection.h"
#include "platform/net/reachability.h"

namespace apitest {
namespace {

using qvtest::ReceivedRequest;
using qvtest::Reply;

// Pairs a server role with a host name that no other role uses. All of them reach the same server,
// so a shared name would hide a call sent to the wrong role.
struct RoleHost {
  APIServers::Role role;
  const char* host;
};

// SetUp maps and registers exactly the roles listed here. A role left out keeps no test address,
// and hostOf() gives an empty name for it.
constexpr std::array<RoleHost, 9> kRoleHosts = {{
    {APIServers::kApi, "api.qv.test"},
    {APIServers::kApiTest, "apitest.qv.test"},
    {APIServers::kPublicSite, "public.qv.test"},
    {APIServers::kMobilePages, "pages.qv.test"},
    {APIServers::kPushToken, "push.qv.test"},
    {APIServers::kDealerTool, "tool.qv.test"},
    {APIServers::kNewCarConfig, "newcar.qv.test"},
    {APIServers::kMainSite, "www.qv.test"},
    {APIServers::kForumSite, "forum.qv.test"},
}};

const char* hostOf(APIServers::Role role) {
  for (const auto& entry : kRoleHosts)
    if (entry.role == role) return entry.host;
  return "";
}

// What each method code puts on the wire, written from the transport's contract rather than
// taken from its code.
enum class Identity { None, Udid, UserKey };

// The expected request of one method code. Identity is given for both sessions because some codes
// change from the user key to the device id when nobody is signed in.
struct CodeTraits {
  const char* verb;
  bool sendsParams;
  Identity signedIn;    // a dealer with a user key and a stored device id
  Identity signedOut;   // nobody signed in
  bool registersFirst;  // nobody signed in and no stored device id
};

// Code 2, for example, sends the user key when signed in; signed out with no stored device id, it
// registers the device first and then sends a udid. Codes 1 and 4 also send a udid when signed out
// but do not register. A code outside 0 to 8 is expected to be a plain GET without parameters.
CodeTraits traitsOf(int code) {
  switch (code) {
    case 0:
      return {"GET", true, Identity::None, Identity::None, false};
    case 1:
      return {"GET", true, Identity::Udid, Identity::Udid, false};
    case 2:
      return {"GET", true, Identity::UserKey, Identity::Udid, true};
    case 3:
      return {"GET", true, Identity::UserKey, Identity::None, false};
    case 4:
      return {"POST", true, Identity::Udid, Identity::Udid, false};
    case 5:
      return {"POST", true, Identity::UserKey, Identity::Udid, true};
    case 6:
      return {"POST", true, Identity::None, Identity::None, false};
    case 7:
      return {"POST", true, Identity::Udid, Identity::Udid, true};
    case 8:
      return {"POST", true, Identity::UserKey, Identity::None, false};
    default:
      return {"GET", false, Identity::None, Identity::None, false};
  }
}

// These are only stripped before the endpoint's own parameters are compared, and a missing one
// goes unnoticed there. Their presence and values are checked by expectAppParams() and
// expectSignatureOver().
constexpr std::array<const char*, 4> kAlwaysCommon = {"_appid", "appversion", "channelid", "_sign"};

// The received parameters without the common ones and the identity the code adds.
Params withoutCommon(const Params& received, Identity identity) {
  Params own;
  for (const auto& [key, value] : received) {
    if (std::find(kAlwaysCommon.begin(), kAlwaysCommon.end(), key) != kAlwaysCommon.end()) continue;
    // Only the identity expected of the code is removed. An unexpected udid or userkey stays in
    // the list and makes the comparison with the endpoint's parameters fail.
    if (identity == Identity::Udid && key == "udid") continue;
    if (identity == Identity::UserKey && key == "userkey") continue;
    own.emplace_back(key, value);
  }
  return own;
}

// The signature must cover exactly what arrived.
void expectSignatureOver(const Params& received) {
  // The expected signature is rebuilt from the received values, leaving out the signature itself,
  // which cannot cover its own text. A parameter added or changed after signing would give a
  // different result. The app's own toSorted() does the computing, so this checks what was signed
  // rather than the algorithm.
  base::Json signedParams = base::Json::object();
  for (const auto& [key, value] : received)
    if (key != "_sign") signedParams[key] = value;
  EXPECT_EQ(valueOf(received, "_sign"), MutableDictionaryHTTP::toSorted(signedParams));
}

// Without a channel the parameter must be absent, not merely ignored. Uploads are checked that
// way.
void expectAppParams(const Params& received, bool withChannel) {
  EXPECT_EQ(valueOf(received, "_appid"), "bxdhii.niy");
  EXPECT_EQ(valueOf(received, "appversion"), base::Bundle::mainBundle().shortVersion());
  const auto channel = valueOf(received, "channelid");
  EXPECT_EQ(channel, withChannel ? std::optional<std::string>("qvn") : std::nullopt);
}

// deviceId matters only for Udid. An endpoint may carry a userkey among its own parameters, and
// then the check that none arrived is left out, as the comparison of own parameters covers it.
void expectIdentity(const Params& received, Identity identity, long long deviceId,
                    const Params& own) {
  const bool ownUserKey = valueOf(own, "userkey").has_value();
  switch (identity) {
    case Identity::None:
      EXPECT_EQ(valueOf(received, "udid"), std::nullopt);
      if (!ownUserKey) {
        EXPECT_EQ(valueOf(received, "userkey"), std::nullopt);
      }
      break;
    case Identity::Udid: {
      auto udid = valueOf(received, "udid");
      // A failed ASSERT leaves only this function, and the caller goes on with its other checks.
      // It is needed here because the next line dereferences the udid.
      ASSERT_TRUE(udid.has_value()) << "no udid";
      EXPECT_EQ(deviceIdInUdid(*udid), deviceId) << "udid " << udidPlainText(*udid).value_or("?");
      if (!ownUserKey) {
        EXPECT_EQ(valueOf(received, "userkey"), std::nullopt);
      }
      break;
    }
    case Identity::UserKey:
      EXPECT_EQ(valueOf(received, "userkey"), kUserKey);
      EXPECT_EQ(valueOf(received, "udid"), std::nullopt);
      break;
  }
}

}  // namespace

// A multipart request is read from its parts, leaving out those with a file name, so the image
// never counts as a parameter. Otherwise a GET is read from its query and other methods from the
// form body.
Params receivedParams(const ReceivedRequest& request) {
  if (!request.parts.empty()) {
    Params params;
    for (const auto& part : request.parts)
      if (part.filename.empty()) params.emplace_back(part.name, part.data);
    return params;
  }
  return request.method == "GET" ? request.queryItems : request.form;
}

// Lets two lists be compared whatever order they arrived in, while a repeated parameter still
// makes a difference.
Params sorted(Params params) {
  std::sort(params.begin(), params.end());
  return params;
}

// The first match wins when a name occurs more than once.
std::optional<std::string> valueOf(const Params& params, std::string_view key) {
  for (const auto& [name, value] : params)
    if (name == key) return value;
  return std::nullopt;
}

std::optional<std::string> udidPlainText(const std::string& udid) {
  return StringUtil::decrypt3DES(udid);
}

// The device id is what follows the last bar of the decrypted text: in "x|y|42" the bar is found
// at 3 and the text from 4 on gives 42. Text that cannot be decrypted or has no bar gives none,
// which equals no expected id.
std::optional<long long> deviceIdInUdid(const std::string& udid) {
  auto plain = udidPlainText(udid);
  if (!plain) return std::nullopt;
  const auto bar = plain->rfind('|');
  if (bar == std::string::npos) return std::nullopt;
  return base::integerValueOfText(std::string_view(*plain).substr(bar + 1));
}

void APIHelperTest::SetUp() {
  qvtest::NetTest::SetUp();
  APIServers::reset();
  // Both steps are needed: the mapping makes the invented host name resolve to this machine, and
  // the address makes the app use that name for the role.
  for (const auto& [role, host] : kRoleHosts) {
    net::Connection::mapHost(host, "127.0.0.1");
    APIServers::setAddress(role, addressOf(role));
  }
  // Fixes the network status so that results do not depend on the connection of the machine
  // running the tests.
  net::Reachability::forceStatus(net::NetworkStatus::ReachableViaWiFi);
  server.on("GET", "/*", Reply::json(kOkAnswer));
  server.on("POST", "/*", Reply::json(kOkAnswer));
  // Registration needs an answer of its own, because the id in it is the one expectSignedOut()
  // later looks for inside the udid.
  server.on("POST", "/wdx/v1/Push/regUser.ashx",
            Reply::json(R"({"returncode":0,"result":{"deviceid":)" +
                        std::to_string(kRegisteredDeviceId) + "}}"));
}

// The addresses and both handlers belong to the classes, not to a client, so they would outlast
// the test. A handler left set could call into locals of a test that has ended.
void APIHelperTest::TearDown() {
  APIServers::reset();
  APIHelper::setNetworkActivityIndicatorHandler(nullptr);
  APIHelper::setPushRegistrationHandler(nullptr);
  qvtest::NetTest::TearDown();
}

std::string APIHelperTest::addressOf(APIServers::Role role) const {
  return server.urlWithHost(hostOf(role), "");
}

// The port is part of the expected header because the server does not listen on a fixed one: with
// port 8080 the API role gives "api.qv.test:8080".
std::string APIHelperTest::hostHeaderOf(APIServers::Role role) const {
  return std::string(hostOf(role)) + ":" + std::to_string(server.port());
}

// The block holds a reference, so the outcome must outlive any call still running on the client.
// Finish calls are counted rather than flagged, which lets a test notice a block that ran twice,
// and the data is copied so that it can be read without the helper.
APIHelper::Ptr APIHelperTest::recordingClient(Outcome& outcome) {
  auto client = APIHelper::create();
  client->setFinishBlock(
      [&outcome](const APIHelper::Ptr& helper, const std::optional<base::Error>& error) {
        ++outcome.finishCalls;
        outcome.error = error;
        outcome.data.assign(helper->data().begin(), helper->data().end());
      });
  return client;
}

// Waits for the first finish call only and gives up after the given seconds. A second call
// arriving later is not waited for.
bool APIHelperTest::finished(const Outcome& outcome, double seconds) {
  return qvtest::runUntil([&] { return outcome.finishCalls > 0; }, seconds);
}

// Reads the type back after saving, so a session that did not take effect fails here and not later
// as a puzzling missing userkey.
void APIHelperTest::signIn(long long type) {
  auto user = std::make_shared<UserInfoModel>();
  user->userid = kUserId;
  user->userkey = kUserKey;
  user->type = type;
  ASSERT_TRUE(UserInfoModel::saveModel(user));
  ASSERT_EQ(UserInfoModel::currentUserType(), type);
}

void APIHelperTest::signOut() {
  UserInfoModel::deleteModel();
  ASSERT_EQ(UserInfoModel::currentUserType(), 0);
}

// An id of 0 stands for no stored device id, which is how expectSignedOut() uses it.
void APIHelperTest::storeDeviceId(long long id) {
  TQCacheManager::sharedCacheManagerForApp()->setDeviceid(id);
}

// Runs the endpoint's call once per session, each time with a new client. An endpoint can opt out
// of the signed-out run.
void APIHelperTest::expectEndpoint(const EndpointCase& endpoint) {
  SCOPED_TRACE(endpoint.name);
  expectSignedIn(endpoint);
  if (endpoint.checkSignedOut) expectSignedOut(endpoint);
}

void APIHelperTest::expectSignedIn(const EndpointCase& endpoint) {
  SCOPED_TRACE("signed in");
  signIn();
  storeDeviceId(kStoredDeviceId);
  server.clearRequests();
  Outcome outcome;
  auto client = recordingClient(outcome);
  endpoint.call(*client);
  // Stops here on a timeout, since the request checks below would otherwise judge a call that has
  // not finished.
  ASSERT_TRUE(finished(outcome)) << "the finish block never ran";
  EXPECT_EQ(outcome.error, std::nullopt);
  EXPECT_EQ(outcome.finishCalls, 1);

  const auto requests = server.requests();
  // With a device id stored, no registration may come first, so a second request is an error even
  // for codes that register when signed out. The check also guards the index below.
  ASSERT_EQ(requests.size(), 1u);
  const ReceivedRequest& request = requests[0];
  const CodeTraits traits = traitsOf(endpoint.code);
  EXPECT_EQ(request.method, traits.verb);
  EXPECT_EQ(request.path, endpoint.path);
  EXPECT_EQ(request.header("Host"), hostHeaderOf(endpoint.server));

  // Codes without parameters have nothing to sign or identify, so the checks end here. They are
  // also expected to name the forum site as referer instead of the main site.
  if (!traits.sendsParams) {
    EXPECT_EQ(request.query, "");
    EXPECT_EQ(request.header("Referer"), addressOf(APIServers::kForumSite));
    EXPECT_FALSE(request.hasHeader("Content-Type"));
    return;
  }
  EXPECT_EQ(request.header("Referer"), addressOf(APIServers::kMainSite));
  // A GET is expected to carry a content type although its body is empty.
  if (request.method == "GET") {
    EXPECT_EQ(request.header("Content-Type"), "text/html");
    EXPECT_EQ(request.body, "");
  } else {
    EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(request.header("Content-Length"), std::to_string(request.body.size()));
  }
  const Params received = receivedParams(request);
  EXPECT_EQ(sorted(withoutCommon(received, traits.signedIn)), sorted(endpoint.params));
  expectAppParams(received, true);
  expectIdentity(received, traits.signedIn, kStoredDeviceId, endpoint.params);
  expectSignatureOver(received);
}

void APIHelperTest::expectSignedOut(const EndpointCase& endpoint) {
  SCOPED_TRACE("signed out, no device id");
  signOut();
  storeDeviceId(0);
  server.clearRequests();
  Outcome outcome;
  auto client = recordingClient(outcome);
  endpoint.call(*client);
  ASSERT_TRUE(finished(outcome)) << "the finish block never ran";
  EXPECT_EQ(outcome.error, std::nullopt);

  const CodeTraits traits = traitsOf(endpoint.code);
  const auto requests = server.requests();
  // Codes that register first must send exactly two requests, the others one. Stopping on a
  // mismatch keeps the accesses to the first and last request valid.
  ASSERT_EQ(requests.size(), traits.registersFirst ? 2u : 1u);
  if (traits.registersFirst) {
    EXPECT_EQ(requests[0].path, "/wdx/v1/Push/regUser.ashx");
    EXPECT_EQ(requests[0].header("Host"), hostHeaderOf(APIServers::kApi));
  }
  // The endpoint's own request is the last one whether or not a registration went before it.
  const ReceivedRequest& request = requests.back();
  EXPECT_EQ(request.method, traits.verb);
  EXPECT_EQ(request.path, endpoint.path);
  if (!traits.sendsParams) return;
  const Params received = receivedParams(request);
  // Some calls send different parameters without a user; when no separate list is given, the
  // signed-in one applies.
  const Params& own = endpoint.signedOutParams ? *endpoint.signedOutParams : endpoint.params;
  EXPECT_EQ(sorted(withoutCommon(received, traits.signedOut)), sorted(own));
  // After a registration the udid must hold the id just handed out. Codes 1 and 4 do not register,
  // so theirs must hold 0, the id stored above.
  expectIdentity(received, traits.signedOut, traits.registersFirst ? kRegisteredDeviceId : 0, own);
  expectSignatureOver(received);
}

// Uploads differ from the coded endpoints: they identify themselves by udid even when signed in,
// and carry neither a channel nor a referer.
void APIHelperTest::expectUpload(const std::string& name,
                                 const std::function<void(APIHelper&)>& call,
                                 const std::string& path, const Params& params,
                                 const base::Bytes& image) {
  SCOPED_TRACE(name);
  signIn();
  storeDeviceId(kStoredDeviceId);
  server.clearRequests();
  Outcome outcome;
  auto client = recordingClient(outcome);
  call(*client);
  ASSERT_TRUE(finished(outcome));
  EXPECT_EQ(outcome.error, std::nullopt);

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  const ReceivedRequest& request = requests[0];
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.path, path);
  EXPECT_EQ(request.header("Host"), hostHeaderOf(APIServers::kApi));
  EXPECT_EQ(request.header("Content-Type"), "multipart/form-data; boundary=AaB03x");
  EXPECT_FALSE(request.hasHeader("Referer"));
  ASSERT_EQ(request.multipartError, "");
  ASSERT_FALSE(request.parts.empty());
  // The image is expected as the last part, after the fields. The check above that there are parts
  // keeps this access valid.
  const auto& imagePart = request.parts.back();
  EXPECT_EQ(imagePart.name, "imagefile");
  EXPECT_EQ(imagePart.filename, "release_car.jpg");
  EXPECT_EQ(imagePart.contentType, "image/png");
  // Compares by length and content, so zero bytes inside the image count too.
  EXPECT_EQ(imagePart.data, std::string(image.begin(), image.end()));

  const Params received = receivedParams(request);
  EXPECT_EQ(sorted(withoutCommon(received, Identity::Udid)), sorted(params));
  expectAppParams(received, false);
  expectIdentity(received, Identity::Udid, kStoredDeviceId, params);
  expectSignatureOver(received);
}

// Uses EXPECT throughout because a GoogleTest ASSERT cannot be used in a function that returns a
// value. If nothing arrived, the failure is already recorded and an empty request is returned, so
// the caller must cope with empty fields.
qvtest::ReceivedRequest APIHelperTest::sendSignedIn(const std::function<void(APIHelper&)>& call) {
  signIn();
  storeDeviceId(kStoredDeviceId);
  server.clearRequests();
  Outcome outcome;
  auto client = recordingClient(outcome);
  call(*client);
  EXPECT_TRUE(finished(outcome));
  EXPECT_EQ(server.requestCount(), 1u);
  return server.requestCount() > 0 ? server.lastRequest() : qvtest::ReceivedRequest{};
}

}  // namespace apitest
