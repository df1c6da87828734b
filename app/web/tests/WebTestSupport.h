#pragma once
// What the web page tests share: the loopback server, the network forced reachable, and a delegate
// of the application's web view that logs what it hears.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/web/KZWebView.h"
#include "platform/net/reachability.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/net/net_test.h"
#include "tests/support/net/test_server.h"

namespace webtest {

// Long enough for a web process to start on a busy machine.
inline constexpr double kPageTimeout = 30;

class WebPageTest : public qvtest::NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "web tests need a display: run under xvfb-run";
    net::Reachability::forceStatus(net::NetworkStatus::ReachableViaWiFi);
  }
  void servePage(const std::string& path, const std::string& html) {
    server.on("GET", path, qvtest::Reply::text(html, "text/html; charset=utf-8"));
  }

  qvtest::TestServer server;
};

// Logs "start", "finish", "fail <code>", "title <text>", "refresh <url>", "size" and, when
// `answer` is set, answers the load question with it.
class WebViewLog : public KZWebViewDelegate {
 public:
  std::optional<bool> webViewShouldStartLoadWithRequest(KZWebView&, const web::Request& request,
                                                        web::NavigationType) override {
    asked.push_back(request.url);
    return answer;
  }
  void webViewDidStartLoad(KZWebView&) override { log.push_back("start"); }
  void webViewDidFinishLoad(KZWebView&) override {
    log.push_back("finish");
    ++finishes;
  }
  void webViewDidFailLoadWithError(KZWebView&, const base::Error& error) override {
    log.push_back("fail " + std::to_string(error.code));
  }
  void webViewDidRefreshUrl(KZWebView&, const std::string& url) override {
    log.push_back("refresh " + url);
  }
  void webViewDidUpdateTitle(KZWebView&, const std::string& title) override {
    log.push_back("title " + title);
  }
  void webViewDidUpdateContenSize(web::WebView&) override { log.push_back("size"); }

  bool waitForFinishes(int count) {
    return qvtest::runUntil([&] { return finishes >= count; }, kPageTimeout);
  }

  std::optional<bool> answer;
  std::vector<std::string> log;
  std::vector<std::string> asked;
  int finishes = 0;
};

}  // namespace webtest
