#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <ctime>
#include <future>
#include <thread>

#include "platform/base/text_encoding.h"
#include "platform/net/body.h"
#include "platform/net/connection.h"
#include "platform/net/cookie_store.h"
#include "platform/net/errors.h"
#include "platform/net/reachability.h"
#include "platform/net/tests/connection_support.h"
#include "platform/net/tls_policy.h"
#include "tests/support/net/net_test.h"
#include "tests/support/net/test_server.h"

namespace {

using nettest::ConnectionLog;
using qvtest::Reply;
using qvtest::TestServer;

class ConnectionTest : public qvtest::NetTest {
 protected:
  // The handlers point into the log, so it has to outlive the exchange. The returned pointer may
  // be dropped: many tests here do so and the exchange still runs to its end.
  std::shared_ptr<net::Connection> start(net::Request request, ConnectionLog& log) {
    return net::Connection::start(std::move(request), log.handlers());
  }

  // Runs one more exchange to the end: events of any earlier exchange that libcurl could still
  // report are then already queued, in front of this one's.
  void flushEarlierExchanges(const TestServer& server) {
    // No test registers an answer for this path. Whether the probe finishes or fails does not
    // matter, only that it ends.
    ConnectionLog probe;
    start({server.url("/probe")}, probe);
    ASSERT_TRUE(probe.waitForEnd());
  }

  // GoogleTest builds a new fixture for each test, so routes and request counts start afresh.
  TestServer server;
};

net::Request post(std::string url, std::string body, std::string contentType) {
  net::Request request;
  request.url = std::move(url);
  request.method = "POST";
  request.body = std::move(body);
  request.headers.set("Content-Type", std::move(contentType));
  return request;
}

TEST_F(ConnectionTest, ReportsResponseDataAndFinishInOrderOnTheMainLoop) {
  server.on("GET", "/car", Reply::json(R"({"returncode":0,"result":{"id":7}})"));
  ConnectionLog log;
  auto connection = start({server.url("/car?id=7")}, log);
  // The exchange counts as running as soon as start() returns, before the loop has turned once.
  EXPECT_TRUE(connection->isRunning());
  EXPECT_TRUE(log.events.empty());  // nothing is reported from inside start()

  ASSERT_TRUE(log.waitForEnd());
  EXPECT_EQ(log.events, (std::vector<std::string>{"response 200", "data", "finish"}));
  EXPECT_EQ(log.body, R"({"returncode":0,"result":{"id":7}})");
  EXPECT_EQ(log.response->url, server.url("/car?id=7"));
  // The expected length comes from the server's header, so this ties the announced size to the
  // bytes that were delivered.
  EXPECT_EQ(log.response->expectedContentLength, static_cast<std::int64_t>(log.body.size()));
  EXPECT_EQ(log.response->mimeType(), "application/json");
  EXPECT_EQ(log.response->textEncodingName(), "utf-8");
  EXPECT_FALSE(connection->isRunning());
}

// The log of every exchange: answered, failed and synchronous ones; a cancelled one is not told.
// Exchanges are driven by the main loop itself: a handler that waits in a nested loop for
// another exchange must see it through, and exchanges running side by side keep their own order.
TEST_F(ConnectionTest, HandlerWaitingInANestedLoopSeesOtherExchangesEnd) {
  server.on("GET", "/car", Reply::json(R"({"id":7})"));
  server.on("GET", "/dealer", Reply::json(R"({"id":9})"));
  ConnectionLog outer, inner;
  // Sized once and never grown, because the handlers keep pointers to the elements.
  std::vector<ConnectionLog> sideBySide(6);
  auto handlers = outer.handlers();
  // The init-capture copies the recording handler before the assignment replaces it; calling
  // handlers.response from inside would call this lambda itself.
  handlers.response = [&, recordResponse = handlers.response](const net::Response& response) {
    // Recorded before the nested wait, so the outer log keeps its order even if the outer exchange
    // moves on during that wait.
    recordResponse(response);
    start({server.url("/dealer")}, inner);
    for (auto& log : sideBySide) start({server.url("/car")}, log);
    // Runs the main loop while the outer response handler is still on the stack. If events were
    // handed out only after a handler returns, inner could not end here.
    EXPECT_TRUE(inner.waitForEnd());
  };
  net::Connection::start({server.url("/car")}, std::move(handlers));

  ASSERT_TRUE(outer.waitForEnd());
  EXPECT_EQ(outer.events, (std::vector<std::string>{"response 200", "data", "finish"}));
  EXPECT_EQ(outer.body, R"({"id":7})");
  EXPECT_EQ(inner.events, (std::vector<std::string>{"response 200", "data", "finish"}));
  EXPECT_EQ(inner.body, R"({"id":9})");
  for (auto& log : sideBySide) {
    // These need not have ended when inner did, so each one is waited for in turn.
    ASSERT_TRUE(log.waitForEnd());
    EXPECT_EQ(log.events, (std::vector<std::string>{"response 200", "data", "finish"}));
    EXPECT_EQ(log.body, R"({"id":7})");
  }
}

// The body and the end come in one read, so their events are queued together: the data handler's
// nested loop must take the end queued behind it.
TEST_F(ConnectionTest, HandlerWaitingInANestedLoopSeesTheEventsQueuedBehindIt) {
  Reply gated = Reply::json(R"({"id":7})");
  // Keeps the body back until the response has been handled, so that body and end can arrive
  // together once the gate opens.
  gated.bodyGate = "body";
  server.on("GET", "/car", gated);
  ConnectionLog log;
  auto handlers = log.handlers();
  bool endedInside = false;
  handlers.data = [&, record = handlers.data](std::string_view chunk) {
    record(chunk);
    // Turns true only if the finish event is handled while this data handler has not yet returned.
    endedInside = qvtest::runUntil([&] { return log.ended; }, 10);
  };
  net::Connection::start({server.url("/car")}, std::move(handlers));
  ASSERT_TRUE(qvtest::runUntil([&] { return log.response.has_value(); }));
  server.openGate("body");
  ASSERT_TRUE(log.waitForEnd());
  EXPECT_TRUE(endedInside);
  EXPECT_EQ(log.events, (std::vector<std::string>{"response 200", "data", "finish"}));
}

TEST_F(ConnectionTest, ExchangeObserverIsToldHowEachExchangeEnded) {
  server.on("GET", "/car", Reply::json("{}"));
  server.on("POST", "/missing", Reply::withStatus(404));
  int closedPort;
  {
    // The server is destroyed at the end of the scope and its port is kept, which leaves an
    // address where nothing listens.
    TestServer gone;
    closedPort = gone.port();
  }
  std::vector<std::string> told;
  // Captures the local list by reference, so the observer is removed below before the list goes
  // away.
  net::Connection::setExchangeObserver([&told](const net::ExchangeRecord& record) {
    EXPECT_GE(record.seconds, 0);
    told.push_back(record.method + " " + record.url + " " + std::to_string(record.statusCode) +
                   (record.error ? " failed " + std::to_string(record.error->code) : ""));
  });
  ConnectionLog answered, failed, cancelled, unobserved;
  start({server.url("/car")}, answered);
  ASSERT_TRUE(answered.waitForEnd());
  start({"http://127.0.0.1:" + std::to_string(closedPort) + "/x"}, failed);
  ASSERT_TRUE(failed.waitForEnd());
  // The log gets a failure event because of the notice, but the observer is not told: the expected
  // list has no entry for a cancelled exchange.
  start({server.url("/car")}, cancelled)->cancel(net::Connection::CancelNotice::Failure);
  ASSERT_TRUE(cancelled.waitForEnd());
  // A 404 is an answered exchange, so its record carries the status and no error. It also shows
  // that synchronous requests reach the observer.
  net::Connection::sendSynchronousRequest(post(server.url("/missing"), "", "text/plain"));
  net::Connection::setExchangeObserver(nullptr);
  // Started after the observer was removed, so it must leave no fourth entry.
  start({server.url("/car")}, unobserved);
  ASSERT_TRUE(unobserved.waitForEnd());

  // A failure before any answer has status 0 in its record, followed by the error code, here the
  // one for a refused connection.
  EXPECT_EQ(told, (std::vector<std::string>{
                      "GET " + server.url("/car") + " 200",
                      "GET http://127.0.0.1:" + std::to_string(closedPort) + "/x 0 failed -1004",
                      "POST " + server.url("/missing") + " 404",
                  }));
}

TEST_F(ConnectionTest, SendsQueriesFormsMultipartAndRawBodiesAsGiven) {
  server.on("POST", "/upload", Reply::json("{}"));
  server.on("GET", "/list", Reply::json("[]"));
  const net::Parameters parameters = {{"city", "北京"}, {"q", "a b&c=d"}, {"empty", ""}};
  const std::string gb18030City = *base::encodeText("北京", base::TextEncoding::gb18030);
  net::MultipartForm multipart("AaB03x");
  multipart.addField("carid", "12");
  multipart.addField("title", "宝马 3系");
  // Holds a line that looks like the boundary but lacks its final x, and a NUL, so neither may end
  // the part early. The length is 4 + 2 + 7 + 1 + 6 + 2 = 22 bytes.
  const std::string photo("\xFF\xD8\xFF\xE0\r\n--AaB03\0binary\r\n", 22);
  multipart.addFile("imagefile", "release_car.jpg", "image/png", photo);
  // The explicit length of 6 is needed because the first byte is a NUL, which would otherwise make
  // the string empty.
  const std::string raw("\x00\x01\x02\r\n\xFF", 6);

  struct Case {
    const char* label;
    net::Request request;
    // Run after the exchange has ended, with the request as the server received it. The lambdas
    // refer to the locals above, which live until the loop is done.
    std::function<void(const qvtest::ReceivedRequest&)> check;
  };
  std::vector<Case> cases;
  cases.push_back({"query in UTF-8",
                   {net::appendQuery(server.url("/list"), *net::formEncode(parameters))},
                   [&](const qvtest::ReceivedRequest& received) {
                     EXPECT_EQ(received.method, "GET");
                     // The parameters keep their order, a space becomes %20, and an empty value
                     // still sends its name with an equals sign.
                     EXPECT_EQ(received.query, "city=%E5%8C%97%E4%BA%AC&q=a%20b%26c%3Dd&empty=");
                     EXPECT_EQ(received.queryValue("city"), "北京");
                     EXPECT_EQ(received.queryValue("q"), "a b&c=d");
                     EXPECT_TRUE(received.body.empty());
                   }});
  cases.push_back({"form in UTF-8",
                   post(server.url("/upload"), *net::formEncode(parameters),
                        "application/x-www-form-urlencoded; charset=UTF-8"),
                   [&](const qvtest::ReceivedRequest& received) {
                     EXPECT_EQ(received.header("Content-Type"),
                               "application/x-www-form-urlencoded; charset=UTF-8");
                     EXPECT_EQ(received.formValue("city"), "北京");
                     EXPECT_EQ(received.formValue("empty"), "");
                   }});
  cases.push_back(
      {"form in GB18030",
       post(server.url("/upload"), *net::formEncode(parameters, base::TextEncoding::gb18030),
            "application/x-www-form-urlencoded"),
       [&](const qvtest::ReceivedRequest& received) {
         // The server undoes only the percent-encoding, so the value is compared with GB18030
         // bytes and not with the UTF-8 literal.
         EXPECT_EQ(received.formValue("city"), gb18030City);
         // "city=" is 5 bytes, four escaped bytes take 12 and the ampersand 1, which makes 18.
         EXPECT_EQ(received.body.substr(0, 18), "city=%B1%B1%BE%A9&");
       }});
  cases.push_back({"multipart",
                   post(server.url("/upload"), multipart.body(), multipart.contentType()),
                   [&](const qvtest::ReceivedRequest& received) {
                     EXPECT_EQ(received.body, multipart.body());
                     EXPECT_EQ(received.multipartError, "");
                     // Stops this check when the count is wrong, before the parts are looked up
                     // and dereferenced below.
                     ASSERT_EQ(received.parts.size(), 3u);
                     EXPECT_EQ(received.part("title")->data, "宝马 3系");
                     EXPECT_EQ(received.part("imagefile")->filename, "release_car.jpg");
                     EXPECT_EQ(received.part("imagefile")->contentType, "image/png");
                     EXPECT_EQ(received.part("imagefile")->data, photo);
                   }});
  cases.push_back(
      {"raw bytes", post(server.url("/upload"), raw, "application/octet-stream"),
       [&](const qvtest::ReceivedRequest& received) { EXPECT_EQ(received.body, raw); }});

  for (auto& c : cases) {
    SCOPED_TRACE(c.label);
    ConnectionLog log;
    const size_t bodySize = c.request.body.size();
    start(c.request, log);
    ASSERT_TRUE(log.waitForEnd());
    EXPECT_EQ(log.events.back(), "finish");
    auto received = server.lastRequest();
    EXPECT_EQ(received.body.size(), bodySize);
    // The GET case has no body, so its length header is left unchecked.
    if (bodySize > 0) {
      EXPECT_EQ(received.header("Content-Length"), std::to_string(bodySize));
    }
    c.check(received);
  }
}

TEST_F(ConnectionTest, SendsTheCallersHeadersAndTheBodysByteCountAsContentLength) {
  server.on("POST", "/site", Reply::text("ok"));
  net::Request request = post(server.url("/site"), "content=二手车", "text/plain");
  request.headers.set("Referer", "http://www.site.test/");
  request.headers.set("Content-Length", "10");  // the character count: wrong, and ignored
  request.headers.set("X-Custom", "1");
  // Header names are compared without regard to case, so one header with the value 2 must arrive.
  request.headers.set("x-custom", "2");  // replaces the first
  ConnectionLog log;
  start(request, log);
  ASSERT_TRUE(log.waitForEnd());

  auto received = server.lastRequest();
  EXPECT_EQ(received.header("Content-Length"), "17");  // 8 ASCII bytes and 3 × 3 for the Chinese
  EXPECT_EQ(received.body, "content=二手车");
  EXPECT_EQ(received.header("Referer"), "http://www.site.test/");
  EXPECT_EQ(received.header("Content-Type"), "text/plain");
  EXPECT_EQ(received.headerCount("X-Custom"), 1u);
  EXPECT_EQ(received.header("X-Custom"), "2");
  // libcurl can add this header to a POST by itself and hold the body back until the server
  // agrees; none is wanted here.
  EXPECT_FALSE(received.hasHeader("Expect"));
}

TEST_F(ConnectionTest, FollowsRedirectsAndReportsTheFinalAddress) {
  // A chain of two hops, the first with a relative target and the second with an absolute one.
  server.on("GET", "/a", Reply::redirect("/b", 302));
  server.on("GET", "/b", Reply::redirect(server.url("/c?x=1"), 301));
  server.on("GET", "/c", Reply::text("final"));
  // A 302 after a POST is followed with a GET and no body, while the 307 below repeats both method
  // and body. The /echo route answers with what it received, which makes the difference visible.
  server.on("POST", "/form", Reply::redirect("/c", 302));
  server.on("POST", "/keep", Reply::redirect("/echo", 307));
  server.on("POST", "/echo", [](const qvtest::ReceivedRequest& request) {
    return Reply::text(request.method + " " + request.body);
  });

  struct Case {
    net::Request request;
    std::string finalUrl;
    std::string body;
    std::string finalMethod;
    std::vector<std::string> events;
  };
  const std::vector<std::string> plain = {"response 200", "data", "finish"};
  // "k=v" is 3 bytes. The 307 case sends them twice, but the log folds equal progress entries in a
  // row, so one entry is expected there too.
  const std::vector<std::string> withUpload = {"upload of 3", "response 200", "data", "finish"};
  const std::vector<Case> cases = {
      {{server.url("/a")}, server.url("/c?x=1"), "final", "GET", plain},
      {post(server.url("/form"), "k=v", "application/x-www-form-urlencoded"), server.url("/c"),
       "final", "GET", withUpload},
      {post(server.url("/keep"), "k=v", "application/x-www-form-urlencoded"), server.url("/echo"),
       "POST k=v", "POST", withUpload},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request.url);
    ConnectionLog log;
    start(c.request, log);
    ASSERT_TRUE(log.waitForEnd());
    // Only the final answer appears in the log: the redirects in between add no response events.
    EXPECT_EQ(log.events, c.events);
    EXPECT_EQ(log.response->url, c.finalUrl);
    EXPECT_EQ(log.body, c.body);
    EXPECT_EQ(server.lastRequest().method, c.finalMethod);
  }
}

TEST_F(ConnectionTest, ReportsUploadProgressBeforeTheResponse) {
  server.on("POST", "/photo", Reply::json("{}"));
  // 3 MiB, or 3145728 bytes, so the upload does not fit in one small write. However many steps are
  // reported, they fold into one log entry.
  const std::string body(3 * 1024 * 1024, 'p');
  ConnectionLog log;
  start(post(server.url("/photo"), body, "application/octet-stream"), log);
  ASSERT_TRUE(log.waitForEnd());

  const std::string upload = "upload of " + std::to_string(body.size());
  EXPECT_EQ(log.events, (std::vector<std::string>{upload, "response 200", "data", "finish"}));
  // The handler has checked that the steps join up; this checks that they reach the end of the
  // body.
  EXPECT_EQ(log.uploaded, static_cast<std::int64_t>(body.size()));
}

// Each failure code comes from the situation that produces it on a real network.
TEST_F(ConnectionTest, ClosedPortFailsWithCannotConnect) {
  int closedPort;
  {
    TestServer gone;
    closedPort = gone.port();
  }
  ConnectionLog log;
  start({"http://127.0.0.1:" + std::to_string(closedPort) + "/x"}, log);
  ASSERT_TRUE(log.waitForEnd());
  EXPECT_EQ(log.events, (std::vector<std::string>{"failure -1004"}));
  EXPECT_EQ(log.error->domain, net::kErrorDomain);
  // Has to hold before the next lines dereference the underlying error, which keeps libcurl's own
  // code beside the general one.
  ASSERT_NE(log.error->underlying, nullptr);
  EXPECT_EQ(log.error->underlying->domain, net::kTransportErrorDomain);
  EXPECT_EQ(log.error->underlying->code, 7);  // libcurl's "couldn't connect"
}

TEST_F(ConnectionTest, UnknownHostFailsWithCannotFindHost) {
  ConnectionLog log;
  // The .invalid top-level domain is reserved and never resolves.
  start({"http://no-such-host.invalid/x"}, log);
  // Waits longer than the default 10 seconds, because the system's resolver may take its time to
  // give up.
  ASSERT_TRUE(log.waitForEnd(30));
  EXPECT_EQ(log.events, (std::vector<std::string>{"failure -1003"}));
}

TEST_F(ConnectionTest, StalledServerFailsWithTimedOutOnceTheIntervalPassesWithoutProgress) {
  Reply stalled = Reply::json("{}");
  stalled.gate = "answer";
  server.on("GET", "/slow", stalled);
  net::Request request{server.url("/slow")};
  request.timeoutInterval = 30;
  ConnectionLog log;
  start(request, log);
  // Advancing the clock makes sense only once the request has reached the server and is held at
  // the gate.
  ASSERT_TRUE(qvtest::runUntil([&] { return server.waitingAt("answer") == 1; }));

  // 29.9 s is just short of the 30 s interval, and the further 0.1 s completes it. Together the
  // two steps pin the limit from both sides.
  qvtest::advance(29.9);
  EXPECT_FALSE(log.ended);
  qvtest::advance(0.1);
  // Compared without waitForEnd(): the failure must already have been delivered when advance()
  // returns.
  EXPECT_EQ(log.events, (std::vector<std::string>{"failure -1001"}));
  EXPECT_EQ(log.error->underlying->code, 28);  // libcurl's "operation timed out"
  // Lets the late answer out. The exchange has ended, so after the flush the log must still hold
  // its single failure.
  server.openGate("answer");
  flushEarlierExchanges(server);
  EXPECT_EQ(log.events.size(), 1u);
}

TEST_F(ConnectionTest, ProgressPostponesTheTimeOut) {
  Reply trickle = Reply::bytes(std::string(1000, 'x'), "application/octet-stream");
  trickle.gate = "head";
  trickle.bodyGate = "rest";
  // Ten of the 1000 bytes are sent before the second gate, which gives one piece of progress in
  // the middle of the body.
  trickle.bodyGateAfterBytes = 10;
  server.on("GET", "/trickle", trickle);
  net::Request request{server.url("/trickle")};
  request.timeoutInterval = 10;
  ConnectionLog log;
  start(request, log);
  ASSERT_TRUE(qvtest::runUntil([&] { return server.waitingAt("head") == 1; }));

  // Uses 6 of the 10 seconds before the server sends anything.
  qvtest::advance(6);
  server.openGate("head");
  ASSERT_TRUE(qvtest::runUntil([&] { return log.body.size() == 10; }));
  qvtest::advance(6);  // 12 s since the start, 6 s since the last bytes
  EXPECT_FALSE(log.ended);
  // Brings the silence since the last bytes to 6 + 4 = 10 s, the full interval, although 16 s have
  // passed since the start.
  qvtest::advance(4);
  EXPECT_EQ(log.events, (std::vector<std::string>{"response 200", "data", "failure -1001"}));
}

TEST_F(ConnectionTest, CancelMidBodyWithNoticeReportsCancelledOnly) {
  Reply stalled = Reply::bytes(std::string(1000, 'x'), "application/octet-stream");
  stalled.bodyGate = "rest";
  stalled.bodyGateAfterBytes = 100;
  server.on("GET", "/big", stalled);
  ConnectionLog log;
  std::shared_ptr<net::Connection> connection;
  auto handlers = log.handlers();
  auto record = handlers.data;
  // Refers to the connection variable, which is assigned only when start() returns. That works
  // because nothing is reported from inside start().
  handlers.data = [&](std::string_view chunk) {
    record(chunk);
    connection->cancel(net::Connection::CancelNotice::Failure);
  };
  connection = net::Connection::start({server.url("/big")}, handlers);
  ASSERT_TRUE(log.waitForEnd());
  // The other 900 bytes are released after the cancel, and the flush gives them the chance to show
  // up in the log if they were still reported.
  server.openGate("rest");
  flushEarlierExchanges(server);

  // The notice replaces the finish event, and nothing follows it.
  EXPECT_EQ(log.events, (std::vector<std::string>{"response 200", "data", "failure -999"}));
  EXPECT_EQ(log.body.size(), 100u);
  EXPECT_FALSE(connection->isRunning());
}

TEST_F(ConnectionTest, RunningExchangesAreCountedAndNamedUntilTheyEnd) {
  Reply held = Reply::json("{}");
  // Both routes wait at the same gate, so neither exchange can end before the counts have been
  // read.
  held.gate = "held";
  server.on("GET", "/a", held);
  server.on("GET", "/b", held);
  ConnectionLog a, b;
  auto first = start({server.url("/a")}, a);
  auto second = start({server.url("/b")}, b);
  auto runningUrls = [] {
    // Keeps the order in which runningRequests() lists them, which the comparison below expects to
    // be the order of starting.
    std::vector<std::string> urls;
    for (const auto& request : net::Connection::runningRequests()) urls.push_back(request.url);
    return urls;
  };
  EXPECT_EQ(net::Connection::runningCount(), 2u);
  EXPECT_EQ(runningUrls(), (std::vector<std::string>{server.url("/a"), server.url("/b")}));
  first->cancel();
  // Checked without pumping the loop: a cancelled exchange leaves the count at once.
  EXPECT_EQ(net::Connection::runningCount(), 1u);
  EXPECT_EQ(runningUrls(), (std::vector<std::string>{server.url("/b")}));
  server.openGate("held");
  ASSERT_TRUE(b.waitForEnd());
  // Being told of the end is enough: an exchange that has reported its finish is no longer
  // counted.
  EXPECT_EQ(net::Connection::runningCount(), 0u);
  EXPECT_EQ(runningUrls(), std::vector<std::string>{});
}

TEST_F(ConnectionTest, ForcedNoRouteFailsWithNotConnectedWithoutSending) {
  net::Reachability::forceStatus(net::NetworkStatus::NotReachable);
  ConnectionLog log;
  start({server.url("/x")}, log);
  ASSERT_TRUE(log.waitForEnd());
  EXPECT_EQ(log.events, (std::vector<std::string>{"failure -1009"}));

  // The synchronous path obeys the forced status as well, and reports it in the result rather than
  // through handlers.
  auto result = net::Connection::sendSynchronousRequest({server.url("/x")});
  ASSERT_TRUE(result.error);
  EXPECT_EQ(result.error->code, net::kErrorNotConnectedToInternet);
  // Shows that the failure came before any request was sent, not from the server's side.
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(ConnectionTest, DroppedConnectionsFailWithConnectionLost) {
  Reply silent;
  silent.drop = Reply::Drop::WithoutAnswer;
  Reply partial = Reply::bytes(std::string(1000, 'x'), "application/octet-stream");
  partial.drop = Reply::Drop::AfterPartialBody;
  // The answer promises 1000 bytes and stops after 10, so the client can tell that the body is
  // incomplete.
  partial.dropAfterBytes = 10;
  server.on("GET", "/silent", silent);
  server.on("GET", "/partial", partial);

  for (const char* path : {"/silent", "/partial"}) {
    SCOPED_TRACE(path);
    ConnectionLog log;
    start({server.url(path)}, log);
    ASSERT_TRUE(log.waitForEnd());
    // Only the last event is compared, because the partial answer may have logged a response and
    // data before the loss.
    EXPECT_EQ(log.events.back(), "failure -1005");
    EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "finish"), 0);
  }
}

TEST_F(ConnectionTest, CancelFromInsideDataOrUploadEventsStopsEverything) {
  Reply stalled = Reply::bytes(std::string(1000, 'x'), "application/octet-stream");
  stalled.bodyGate = "rest";
  stalled.bodyGateAfterBytes = 100;
  server.on("GET", "/big", stalled);
  server.on("POST", "/upload", Reply::json("{}"));

  ConnectionLog fromData;
  std::shared_ptr<net::Connection> first;
  auto dataHandlers = fromData.handlers();
  auto recordData = dataHandlers.data;
  dataHandlers.data = [&](std::string_view chunk) {
    recordData(chunk);
    // No notice is asked for, so this exchange must end without a failure or finish event.
    first->cancel();
  };
  first = net::Connection::start({server.url("/big")}, dataHandlers);

  ConnectionLog fromUpload;
  std::shared_ptr<net::Connection> second;
  auto uploadHandlers = fromUpload.handlers();
  auto recordUpload = uploadHandlers.uploadProgress;
  uploadHandlers.uploadProgress = [&](std::int64_t step, std::int64_t total,
                                      std::int64_t expected) {
    recordUpload(step, total, expected);
    // Cancels at the first progress report; a body of 8 MiB is far from sent by then.
    second->cancel();
  };
  second = net::Connection::start(
      post(server.url("/upload"), std::string(8 * 1024 * 1024, 'u'), "application/octet-stream"),
      uploadHandlers);

  // The logs cannot be waited for: a cancel without notice never sets ended. The connections' own
  // state tells when both have stopped.
  ASSERT_TRUE(qvtest::runUntil([&] { return !first->isRunning() && !second->isRunning(); }));
  server.openGate("rest");
  flushEarlierExchanges(server);
  EXPECT_EQ(fromData.events, (std::vector<std::string>{"response 200", "data"}));
  // 8 × 1024 × 1024 is 8388608. No response follows, although the route would have answered.
  EXPECT_EQ(fromUpload.events, (std::vector<std::string>{"upload of 8388608"}));
}

TEST_F(ConnectionTest, VerifiesCertificatesByDefault) {
  TestServer secure(TestServer::Scheme::Https);
  secure.on("GET", "/x", Reply::json("{}"));
  ConnectionLog log;
  start({secure.url("/x")}, log);
  ASSERT_TRUE(log.waitForEnd());
  EXPECT_EQ(log.events, (std::vector<std::string>{"failure -1202"}));
  // The handshake fails before any HTTP is exchanged, so the server never sees a request.
  EXPECT_EQ(secure.requestCount(), 0u);
}

TEST_F(ConnectionTest, TrustedAuthorityStillRequiresTheRightHostName) {
  TestServer secure(TestServer::Scheme::Https);
  secure.on("GET", "/x", Reply::json("{}"));
  net::TlsPolicy::addTrustedCertificates(TestServer::certificatePem());
  // Sends the name to the same machine, so the connection reaches the server and only the name in
  // the certificate can be at fault.
  net::Connection::mapHost("other.test", "127.0.0.1");

  struct Case {
    std::string url;
    std::string outcome;
  };
  const std::vector<Case> cases = {
      {secure.urlWithHost("localhost", "/x"), "finish"},
      {secure.url("/x"), "finish"},  // the certificate names 127.0.0.1 too
      {secure.urlWithHost("other.test", "/x"), "failure -1202"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    ConnectionLog log;
    start({c.url}, log);
    ASSERT_TRUE(log.waitForEnd());
    // A success logs a response and data first, so the last event is the one that tells the
    // outcome.
    EXPECT_EQ(log.events.back(), c.outcome);
  }
}

TEST_F(ConnectionTest, ExceptionDomainsAcceptUnverifiedCertificatesOnlyForTheirHosts) {
  TestServer secure(TestServer::Scheme::Https);
  secure.on("GET", "/x", Reply::json("{}"));
  // Starts on a host covered by the exception and leads to one that is not, though both names
  // reach the same server.
  secure.on("GET", "/away", Reply::redirect(secure.urlWithHost("other.test", "/x")));
  // Includes a subdomain and a name that merely ends in the same letters, to check that exceptions
  // match whole labels.
  for (const char* host : {"login.outside.test", "outside.test", "other.test", "notoutside.test"}) {
    net::Connection::mapHost(host, "127.0.0.1");
  }

  struct Case {
    std::string url;
    std::vector<std::string> exceptions;
    std::string outcome;
  };
  const std::vector<std::string> outside = {"outside.test"};
  const std::vector<Case> cases = {
      {secure.urlWithHost("outside.test", "/x"), outside, "finish"},
      {secure.urlWithHost("login.outside.test", "/x"), outside, "finish"},
      {secure.urlWithHost("notoutside.test", "/x"), outside, "failure -1202"},
      {secure.urlWithHost("other.test", "/x"), outside, "failure -1202"},
      // The exception does not travel with a redirect to another host.
      {secure.urlWithHost("outside.test", "/away"), outside, "failure -1202"},
      // Nor does it outlive the request that carried it.
      {secure.urlWithHost("outside.test", "/x"), {}, "failure -1202"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    net::Request request{c.url};
    // The exception belongs to this one request object, so the last case, with an empty list, must
    // fail after earlier ones for the same host succeeded.
    request.certificateExceptionDomains = c.exceptions;
    ConnectionLog log;
    start(request, log);
    ASSERT_TRUE(log.waitForEnd());
    EXPECT_EQ(log.events.back(), c.outcome);
  }
}

TEST_F(ConnectionTest, SendsAndStoresCookiesAcrossRedirectsUnlessTurnedOff) {
  server.on("POST", "/login", [](const qvtest::ReceivedRequest&) {
    Reply reply = Reply::redirect("/home", 302);
    reply.headers.emplace_back("Set-Cookie", "userkey=abc; Path=/");
    // No path is given. The default is taken from the request's directory, which for /login is
    // "/", so the cookie goes to /home as well.
    reply.headers.emplace_back("Set-Cookie", "theme=dark; Max-Age=3600");
    return reply;
  });
  server.on("GET", "/home", [](const qvtest::ReceivedRequest& request) {
    // Echoes the Cookie header, so each log's body shows which cookies the last hop carried.
    return Reply::text(request.header("Cookie"));
  });

  ConnectionLog login;
  start(post(server.url("/login"), "u=1", "application/x-www-form-urlencoded"), login);
  ASSERT_TRUE(login.waitForEnd());
  // The cookies came with the redirect itself and must be stored before the next hop is sent.
  EXPECT_EQ(login.body, "userkey=abc; theme=dark");
  EXPECT_EQ(net::CookieStore::shared().cookies().size(), 2u);

  net::Request own{server.url("/home")};
  own.headers.set("Cookie", "given=1");
  ConnectionLog merged;
  start(own, merged);
  ASSERT_TRUE(merged.waitForEnd());
  // The caller's own cookie comes first and the stored ones are added after it.
  EXPECT_EQ(merged.body, "given=1; userkey=abc; theme=dark");

  own.shouldHandleCookies = false;
  ConnectionLog manual;
  start(own, manual);
  ASSERT_TRUE(manual.waitForEnd());
  // With cookie handling off the stored cookies stay out, but a header set by the caller is still
  // sent.
  EXPECT_EQ(manual.body, "given=1");

  net::Request noStore = post(server.url("/login"), "u=1", "application/x-www-form-urlencoded");
  noStore.shouldHandleCookies = false;
  // Emptied first, so that any cookie found at the end could only have come from this exchange.
  net::CookieStore::shared().removeAll();
  ConnectionLog untouched;
  start(noStore, untouched);
  ASSERT_TRUE(untouched.waitForEnd());
  EXPECT_EQ(untouched.body, "");
  EXPECT_TRUE(net::CookieStore::shared().cookies().empty());
}

// A hop to another origin (host, port or scheme) carries none of the caller's credentials: the
// other server sees only harmless headers, those marked safe to forward, and its own cookies.
TEST_F(ConnectionTest, RedirectsToAnotherOriginDropTheCallersCredentials) {
  TestServer other;
  for (const char* host : {"platform.test", "other.test"}) {
    net::Connection::mapHost(host, "127.0.0.1");
  }
  server.on("GET", "/away", Reply::redirect(other.urlWithHost("other.test", "/land")));
  server.on("GET", "/near", Reply::redirect("/land"));
  server.on("GET", "/land", Reply::text("here"));
  other.on("GET", "/land", Reply::text("there"));
  // Cookies are kept by host and not by port. The two servers therefore need different names here,
  // or each would be sent the other's cookie.
  net::CookieStore::shared().setCookiesFromHeaders({"session=platform; Path=/"},
                                                   server.urlWithHost("platform.test", "/"));
  net::CookieStore::shared().setCookiesFromHeaders({"visit=other; Path=/"},
                                                   other.urlWithHost("other.test", "/"));

  auto request = [&](const std::string& path) {
    net::Request r{server.urlWithHost("platform.test", path)};
    r.headers.set("Cookie", "given=1");
    r.headers.set("Authorization", "Bearer secret");
    r.headers.set("X-Token", "app-secret");
    r.headers.set("X-Trace", "42");
    r.headers.set("Accept", "application/json");
    r.headers.set("User-Agent", "dealer");
    // Written in lower case while the header was set as X-Trace, so the list is matched without
    // regard to case.
    r.headersSafeToForward = {"x-trace"};
    return r;
  };

  ConnectionLog away;
  start(request("/away"), away);
  ASSERT_TRUE(away.waitForEnd());
  EXPECT_EQ(away.body, "there");
  // Guards lastRequest() below, which needs a request to have arrived.
  ASSERT_EQ(other.requestCount(), 1u);
  auto landed = other.lastRequest();
  // The caller's own cookie is gone, but the store still supplies the one that belongs to the new
  // host.
  EXPECT_EQ(landed.header("Cookie"), "visit=other");
  for (const char* dropped : {"Authorization", "X-Token"}) {
    EXPECT_FALSE(landed.hasHeader(dropped)) << dropped;
  }
  EXPECT_EQ(landed.header("X-Trace"), "42");
  EXPECT_EQ(landed.header("Accept"), "application/json");
  EXPECT_EQ(landed.header("User-Agent"), "dealer");

  // The same origin gets everything again.
  ConnectionLog near;
  // This redirect keeps scheme, host and port, so it is the counterpart to the first half.
  start(request("/near"), near);
  ASSERT_TRUE(near.waitForEnd());
  EXPECT_EQ(near.body, "here");
  auto stayed = server.lastRequest();
  EXPECT_EQ(stayed.path, "/land");
  EXPECT_EQ(stayed.header("Cookie"), "given=1; session=platform");
  EXPECT_EQ(stayed.header("Authorization"), "Bearer secret");
  EXPECT_EQ(stayed.header("X-Token"), "app-secret");
}

// A secure exchange never continues in clear text, whatever host the redirect names.
TEST_F(ConnectionTest, RedirectFromHttpsToHttpFailsWithoutContactingTheOtherServer) {
  TestServer secure(TestServer::Scheme::Https);
  net::TlsPolicy::addTrustedCertificates(TestServer::certificatePem());
  net::Connection::mapHost("other.test", "127.0.0.1");
  server.on("GET", "/plain", Reply::text("clear"));
  secure.on("GET", "/down", Reply::redirect(server.urlWithHost("other.test", "/plain")));
  // Names the same host as the first request and differs in scheme and port, so a check of the
  // host alone would let it through.
  secure.on("GET", "/downhere", Reply::redirect(server.urlWithHost("localhost", "/plain")));

  for (const char* path : {"/down", "/downhere"}) {
    SCOPED_TRACE(path);
    net::Request request{secure.urlWithHost("localhost", path)};
    request.headers.set("Cookie", "session=secret");
    ConnectionLog log;
    start(request, log);
    ASSERT_TRUE(log.waitForEnd());
    // The redirect's own answer is not reported, so the failure is the only event.
    EXPECT_EQ(log.events, (std::vector<std::string>{"failure -1022"}));
  }
  EXPECT_EQ(secure.requestCount(), 2u);
  // The server for clear text was never asked, so the exchange was stopped before the second hop.
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(ConnectionTest, SynchronousRequestNeedsNoMainLoop) {
  server.on("GET", "/advert", Reply::json(R"({"returncode":0})"));
  int closedPort;
  {
    TestServer gone;
    closedPort = gone.port();
  }
  // The main thread does not pump while it waits: a request that needed the main loop would hang.
  auto answer = std::async(std::launch::async, [&] {
    // The two calls may run in either order, as C++ does not fix the order of arguments; they do
    // not depend on each other.
    return std::make_pair(net::Connection::sendSynchronousRequest({server.url("/advert")}),
                          net::Connection::sendSynchronousRequest(
                              {"http://127.0.0.1:" + std::to_string(closedPort)}));
  });
  ASSERT_EQ(answer.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  auto [success, failure] = answer.get();
  EXPECT_FALSE(success.error);
  ASSERT_TRUE(success.response);
  EXPECT_EQ(success.response->statusCode, 200);
  EXPECT_EQ(success.data, R"({"returncode":0})");
  ASSERT_TRUE(failure.error);
  EXPECT_EQ(failure.error->code, net::kErrorCannotConnectToHost);
  // A connection that was refused never had an answer, so the response stays empty and only the
  // error is set.
  EXPECT_FALSE(failure.response);
}

// A server that answers each request with a connection kept alive, then resets that connection
// once the test says so: the client's idle socket then reports a hang-up it is not waiting for.
class ResettingServer {
 public:
  ResettingServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, so the system picks a free one when binding; getsockname() then reads
    // it back for url().
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 4);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last, because serve() uses the listening socket from its first line.
    thread_ = std::thread([this] { serve(); });
  }
  ~ResettingServer() {
    // serve() may still be waiting for the reset, and join() would then never return. The flag is
    // needed because setting a promise twice throws.
    if (!resetAsked_) reset_.set_value();
    ::shutdown(listener_, SHUT_RDWR);
    // The shutdown above wakes a blocked accept(), so the thread can end. The listener is closed
    // only after the join, while no other thread uses it.
    thread_.join();
    ::close(listener_);
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  // To be called at most once, since the promise behind it can be set only once. The flag tells
  // the destructor that this has happened.
  void resetFirstConnection() {
    resetAsked_ = true;
    reset_.set_value();
  }
  void waitUntilReset() { resetDone_.get_future().wait(); }

 private:
  static void answer(int socket) {
    std::string head;
    char byte;
    // Reads byte by byte up to the blank line that ends the request head, or until the client
    // closes.
    while (head.find("\r\n\r\n") == std::string::npos && ::read(socket, &byte, 1) == 1)
      head.push_back(byte);
    // HTTP/1.1 without a Connection: close header leaves the connection open for reuse, and the
    // length tells the client that the body ends after 2 bytes.
    const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
    (void)::write(socket, reply.data(), reply.size());
  }
  void serve() {
    const int first = ::accept(listener_, nullptr, nullptr);
    answer(first);
    // The socket stays open and idle here until the test asks for the reset.
    reset_.get_future().wait();
    const linger abort{1, 0};  // close with a reset rather than an orderly end
    ::setsockopt(first, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    ::close(first);
    // Signalled after the close, so a test that has waited knows the reset is already on its way.
    resetDone_.set_value();
    const int second = ::accept(listener_, nullptr, nullptr);
    // accept() fails when the destructor shuts the listener down before a second client has come.
    if (second < 0) return;
    answer(second);
    ::close(second);
  }

  int listener_ = -1;
  int port_ = 0;
  bool resetAsked_ = false;
  std::promise<void> reset_, resetDone_;
  std::thread thread_;
};

double mainThreadCpuSeconds() {
  // Counts processor time of the calling thread only, so time spent asleep adds nothing. It has to
  // be called on the main thread to measure the loop.
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

TEST_F(ConnectionTest, AKeptConnectionResetWhileIdleNeitherBusiesTheLoopNorFailsTheNextExchange) {
  auto resetting = std::make_unique<ResettingServer>();
  ConnectionLog first;
  start({resetting->url()}, first);
  ASSERT_TRUE(first.waitForEnd());
  EXPECT_EQ(first.body, "ok");

  resetting->resetFirstConnection();
  resetting->waitUntilReset();
  const double cpuBefore = mainThreadCpuSeconds();
  // The condition is never true, so the loop runs for the whole 0.3 s with nothing to do except
  // deal with the reset.
  qvtest::runUntil([] { return false; }, 0.3);
  // A loop that kept waking for the dead socket would have used the whole 0.3 s.
  EXPECT_LT(mainThreadCpuSeconds() - cpuBefore, 0.1);

  ConnectionLog second;
  start({resetting->url()}, second);
  // The kept connection is dead, so the client has to open a new one, which is the second accept()
  // in serve().
  ASSERT_TRUE(second.waitForEnd());
  EXPECT_EQ(second.events.back(), "finish");
  EXPECT_EQ(second.body, "ok");
}

TEST_F(ConnectionTest, RejectsAddressesItCannotLoad) {
  struct Case {
    const char* url;
    long code;
  };
  // The first has no scheme to go by, while the second is well formed but names a scheme that is
  // not loaded; the two get different codes.
  const Case cases[] = {{"not an address", net::kErrorBadUrl},
                        {"ftp://127.0.0.1/x", net::kErrorUnsupportedUrl}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    ConnectionLog log;
    start({c.url}, log);
    // Even an address refused from the outset is reported through the handlers, so callers need no
    // separate path for it.
    ASSERT_TRUE(log.waitForEnd());
    EXPECT_EQ(log.events, (std::vector<std::string>{"failure " + std::to_string(c.code)}));
  }
}

}  // namespace
