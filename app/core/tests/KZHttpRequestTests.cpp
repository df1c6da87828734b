// The request object and the shared queue, over real sockets to the loopback server.

#include <gtest/gtest.h>

#include <atomic>
#include <nlohmann/json.hpp>

#include "app/core/network/KZHttpRequest.h"
#include "app/core/network/KZHttpRequestFileData.h"
#include "app/core/network/KZNetworkManager.h"
#include "app/core/tests/CoreNetworkSupport.h"
#include "platform/net/errors.h"

namespace {

using Json = base::Json;
using qvtest::Reply;

// Keeps a record of how requests end, which the tests wait on and compare. The callbacks made here
// capture the fixture itself, so it has to outlive the requests that use them.
class KZHttpRequestTest : public coretest::CoreNetworkTest {
 protected:
  // A request whose completions append "<name> ok" or "<name> failed <code>" to `events`.
  KZHttpRequest::Ptr logged(const std::string& name, const std::string& url,
                            Json params = Json::object(), long method = KZHttpRequest::kMethodGet) {
    // The request comes back unstarted, so a test can still set its encoding, headers or
    // serializer, or replace the callbacks, before calling start().
    return KZHttpRequest::requestWhitUrl(
        url, std::move(params), method,
        [this, name](const KZHttpRequest::Ptr&, const KZResponseObject&) {
          events.push_back(name + " ok");
        },
        [this, name](const KZHttpRequest::Ptr&, const base::Error& error) {
          events.push_back(name + " failed " + std::to_string(error.code));
        });
  }

  // Entries stand in the order the completions ran. Tests poll the size to learn how many
  // exchanges have ended.
  std::vector<std::string> events;
};

TEST_F(KZHttpRequestTest, AtMostFourRunAtOnceAndAWaitingOneCancelsAtOnce) {
  // Each path is its own gate, so the test can release the requests one at a time and in an order
  // of its choosing.
  server.on("GET", "/hold/*", [](const qvtest::ReceivedRequest& request) {
    return Reply{.body = "{}", .gate = request.path};
  });
  std::vector<KZHttpRequest::Ptr> requests;
  for (int i = 1; i <= 6; ++i) {
    requests.push_back(logged(std::to_string(i), server.url("/hold/" + std::to_string(i))));
    requests.back()->start();
  }
  ASSERT_TRUE(qvtest::runUntil([&] { return server.requestCount() == 4; }));
  // The server counts a request before it parks it at its gate.
  auto parked = [&] {
    size_t count = 0;
    for (int i = 1; i <= 6; ++i) count += server.waitingAt("/hold/" + std::to_string(i));
    return count;
  };
  ASSERT_TRUE(qvtest::runUntil([&] { return parked() == 4; }));
  // Runs whatever is still queued on the main loop, giving a fifth request the chance to go out
  // before the checks below.
  qvtest::drainMainLoop();
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(server.waitingAt("/hold/" + std::to_string(i)), 1u) << i;
  // Waiting requests count too: four running and two waiting make six.
  EXPECT_EQ(KZNetworkManager::sharedManager().operationCount(), 6u);

  // A waiting request reports its cancellation without waiting for a free slot.
  requests[5]->cancel();
  ASSERT_TRUE(qvtest::runUntil([&] { return events.size() == 1; }));
  // Index 5 is the request named "6", which was still waiting. Its entry is the first because the
  // other five are held or queued.
  EXPECT_EQ(events[0], "6 failed " + std::to_string(net::kErrorCancelled));

  // The fifth starts once one of the first four has completed, not before.
  size_t arrivedWhenSecondCompleted = 0;
  // Replaces the callbacks of a request that is already running. The new one notes how many
  // requests had arrived by the time it ran, and still logs "2 ok" so that the final count of six
  // events holds.
  requests[1]->setCompletionBlockWithSuccess(
      [&](const KZHttpRequest::Ptr&, const KZResponseObject&) {
        arrivedWhenSecondCompleted = server.requestCount();
        events.push_back("2 ok");
      },
      nullptr);
  server.openGate("/hold/2");
  ASSERT_TRUE(qvtest::runUntil([&] { return server.waitingAt("/hold/5") == 1; }));
  // Four means request 5 had not reached the server when request 2 completed; had it started
  // early, this would read 5.
  EXPECT_EQ(arrivedWhenSecondCompleted, 4u);

  for (int i : {1, 3, 4, 5}) server.openGate("/hold/" + std::to_string(i));
  ASSERT_TRUE(qvtest::runUntil([&] { return events.size() == 6; }));
  EXPECT_EQ(server.requestCount(), 5u);  // the cancelled one never went out
}

TEST_F(KZHttpRequestTest, ParametersTravelInTheQueryOrTheFormBodyInTheirEncoding) {
  server.on("GET", "/q", Reply::json("{}"));
  server.on("POST", "/f", Reply::json("{}"));
  struct Case {
    long method;
    unsigned long encoding;
    const char* rawCity;  // "北京" as it must appear percent-encoded
  };
  const Case cases[] = {
      {KZHttpRequest::kMethodGet, KZHttpRequest::kEncodingUtf8, "%E5%8C%97%E4%BA%AC"},
      {KZHttpRequest::kMethodPost, KZHttpRequest::kEncodingUtf8, "%E5%8C%97%E4%BA%AC"},
      {KZHttpRequest::kMethodGet, KZHttpRequest::kEncodingGb18030, "%B1%B1%BE%A9"},
      {KZHttpRequest::kMethodPost, KZHttpRequest::kEncodingGb18030, "%B1%B1%BE%A9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "method " << c.method << " encoding " << c.encoding);
    // Both records are emptied for each case. With an old event left in place, the wait below
    // would end at once and lastRequest() could return the previous case's request.
    server.clearRequests();
    events.clear();
    const bool get = c.method == KZHttpRequest::kMethodGet;
    // Covers three kinds of value: text that needs encoding, a number sent as plain digits, and an
    // empty string that must still travel as "e=".
    auto request = logged("r", server.url(get ? "/q" : "/f"),
                          Json{{"city", "北京"}, {"n", 3}, {"e", ""}}, c.method);
    request->setStringEncoding(c.encoding);
    request->setHeaders({{"X-Probe", "1"}});
    request->start();
    ASSERT_TRUE(qvtest::runUntil([&] { return !events.empty(); }));
    EXPECT_EQ(events[0], "r ok");

    auto received = server.lastRequest();
    EXPECT_EQ(received.header("X-Probe"), "1");
    // Parameters go out in the order given; sorted by name, e would come before n. For GB18030 the
    // city takes four escaped bytes, against six in UTF-8, while the rest stays the same.
    const std::string expected = std::string("city=") + c.rawCity + "&n=3&e=";
    if (get) {
      EXPECT_EQ(received.query, expected);
      EXPECT_TRUE(received.body.empty());
    } else {
      EXPECT_EQ(received.query, "");
      EXPECT_EQ(received.body, expected);
      // The charset has to name the encoding used for the escaped bytes, or the receiver would
      // decode the city wrongly. The value 1 selects the GB18030 cases.
      EXPECT_EQ(received.header("Content-Type"),
                std::string("application/x-www-form-urlencoded; charset=") +
                    (c.encoding == 1 ? "gb18030" : "utf-8"));
    }
  }
}

TEST_F(KZHttpRequestTest, AFilePartMakesAMultipartPostWithUploadProgress) {
  server.on("POST", "/upload", Reply::json(R"({"returncode":0})"));
  auto request =
      logged("upload", server.url("/upload"), Json{{"imgclass", 2}}, KZHttpRequest::kMethodPost);
  // Large enough to stand out against the 16-byte reply, and compared byte for byte with the
  // received part below.
  const std::string image(20000, '\x7f');
  request->setFileData(std::make_shared<KZHttpRequestFileData>(
      base::Bytes(image.begin(), image.end()), "imagefile", "release_car.jpg", "image/png"));
  // Each call overwrites these with its running totals, so after completion they hold the last
  // report.
  std::int64_t uploaded = 0, expected = 0;
  request->setUploadProgressBlock(
      [&](const KZHttpRequest::Ptr&, std::int64_t, std::int64_t total, std::int64_t totalExpected) {
        uploaded = total;
        expected = totalExpected;
      });
  std::int64_t downloaded = 0;
  request->setDownloadProgressBlock([&](const KZHttpRequest::Ptr&, std::int64_t, std::int64_t total,
                                        std::int64_t) { downloaded = total; });
  request->start();
  ASSERT_TRUE(qvtest::runUntil([&] { return !events.empty(); }));
  EXPECT_EQ(events[0], "upload ok");

  auto received = server.lastRequest();
  EXPECT_EQ(received.multipartError, "");
  // The ordinary parameter becomes a part of its own and comes before the file, with the number 2
  // sent as the text "2".
  ASSERT_EQ(received.parts.size(), 2u);
  EXPECT_EQ(received.parts[0].name, "imgclass");
  EXPECT_EQ(received.parts[0].data, "2");
  EXPECT_EQ(received.parts[1].name, "imagefile");
  EXPECT_EQ(received.parts[1].filename, "release_car.jpg");
  EXPECT_EQ(received.parts[1].contentType, "image/png");
  EXPECT_EQ(received.parts[1].data, image);
  // Progress counts the whole multipart body, including boundaries and part headers, so the total
  // is larger than the 20000 bytes of the image.
  EXPECT_EQ(uploaded, static_cast<std::int64_t>(received.body.size()));
  EXPECT_EQ(expected, uploaded);
  // The reply {"returncode":0} is 16 bytes long: 12 for the quoted name and 4 for the braces, the
  // colon and the digit.
  EXPECT_EQ(downloaded, 16);
}

TEST_F(KZHttpRequestTest, StartingAgainCancelsTheRunningExchangeAndRunsAFreshOne) {
  std::atomic<int> arrivals = 0;
  server.on("GET", "/again", [&](const qvtest::ReceivedRequest&) {
    // The first arrival is held at a gate and the second is answered at once, so the two exchanges
    // can be told apart by their bodies.
    return ++arrivals == 1 ? Reply{.body = "first", .gate = "first"} : Reply::text("second");
  });
  auto request = logged("r", server.url("/again"));
  std::string body;
  // Replaces both logging callbacks. The same pair serves the cancelled exchange and the new one,
  // since both belong to one request object.
  request->setCompletionBlockWithSuccess(
      [&](const KZHttpRequest::Ptr& self, const KZResponseObject& answer) {
        // No response serializer is set, so the answer carries the raw bytes; std::get would throw
        // if it held another type.
        const auto& bytes = std::get<base::Bytes>(answer);
        body.assign(bytes.begin(), bytes.end());
        EXPECT_EQ(self->responseData(), bytes);
        events.push_back("ok");
      },
      [&](const KZHttpRequest::Ptr&, const base::Error& error) {
        events.push_back("failed " + std::to_string(error.code));
      });
  request->start();
  // The first exchange must have arrived before the second start(). Otherwise the new one could be
  // the first arrival and hang at the gate.
  ASSERT_TRUE(qvtest::runUntil([&] { return server.waitingAt("first") == 1; }));
  request->start();
  ASSERT_TRUE(qvtest::runUntil([&] { return events.size() == 2; }));
  // The cancellation is reported, not swallowed, and it comes before the success of the new
  // exchange.
  EXPECT_EQ(events,
            (std::vector<std::string>{"failed " + std::to_string(net::kErrorCancelled), "ok"}));
  EXPECT_EQ(body, "second");
  EXPECT_EQ(arrivals, 2);
  // Releases the first reply, which has been held at its gate since before the cancellation.
  server.openGate("first");
}

TEST_F(KZHttpRequestTest, RequestTimeIsSetBeforeTheCompletionRuns) {
  server.on("GET", "/slow", Reply{.body = "{}", .gate = "slow"});
  // Empty until the completion runs, so the wait below cannot mistake a time of zero for a missing
  // one.
  std::optional<double> seen;
  auto request = KZHttpRequest::requestWhitUrl(
      server.url("/slow"), Json::object(), KZHttpRequest::kMethodGet,
      [&](const KZHttpRequest::Ptr& self, const KZResponseObject&) { seen = self->requestTime(); },
      nullptr);
  request->start();
  ASSERT_TRUE(qvtest::runUntil([&] { return server.waitingAt("slow") == 1; }));
  // The clock is moved by hand while the reply is held, so the request time comes to exactly 2.5
  // without a real delay. Advancing before the request had arrived could leave the time uncounted.
  qvtest::advance(2.5);
  server.openGate("slow");
  ASSERT_TRUE(qvtest::runUntil([&] { return seen.has_value(); }));
  EXPECT_DOUBLE_EQ(*seen, 2.5);
}

TEST_F(KZHttpRequestTest, DecoderRejectsUnacceptableStatusAndContentType) {
  server.on("GET", "/missing", Reply::withStatus(404, "{}"));
  server.on("GET", "/page", Reply::text("<html/>", "text/html"));
  server.on("GET", "/list", Reply::json("[]"));
  struct Case {
    const char* path;
    // An empty optional keeps the decoder's own list of types; a set takes its place. With
    // text/html accepted, the page gets past the type check and fails in parsing instead, which
    // changes the code from -1016 to 3840.
    std::optional<std::set<std::string>> types;
    const char* event;
  };
  const Case cases[] = {
      {"/missing", std::nullopt, "failed -1011"},
      {"/page", std::nullopt, "failed -1016"},                       // the JSON decoder's own types
      {"/page", std::set<std::string>{"text/html"}, "failed 3840"},  // accepted, but no JSON
      {"/list", std::nullopt, "ok"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    events.clear();
    // The 404 body is valid JSON, so that case fails on its status alone. The list shows that an
    // array is accepted at the top level.
    auto request = logged("", server.url(c.path));
    request->setResponseSerializer(KZHttpRequest::kSerializerJson);
    request->setAcceptableContentTypes(c.types);
    request->start();
    ASSERT_TRUE(qvtest::runUntil([&] { return !events.empty(); }));
    // The request has an empty name, so its event begins with the space that logged() puts after
    // the name.
    EXPECT_EQ(events[0], std::string(" ") + c.event);
  }
}

TEST_F(KZHttpRequestTest, ARequestThatCannotBeBuiltFailsWithoutGoingOut) {
  auto request = logged("bad", "not an address");
  request->start();
  EXPECT_TRUE(events.empty());  // reported on the main loop, not from inside start()
  ASSERT_TRUE(qvtest::runUntil([&] { return !events.empty(); }));
  EXPECT_EQ(events[0], "bad failed " + std::to_string(net::kErrorBadUrl));
  // The failed request has left the shared queue; if it stayed counted, it could go on taking up a
  // place there.
  EXPECT_EQ(KZNetworkManager::sharedManager().operationCount(), 0u);
}

TEST_F(KZHttpRequestTest, MaxThreadCountReadsTheLastCountGiven) {
  // A manager of its own, so changing the count does not touch the shared one that the other tests
  // run through. It reads 0 until a count is given.
  KZNetworkManager manager;
  EXPECT_EQ(manager.maxThreadCount(), 0u);
  manager.setMaxThreadCount(2);
  EXPECT_EQ(manager.maxThreadCount(), 2u);
}

}  // namespace
