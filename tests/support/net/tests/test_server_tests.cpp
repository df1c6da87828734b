// The test server is checked with httplib's own client, independent of the platform's connection.

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>

#include "tests/support/base/test_environment.h"
#include "tests/support/net/test_server.h"

namespace qvtest {
namespace {

// Exercises TestServer over real loopback connections, comparing what the client got back with the
// script and what the server recorded with the request sent. A test scripts the server first, then
// sends requests, then reads the records. clientFor builds a client that accepts the self-signed
// certificate and gives up a read after 5 seconds, so a held answer has to be released within that
// time. Where an answer is held back, the request runs in a std::async task while the test thread
// waits for the server or handler to reach a known state before letting it go on.
httplib::Client clientFor(const TestServer& server) {
  httplib::Client client(server.baseUrl());
  client.enable_server_certificate_verification(false);
  client.set_read_timeout(5, 0);
  return client;
}

TEST(TestServerTest, RecordsMethodPathQueryHeadersAndFormBody) {
  TestServer server;
  server.on("POST", "/submit", Reply::json(R"({"returncode":0})"));
  auto client = clientFor(server);

  auto result =
      client.Post("/submit?a=1&b=%E4%B8%AD", {{"Referer", "http://site.test/"}},
                  "name=%E5%BC%A0+san&empty=&plain=x", "application/x-www-form-urlencoded");

  // A result is false when no answer arrived, and dereferencing it then is invalid, so this must
  // stop the test rather than just note a failure.
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 200);
  EXPECT_EQ(result->body, R"({"returncode":0})");
  ReceivedRequest request = server.lastRequest();
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.path, "/submit");
  EXPECT_EQ(request.query, "a=1&b=%E4%B8%AD");
  EXPECT_EQ(request.queryValue("b"), "中");
  EXPECT_EQ(request.header("referer"), "http://site.test/");
  EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(request.body, "name=%E5%BC%A0+san&empty=&plain=x");
  // Both decodings show in one value: %E5%BC%A0 becomes the three UTF-8 bytes of 张, and '+'
  // becomes a space.
  EXPECT_EQ(request.formValue("name"), "张 san");
  // A field sent without a value gives an empty string, while a field never sent gives nullopt;
  // the two must stay distinct.
  EXPECT_EQ(request.formValue("empty"), "");
  EXPECT_EQ(request.formValue("missing"), std::nullopt);
  EXPECT_FALSE(request.secure);
}

TEST(TestServerTest, ParsesMultipartBodiesStrictly) {
  struct Case {
    const char* label;
    std::string body;
    size_t parts;
    bool valid;
  };
  // The explicit length keeps the zero byte in the data, where a constructor taking only the
  // pointer would stop. The near-delimiter differs from the boundary AaB03x in its last character
  // alone, so a parser matching just a prefix would cut the image short.
  const std::string image("\x89PNG\r\n--AaB03y\0x", 15);  // binary, with a near-delimiter inside
  const std::vector<Case> cases = {
      {"two parts",
       "--AaB03x\r\nContent-Disposition: form-data; name=\"k\"\r\n\r\nv\r\n"
       "--AaB03x\r\nContent-Disposition: form-data; name=\"imagefile\"; "
       "filename=\"release_car.jpg\"\r\nContent-Type: image/png\r\n\r\n" +
           image + "\r\n--AaB03x--",
       2, true},
      {"closing CRLF",
       "--AaB03x\r\nContent-Disposition: form-data; name=\"k\"\r\n\r\nv\r\n--AaB03x--\r\n", 1,
       true},
      {"missing CRLF before delimiter",
       "--AaB03x\r\nContent-Disposition: form-data; name=\"k\"\r\n\r\nv--AaB03x--", 0, false},
      {"no empty line after head",
       "--AaB03x\r\nContent-Disposition: form-data; name=\"k\"\r\nv\r\n--AaB03x--", 0, false},
      {"no closing delimiter", "--AaB03x\r\nContent-Disposition: form-data; name=\"k\"\r\n\r\nv", 0,
       false},
  };
  TestServer server;
  auto client = clientFor(server);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Nothing is scripted for /upload, so the answer is a 404; that still counts as a result, and
    // the request is recorded and parsed all the same.
    ASSERT_TRUE(client.Post("/upload", c.body, "multipart/form-data; boundary=AaB03x"));
    ReceivedRequest request = server.lastRequest();
    EXPECT_EQ(request.body, c.body);
    EXPECT_EQ(request.multipartError.empty(), c.valid) << request.multipartError;
    // The part count is compared for well-formed bodies only, so the 0 in the refused cases is a
    // placeholder.
    if (c.valid) {
      EXPECT_EQ(request.parts.size(), c.parts);
    }
  }
  // The records are in arrival order, so the front one is the "two parts" case. Keeping a copy in
  // a local also keeps the pointers returned by part() valid.
  ReceivedRequest first = server.requests().front();
  ASSERT_NE(first.part("imagefile"), nullptr);
  EXPECT_EQ(first.part("imagefile")->data, image);
  EXPECT_EQ(first.part("imagefile")->filename, "release_car.jpg");
  EXPECT_EQ(first.part("imagefile")->contentType, "image/png");
  EXPECT_EQ(first.part("k")->data, "v");
}

TEST(TestServerTest, AnswersFromScriptsFixturesOrNotFound) {
  TestServer server;
  std::string fixtures = sandboxRoot() + "/fixtures";
  std::filesystem::create_directories(fixtures + "/img");
  // The temporary stream closes at the end of the statement, so the file is complete on disk
  // before any request asks for it.
  std::ofstream(fixtures + "/img/a.png", std::ios::binary) << "PNGDATA";
  server.serveFixtures(fixtures);
  server.on("GET", "/answer", Reply::json("1"));
  server.on("GET", "/answer", Reply::json("2"));  // replaces the first
  server.on("GET", "/prefix/*",
            [](const ReceivedRequest& request) { return Reply::text("echo " + request.path); });
  server.on("GET", "/moved", Reply::redirect("/answer", 301));
  auto client = clientFor(server);

  struct Case {
    const char* path;
    int status;
    std::string body;
    std::string contentType;
  };
  const std::vector<Case> cases = {
      {"/answer", 200, "2", "application/json; charset=utf-8"},
      {"/prefix/x/y", 200, "echo /prefix/x/y", "text/plain; charset=utf-8"},
      {"/img/a.png", 200, "PNGDATA", "image/png"},
      {"/nothing", 404, "not found", "text/plain; charset=utf-8"},
      {"/moved", 301, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto result = client.Get(c.path);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, c.status);
    EXPECT_EQ(result->body, c.body);
    // An empty contentType in the table means the header is not checked, as for the redirect.
    if (!c.contentType.empty()) {
      EXPECT_EQ(result->get_header_value("Content-Type"), c.contentType);
    }
  }
  // httplib does not follow redirects by default, so /moved shows its own 301 and adds no second
  // request for /answer. Following it would make this 2 and the total one more than the number of
  // cases.
  EXPECT_EQ(server.requestsFor("/answer").size(), 1u);
  EXPECT_EQ(server.requestCount(), cases.size());
}

TEST(TestServerTest, HoldsAnswersAtAGateUntilOpened) {
  TestServer server;
  Reply held = Reply::json("late");
  held.gate = "g";
  server.on("GET", "/held", held);
  auto answer = std::async(std::launch::async, [&] { return clientFor(server).Get("/held"); });

  // Waiting for the count to reach 1 proves the request is at the gate before the checks below. If
  // this fails, answer is destroyed before server and its destructor waits for the Get to end.
  ASSERT_TRUE(runUntil([&] { return server.waitingAt("g") == 1; }));
  EXPECT_EQ(server.requestCount(), 1u);  // recorded before it waits
  // A zero wait only polls: timeout means the task is still running, as the closed gate requires.
  EXPECT_EQ(answer.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
  server.openGate("g");
  auto result = answer.get();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->body, "late");
}

TEST(TestServerTest, StallsABodyHalfWayAtAGate) {
  TestServer server;
  Reply stalled = Reply::bytes(std::string(1000, 'x'), "application/octet-stream");
  stalled.bodyGate = "rest";
  stalled.bodyGateAfterBytes = 100;
  server.on("GET", "/stall", stalled);
  // Atomic because the content callback adds to it on the async thread while the test thread polls
  // it.
  std::atomic<size_t> received{0};
  auto answer = std::async(std::launch::async, [&] {
    return clientFor(server).Get("/stall", [&](const char*, size_t length) {
      received += length;
      return true;
    });
  });

  // Both conditions are needed: the server may reach the gate before the client has read all 100
  // bytes, and 100 bytes alone do not show that the server stopped there.
  ASSERT_TRUE(runUntil([&] { return received == 100 && server.waitingAt("rest") == 1; }));
  server.openGate("rest");
  ASSERT_TRUE(answer.get());
  EXPECT_EQ(received, 1000u);
}

TEST(TestServerTest, DropsConnectionsOnDemand) {
  TestServer server;
  Reply silent;
  silent.drop = Reply::Drop::WithoutAnswer;
  Reply partial = Reply::bytes(std::string(1000, 'y'), "application/octet-stream");
  partial.drop = Reply::Drop::AfterPartialBody;
  partial.dropAfterBytes = 10;
  server.on("GET", "/silent", silent);
  server.on("GET", "/partial", partial);
  auto client = clientFor(server);

  // The connection closes without a byte, so there is no status to report and the result itself is
  // false.
  EXPECT_FALSE(client.Get("/silent"));
  std::string body;
  auto result = client.Get("/partial", [&](const char* data, size_t length) {
    body.append(data, length);
    return true;
  });
  // The head promised 1000 bytes and 10 came, so the transfer fails, though the callback has
  // already been handed those 10.
  EXPECT_FALSE(result);
  EXPECT_EQ(body, std::string(10, 'y'));
  // Dropped requests are recorded too, and a client that silently sent one again would push the
  // count past 2.
  EXPECT_EQ(server.requestCount(), 2u);
}

TEST(TestServerTest, ServesHttpsWithACertificateOnlyTrustedWhenGiven) {
  TestServer server(TestServer::Scheme::Https);
  server.on("GET", "/secure", Reply::json("ok"));
  // rfind with position 0 can match only at the start, so this is a starts-with test that leaves
  // the port open.
  EXPECT_EQ(server.baseUrl().rfind("https://127.0.0.1:", 0), 0u);

  httplib::Client verifying(server.baseUrl());
  verifying.enable_server_certificate_verification(true);
  EXPECT_FALSE(verifying.Get("/secure"));  // self-signed, not in the system's trust store

  std::string caFile = sandboxRoot() + "/ca.pem";
  std::ofstream(caFile) << TestServer::certificatePem();
  httplib::Client trusting(server.baseUrl());
  trusting.set_ca_cert_path(caFile.c_str());
  trusting.enable_server_certificate_verification(true);
  auto result = trusting.Get("/secure");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->body, "ok");
  EXPECT_TRUE(server.lastRequest().secure);
}

TEST(TestServerTest, StopsPromptlyWithRequestsWaitingAndConnectionsKeptAlive) {
  // Declared outside the block so that it outlives the server. Inside, its destructor would run
  // first and wait for a Get that is still held at the gate.
  std::future<httplib::Result> answer;
  {
    TestServer server;
    Reply held = Reply::json("never");
    held.gate = "closed";
    server.on("GET", "/held", held);
    server.on("GET", "/fast", Reply::json("fast"));
    auto keepAlive = clientFor(server);
    keepAlive.set_keep_alive(true);
    ASSERT_TRUE(keepAlive.Get("/fast"));
    answer = std::async(std::launch::async, [&server] { return clientFor(server).Get("/held"); });
    // Once the request waits at the gate, the task has finished reading the server's URL, so its
    // reference is no longer used when the block ends.
    ASSERT_TRUE(runUntil([&] { return server.waitingAt("closed") == 1; }));
  }  // the destructor must not wait for the gate or the idle keep-alive connection
  answer.wait();
}

TEST(TestServerTest, StopEndsOnlyOnceTheRunningHandlersHaveEnded) {
  TestServer server;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> entered{false};
  std::atomic<bool> finished{false};
  // The handler refers to locals declared after server, which are destroyed before it; the stop()
  // below ends the handler while they still exist.
  server.on("GET", "/slow", [&](const ReceivedRequest&) {
    entered = true;
    released.wait();
    finished = true;
    return Reply::json("slow");
  });
  auto answer = std::async(std::launch::async, [&] { return clientFor(server).Get("/slow"); });
  // Without this wait stop() could come first; the handler would then never start and finished
  // would stay false.
  ASSERT_TRUE(runUntil([&] { return entered.load(); }));

  // Runs on its own thread because stop() blocks until the handler ends, and the handler ends only
  // after the test thread sets release. Reading finished right after stop() returns shows which
  // came first.
  auto stopped = std::async(std::launch::async, [&] {
    server.stop();
    return finished.load();
  });
  release.set_value();
  EXPECT_TRUE(stopped.get()) << "stop() returned while a handler still ran";
  answer.wait();
  EXPECT_FALSE(clientFor(server).Get("/slow")) << "a stopped server still answers";
  // The records outlive stop(), and the refused second attempt adds none.
  EXPECT_EQ(server.requestCount(), 1u);
}

}  // namespace
}  // namespace qvtest
