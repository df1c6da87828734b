#pragma once
// What the web tests share: the loopback server with page helpers, a delegate that logs what the
// web view tells it, and waiting for the page.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/web/web_view.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/net/net_test.h"
#include "tests/support/net/test_server.h"

namespace webtest {

// Long enough for a web process to start on a busy machine.
inline constexpr double kPageTimeout = 30;

class WebTest : public qvtest::NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "web tests need a display: run under xvfb-run";
  }

  // Serves `html` at `path` of the loopback server.
  void servePage(const std::string& path, const std::string& html) {
    server.on("GET", path, qvtest::Reply::text(html, "text/html; charset=utf-8"));
  }
  std::string url(const std::string& path) const { return server.url(path); }

  qvtest::TestServer server;
};

// Logs the delegate's calls ("start", "finish", "fail -999", "ask <url>") and answers the
// should-start question through `shouldStart` when it is set.
class RecordingDelegate : public web::WebViewDelegate {
 public:
  struct Question {
    web::Request request;
    web::NavigationType type;
  };

  std::optional<bool> webViewShouldStartLoadWithRequest(web::WebView& view,
                                                        const web::Request& request,
                                                        web::NavigationType type) override {
    questions.push_back({request, type});
    log.push_back("ask " + request.url);
    if (shouldStart) return shouldStart(view, request, type);
    return std::nullopt;
  }
  void webViewDidStartLoad(web::WebView&) override { log.push_back("start"); }
  void webViewDidFinishLoad(web::WebView&) override {
    log.push_back("finish");
    ++finishes;
  }
  void webViewDidFailLoadWithError(web::WebView&, const base::Error& error) override {
    log.push_back("fail " + std::to_string(error.code));
    errors.push_back(error);
  }

  // The questions about `url`.
  std::vector<Question> questionsFor(const std::string& url) const {
    std::vector<Question> found;
    for (const auto& q : questions) {
      if (q.request.url == url) found.push_back(q);
    }
    return found;
  }
  // The log without the questions.
  std::vector<std::string> loadEvents() const {
    std::vector<std::string> events;
    for (const auto& entry : log) {
      if (!entry.starts_with("ask ")) events.push_back(entry);
    }
    return events;
  }

  std::function<std::optional<bool>(web::WebView&, const web::Request&, web::NavigationType)>
      shouldStart;
  std::vector<std::string> log;
  std::vector<Question> questions;
  std::vector<base::Error> errors;
  int finishes = 0;
};

// A web view of the phone's screen size with `delegate`.
inline std::shared_ptr<web::WebView> makeWebView(
    const std::shared_ptr<web::WebViewDelegate>& delegate) {
  auto view = web::WebView::create({0, 0, 375, 667});
  view->setDelegate(delegate);
  return view;
}

// Runs the main loop until the delegate has heard `count` finishes or failures in all.
inline bool waitForLoads(const RecordingDelegate& delegate, size_t count = 1) {
  return qvtest::runUntil(
      [&] { return static_cast<size_t>(delegate.finishes) + delegate.errors.size() >= count; },
      kPageTimeout);
}

}  // namespace webtest
