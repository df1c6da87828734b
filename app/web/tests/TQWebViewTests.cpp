// The application's web view: emulated progress on the manual clock, the load decisions that
// reset or complete it, and the loading and failure view with tap-to-reload.

#include <gtest/gtest.h>

#include <climits>

#include "app/uikit/KZLoadingView.h"
#include "app/web/TQWebView.h"
#include "app/web/tests/WebTestSupport.h"
#include "platform/ui/label.h"
#include "platform/ui/web_progress_view.h"
#include "tests/support/ui/screen_harness.h"

namespace {

constexpr float kNear = 1e-4f;

class TQWebViewTest : public webtest::WebPageTest {
 protected:
  void SetUp() override {
    WebPageTest::SetUp();
    servePage("/page.html", "<html><head><title>Page one</title></head><body>one</body></html>");
    servePage("/strategy/list/7.html",
              "<html><head><title>Own</title></head><body>s</body></html>");
    screen.show(webView);
    webView->setDelegate(log);
  }
  web::WebView& platformView() { return *webView->wvBaseMain(); }
  std::optional<bool> decide(const std::string& url) {
    return webView->webViewShouldStartLoadWithRequest(
        platformView(), web::Request({.url = url}, url), web::NavigationType::LinkClicked);
  }
  std::string loadingText() const {
    auto& vLoading = webView->vLoading();
    if (!vLoading || vLoading->isHidden()) return "hidden";
    return vLoading->title().value_or("");
  }

  qvtest::ScreenHarness screen;
  std::shared_ptr<webtest::WebViewLog> log = std::make_shared<webtest::WebViewLog>();
  std::shared_ptr<TQWebView> webView = TQWebView::create({0, 64, 375, 603});
};

TEST_F(TQWebViewTest, TimersRaiseTheProgressFastToSixTenthsThenSlowlyToEightTenths) {
  webView->webViewDidStartLoad(platformView());
  // From the start: 0.1, +0.05 per 0.2 s until 0.6 (at 2 s), then per 0.5 s until 0.8 (at 4 s).
  // Checked between ticks; the clock moves in steps shorter than a tick, as time passes.
  const std::pair<double, float> checks[] = {{0.1, 0.1f}, {0.3, 0.15f}, {0.5, 0.2f},  {1.9, 0.55f},
                                             {2.1, 0.6f}, {2.4, 0.6f},  {2.6, 0.65f}, {3.9, 0.75f},
                                             {4.1, 0.8f}, {9.0, 0.8f}};
  double now = 0;
  for (const auto& [at, progress] : checks) {
    for (; now < at - 1e-9; now += 0.05) qvtest::advance(0.05);
    EXPECT_NEAR(webView->progress(), progress, kNear) << "at " << at << " s";
  }
  EXPECT_NEAR(webView->progressView()->progress(), 0.8, kNear);

  // Hiding the screen stops the timers where they are.
  webView->reset();
  webView->webViewDidStartLoad(platformView());
  webView->viewWillHide(true);
  for (int tick = 0; tick < 10; ++tick) qvtest::advance(0.2);
  EXPECT_NEAR(webView->progress(), 0.1f, kNear);
}

TEST_F(TQWebViewTest, EachEndedDocumentMovesTheProgressByTheShareStillLoading) {
  // Two documents (a page and a frame) start; one ends: halfway from 0.1 towards 0.6.
  webView->webViewDidStartLoad(platformView());
  webView->webViewDidStartLoad(platformView());
  EXPECT_EQ(webView->maxLoadCount(), 2u);
  webView->webViewDidFinishLoad(platformView());
  EXPECT_EQ(webView->loadingCount(), 1u);
  EXPECT_NEAR(webView->progress(), 0.35f, kNear);
  // The last one leaves nothing loading: no further step from the formula.
  webView->webViewDidFailLoadWithError(platformView(), base::Error("NSURLErrorDomain", -1004));
  EXPECT_EQ(webView->loadingCount(), 0u);
  // A failure completes the progress and shows the failed view.
  EXPECT_NEAR(webView->progress(), 1.0f, kNear);
  EXPECT_EQ(loadingText(), TQWebView::kFailedText);

  // Ends the count never saw (a cancelled start, a frame's report) leave it at zero instead of
  // wrapping round, and a cancellation touches nothing at all.
  webView->reset();
  webView->webViewDidFinishLoad(platformView());
  webView->webViewDidFailLoadWithError(platformView(), base::Error("NSURLErrorDomain", -1001));
  EXPECT_EQ(webView->loadingCount(), 0u);
  webView->webViewDidStartLoad(platformView());
  webView->webViewDidFailLoadWithError(platformView(), base::Error("NSURLErrorDomain", -999));
  EXPECT_EQ(webView->loadingCount(), 1u);
  webView->webViewDidFinishLoad(platformView());
  EXPECT_EQ(webView->loadingCount(), 0u);
  EXPECT_LT(webView->loadingCount(), UINT_MAX);
}

TEST_F(TQWebViewTest, APageLoadCompletesAndOnlyANewTopLevelPageResetsTheProgress) {
  const std::string page = server.url("/page.html");
  webView->loadWebPage(page);
  ASSERT_TRUE(log->waitForFinishes(1));
  EXPECT_EQ(webView->currentURL(), page);
  EXPECT_NEAR(webView->progress(), 1.0f, kNear);
  EXPECT_EQ(log->log, (std::vector<std::string>{"start", "finish", "title Page one"}));
  qvtest::advance(KZWebView::kContentSizeDelay);
  EXPECT_EQ(log->log.back(), "size");

  struct Case {
    std::string url;
    bool allowed;
    bool resets;
  };
  const std::string origin = server.url("");
  const Case cases[] = {
      {page + "#comments", true, false},                    // a jump inside the page
      {origin + TQWebView::kCompletionPath, false, false},  // the page's load event
      {"about:blank", false, false},
      {origin + "about:blank", false, false},
      {"tesmarin://web?x=1", true, false},  // not a web page
      {server.url("/other.html"), true, true},
  };
  for (const auto& c : cases) {
    // The timers run on after completion; the progress only ever grows unless reset.
    const float before = webView->progress();
    EXPECT_EQ(decide(c.url), c.allowed) << c.url;
    EXPECT_NEAR(webView->progress(), c.resets ? 0.0f : before, kNear) << c.url;
  }
  // A frame's own document does not reset the page's progress.
  webView->completeProgress();
  auto frame = web::Request({.url = server.url("/frame.html")}, page);
  EXPECT_EQ(
      webView->webViewShouldStartLoadWithRequest(platformView(), frame, web::NavigationType::Other),
      true);
  EXPECT_NEAR(webView->progress(), 1.0f, kNear);

  // The delegate's answer decides the rest.
  log->answer = false;
  EXPECT_EQ(decide(server.url("/refused.html")), false);
}

TEST_F(TQWebViewTest, StrategyListPagesHaveTheirOwnTitle) {
  webView->loadWebPage(server.url("/strategy/list/7.html"));
  ASSERT_TRUE(log->waitForFinishes(1));
  EXPECT_EQ(log->log.back(), std::string("title ") + KZWebView::kStrategyTitle);
}

TEST_F(TQWebViewTest, OfflineTheFailedViewShowsAndATapLoadsThePageAgain) {
  const std::string page = server.url("/page.html");
  net::Reachability::forceStatus(net::NetworkStatus::NotReachable);
  webView->loadWebPage(page);
  qvtest::advance(0.49);
  EXPECT_EQ(loadingText(), "hidden");
  qvtest::advance(0.01);
  EXPECT_EQ(loadingText(), TQWebView::kFailedText);
  EXPECT_EQ(log->log, (std::vector<std::string>{"title 加载失败"}));
  EXPECT_NEAR(webView->progress(), 1.0f, kNear);
  EXPECT_EQ(server.requestCount(), 0u);

  net::Reachability::forceStatus(net::NetworkStatus::ReachableViaWiFi);
  log->log.clear();
  qvtest::advance(1);  // past the application's tap debounce
  ASSERT_TRUE(screen.driver().tap(webView->vLoading()));
  EXPECT_EQ(loadingText(), TQWebView::kLoadingText);
  EXPECT_EQ(log->log.front(), "refresh " + page);
  ASSERT_TRUE(log->waitForFinishes(1));
  EXPECT_EQ(loadingText(), "hidden");
  EXPECT_EQ(server.requestsFor("/page.html").size(), 1u);
}

TEST_F(TQWebViewTest, LoadTypesChooseTheIndicator) {
  webView->setLoadType(TQWebView::kLoadTypeFullArea);
  EXPECT_TRUE(webView->progressView()->isHidden());
  EXPECT_EQ(loadingText(), TQWebView::kLoadingText);
  webView->loadWebPage(server.url("/page.html"));
  ASSERT_TRUE(log->waitForFinishes(1));
  EXPECT_EQ(loadingText(), "hidden");

  webView->setLoadType(TQWebView::kLoadTypeProgressBar);
  EXPECT_FALSE(webView->progressView()->isHidden());
  webView->setReloadState(TQWebView::kReloadLoading);
  webView->setLoadType(TQWebView::kLoadTypeNone);
  EXPECT_TRUE(webView->progressView()->isHidden());
  EXPECT_EQ(loadingText(), "hidden");
}

TEST_F(TQWebViewTest, ThePageIsNotPulledDownPastItsTop) {
  auto scroll = platformView().scrollView();
  scroll->setContentOffset({0, -40});
  EXPECT_EQ(scroll->contentOffset().y, 0);
}

}  // namespace
