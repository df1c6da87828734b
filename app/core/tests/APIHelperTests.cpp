// The transport of the per-request client over the loopback server: what each method code puts
// on the wire, failures, cancel, the running count, the device registration a request waits for,
// the multipart upload, and the plain requests to outside sites.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/core/api/DeviceEndpoints.h"
#include "app/core/network/APIHelper.h"
#include "app/core/network/RequestFailure.h"
#include "app/core/network/SignInExpiry.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/core/tests/APIHelperSupport.h"
#include "platform/base/bundle.h"
#include "platform/base/notification_center.h"
#include "platform/device/services.h"
#include "platform/net/connection.h"
#include "platform/net/reachability.h"

namespace apitest {
namespace {

using qvtest::ReceivedRequest;
using qvtest::Reply;
using Json = base::Json;

// Shares code -100 with the text below. This one is expected when reachability reports no network,
// either before the start or when a request fails; the other when the registration a request
// waited for brings no device id. The code alone cannot tell the two apart, so the tests compare
// the error's domain as well.
constexpr const char* kNoNetworkText = "网络连接失败，请稍后重试";
constexpr const char* kRegistrationText = "网络连接错误，请稍后重试…";

// Adds to the fixture what most transport tests need: addresses on the API role, and an exchange
// that stays open at a named gate so that a test can cancel, overtake or drop it at a known
// moment.
class APIHelperTransportTest : public APIHelperTest {
 protected:
  // The role's address ends with the port and has no slash, so `path` must begin with one.
  std::string apiUrl(const std::string& path) const { return addressOf(APIServers::kApi) + path; }

  // A client whose request waits at `gate` on the server.
  APIHelper::Ptr startGated(Outcome& outcome, const std::string& path, const std::string& gate) {
    // The caller must pick a gate no other request is waiting at, since the wait below expects a
    // count of exactly 1. Method code 0 is used because it does not wait for the device
    // registration: the gated request is then the first thing to reach the server, even with no
    // device id stored.
    Reply reply = Reply::json(kOkAnswer);
    reply.gate = gate;
    server.on("GET", path, reply);
    auto client = recordingClient(outcome);
    Json params = Json::object();
    client->requestWithUrlString(apiUrl(path), params, 0);
    // Returning only once the server holds the request means that whatever the test does next
    // happens to an exchange truly under way. It is an EXPECT because gtest's ASSERT macros return
    // without a value and cannot be used in a function that returns the client.
    EXPECT_TRUE(qvtest::runUntil([&] { return server.waitingAt(gate) == 1; }));
    return client;
  }
};

// ---- Method codes

TEST_F(APIHelperTransportTest, EachMethodCodePutsItsRequestOnTheWire) {
  // Nowhere means that the parameters reach neither the query nor the body, so there is nothing to
  // compare on the wire.
  enum Where { Query, Form, Nowhere };
  struct Case {
    int code;
    const char* verb;
    Where params;
    APIServers::Role referer;
    bool udid;
    bool userKey;
  };
  // For a signed-in user with a stored device id, a code adds the udid (1, 4, 7), the user key (2,
  // 3, 5, 8) or neither (0, 6, 9, 10), and no row has both. Code 9 is the one row whose Referer is
  // the forum site.
  const Case cases[] = {
      {0, "GET", Query, APIServers::kMainSite, false, false},
      {1, "GET", Query, APIServers::kMainSite, true, false},
      {2, "GET", Query, APIServers::kMainSite, false, true},
      {3, "GET", Query, APIServers::kMainSite, false, true},
      {4, "POST", Form, APIServers::kMainSite, true, false},
      {5, "POST", Form, APIServers::kMainSite, false, true},
      {6, "POST", Form, APIServers::kMainSite, false, false},
      {7, "POST", Form, APIServers::kMainSite, true, false},
      {8, "POST", Form, APIServers::kMainSite, false, true},
      {9, "GET", Nowhere, APIServers::kForumSite, false, false},
      {10, "GET", Nowhere, APIServers::kMainSite, false, false},
  };
  // Both are needed. Signed out, codes 2 and 5 would not carry the user key, and without a stored
  // id code 7 would send a registration first.
  signIn();
  storeDeviceId(kStoredDeviceId);
  for (const Case& c : cases) {
    SCOPED_TRACE("code " + std::to_string(c.code));
    server.clearRequests();
    Outcome outcome;
    auto client = recordingClient(outcome);
    // Built anew for each code because the client signs the caller's dictionary in place, and a
    // reused one would carry the previous code's additions. The values are picked for the
    // encoding: Chinese text, a space and a slash in one, and a number that must arrive as the
    // text "5".
    Json params = {{"city", "北京 a/b"}, {"n", 5}};
    client->requestWithUrlString(apiUrl("/wdx/v1/echo.ashx"), params, c.code);
    ASSERT_TRUE(finished(outcome));
    EXPECT_EQ(outcome.error, std::nullopt);

    const ReceivedRequest request = server.lastRequest();
    EXPECT_EQ(request.method, c.verb);
    EXPECT_EQ(request.path, "/wdx/v1/echo.ashx");
    EXPECT_EQ(request.header("Referer"), addressOf(c.referer));
    // Takes the parameters from the one place where this code puts them; the switch then checks
    // that the other place is empty, so parameters sent twice would fail as well.
    const Params received = c.params == Query  ? request.queryItems
                            : c.params == Form ? request.form
                                               : Params{};
    switch (c.params) {
      case Query:
        EXPECT_EQ(request.header("Content-Type"), "text/html");
        EXPECT_EQ(request.body, "");
        break;
      case Form:
        EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
        EXPECT_EQ(request.header("Content-Length"), std::to_string(request.body.size()));
        EXPECT_EQ(request.query, "");
        break;
      case Nowhere:
        // Signed like every request, but the bare address goes out.
        EXPECT_EQ(request.query, "");
        EXPECT_EQ(request.body, "");
        EXPECT_FALSE(request.hasHeader("Content-Type"));
        EXPECT_TRUE(params.contains("_sign"));
        // Goes on with the next code, since the checks after the switch read parameters that codes
        // 9 and 10 do not send.
        continue;
    }
    EXPECT_EQ(valueOf(received, "city"), "北京 a/b");
    EXPECT_EQ(valueOf(received, "n"), "5");
    EXPECT_EQ(valueOf(received, "channelid"), "qvn");
    EXPECT_EQ(valueOf(received, "_appid"), "bxdhii.niy");
    EXPECT_EQ(valueOf(received, "udid").has_value(), c.udid);
    EXPECT_EQ(valueOf(received, "userkey"),
              c.userKey ? std::optional<std::string>(kUserKey) : std::nullopt);
    // Keys and values are percent-encoded on the wire: no raw space, slash or Chinese byte.
    const std::string& raw = c.params == Query ? request.query : request.body;
    // The set holds the space, the slash, 0x80 and 0xE5. In UTF-8 北 is E5 8C 97, so an unescaped
    // city would be caught at its first byte.
    EXPECT_EQ(raw.find_first_of(" /\x80\xe5"), std::string::npos) << raw;
    // The caller's dictionary holds what was sent.
    EXPECT_EQ(params.value("_sign", ""), valueOf(received, "_sign").value_or("?"));
  }
}

// The charset depends on two things at once, the address and the way of sending. The same address
// and code go out twice through one client, so only the asynchronous or synchronous call can
// account for the difference.
TEST_F(APIHelperTransportTest, PublishResultCheckAddressDeclaresItsCharsetOnlyWhenAsynchronous) {
  const std::string url = APIHelper::apiHost() + APIHelper::kPublishResultCheckFile;
  Outcome outcome;
  auto client = recordingClient(outcome);
  Json params = {{"a", "1"}};
  client->requestWithUrlString(url, params, 6);
  ASSERT_TRUE(finished(outcome));
  EXPECT_EQ(server.lastRequest().header("Content-Type"),
            "application/x-www-form-urlencoded; charset=UTF-8");

  // A fresh dictionary, because the first call has already written its signature into `params`.
  Json again = {{"a", "1"}};
  // Blocks until the answer is there, so the request can be read from the server at once without
  // pumping the main loop.
  client->synchronousRequestWithUrlString(url, again, 6);
  EXPECT_EQ(server.lastRequest().header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_FALSE(server.lastRequest().hasHeader("Referer"));
}

// The table of method codes runs from 0 to 10, so -1 and 11 are the nearest values outside it on
// either side.
TEST_F(APIHelperTransportTest, MethodCodeOutsideTheTableFailsAtOnceAndSendsNothing) {
  for (int code : {-1, 11}) {
    Outcome outcome;
    auto client = recordingClient(outcome);
    Json params = Json::object();
    client->requestWithUrlString(apiUrl("/x.ashx"), params, code);
    // Checked before the main loop is pumped, which proves that the finish block runs inside the
    // start call itself. Callers must be ready for it to run before requestWithUrlString returns.
    EXPECT_EQ(outcome.finishCalls, 1) << code;
    ASSERT_TRUE(outcome.error.has_value());
    EXPECT_EQ(outcome.error->code, APIHelper::kUnsupportedRequest);
  }
  // Gives a request that was queued by mistake the chance to go out before the count is read.
  qvtest::drainMainLoop();
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(APIHelperTransportTest, SynchronousRequestAnswersTheBytesWithoutNoticeOrRegistration) {
  server.on("GET", "/sync.ashx", Reply::json(R"({"returncode":0,"result":"s"})"));
  server.on("POST", "/sync.ashx", Reply::json(R"({"returncode":0,"result":"p"})"));
  // Signed out with device id 0 is the state in which an asynchronous request with code 2 or 5
  // registers the device first. Only in this state does the count of two requests at the end show
  // that the synchronous path leaves the registration out.
  signOut();
  storeDeviceId(0);
  int notices = 0;
  std::vector<bool> indicator;
  APIHelper::setNetworkActivityIndicatorHandler(
      [&](bool visible) { indicator.push_back(visible); });
  for (int code : {2, 5}) {
    auto client = APIHelper::create();
    // Installed only to prove that it stays silent: a successful synchronous request hands its
    // bytes back as the return value and does not call the finish block. Being offline is
    // different, as the offline test below shows.
    client->setFinishBlock([&](const APIHelper::Ptr&, const auto&) { ++notices; });
    Json params = {{"q", "1"}};
    const base::Bytes answer =
        client->synchronousRequestWithUrlString(apiUrl("/sync.ashx"), params, code);
    EXPECT_EQ(std::string(answer.begin(), answer.end()),
              code == 2 ? R"({"returncode":0,"result":"s"})" : R"({"returncode":0,"result":"p"})");
    const Params received = receivedParams(server.lastRequest());
    // The synchronous path leaves out the channel id that the asynchronous one adds, yet still
    // adds the identity; with nobody signed in, codes 2 and 5 identify the device by the udid
    // instead of the user key.
    EXPECT_EQ(valueOf(received, "channelid"), std::nullopt);
    EXPECT_TRUE(valueOf(received, "udid").has_value());
  }
  // A notice or an indicator change posted to the main loop would arrive only here, so the loop is
  // emptied before the checks that nothing happened.
  qvtest::drainMainLoop();
  EXPECT_EQ(notices, 0);
  EXPECT_TRUE(indicator.empty());
  EXPECT_EQ(server.requestCount(), 2u) << "no device registration";
}

TEST_F(APIHelperTransportTest, RequestHttpDataSendsACopyWithCodeFiveForPostAndTwoOtherwise) {
  // Signed in, codes 2 and 5 both add the user key, which the loop looks for, and neither waits
  // for a registration.
  signIn();
  storeDeviceId(kStoredDeviceId);
  const Json params = {{"a", "1"}};
  // PUT covers a verb that is neither POST nor GET: the request does not keep it but goes out as a
  // GET.
  for (const char* verb : {"POST", "GET", "PUT"}) {
    Outcome outcome;
    auto client = recordingClient(outcome);
    client->requestHttpData(params, verb, apiUrl("/data.ashx"));
    ASSERT_TRUE(finished(outcome));
    const ReceivedRequest request = server.lastRequest();
    EXPECT_EQ(request.method, std::string(verb) == "POST" ? "POST" : "GET") << verb;
    EXPECT_EQ(valueOf(receivedParams(request), "userkey"), kUserKey);
  }
  // The identity and the signature must have gone into a copy, unlike requestWithUrlString, which
  // writes into the dictionary it is given.
  EXPECT_EQ(params, (Json{{"a", "1"}}));
}

TEST_F(APIHelperTransportTest, HostTypeOneMovesTheCatalogueToTheTestServer) {
  EXPECT_EQ(APIHelper::apiHost(), addressOf(APIServers::kApi));
  // Types 0 and 2 must leave the host as it was; of the values tried here only 1 moves it. The
  // host type is shared by all clients, which is why creating a client could disturb it.
  APIHelper::setHostType(0);
  APIHelper::setHostType(2);
  EXPECT_EQ(APIHelper::apiHost(), addressOf(APIServers::kApi));
  APIHelper::setHostType(1);
  APIHelper::create();  // a new client asks for type 0, which changes nothing
  EXPECT_EQ(APIHelper::apiHost(), addressOf(APIServers::kApiTest));

  signIn();
  Outcome outcome;
  auto client = recordingClient(outcome);
  // Goes through an endpoint of the catalogue instead of an address made here, to show that the
  // endpoints follow the host type too. One loopback server plays both roles, so the Host header
  // is the only thing that tells them apart.
  api::logoutPush(*client);
  ASSERT_TRUE(finished(outcome));
  EXPECT_EQ(server.lastRequest().header("Host"), hostHeaderOf(APIServers::kApiTest));
}

// ---- Failures

TEST_F(APIHelperTransportTest, StartingOfflineReportsAtOnceAndSendsNothing) {
  net::Reachability::forceStatus(net::NetworkStatus::NotReachable);
  const std::vector<std::pair<const char*, std::function<void(APIHelper&)>>> starts = {
      {"asynchronous",
       [&](APIHelper& client) {
         Json params = Json::object();
         client.requestWithUrlString(apiUrl("/a.ashx"), params, 0);
       }},
      {"synchronous",
       [&](APIHelper& client) {
         Json params = Json::object();
         // Offline, the synchronous call does two things: it returns empty bytes and it runs the
         // finish block, which it does not do after a success.
         EXPECT_TRUE(client.synchronousRequestWithUrlString(apiUrl("/a.ashx"), params, 0).empty());
       }},
      {"multipart",
       [&](APIHelper& client) {
         Json params = Json::object();
         client.requestWithUrlStringParamsImageData(apiUrl("/a.ashx"), params, base::Bytes{1, 2});
       }},
  };
  for (const auto& [name, start] : starts) {
    SCOPED_TRACE(name);
    Outcome outcome;
    auto client = recordingClient(outcome);
    start(*client);
    EXPECT_EQ(outcome.finishCalls, 1);
    ASSERT_TRUE(outcome.error.has_value());
    EXPECT_EQ(outcome.error->code, -100);
    EXPECT_EQ(outcome.error->domain, kNoNetworkText);
    // No connection was attempted, so there is no platform error to attach. This distinguishes a
    // refused start from a request that went out and failed with the same code -100.
    EXPECT_EQ(outcome.error->underlying, nullptr);
  }
  qvtest::drainMainLoop();
  EXPECT_EQ(server.requestCount(), 0u);
  EXPECT_EQ(APIHelper::runningCount(), 0);
}

// The kind of failure is decided when it happens: a time-out is -103 while the network is there,
// but -100 if the network has gone by then, and a connection closed without an answer is -104.
TEST_F(APIHelperTransportTest, TransportFailuresAreReportedByKind) {
  struct Case {
    const char* name;
    std::function<void(Reply&)> script;
    // Left null where the server drops the connection, since that request does not stop at the
    // gate and waiting for it there would fail the test.
    std::function<void()> whileWaiting;  // runs once the request waits at the server
    long code;
    const char* text;
  };
  // The time-outs advance the test clock one second past the client's limit instead of really
  // waiting. The second row also takes the network away after the request has reached the server,
  // so the start check has already passed and only the later failure can see it.
  const Case cases[] = {
      {"time-out", [](Reply& reply) { reply.gate = "never"; },
       [] { qvtest::advance(APIHelper::kTimeout + 1); }, -103, "网络请求超时"},
      {"time-out without network", [](Reply& reply) { reply.gate = "never"; },
       [] {
         net::Reachability::forceStatus(net::NetworkStatus::NotReachable);
         qvtest::advance(APIHelper::kTimeout + 1);
       },
       -100, kNoNetworkText},
      {"dropped connection", [](Reply& reply) { reply.drop = Reply::Drop::WithoutAnswer; }, nullptr,
       -104, "服务器连接失败，请稍后重试"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The time-out without network leaves the device unreachable. Without this reset the next
    // request would be refused at its start and would not reach the server.
    net::Reachability::forceStatus(net::NetworkStatus::ReachableViaWiFi);
    Reply reply = Reply::json(kOkAnswer);
    c.script(reply);
    server.on("GET", "/fail.ashx", reply);
    Outcome outcome;
    auto client = recordingClient(outcome);
    Json params = Json::object();
    client->requestWithUrlString(apiUrl("/fail.ashx"), params, 0);
    if (c.whileWaiting) {
      // The clock may move only once the server holds the request; otherwise the case would not be
      // testing a time-out while waiting for an answer.
      ASSERT_TRUE(qvtest::runUntil([&] { return server.waitingAt("never") == 1; }));
      c.whileWaiting();
    }
    ASSERT_TRUE(finished(outcome));
    ASSERT_TRUE(outcome.error.has_value());
    EXPECT_EQ(outcome.error->code, c.code);
    EXPECT_EQ(outcome.error->domain, c.text);
    EXPECT_NE(outcome.error->underlying, nullptr) << "the platform's error stays attached";
    EXPECT_FALSE(client->isConnecting());
    // Opening releases what the previous case left waiting, and closing again makes the next
    // case's request stop at the same gate. Left open, it would be answered at once and no
    // time-out would occur.
    server.openGate("never");
    server.closeGate("never");
  }
  EXPECT_EQ(APIHelper::runningCount(), 0);
}

// Plain requests skip the check at the start. The same lack of network is therefore reported
// later, through the main loop, and with the platform's error attached, where a signed request
// would report it at once without one.
TEST_F(APIHelperTransportTest, PlainRequestWithoutNetworkGoesOutAndFailsAsNoNetwork) {
  net::Reachability::forceStatus(net::NetworkStatus::NotReachable);
  Outcome outcome;
  auto client = recordingClient(outcome);
  client->testPostRequestWithUrlStringParams(apiUrl("/outside"), Json{{"a", "1"}});
  EXPECT_EQ(outcome.finishCalls, 0) << "no start check";
  ASSERT_TRUE(finished(outcome));
  ASSERT_TRUE(outcome.error.has_value());
  EXPECT_EQ(outcome.error->code, -100);
  EXPECT_NE(outcome.error->underlying, nullptr);
}

// ---- Answers, notices and the running count

TEST_F(APIHelperTransportTest, FinishBlockReadsDataAndTagWhichAreClearedAfterIt) {
  const std::string body = R"({"returncode":0,"message":"好","result":{"k":1}})";
  server.on("GET", "/answer.ashx", Reply::json(body));
  auto client = APIHelper::create();
  std::vector<std::pair<std::uint64_t, std::uint64_t>> received;
  std::string seen;
  std::string seenTag;
  int calls = 0;
  // Each call gives the bytes received so far and the size expected; the last one must show the
  // complete body in both.
  client->setReceiveBlock(
      [&](std::uint64_t count, std::uint64_t total) { received.emplace_back(count, total); });
  client->setFinishBlock(
      [&](const APIHelper::Ptr& helper, const std::optional<base::Error>& error) {
        ++calls;
        EXPECT_EQ(error, std::nullopt);
        seen.assign(helper->data().begin(), helper->data().end());
        // The cast throws unless the tag holds exactly a std::string, so the tag is set below with
        // an explicit std::string and not with a bare literal.
        seenTag = std::any_cast<std::string>(helper->tag());
        // While the block runs the exchange still counts as connecting, and data, tag and response
        // can be read. A caller that needs them later must copy them here, as this block does.
        EXPECT_TRUE(helper->isConnecting());
        EXPECT_EQ(helper->response()->statusCode, 200);
      });
  client->setTag(std::string("cell 3"));
  Json params = Json::object();
  client->requestWithUrlString(apiUrl("/answer.ashx"), params, 0);
  ASSERT_TRUE(qvtest::runUntil([&] { return calls > 0; }));
  // The wait above ends as soon as the block has run. Draining lets the client finish its
  // clean-up, and would also bring to light a second call of the block.
  qvtest::drainMainLoop();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seen, body);
  EXPECT_EQ(seenTag, "cell 3");
  EXPECT_TRUE(client->data().empty());
  EXPECT_FALSE(client->tag().has_value());
  EXPECT_FALSE(client->isConnecting());
  ASSERT_FALSE(received.empty());
  EXPECT_EQ(received.back().first, body.size());
  EXPECT_EQ(received.back().second, body.size());
}

// The order matters to the caller: the finish block must still see its answer before the app
// reacts to the expired sign-in.
TEST_F(APIHelperTransportTest, SignInExpiryIsPostedAfterTheFinishBlockHasRun) {
  // The return code is given as a string here, not as the number the other answers use, and must
  // be recognised all the same.
  server.on("GET", "/expired.ashx", Reply::json(R"({"returncode":"2049005","message":"x"})"));
  std::vector<std::string> events;
  auto token = base::NotificationCenter::defaultCenter().observe(
      this, SignInExpiry::kNotificationLogout, nullptr,
      [&](const base::Notification&) { events.push_back("logout"); });
  auto client = APIHelper::create();
  client->setFinishBlock([&](const APIHelper::Ptr&, const auto&) { events.push_back("finish"); });
  Json params = Json::object();
  client->requestWithUrlString(apiUrl("/expired.ashx"), params, 0);
  // Waiting for two events and then draining would also catch a repeated notice, since the final
  // comparison demands exactly these two in this order.
  ASSERT_TRUE(qvtest::runUntil([&] { return events.size() == 2; }));
  qvtest::drainMainLoop();
  EXPECT_EQ(events, (std::vector<std::string>{"finish", "logout"}));
}

TEST_F(APIHelperTransportTest, RunningCountKeepsTheIndicatorOnUntilEveryExchangeHasEnded) {
  std::vector<bool> indicator;
  APIHelper::setNetworkActivityIndicatorHandler(
      [&](bool visible) { indicator.push_back(visible); });
  Outcome first, second;
  // Separate gates let the test end the two exchanges one at a time, in an order it chooses.
  auto a = startGated(first, "/one.ashx", "one");
  auto b = startGated(second, "/two.ashx", "two");
  EXPECT_EQ(APIHelper::runningCount(), 2);
  EXPECT_TRUE(APIHelper::isNetworkActivityIndicatorVisible());

  server.openGate("one");
  ASSERT_TRUE(finished(first));
  EXPECT_EQ(APIHelper::runningCount(), 1);
  EXPECT_TRUE(APIHelper::isNetworkActivityIndicatorVisible());

  server.openGate("two");
  ASSERT_TRUE(finished(second));
  EXPECT_EQ(APIHelper::runningCount(), 0);
  EXPECT_FALSE(APIHelper::isNetworkActivityIndicatorVisible());
  // The handler is told about changes only. The count goes 0, 1, 2, 1, 0: the first start turns
  // the indicator on, the last end turns it off, and the two steps between them call nothing.
  EXPECT_EQ(indicator, (std::vector<bool>{true, false}));
}

// Cancelling takes effect inside the call: the notice, if wanted, has been given and the client is
// idle, with its tag cleared and the count lowered, by the time cancel returns. Nothing is pumped
// before the checks.
TEST_F(APIHelperTransportTest, CancelEndsTheExchangeWithOrWithoutNotice) {
  for (bool notify : {true, false}) {
    SCOPED_TRACE(notify ? "with notice" : "without notice");
    // Each pass has its own gate and path, so the request left over from the first pass cannot be
    // mistaken for the second one's.
    const std::string gate = notify ? "loud" : "quiet";
    Outcome outcome;
    auto client = startGated(outcome, "/" + gate + ".ashx", gate);
    client->setTag(1);
    client->cancel(notify);
    EXPECT_EQ(outcome.finishCalls, notify ? 1 : 0);
    if (notify) {
      ASSERT_TRUE(outcome.error.has_value());
      EXPECT_EQ(outcome.error->code, -101);
      EXPECT_EQ(outcome.error->domain, "取消连接");
    }
    EXPECT_FALSE(client->isConnecting());
    EXPECT_FALSE(client->tag().has_value());
    EXPECT_EQ(APIHelper::runningCount(), 0);
    // Lets the server send the answer it was holding. If the cancelled exchange were still
    // listening, the drain would deliver it and the finish count would rise.
    server.openGate(gate);
    qvtest::drainMainLoop();
    EXPECT_EQ(outcome.finishCalls, notify ? 1 : 0) << "nothing after the cancel";
  }
}

// The network layer may end an exchange beneath its client (every connection cancelled at once
// when a test's network state is reset): the exchange leaves the running count then, once, whether
// the client is still held or only the exchange held it, and the client serves the next request.
TEST_F(APIHelperTransportTest, ExchangeEndedBeneathItsClientLeavesTheRunningCount) {
  server.on("GET", "/after.ashx", Reply::json(kOkAnswer));
  for (bool held : {false, true}) {
    SCOPED_TRACE(held ? "client held" : "client let go");
    const std::string gate = held ? "held" : "dropped";
    Outcome outcome;
    auto client = startGated(outcome, "/" + gate + ".ashx", gate);
    std::weak_ptr<APIHelper> weak = client;
    // From here only the running exchange keeps the client alive, so its end must also release the
    // client; the weak pointer shows whether it did.
    if (!held) client.reset();
    net::Connection::cancelAll();
    qvtest::drainMainLoop();
    EXPECT_EQ(APIHelper::runningCount(), 0);
    EXPECT_FALSE(APIHelper::isNetworkActivityIndicatorVisible());
    // An exchange ended from below gives no notice at all, unlike a cancel with notice, so whoever
    // waits for the finish block hears nothing.
    EXPECT_EQ(outcome.finishCalls, 0);
    EXPECT_EQ(weak.expired(), !held);
    server.openGate(gate);
    if (!held) continue;

    Json params = Json::object();
    client->requestWithUrlString(apiUrl("/after.ashx"), params, 0);
    // Exactly 1 shows that the ended exchange was taken off once: 2 would mean it was still
    // counted, 0 that it had been taken off twice.
    EXPECT_EQ(APIHelper::runningCount(), 1);
    ASSERT_TRUE(finished(outcome));
    EXPECT_EQ(outcome.data, kOkAnswer);
    EXPECT_EQ(APIHelper::runningCount(), 0);
  }
}

// Without an argument, cancel gives notice when a request is pending, as the test of a cancel
// during the registration shows. On an idle client there is nothing to report, so the finish block
// must stay silent while the tag is still cleared.
TEST_F(APIHelperTransportTest, CancelOfAnIdleClientOnlyClearsDataAndTag) {
  Outcome outcome;
  auto client = recordingClient(outcome);
  client->setTag(std::string("t"));
  client->cancel();
  EXPECT_EQ(outcome.finishCalls, 0);
  EXPECT_FALSE(client->tag().has_value());
}

TEST_F(APIHelperTransportTest, NextRequestOnABusyClientEndsTheFirstWithoutNotice) {
  server.on("GET", "/second.ashx", Reply::json(R"({"returncode":0,"result":"second"})"));
  Outcome outcome;
  auto client = startGated(outcome, "/first.ashx", "first");
  Json params = Json::object();
  // One client carries one exchange at a time, so starting again drops the one held at the gate.
  // The single finish call must belong to the second request, hence the check of its data.
  client->requestWithUrlString(apiUrl("/second.ashx"), params, 0);
  ASSERT_TRUE(finished(outcome));
  // Opened only after the second answer has arrived, so that a late answer to the first would show
  // up as a second call or as replaced data.
  server.openGate("first");
  qvtest::drainMainLoop();
  EXPECT_EQ(outcome.finishCalls, 1);
  EXPECT_EQ(outcome.data, R"({"returncode":0,"result":"second"})");
  EXPECT_EQ(APIHelper::runningCount(), 0);
}

TEST_F(APIHelperTransportTest, FinishBlockMayStartTheNextRequestOnTheSameClient) {
  server.on("GET", "/next.ashx", Reply::json(R"({"returncode":0,"result":"next"})"));
  auto client = APIHelper::create();
  std::vector<std::string> answers;
  client->setFinishBlock([&](const APIHelper::Ptr& helper, const auto&) {
    answers.emplace_back(helper->data().begin(), helper->data().end());
    // Replaces the finish block while it is running, so the client has to keep the running one
    // alive until it returns: the lines below still use its captures. Without the replacement the
    // second answer would run this same block and start yet another request.
    helper->setFinishBlock([&](const APIHelper::Ptr& next, const auto&) {
      answers.emplace_back(next->data().begin(), next->data().end());
    });
    Json params = Json::object();
    // This exchange begins before the clean-up that follows the first finish block. That clean-up
    // must leave the new one alone, or its answer would be lost or the running count would not
    // return to 0.
    helper->requestWithUrlString(apiUrl("/next.ashx"), params, 0);
  });
  Json params = Json::object();
  client->requestWithUrlString(apiUrl("/first.ashx"), params, 0);
  ASSERT_TRUE(qvtest::runUntil([&] { return answers.size() == 2; }));
  qvtest::drainMainLoop();
  EXPECT_EQ(answers.back(), R"({"returncode":0,"result":"next"})");
  EXPECT_EQ(APIHelper::runningCount(), 0);
  EXPECT_FALSE(client->isConnecting());
}

// ---- Device registration before a request

TEST_F(APIHelperTransportTest, RequestWaitingForTheDeviceIdRegistersThenGoesOutOnceWithIt) {
  server.on("GET", "/wait.ashx", Reply::json(R"({"returncode":0,"result":"waited"})"));
  int pushRegistrations = 0;
  APIHelper::setPushRegistrationHandler([&] { ++pushRegistrations; });
  Outcome outcome;
  auto client = recordingClient(outcome);
  Json params = {{"q", "1"}};
  client->requestWithUrlString(apiUrl("/wait.ashx"), params, 2);
  ASSERT_TRUE(finished(outcome));
  qvtest::drainMainLoop();

  EXPECT_EQ(outcome.error, std::nullopt);
  EXPECT_EQ(outcome.data, R"({"returncode":0,"result":"waited"})");
  // The registration's answer is kept for the app and not just for this request, so later requests
  // find the id and need no registration.
  EXPECT_EQ(TQCacheManager::sharedCacheManagerForApp()->currentDeviceid(), kRegisteredDeviceId);
  EXPECT_EQ(pushRegistrations, 1);

  const auto requests = server.requests();
  // Exactly two requests, in the order they reached the server: the registration first, then the
  // one that waited for it.
  ASSERT_EQ(requests.size(), 2u);
  const ReceivedRequest& registration = requests[0];
  EXPECT_EQ(registration.method, "POST");
  EXPECT_EQ(registration.path, "/wdx/v1/Push/regUser.ashx");
  const Params sent = receivedParams(registration);
  EXPECT_EQ(valueOf(sent, "syssn"), "iPhone");
  EXPECT_EQ(valueOf(sent, "sysversion"), "9.3");
  EXPECT_EQ(valueOf(sent, "appname"), base::Bundle::mainBundle().displayName());
  EXPECT_EQ(valueOf(sent, "pid"), std::nullopt);
  EXPECT_EQ(valueOf(sent, "devicetoken"), std::nullopt);
  // The registration itself goes out before there is an id, so its udid ends in 0.
  EXPECT_EQ(deviceIdInUdid(valueOf(sent, "udid").value_or("")), 0);

  const Params waited = receivedParams(requests[1]);
  EXPECT_EQ(requests[1].path, "/wait.ashx");
  EXPECT_EQ(valueOf(waited, "q"), "1");
  // Ends in 77, the id just received and not the 0 that was current when the request was made. So
  // the udid must be built after the registration has answered, not when the caller starts the
  // request.
  EXPECT_EQ(deviceIdInUdid(valueOf(waited, "udid").value_or("")), kRegisteredDeviceId);
}

TEST_F(APIHelperTransportTest, RegistrationSendsTheStoredTokenAndLeavesPushAloneWhenSet) {
  // The counterpart of the test above: with a token stored the registration sends it along, and
  // with the push status set it does not call the push registration handler.
  TQCacheManager::sharedCacheManagerForApp()->setToken("tok-1");
  TQCacheManager::setPushStatus("1", true);
  int pushRegistrations = 0;
  APIHelper::setPushRegistrationHandler([&] { ++pushRegistrations; });
  Outcome outcome;
  auto client = recordingClient(outcome);
  Json params = Json::object();
  client->requestWithUrlString(apiUrl("/a.ashx"), params, 7);
  ASSERT_TRUE(finished(outcome));
  // The first request is the registration, because code 7 waits for it when there is no device id.
  EXPECT_EQ(valueOf(receivedParams(server.requests().front()), "devicetoken"), "tok-1");
  EXPECT_EQ(pushRegistrations, 0);
}

TEST_F(APIHelperTransportTest, OnlyCodesTwoFiveAndSevenWaitForTheRegistration) {
  struct Case {
    int code;
    bool signedIn;
    long long storedId;
    bool registers;
  };
  // Codes 2 and 5 wait only when nobody is signed in and no id is stored, since a signed-in user
  // is identified by the user key. Code 7 sends the udid even for a signed-in user, so it waits
  // whenever the id is missing. An id of 0 or below counts as missing, as the row with -3 shows.
  const Case cases[] = {
      {2, false, 0, true},  {5, false, 0, true},  {7, false, 0, true},  {7, true, 0, true},
      {7, true, -3, true},  {2, true, 0, false},  {5, true, 0, false},  {2, false, 5, false},
      {7, false, 5, false}, {0, false, 0, false}, {3, false, 0, false}, {4, false, 0, false},
      {6, false, 0, false}, {8, false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("code " + std::to_string(c.code) + (c.signedIn ? " signed in" : "") + " id " +
                 std::to_string(c.storedId));
    if (c.signedIn)
      signIn();
    else
      signOut();
    // Set for every case, because a case that registers leaves the id it was given in the store,
    // and the next one would no longer need to register.
    storeDeviceId(c.storedId);
    server.clearRequests();
    Outcome outcome;
    auto client = recordingClient(outcome);
    Json params = Json::object();
    client->requestWithUrlString(apiUrl("/r.ashx"), params, c.code);
    ASSERT_TRUE(finished(outcome));
    // Two requests are the registration and the one that waited for it; one means that the request
    // went straight out.
    EXPECT_EQ(server.requestCount(), c.registers ? 2u : 1u);
  }
}

// Whatever goes wrong with the registration, the waiting request must be reported as failed
// exactly once and must not be sent without an id.
TEST_F(APIHelperTransportTest, FailedOrUselessRegistrationIsReportedToTheWaitingRequest) {
  struct Case {
    const char* name;
    std::optional<Reply> registrationReply;  // none: the device is offline
    bool pushRegistration;                   // the answer held bytes
  };
  Reply dropped = Reply::json("");
  dropped.drop = Reply::Drop::WithoutAnswer;
  // The first three rows bring no bytes at all, the others an answer that holds no usable id. The
  // push registration depends only on bytes having arrived, so it runs for the last three even
  // though the waiting request fails. Offline, too, the error has the registration's text, because
  // the registration is what fails.
  const Case cases[] = {
      {"offline", std::nullopt, false},
      {"dropped connection", dropped, false},
      {"empty answer", Reply::json(""), false},
      {"no device id", Reply::json(R"({"returncode":0,"result":{}})"), true},
      {"device id 0", Reply::json(R"({"returncode":0,"result":{"deviceid":0}})"), true},
      {"not an envelope", Reply::text("busy"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case must start without an id and with its own network state: the offline row would
    // otherwise spoil the rows after it.
    storeDeviceId(0);
    server.clearRequests();
    net::Reachability::forceStatus(c.registrationReply ? net::NetworkStatus::ReachableViaWiFi
                                                       : net::NetworkStatus::NotReachable);
    if (c.registrationReply) server.on("POST", "/wdx/v1/Push/regUser.ashx", *c.registrationReply);
    int pushRegistrations = 0;
    APIHelper::setPushRegistrationHandler([&] { ++pushRegistrations; });

    Outcome outcome;
    auto client = recordingClient(outcome);
    Json params = Json::object();
    client->requestWithUrlString(apiUrl("/never.ashx"), params, 5);
    ASSERT_TRUE(finished(outcome));
    qvtest::drainMainLoop();
    EXPECT_EQ(outcome.finishCalls, 1);
    ASSERT_TRUE(outcome.error.has_value());
    EXPECT_EQ(outcome.error->code, -100);
    EXPECT_EQ(outcome.error->domain, kRegistrationText);
    EXPECT_EQ(server.requestsFor("/never.ashx").size(), 0u);
    EXPECT_EQ(pushRegistrations, c.pushRegistration ? 1 : 0);
    // A useless answer must leave the store untouched. With the id still 0, the next request of
    // this kind tries to register again.
    EXPECT_EQ(TQCacheManager::sharedCacheManagerForApp()->currentDeviceid(), 0);
  }
}

TEST_F(APIHelperTransportTest, ClientLetGoDuringTheRegistrationGetsNothing) {
  // The id 9 differs from the 77 the sandbox normally answers, so finding 9 in the store proves
  // that this held answer was the one processed.
  Reply held = Reply::json(R"({"returncode":0,"result":{"deviceid":9}})");
  held.gate = "registration";
  server.on("POST", "/wdx/v1/Push/regUser.ashx", held);
  Outcome outcome;
  auto client = recordingClient(outcome);
  Json params = Json::object();
  client->requestWithUrlString(apiUrl("/dropped.ashx"), params, 7);
  ASSERT_TRUE(qvtest::runUntil([&] { return server.waitingAt("registration") == 1; }));
  // While the registration runs the client has no exchange of its own, so nothing else holds it
  // and letting go ends it. This differs from a request already under way, which keeps its client
  // alive until it ends.
  client.reset();
  server.openGate("registration");
  // The registration does not depend on the client that caused it: it runs to its end and stores
  // the id for later requests.
  ASSERT_TRUE(qvtest::runUntil(
      [] { return TQCacheManager::sharedCacheManagerForApp()->currentDeviceid() == 9; }));
  qvtest::drainMainLoop();
  EXPECT_EQ(outcome.finishCalls, 0);
  EXPECT_EQ(server.requestsFor("/dropped.ashx").size(), 0u);
}

TEST_F(APIHelperTransportTest, CancelDuringTheRegistrationDropsTheWaitingRequest) {
  Reply held = Reply::json(R"({"returncode":0,"result":{"deviceid":9}})");
  held.gate = "registration";
  server.on("POST", "/wdx/v1/Push/regUser.ashx", held);
  Outcome outcome;
  auto client = recordingClient(outcome);
  Json params = Json::object();
  client->requestWithUrlString(apiUrl("/cancelled.ashx"), params, 7);
  ASSERT_TRUE(qvtest::runUntil([&] { return server.waitingAt("registration") == 1; }));
  // Only the waiting request is dropped. Its notice with code -101 comes during this call, while
  // the registration goes on at the server and still stores its id below.
  client->cancel();
  EXPECT_EQ(outcome.finishCalls, 1);
  ASSERT_TRUE(outcome.error.has_value());
  EXPECT_EQ(outcome.error->code, -101);
  server.openGate("registration");
  ASSERT_TRUE(qvtest::runUntil(
      [] { return TQCacheManager::sharedCacheManagerForApp()->currentDeviceid() == 9; }));
  qvtest::drainMainLoop();
  // Still 1: the end of the registration must neither send the cancelled request nor give it a
  // second notice.
  EXPECT_EQ(outcome.finishCalls, 1);
  EXPECT_EQ(server.requestsFor("/cancelled.ashx").size(), 0u);
}

// ---- Multipart upload

TEST_F(APIHelperTransportTest, MultipartUploadIsByteExactAndReportsProgress) {
  signIn();
  storeDeviceId(kStoredDeviceId);
  base::Bytes image(300 * 1024);
  // The factor 7 shares no divisor with 256, so every run of 256 bytes holds each byte value once.
  // For example, i = 3 gives 34, and i = 35 gives 258, stored as 2. A conversion that changes or
  // drops some value therefore cannot go unnoticed.
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 7 + 13);
  // A line break and a zero byte directly after the blank line that ends the part's headers: code
  // that trimmed the image or treated it as a zero-terminated string would spoil it here.
  image[0] = '\r';
  image[1] = '\n';
  image[2] = 0;

  std::vector<std::array<std::int64_t, 3>> progress;
  Outcome outcome;
  auto client = recordingClient(outcome);
  client->setSendBlock([&](std::int64_t step, std::int64_t total, std::int64_t expected) {
    progress.push_back({step, total, expected});
  });
  Json params = {{"userkey", "u1"}, {"serialnum", "1"}, {"名", "值"}};
  client->requestWithUrlStringParamsImageData(apiUrl("/wdx/v1/uploadimage.ashx"), params, image);
  ASSERT_TRUE(finished(outcome));
  EXPECT_EQ(outcome.error, std::nullopt);

  // The body as the upload format prescribes, from the parameters as the client signed them.
  std::string expected;
  // Read after the call, so the loop includes what the client added when signing. Parts must come
  // in the dictionary's own order, and every value must already be a string, since
  // get<std::string> throws for other types. Names and values go out unescaped, the Chinese ones
  // included.
  for (const auto& entry : params.items()) {
    expected += "--AaB03x\r\nContent-Disposition: form-data; name=\"" + entry.key() + "\"\r\n\r\n" +
                entry.value().get<std::string>() + "\r\n";
  }
  // The image part comes after the text parts, and its name, file name and content type are fixed:
  // they do not depend on the bytes passed in.
  expected +=
      "--AaB03x\r\nContent-Disposition: form-data; name=\"imagefile\"; "
      "filename=\"release_car.jpg\"\r\nContent-Type: image/png\r\n\r\n";
  expected.append(image.begin(), image.end());
  // The line break before the closing boundary belongs to the format and not to the image; nothing
  // follows the final dashes. The declared Content-Length counts every one of these bytes.
  expected += "\r\n--AaB03x--";

  const ReceivedRequest request = server.lastRequest();
  // Compared as a plain condition, so that a failure does not print two binary bodies of over 300
  // KB each.
  EXPECT_TRUE(request.body == expected) << "the body differs from the upload format";
  EXPECT_EQ(request.header("Content-Type"), "multipart/form-data; boundary=AaB03x");
  EXPECT_EQ(request.header("Content-Length"), std::to_string(expected.size()));
  EXPECT_FALSE(request.hasHeader("Referer"));
  // As with the synchronous call, the channel id is left out. The udid is added although the
  // caller has already passed a user key.
  EXPECT_FALSE(params.contains("channelid"));
  EXPECT_TRUE(params.contains("udid"));

  ASSERT_FALSE(progress.empty());
  std::int64_t sum = 0;
  // Each report's total must be the sum of the steps so far, so no piece is skipped or counted
  // twice. The expected size is the whole body with text parts and boundaries, not just the 307200
  // bytes of the image.
  for (const auto& [step, total, bytesExpected] : progress) {
    sum += step;
    EXPECT_EQ(total, sum);
    EXPECT_EQ(bytesExpected, static_cast<std::int64_t>(expected.size()));
  }
  EXPECT_EQ(progress.back()[1], static_cast<std::int64_t>(expected.size()));
}

// The upload does not start within the call but in a later turn of the main loop, which leaves
// room for a cancel in between. That cancel must still give its one notice with code -101.
TEST_F(APIHelperTransportTest, UploadCancelledBeforeItsStartIsNeverSent) {
  Outcome outcome;
  auto client = recordingClient(outcome);
  Json params = Json::object();
  client->requestWithUrlStringParamsImageData(apiUrl("/up.ashx"), params, base::Bytes{1});
  client->cancel();
  // Runs the turn in which the upload would have started; it has to notice the cancel and send
  // nothing, and the running count must be back at 0.
  qvtest::drainMainLoop();
  EXPECT_EQ(outcome.finishCalls, 1);
  EXPECT_EQ(outcome.error->code, -101);
  EXPECT_EQ(server.requestCount(), 0u);
  EXPECT_EQ(APIHelper::runningCount(), 0);
}

// ---- Plain requests to outside sites

TEST_F(APIHelperTransportTest, PlainRequestsCarryExactlyTheirOwnHeadersAndBody) {
  // Only name and value reach the wire, joined as "sid=abc; u=1"; the third field does not appear
  // in the Cookie header.
  const APIHelper::Cookies cookies = {{"sid", "abc", "api.qv.test"}, {"u", "1", "api.qv.test"}};
  struct Case {
    const char* name;
    std::function<void(APIHelper&)> start;
    const char* verb;
    std::string target;  // path and query as sent
    Params headers;      // headers that must be there with these values
    std::vector<std::string> absentHeaders;
    std::string body;
  };
  // The lambdas below capture this string and the cookies by reference, so both must be declared
  // before the table and outlive it.
  const std::string url = apiUrl("/site/post");
  // The rows fix the defaults: a POST declares a form and a GET declares text/html unless the
  // caller gives a content type, the phone check and verification code declare none, and without
  // cookies there is no Cookie header. The two form posts differ in encoding: the same "a b" is
  // sent as "a%20b" with cookies and unchanged without.
  const Case cases[] = {
      {"post with headers and content",
       [&](APIHelper& c) {
         c.testPostRequestWithUrlString(url, {{"X-Site", "58"}}, "name=车行&a=1", cookies);
       },
       "POST",
       "/site/post",
       {{"X-Site", "58"},
        {"Content-Type", "application/x-www-form-urlencoded"},
        {"Content-Length", "15"},  // bytes of the UTF-8 body, not its 11 characters
        {"Cookie", "sid=abc; u=1"}},
       {"Referer"},
       "name=车行&a=1"},
      {"post keeps the caller's content type",
       [&](APIHelper& c) {
         c.testPostRequestWithUrlString(url, {{"Content-Type", "application/json"}}, "{}", {});
       },
       "POST",
       "/site/post",
       {{"Content-Type", "application/json"}},
       {"Cookie"},
       "{}"},
      {"get with parameters, cookies and headers",
       [&](APIHelper& c) {
         c.testGetRequestWithUrlString(url, Json{{"q", "a b"}}, cookies,
                                       {{"Content-Type", "text/plain"}, {"X-Site", "1"}});
       },
       "GET",
       "/site/post?q=a%20b",
       {{"Content-Type", "text/plain"}, {"Cookie", "sid=abc; u=1"}, {"X-Site", "1"}},
       {"Referer"},
       ""},
      {"get without parameters",
       [&](APIHelper& c) { c.testGetRequestWithUrlString(url, Json::object(), {}, {}); },
       "GET",
       "/site/post",
       {{"Content-Type", "text/html"}},
       {"Cookie"},
       ""},
      {"form post with cookies",
       [&](APIHelper& c) {
         c.testPostRequestWithUrlStringParamsAndCookies(url, Json{{"q", "a b"}}, cookies);
       },
       "POST",
       "/site/post",
       {{"Content-Type", "application/x-www-form-urlencoded"}, {"Cookie", "sid=abc; u=1"}},
       {},
       "q=a%20b"},
      {"form post without percent-encoding",
       [&](APIHelper& c) {
         c.testPostRequestWithUrlStringParams(url, Json{{"q", "a b"}});
       },
       "POST",
       "/site/post",
       {{"Content-Type", "application/x-www-form-urlencoded"}},
       {},
       "q=a b"},
      {"phone check",
       [&](APIHelper& c) {
         c.test58CheckPhoneWithUrlString(url, {{"X-Site", "2"}}, cookies);
       },
       "GET",
       "/site/post",
       {{"Cookie", "sid=abc; u=1"}, {"X-Site", "2"}},
       {"Content-Type"},
       ""},
      {"verification code",
       [&](APIHelper& c) { c.test58RequestVerCodeWithUrlString(url, {}, cookies); },
       "GET",
       "/site/post",
       {{"Cookie", "sid=abc; u=1"}},
       {"Content-Type", "X-Site"},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    Outcome outcome;
    auto client = recordingClient(outcome);
    c.start(*client);
    ASSERT_TRUE(finished(outcome));
    const ReceivedRequest request = server.lastRequest();
    EXPECT_EQ(request.method, c.verb);
    EXPECT_EQ(request.query.empty() ? request.path : request.path + "?" + request.query, c.target);
    for (const auto& [name, value] : c.headers) EXPECT_EQ(request.header(name), value) << name;
    for (const auto& name : c.absentHeaders) EXPECT_FALSE(request.hasHeader(name)) << name;
    EXPECT_EQ(request.body, c.body);
    if (request.method == "POST") {
      EXPECT_EQ(request.header("Content-Length"), std::to_string(request.body.size()));
    }
    // Plain requests must not carry the app's signature, since they go to outside sites. The exact
    // comparison of target and body above already rules out other added parameters.
    EXPECT_EQ(valueOf(receivedParams(request), "_sign"), std::nullopt);
  }
}

// Plain requests share the client's single exchange with signed ones. The gated request is dropped
// without notice: one finish call with no error means that only the plain request was reported.
TEST_F(APIHelperTransportTest, PlainRequestOnABusyClientEndsTheRunningExchangeFirst) {
  Outcome outcome;
  auto client = startGated(outcome, "/busy.ashx", "busy");
  client->testPostRequestWithUrlStringParams(apiUrl("/site"), Json{{"a", "1"}});
  ASSERT_TRUE(finished(outcome));
  server.openGate("busy");
  qvtest::drainMainLoop();
  EXPECT_EQ(outcome.finishCalls, 1);
  EXPECT_EQ(outcome.error, std::nullopt);
  EXPECT_EQ(server.lastRequest().path, "/site");
  EXPECT_EQ(APIHelper::runningCount(), 0);
}

// ---- Network state

TEST_F(APIHelperTransportTest, NetworkStatusTellsTheCellularGenerationApart) {
  using device::RadioAccessTechnology;
  // `plain` is 0 without network, 1 for Wi-Fi and 2 for cellular. `distinguished` keeps 0 and 1
  // but splits cellular into 3 for 2G, 4 for 3G and 5 for 4G. The two scales are not
  // interchangeable, so a caller must know which one it was given.
  struct Case {
    net::NetworkStatus status;
    net::CellularGeneration generation;
    const char* systemVersion;
    std::optional<RadioAccessTechnology> radio;
    int plain;
    int distinguished;
    std::optional<std::string> name;
  };
  // A named radio technology outweighs the reachability flags: Edge with flags saying 4G is still
  // 2G. On system 6.1 the technology is ignored, so LTE with 2G flags gives 2G. Off cellular
  // neither counts, as the first two rows show by leaving LTE set.
  const Case cases[] = {
      {net::NetworkStatus::NotReachable, net::CellularGeneration::G4, "9.3",
       RadioAccessTechnology::LTE, 0, 0, "NotNetwork"},
      {net::NetworkStatus::ReachableViaWiFi, net::CellularGeneration::G4, "9.3",
       RadioAccessTechnology::LTE, 1, 1, "Wifi"},
      {net::NetworkStatus::ReachableViaWWAN, net::CellularGeneration::G4, "9.3",
       RadioAccessTechnology::LTE, 2, 5, "4G"},
      {net::NetworkStatus::ReachableViaWWAN, net::CellularGeneration::G4, "9.3",
       RadioAccessTechnology::Edge, 2, 3, "2G"},
      {net::NetworkStatus::ReachableViaWWAN, net::CellularGeneration::G4, "9.3",
       RadioAccessTechnology::GPRS, 2, 3, "2G"},
      {net::NetworkStatus::ReachableViaWWAN, net::CellularGeneration::G4, "9.3",
       RadioAccessTechnology::WCDMA, 2, 4, "3G"},
      // Without a named technology (or before system 7) the flags decide.
      {net::NetworkStatus::ReachableViaWWAN, net::CellularGeneration::G3, "9.3", std::nullopt, 2, 4,
       "3G"},
      {net::NetworkStatus::ReachableViaWWAN, net::CellularGeneration::G2, "6.1",
       RadioAccessTechnology::LTE, 2, 3, "2G"},
      {net::NetworkStatus::ReachableViaWWAN, net::CellularGeneration::Unknown, "9.3", std::nullopt,
       2, 1, "Wifi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.distinguished) + " " + c.systemVersion);
    // A new profile for every row, so that a technology named by one row cannot carry over into a
    // later row that names none.
    device::DeviceProfile profile;
    profile.systemVersion = c.systemVersion;
    profile.radioAccessTechnology = c.radio;
    device::Services::setProfile(profile);
    net::Reachability::setCellularGeneration(c.generation);
    net::Reachability::forceStatus(c.status);
    EXPECT_EQ(APIHelper::currentNetworkStatus(), c.plain);
    // Available means any status but 0, so cellular counts as available whatever its generation.
    EXPECT_EQ(APIHelper::isNetworkAvailable(), c.plain != 0);
    EXPECT_EQ(APIHelper::currentNetworkStatusDistinguishWWAN(), c.distinguished);
    EXPECT_EQ(APIHelper::currentNetworkStatusName(), c.name);
  }
}

}  // namespace
}  // namespace apitest
