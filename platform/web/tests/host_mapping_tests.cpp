// Pages of named hosts served by the loopback server through the forwarding proxy, and the cookies
// of their domain.

#include <gtest/gtest.h>

#include "platform/net/cookie_store.h"
#include "platform/web/network_proxy.h"
#include "platform/web/web_view.h"
#include "tests/support/net/host_forwarder.h"
#include "web_support.h"

namespace {

class HostMappingTest : public webtest::WebTest {
 protected:
  void SetUp() override {
    WebTest::SetUp();
    forwarder.mapHost("m.quorvane.test", "127.0.0.1");
    forwarder.mapHost("outside.test", "127.0.0.1");
    web::setNetworkProxy(forwarder.proxyUrl());
    servePage("/page.html", "<html><head><title>mapped</title></head><body>page</body></html>");
  }
  void TearDown() override {
    // The proxy is set through a free function, not on a view, so it would outlast this test; it
    // is cleared while the forwarder it names still exists.
    web::setNetworkProxy({});
    WebTest::TearDown();
  }

  qvtest::HostForwarder forwarder;
};

TEST_F(HostMappingTest, APageOfAMappedNameLoadsWithTheCookiesOfItsDomainOnly) {
  // The leading-dot domain covers m.quorvane.test but not outside.test.
  net::CookieStore::shared().setCookie(
      {.name = "isFromApp", .value = "1", .domain = ".quorvane.test"});
  auto delegate = std::make_shared<webtest::RecordingDelegate>();
  auto view = webtest::makeWebView(delegate);

  view->loadRequest({.url = server.urlWithHost("m.quorvane.test", "/page.html")});
  ASSERT_TRUE(webtest::waitForLoads(*delegate, 1));
  EXPECT_EQ(delegate->loadEvents(), (std::vector<std::string>{"start", "finish"}));
  EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("document.title"), "mapped");
  EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("location.host"),
            "m.quorvane.test:" + std::to_string(server.port()));
  auto first = server.lastRequest();
  EXPECT_EQ(first.path, "/page.html");
  EXPECT_EQ(first.header("Host"), "m.quorvane.test:" + std::to_string(server.port()));
  EXPECT_EQ(first.header("Cookie"), "isFromApp=1");

  // Same view, server and path as before, so a missing cookie can only come from the changed name.
  view->loadRequest({.url = server.urlWithHost("outside.test", "/page.html")});
  ASSERT_TRUE(webtest::waitForLoads(*delegate, 2));
  // The wait also ends on a failed load, as the next test relies on, so success is checked
  // separately.
  EXPECT_EQ(delegate->finishes, 2);
  auto second = server.lastRequest();
  EXPECT_EQ(second.header("Host"), "outside.test:" + std::to_string(server.port()));
  EXPECT_FALSE(second.hasHeader("Cookie"));
}

TEST_F(HostMappingTest, AnUnmappedNameFailsAsANetworkError) {
  auto delegate = std::make_shared<webtest::RecordingDelegate>();
  auto view = webtest::makeWebView(delegate);
  // The URL carries the server's real port; only the name lacks a mapping.
  view->loadRequest({.url = server.urlWithHost("unknown.test", "/page.html")});
  ASSERT_TRUE(webtest::waitForLoads(*delegate, 1));
  ASSERT_EQ(delegate->errors.size(), 1u);
  EXPECT_NE(delegate->errors[0].code, -999);
  // The load failed before any request reached the server.
  EXPECT_TRUE(server.requests().empty());
}

}  // namespace
