// The answer envelope and the failure values, each produced by a real answer or a real failure of
// the loopback server: the per-request envelope reads the bytes the server sent, the class-based
// path runs the whole road.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/core/network/BaseModel.h"
#include "app/core/network/KZHttpRequest.h"
#include "app/core/network/RequestFailure.h"
#include "app/core/network/SignInExpiry.h"
#include "app/core/network/TQBaseModel.h"
#include "app/core/tests/CoreNetworkSupport.h"
#include "platform/base/notification_center.h"
#include "platform/net/errors.h"
#include "platform/net/reachability.h"

namespace {

using Json = base::Json;
using qvtest::Reply;

// A small model whose one number tells which dictionary was turned into it: `a` is 3 for the
// single object and 2 for the second element of the array, so a mix-up of elements would show.
struct EnvelopeProbeModel : TQBaseModel {
  QV_MODEL(EnvelopeProbeModel, TQBaseModel)
  QV_FIELD(int, a);
};
QV_DEFINE_MODEL(EnvelopeProbeModel)

// What the class-based success received beside the envelope.
enum class Third { Object, Array, Value, WholeAnswer };

struct ClassOutcome {
  bool succeeded = false;
  TQResponseModel envelope;
  std::optional<TQRequestResult> result;
  base::Error error;
};

// Turns the two asynchronous paths into plain calls: each helper starts a request, runs the loop
// until a callback has fired, and returns what was stored. The callbacks write to locals of the
// helper by reference, so a helper must not return while its request can still answer.
class EnvelopeTest : public coretest::CoreNetworkTest {
 protected:
  // The answer bytes exactly as the server sent them.
  std::string fetchBytes(const std::string& url) {
    // An empty optional means no answer yet, while an answer of no bytes is a stored empty string.
    // The "empty" row needs the two kept apart, or its wait would never be satisfied.
    std::optional<std::string> bytes;
    auto request = KZHttpRequest::requestWhitUrl(
        url, Json::object(), KZHttpRequest::kMethodGet,
        [&](const KZHttpRequest::Ptr&, const KZResponseObject& answer) {
          const auto& data = std::get<base::Bytes>(answer);
          bytes = std::string(data.begin(), data.end());
        },
        [&](const KZHttpRequest::Ptr&, const base::Error& error) {
          ADD_FAILURE() << "fetch failed: " << error.domain << " " << error.code;
          bytes = "";
        });
    request->start();
    EXPECT_TRUE(qvtest::runUntil([&] { return bytes.has_value(); }));
    return bytes.value_or("");
  }

  ClassOutcome send(const std::string& url, long serializer = KZHttpRequest::kSerializerJson) {
    ClassOutcome outcome;
    bool done = false;
    TQBaseModel::requestWithUrl<EnvelopeProbeModel>(
        url, Json::object(), KZHttpRequest::kMethodGet, serializer,
        [&](const TQBaseModel::Request&, const TQResponseModel& envelope,
            const TQRequestResult& result) {
          outcome.succeeded = true;
          outcome.envelope = envelope;
          outcome.result = result;
          done = true;
        },
        [&](const TQBaseModel::Request&, const base::Error& error) {
          outcome.error = error;
          done = true;
        });
    EXPECT_TRUE(qvtest::runUntil([&] { return done; }));
    return outcome;
  }
};

TEST_F(EnvelopeTest, EveryAnswerShapeReadsAsItsEnvelopeOnBothPaths) {
  constexpr std::int64_t kMax = BaseModel::kNoEnvelope;
  struct Row {
    const char* name;
    std::string body;
    // The per-request envelope.
    std::int64_t returncode;
    std::optional<std::string> message;
    Json result;  // absent() when there is none
    // The class-based path: a failure code, or the success's return code and third argument.
    std::optional<long> classFailure;
    // Read only when `classFailure` is empty. It differs from `returncode` where the answer has
    // neither a code nor a result: the "message only" row gives 0 on the per-request path and -1
    // here.
    std::int64_t classReturncode;
    Third third;
  };
  const Json absent = base::absent();
  // clang-format off
  const Row rows[] = {
      {"empty", "", kMax, {}, absent, {}, -1, Third::WholeAnswer},
      {"not JSON", "<html>500</html>", kMax, {}, absent, -104, 0, Third::WholeAnswer},
      {"top-level number", "5", kMax, {}, absent, -104, 0, Third::WholeAnswer},
      {"array", "[1,2]", kMax, {}, Json{1, 2}, {}, -1, Third::WholeAnswer},
      {"full", R"({"returncode":0,"message":"成功","result":{"a":3}})",
       0, "成功", Json{{"a", 3}}, {}, 0, Third::Object},
      {"array result", R"({"returncode":0,"result":[{"a":1},{"a":2}]})",
       0, {}, Json{{{"a", 1}}, {{"a", 2}}}, {}, 0, Third::Array},
      {"result only", R"({"result":"text"})", 0, {}, "text", {}, 0, Third::Value},
      {"message only", R"({"message":"m"})", 0, "m", absent, {}, -1, Third::WholeAnswer},
      {"numeric text code", R"({"returncode":"1001","message":"参数错误","result":null})",
       1001, "参数错误", Json(nullptr), {}, 1001, Third::WholeAnswer},
      {"non-numeric code", R"({"returncode":"abc","result":7})", 0, {}, 7, {}, 0, Third::Value},
      {"null code", R"({"returncode":null})", 0, {}, absent, {}, 0, Third::WholeAnswer},
  };
  // clang-format on

  int index = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string path = "/envelope/" + std::to_string(index++);
    server.on("GET", path, Reply::json(row.body));

    BaseModel envelope = BaseModel::initWithData(fetchBytes(server.url(path)));
    EXPECT_EQ(envelope.returncode, row.returncode);
    EXPECT_EQ(envelope.message, row.message);
    EXPECT_EQ(base::isAbsent(envelope.result), base::isAbsent(row.result));
    if (!base::isAbsent(row.result)) {
      EXPECT_EQ(envelope.result, row.result);
    }

    ClassOutcome outcome = send(server.url(path));
    if (row.classFailure) {
      EXPECT_FALSE(outcome.succeeded);
      EXPECT_EQ(outcome.error.code, *row.classFailure);
      EXPECT_EQ(outcome.error.domain, RequestFailure::kServerUnreachableText);
      // A failure leaves `outcome.result` empty, so the checks below, which dereference it, must
      // be skipped.
      continue;
    }
    ASSERT_TRUE(outcome.succeeded);
    EXPECT_EQ(outcome.envelope.returncode, row.classReturncode);
    EXPECT_EQ(outcome.envelope.message, row.message);
    const TQRequestResult& result = *outcome.result;
    switch (row.third) {
      case Third::Object:
        ASSERT_TRUE(result.object<EnvelopeProbeModel>());
        EXPECT_EQ(result.object<EnvelopeProbeModel>()->a, 3);
        break;
      case Third::Array:
        ASSERT_EQ(result.objects<EnvelopeProbeModel>().size(), 2u);
        EXPECT_EQ(result.objects<EnvelopeProbeModel>()[1]->a, 2);
        break;
      case Third::Value:
        ASSERT_TRUE(result.value());
        EXPECT_EQ(*result.value(), row.result);
        break;
      // Without a usable "result" the caller gets the parsed body itself: for the row with
      // "result":null that is the whole object with its three keys, for [1,2] the array.
      case Third::WholeAnswer: {
        ASSERT_TRUE(result.value());
        auto whole = base::parseJson(row.body);
        // An empty body does not parse, so `whole` is empty and the value has to be the absent
        // marker; in the other rows that come here `whole` is set and the value must equal it.
        EXPECT_EQ(base::isAbsent(*result.value()), !whole);
        if (whole) {
          EXPECT_EQ(*result.value(), *whole);
        }
        break;
      }
    }
  }
}

// The raw body is itself a valid envelope with code 0, yet the envelope must stay at -1: these two
// serializers do not look inside the bytes for one.
TEST_F(EnvelopeTest, RawAndImageDecodersHandOverTheBytesWithoutEnvelope) {
  server.on("GET", "/raw", Reply::text(R"({"returncode":0})"));
  // The length takes in the literal's closing zero byte: 14 written bytes and that one make 15.
  // Code that stopped at a zero byte would lose it, and the comparison below would notice.
  const std::string png("\x89PNG\r\n\x1a\n-fake-", 15);
  server.on("GET", "/image", Reply::bytes(png, "image/png"));

  ClassOutcome raw = send(server.url("/raw"), KZHttpRequest::kSerializerRaw);
  ASSERT_TRUE(raw.succeeded);
  EXPECT_EQ(raw.envelope.returncode, -1);
  ASSERT_TRUE(raw.result->data());
  EXPECT_EQ(std::string(raw.result->data()->begin(), raw.result->data()->end()),
            R"({"returncode":0})");

  ClassOutcome image = send(server.url("/image"), KZHttpRequest::kSerializerImage);
  ASSERT_TRUE(image.succeeded);
  EXPECT_EQ(image.envelope.returncode, -1);
  EXPECT_EQ(std::string(image.result->data()->begin(), image.result->data()->end()), png);

  // The image decoder takes image types only; a page is a failure.
  server.on("GET", "/page", Reply::text("<html/>", "text/html"));
  EXPECT_EQ(send(server.url("/page"), KZHttpRequest::kSerializerImage).error.code, -104);
}

TEST_F(EnvelopeTest, SignInExpiryIsPostedOnceAfterTheCompletionHasReturned) {
  server.on("GET", "/expired", Reply::json(R"({"returncode":"2049005","message":"登录失效"})"));
  std::vector<std::string> events;
  auto token = base::NotificationCenter::defaultCenter().observe(
      this, SignInExpiry::kNotificationLogout, nullptr,
      [&](const base::Notification& notification) {
        EXPECT_EQ(notification.object, nullptr);
        EXPECT_TRUE(notification.userInfo().empty());
        events.push_back("logout");
      });

  TQBaseModel::requestWithUrl(
      server.url("/expired"), Json::object(), KZHttpRequest::kMethodGet,
      [&](const TQBaseModel::Request&, const TQResponseModel& envelope, const TQRequestResult&) {
        EXPECT_EQ(envelope.returncode, 2049005);
        events.push_back("completion");
      },
      [&](const TQBaseModel::Request&, const base::Error&) { events.push_back("failure"); });

  ASSERT_TRUE(qvtest::runUntil([&] { return events.size() >= 2; }));
  // The wait above ends as soon as two events are there. A second logout still in the queue would
  // be delivered here and make the list longer, so this has to run before the comparison that
  // checks "once".
  qvtest::drainMainLoop();
  EXPECT_EQ(events, (std::vector<std::string>{"completion", "logout"}));
}

// The failures of the exchange, made real, as each path reports them: the class-based path by
// the platform's code alone, the per-request path by reachability first, then the time-out.
TEST_F(EnvelopeTest, EveryTransportFailureBecomesItsErrorValue) {
  struct Row {
    const char* name;
    // Does three jobs: it selects how the failure is staged below, it is the code expected from
    // the raw request, and it is the code expected in the error kept under the class-based one.
    long platformCode;
    long classCode;
    const char* classText;
    long perRequestCode;
    const char* perRequestText;
  };
  const Row rows[] = {
      {"time-out", net::kErrorTimedOut, -1001, "网络请求超时", -103, "网络请求超时"},
      {"refused connection", net::kErrorCannotConnectToHost, -100, "网络连接失败，请稍后重试", -104,
       "服务器连接失败，请稍后重试"},
      {"no network", net::kErrorNotConnectedToInternet, -100, "网络连接失败，请稍后重试", -100,
       "网络连接失败，请稍后重试"},
      {"cancel", net::kErrorCancelled, -104, "服务器连接失败，请稍后重试", -104,
       "服务器连接失败，请稍后重试"},
      {"status 500", kKZErrorUnacceptableStatusCode, -104, "服务器连接失败，请稍后重试", -104,
       "服务器连接失败，请稍后重试"},
  };

  // The gate carries the request's own path, so an answer is held until openGate is called with
  // that path, and each row can hold and release its requests apart from the others.
  server.on("GET", "/held/*", [](const qvtest::ReceivedRequest& request) {
    return Reply{.body = "{}", .gate = request.path};
  });
  server.on("GET", "/broken", Reply::withStatus(500, R"({"returncode":0})"));
  int closedPort;
  {
    // The server is started only to be given a port. It is destroyed at the end of the block, so
    // nothing listens there any more and a connection is refused.
    qvtest::TestServer closed;
    closedPort = closed.port();
  }

  // `row` must be a reference: `&row - rows` below gives the index only for an element of the
  // array itself, not for a copy.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string held = "/held/" + std::to_string(&row - rows);
    std::string url = server.url(held);
    if (row.platformCode == net::kErrorCannotConnectToHost)
      url = "http://127.0.0.1:" + std::to_string(closedPort) + "/x";
    if (row.platformCode == kKZErrorUnacceptableStatusCode) url = server.url("/broken");
    if (row.platformCode == net::kErrorNotConnectedToInternet)
      net::Reachability::forceStatus(net::NetworkStatus::NotReachable);

    std::optional<base::Error> platform, classError;
    auto record = [&](std::optional<base::Error>& into) {
      return [&into](const TQBaseModel::Request&, const base::Error& error) { into = error; };
    };
    auto rawRequest = KZHttpRequest::requestWhitUrl(url, Json::object(), KZHttpRequest::kMethodGet,
                                                    nullptr, record(platform));
    // The raw request has to be started by hand, whereas the class-based call below is under way
    // without a further call.
    rawRequest->start();
    auto classRequest = TQBaseModel::requestWithUrl(url, Json::object(), KZHttpRequest::kMethodGet,
                                                    nullptr, record(classError));
    if (row.platformCode == net::kErrorTimedOut || row.platformCode == net::kErrorCancelled) {
      // Both requests must have reached the server first; otherwise the time-out or the cancel
      // could come before one of them is in flight.
      ASSERT_TRUE(qvtest::runUntil([&] { return server.waitingAt(held) == 2; }));
      if (row.platformCode == net::kErrorTimedOut) {
        qvtest::advance(KZHttpRequest::kDefaultTimeout + 1);
      } else {
        rawRequest->cancel();
        classRequest->cancel();
      }
    }
    ASSERT_TRUE(qvtest::runUntil([&] { return platform && classError; }));
    // The forced status is global and would make the rows after this one fail as "no network" too.
    // Reachability is handed over as an argument below, so it is no longer needed here.
    net::Reachability::clearForcedStatus();

    EXPECT_EQ(platform->code, row.platformCode);
    EXPECT_EQ(classError->code, row.classCode);
    EXPECT_EQ(classError->domain, row.classText);
    ASSERT_TRUE(classError->underlying);
    // The class-based error has its own code but keeps the platform's beneath it: after a time-out
    // the codes are -1001 outside and net::kErrorTimedOut inside.
    EXPECT_EQ(classError->underlying->code, row.platformCode);

    const bool reachable = row.platformCode != net::kErrorNotConnectedToInternet;
    // Built from the raw request's error. A refused connection with the network reachable gives
    // -104 here but -100 on the class-based path; with `reachable` false the code is -100 on both.
    base::Error perRequest = RequestFailure::forPerRequestPath(*platform, reachable);
    EXPECT_EQ(perRequest.code, row.perRequestCode);
    EXPECT_EQ(perRequest.domain, row.perRequestText);
    server.openGate(held);
  }
}

}  // namespace
