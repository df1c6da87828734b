// Where links a page opens go: share data to the host, the application's scheme to the router,
// native views to their screens with the link's parameters, everything else to the page; and the
// web detail screen, which loads "webview" links in place.

#include <gtest/gtest.h>

#include "app/core/network/APIServers.h"
#include "app/web/TQMaintenanceRecordViewController.h"
#include "app/web/TQWebDetailViewController.h"
#include "app/web/WebPageSlots.h"
#include "app/web/tests/WebScreenSupport.h"
#include "platform/base/text.h"
#include "platform/device/services.h"
#include "platform/device/standin/analytics_stand_in.h"

namespace {

using Lines = qvtest::EventLog::Lines;

// Link addresses are handed straight to the screen's load decision, and the tests check the
// answer, the log and the view stack. SetUp fills the WebPageSlots with lambdas that log their
// arguments and, for native screens, return a plain TQView. The delegate's "page:" lines land in
// the same log, so one list shows both who was told and in which order. Tests share the page
// between rows, so a row that opens a screen must close it and drain the log before the next. An
// absent optional is logged as "-", which keeps it apart from an empty string.
std::string text(const std::optional<std::string>& value) { return value.value_or("-"); }

class LinksTest : public webtest::WebScreenTest {
 protected:
  void SetUp() override {
    WebScreenTest::SetUp();
    servePage("/target.html", "<html><body>target</body></html>");
    APIServers::setAddress(APIServers::kMobilePages, "http://m.quorvane.test");
    auto& log = harness.log();
    // The slot lambdas run after SetUp has returned, so they hold this local by copy; the log
    // belongs to the harness and is held by reference.
    const auto screen = [](const ui::Rect& frame) { return TQView::create(frame); };
    WebPageSlots::handleSchemeOpenUrl() = [&log](const std::string& url, bool fromPlatformPage) {
      log.add("router", url + (fromPlatformPage ? " from the platform" : " from outside"));
    };
    // The screen returned is a bare TQView, which is why the table below expects that class name
    // on top of the stack.
    WebPageSlots::carSourceScreen() =
        [&log, screen](const ui::Rect& frame, const base::Json& params, const std::string& fromType,
                       const std::optional<std::string>& preTitle) {
          log.add("carSource", params.dump() + " " + fromType + " " + text(preTitle));
          return screen(frame);
        };
    WebPageSlots::recommendCarListScreen() =
        [&log, screen](const ui::Rect& frame, const std::optional<std::string>& price,
                       const std::optional<std::string>& series,
                       const std::optional<std::string>& level) {
          log.add("recommend", text(price) + " " + text(series) + " " + text(level));
          return screen(frame);
        };
    WebPageSlots::shopDetailScreen() = [&log, screen](const ui::Rect& frame,
                                                      const std::optional<std::string>& dealer) {
      log.add("shopDetail", text(dealer));
      return screen(frame);
    };
    WebPageSlots::attentionScreen() = [&log, screen](const ui::Rect& frame) {
      log.add("attention", "open");
      return screen(frame);
    };
  }
  void TearDown() override {
    // The address was set through a static call, so without this it would carry over into later
    // tests.
    APIServers::reset();
    WebScreenTest::TearDown();
  }
  // Asks for the decision without loading anything. The address is passed as the main document
  // too, which makes the request a top-level page and not a frame's. The result stays optional: an
  // empty answer equals neither true nor false, so it fails either expectation.
  std::optional<bool> decide(TQWebViewController& screen, const std::string& url) {
    return screen.webViewShouldStartLoadWithRequest(
        *screen.wvMain(), web::Request({.url = url}, url), web::NavigationType::LinkClicked);
  }
  // Class names from bottom to top, so back() is the screen in front.
  std::vector<std::string> stack() const {
    std::vector<std::string> names;
    for (const auto& view : navigator->vMain()->subviews()) names.push_back(view->className());
    return names;
  }
};

TEST_F(LinksTest, EachLinkIsRefusedOrAllowedAndGoesWhereItBelongs) {
  auto page = openPage();
  auto analytics =
      std::dynamic_pointer_cast<device::AnalyticsStandIn>(device::Services::analytics());
  ASSERT_TRUE(analytics);
  const std::string bind = "http://m.quorvane.test/Pages/wdx/bind.html";
  // An empty delegateAnswer means the delegate has no opinion, and page.html then loads. Fields
  // left out at the end of a row are empty strings: no screen opened, no event sent.
  struct Case {
    std::string url;
    std::optional<bool> delegateAnswer;
    bool allowed;
    Lines log;
    std::string opened;  // the class now on top, when a screen opened
    std::string siteEvent;
  };
  const Case cases[] = {
      {"objc://repuestShareData/abc", std::nullopt, false, {"page: shareDataURL abc"}},
      {"objc://other/abc", std::nullopt, false, {}},
      {"http://h/x?back=about:blank", std::nullopt, false, {}},
      {"tesmarin://cardetail?carid=9",
       std::nullopt,
       false,
       {"router: tesmarin://cardetail?carid=9 from outside"}},
      {"http://h/go?to=tesmarin://web",
       std::nullopt,
       false,
       {"router: http://h/go?to=tesmarin://web from outside"}},
      {"http://h/page.html", std::nullopt, true, {"page: shouldStart http://h/page.html"}},
      {"http://h/page.html", false, false, {"page: shouldStart http://h/page.html"}},
      {"http://h/search.html", false, false, {"page: shouldStart http://h/search.html"}},
      {"http://h/page.html?webview=1",
       std::nullopt,
       true,
       {"page: shouldStart http://h/page.html?webview=1"}},
      {"http://h/app/researchlist?brand=3&city=%E5%8C%97&bad",
       true,
       false,
       {"page: shouldStart http://h/app/researchlist?brand=3&city=%E5%8C%97&bad",
        R"(carSource: {"brand":"3","city":"%E5%8C%97"} 本地最低价车源 -)"},
       "TQView"},
      {"http://h/similarview?price=5-8&seriesid=12&levelid=3",
       std::nullopt,
       false,
       {"page: shouldStart http://h/similarview?price=5-8&seriesid=12&levelid=3",
        "recommend: 5-8 12 3"},
       "TQView"},
      {"http://h/shopview?dealerid=55",
       std::nullopt,
       false,
       {"page: shouldStart http://h/shopview?dealerid=55", "shopDetail: 55"},
       "TQView"},
      {"http://h/reportview?id=1",
       std::nullopt,
       false,
       {"page: shouldStart http://h/reportview?id=1"}},
      {"http://h/subscribeview",
       std::nullopt,
       false,
       {"page: shouldStart http://h/subscribeview", "attention: open"},
       "TQView"},
      {bind + "?site=3&uid=1",
       std::nullopt,
       true,
       {"page: shouldStart " + bind + "?site=3&uid=1"},
       "",
       "赶集好车"},
      {bind + "?site=7",
       std::nullopt,
       true,
       {"page: shouldStart " + bind + "?site=7"},
       "",
       "58同城"},
      {bind + "?site=9", std::nullopt, true, {"page: shouldStart " + bind + "?site=9"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    pageLog->answer = c.delegateAnswer;
    // Events from earlier rows would otherwise be counted against this one.
    analytics->clear();
    const size_t before = stack().size();
    EXPECT_EQ(decide(*page, c.url), c.allowed);
    EXPECT_EQ(takeLog(), c.log);
    if (c.opened.empty()) {
      EXPECT_EQ(stack().size(), before);
    } else {
      // An assertion, because the lines below read and close the last view in the stack.
      ASSERT_EQ(stack().size(), before + 1);
      EXPECT_EQ(stack().back(), c.opened);
      // The clock is moved by hand, so the closing has to be run to its end here, or the next row
      // would count a view that is still leaving. The log is then emptied of whatever closing
      // wrote.
      navigator->closeView(navigator->vMain()->subviews().back(), 0);
      qvtest::advance(TQViewController::kLongDuration);
      takeLog();
    }
    auto events = analytics->events();
    if (c.siteEvent.empty()) {
      EXPECT_TRUE(events.empty());
    } else {
      // Exactly one event must exist before events[0] is read.
      ASSERT_EQ(events.size(), 1u);
      EXPECT_EQ(events[0].id, "syncCarMngClick");
      EXPECT_EQ(events[0].attributes, (base::Json{{"item", c.siteEvent}}));
    }
  }
}

TEST_F(LinksTest, WebviewLinksOpenADetailScreenThatLoadsThemInPlace) {
  auto page = openPage();
  // With this set, the search link passes 首页 as the previous title, where the researchlist row
  // above logged "-". A link without a query gives empty parameters, {}.
  page->setIsFromHomeView(true);
  EXPECT_EQ(decide(*page, "http://h/search"), false);
  EXPECT_EQ(takeLog(),
            (Lines{"page: shouldStart http://h/search", R"(carSource: {} 收车车源 首页)"}));
  navigator->closeView(navigator->vMain()->subviews().back(), 0);
  qvtest::advance(TQViewController::kLongDuration);

  // "webview" wins over "search"; "rd" is percent-decoded.
  const std::string target = server.url("/target.html");
  const std::string link = "http://h/webview/search?rd=" + base::percentEncode(target);
  EXPECT_EQ(decide(*page, link), false);
  // Checked first, so that the cast below cannot give null.
  ASSERT_EQ(stack().back(), "TQWebDetailViewController");
  auto detail =
      std::dynamic_pointer_cast<TQWebDetailViewController>(navigator->vMain()->subviews().back());
  EXPECT_EQ(detail->url(), target);
  EXPECT_EQ(detail->frame(), navigator->view()->bounds());

  // Inside it, a "webview" link replaces its page; one without "rd" keeps it; other links load.
  const std::string other = server.url("/target.html?second");
  struct Case {
    std::string url;
    bool allowed;
    std::string urlAfter;
  };
  // Order matters: the first row moves the screen to the new address and the later rows prove that
  // it stays there. "webview" in the query does not make a webview link. The shopview link,
  // refused by the plain page in favour of a native screen, is allowed here, while share data is
  // refused in both.
  const Case cases[] = {
      {"http://h/webview?rd=" + base::percentEncode(other), false, other},
      {"http://h/webview?x=1", false, other},
      {"http://h/search?webview=1", true, other},
      {"http://h/shopview?dealerid=5", true, other},
      {"objc://repuestShareData/xyz", false, other},
  };
  const size_t screens = stack().size();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(decide(*detail, c.url), c.allowed);
    EXPECT_EQ(detail->url(), c.urlAfter);
  }
  // Even the link that replaced the page did so without putting another screen on the stack.
  EXPECT_EQ(stack().size(), screens);
  EXPECT_EQ(TQWebDetailViewController::parserUrl("http://h/page?webview=1"),
            "http://h/page?webview=1");
}

// The query is cut at "&" and a piece is kept when it holds a single "=". So "a=1=2&b=" loses its
// first piece and keeps "b" with an empty value. A repeated name takes the last value, and nothing
// is percent-decoded.
TEST(GetParameterTest, PiecesOfExactlyOneEqualsSignCount) {
  const std::pair<std::string, base::Json> cases[] = {
      {"a=1&b=2", {{"a", "1"}, {"b", "2"}}},
      {"a&b=2", {{"b", "2"}}},
      {"a=1=2&b=", {{"b", ""}}},
      {"a=1&a=2", {{"a", "2"}}},
      {"x=%E5%8C%97", {{"x", "%E5%8C%97"}}},
      {"", base::Json::object()},
      {"&&", base::Json::object()},
  };
  // Queries with no usable piece must give an empty object, not a null value, since the expected
  // side is spelled out as object().
  for (const auto& [query, expected] : cases) {
    EXPECT_EQ(TQWebViewController::getParameter(query), expected) << query;
  }
}

// The site address ends in a slash, and the expected address has a single one before
// "quotereport".
TEST_F(LinksTest, TheMaintenanceRecordPageLoadsTheProductsQueryPage) {
  APIServers::setAddress(APIServers::kMainSite, "http://www.quorvane.test/");
  auto page = TQMaintenanceRecordViewController::create(navigator->view()->bounds());
  EXPECT_EQ(page->url(), "http://www.quorvane.test/quotereport/record.html");
  // Nothing has finished loading at this point, so the bar still has its first title.
  EXPECT_EQ(title(*page), TQWebViewController::kLoadingTitle);
  EXPECT_NE(page->btnBack()->currentImage(), nullptr);
}

}  // namespace
