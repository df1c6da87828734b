/*
 * Drives the shared log printer against a local test server and checks the GET request it sends as
 * an echo of a log call. The fixture points the printer at the server before a test runs; a case
 * then clears the recorded requests, prints once and waits for the request to arrive. The log type
 * picks the first path segment, and the other arguments become query items.
 */
#include <gtest/gtest.h>

#include "app/stats/TQLogPrinter.h"
#include "platform/base/value.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/net/net_test.h"
#include "tests/support/net/test_server.h"

namespace {

using qvtest::NameValueList;

class TQLogPrinterTest : public qvtest::NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    server.on("GET", "/*", qvtest::Reply::text("ok"));
    TQLogPrinter::setEndpoint(server.baseUrl().substr(std::string("http://").size()));
  }

  // The one request the printer sent.
  qvtest::ReceivedRequest echo() {
    EXPECT_TRUE(qvtest::runUntil([&] { return !server.requests().empty(); }));
    auto requests = server.requests();
    EXPECT_EQ(requests.size(), 1u);
    // A wait that runs out does not stop the test, so an empty request is returned rather than
    // front() of an empty list.
    return requests.empty() ? qvtest::ReceivedRequest{} : requests.front();
  }

  qvtest::TestServer server;
};

TEST_F(TQLogPrinterTest, EchoesNameChannelAndParameters) {
  struct Case {
    const char* name;
    std::function<void(TQLogPrinter&)> print;
    std::string path;
    NameValueList query;
  };
  const std::string pretty = base::dumpJson(base::Json{{"carid", 7}}, base::JsonStyle::Pretty);
  // Log types 0, 1 and 2 give usedcar, anstat and tovn; 7 gives an empty segment, hence the double
  // slash. Empty parameters and an absent page add no query item, but type 0 sends its event type
  // even at the default -1.
  const Case cases[] = {
      {"agent event with page",
       [](TQLogPrinter& p) {
         p.printLogName("c_app_qvn_shop", base::Json{{"carid", 7}}, 0, 1, "TQShopView");
       },
       "/usedcar/c_app_qvn_shop",
       {{"提交参数", pretty}, {"KZEventType", "1"}, {"PageName", "TQShopView"}}},
      {"agent event, defaults",
       [](TQLogPrinter& p) { p.printLogName("c_x", base::Json::object(), 0); },
       "/usedcar/c_x",
       {{"KZEventType", "-1"}}},
      {"analytics ignores type and page",
       [](TQLogPrinter& p) {
         p.printLogName("c_wallet", base::Json{{"carid", 7}}, 1, 21, "TQShopView");
       },
       "/anstat/c_wallet",
       {{"提交参数", pretty}}},
      {"single parameter",
       [](TQLogPrinter& p) { p.printLogName("c_share", std::string("微信"), 2); },
       "/tovn/c_share",
       {{"提交参数", base::dumpJson(base::Json{{"单一参数", "微信"}}, base::JsonStyle::Pretty)}}},
      {"empty single parameter",
       [](TQLogPrinter& p) { p.printLogName("c_share", std::string(), 2); },
       "/tovn/c_share",
       {}},
      {"unknown log type",
       [](TQLogPrinter& p) { p.printLogName("c_y", base::Json(nullptr), 7); },
       "//c_y",
       {}},
  };
  for (const auto& c : cases) {
    // echo() expects exactly one request, so the previous case's must go first.
    server.clearRequests();
    c.print(TQLogPrinter::sharedPrinter());
    auto request = echo();
    EXPECT_EQ(request.method, "GET") << c.name;
    EXPECT_EQ(request.path, c.path) << c.name;
    EXPECT_EQ(request.queryItems, c.query) << c.name;
  }
}

TEST_F(TQLogPrinterTest, OnlyObjectsAndArraysHaveJsonText) {
  EXPECT_EQ(TQLogPrinter::jsonStringFromObject(base::Json::array({1})), "[\n  1\n]");
  EXPECT_FALSE(TQLogPrinter::jsonStringFromObject("text"));
  EXPECT_FALSE(TQLogPrinter::jsonStringFromObject(nullptr));
}

}  // namespace
