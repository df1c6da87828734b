// The points page with its explanation, and the help page: titles that follow the pages, a new
// explanation per tap, and back through a page's history before the screen closes.

#include <gtest/gtest.h>

#include "app/core/network/APIServers.h"
#include "app/services/TQPointsViewController.h"
#include "app/services/TQSaleHelpView.h"
#include "app/services/tests/ServicesScreenTest.h"
#include "app/services/tests/StatisticsScreenTest.h"
#include "app/uikit/TQTopBar.h"
#include "app/web/TQWebView.h"
#include "app/web/TQWebViewController.h"
#include "platform/ui/button.h"
#include "tests/support/base/test_environment.h"

namespace {

using Names = std::vector<std::string>;

using servicestest::html;

class PointsHelpTest : public servicestest::ServicesScreenTest {
 protected:
  void SetUp() override {
    ServicesScreenTest::SetUp();
    // Set after the base setup, which resets the server addresses. The base teardown resets them
    // again, so nothing has to be undone here.
    APIServers::setAddress(APIServers::kWebPages, server.baseUrl());
    APIServers::setAddress(APIServers::kMobilePages, server.baseUrl());
  }
  void servePage(const std::string& path, const std::string& text) {
    server.on("GET", path, qvtest::Reply::text(text, "text/html; charset=utf-8"));
  }
  static std::string titleOf(const TQWebViewController& page) {
    return page.tbTop()->btnTitle()->currentTitle().value_or("");
  }
  // Pages really load from the loopback server, so this waits up to 30 s for the title and returns
  // false if it never comes.
  static bool waitForTitle(const TQWebViewController& page, const std::string& text) {
    return qvtest::runUntil([&] { return titleOf(page) == text; }, 30);
  }
  // The second on the manual clock lets the opening or closing animation and the tap debounce
  // pass; without it a following tap could be swallowed.
  void tapAndPass(std::shared_ptr<ui::View> view) {
    driver().tap(std::move(view));
    qvtest::advance(1);
    harness->settle();
  }
};

TEST_F(PointsHelpTest, PointsTitleFollowsThePageAndEachExplanationTapOpensANewPage) {
  servePage("/integral/myintegral.html", html("我的积分", "可用积分 12"));
  servePage("/integral/integral-desc.html", html("积分规则", "发布车源得积分"));
  auto points = TQPointsViewController::create(navigator->vMain()->bounds());
  open(points);
  // Read straight after opening, before the page can have supplied a title of its own.
  EXPECT_EQ(titleOf(*points), TQWebViewController::kLoadingTitle);
  EXPECT_EQ(points->tbTop()->btnRight()->currentTitle(), "积分说明");
  ASSERT_TRUE(waitForTitle(*points, "我的积分"));

  for (std::size_t tap = 1; tap <= 2; ++tap) {
    tapAndPass(points->tbTop()->btnRight());
    // The topmost view is taken as the explanation. The points page is a web view controller too,
    // so the cast would also succeed if nothing had opened; the stack check below is what tells
    // the two apart.
    auto explanation =
        std::dynamic_pointer_cast<TQWebViewController>(navigator->vMain()->subviews().back());
    ASSERT_TRUE(explanation);
    EXPECT_EQ(stack(), (Names{"TQView", "TQPointsViewController", "TQWebViewController"}));
    EXPECT_EQ(explanation->url(), server.url("/integral/integral-desc.html"));
    EXPECT_EQ(titleOf(*explanation), "积分说明") << "until the page names itself";
    ASSERT_TRUE(waitForTitle(*explanation, "积分规则"));
    // One request after the first tap and two after the second, so the second tap doesn't reuse
    // the page loaded before.
    EXPECT_EQ(server.requestsFor("/integral/integral-desc.html").size(), tap) << "loaded anew";
    tapAndPass(explanation->btnBack());
    EXPECT_EQ(stack(), (Names{"TQView", "TQPointsViewController"})) << "its back closes it";
    statisticstest::expectFreed(std::move(explanation));
  }
  tapAndPass(points->btnBack());
  EXPECT_EQ(stack(), (Names{"TQView"})) << "no history: the points page closes itself";
  statisticstest::expectFreed(std::move(points));
}

TEST_F(PointsHelpTest, HelpGoesBackInsideItsPageThenCloses) {
  servePage("/help/dealer/index.html",
            html("帮助中心", "<a id='next' href='/help/dealer/publish.html'>如何发布车源</a>"));
  servePage("/help/dealer/publish.html", html("如何发布车源", "拍照、填写、提交"));
  // Throws away the events collected so far, so that the next call returns only what opening the
  // help page reports.
  takeAnalytics();
  auto help = TQSaleHelpView::create(navigator->vMain()->bounds());
  open(help);
  EXPECT_EQ(takeAnalytics(), Names{"mineHelpView"});
  // Refers into the help screen, so it must not be used once the screen is handed over at the end.
  const auto& page = *help->vWebView();
  ASSERT_TRUE(waitForTitle(page, "帮助中心"));
  // Following the link from inside the page gives the web view a history entry, which the first
  // back then uses up; only the second back, with no history left, closes the screen.
  page.wvMain()->wvBaseMain()->stringByEvaluatingJavaScriptFromString(
      "document.getElementById('next').click()");
  ASSERT_TRUE(waitForTitle(page, "如何发布车源"));
  tapAndPass(page.btnBack());
  ASSERT_TRUE(waitForTitle(page, "帮助中心"));
  EXPECT_EQ(stack().back(), "TQSaleHelpView");
  tapAndPass(page.btnBack());
  EXPECT_EQ(stack(), (Names{"TQView"}));
  statisticstest::expectFreed(std::move(help));
}

}  // namespace
