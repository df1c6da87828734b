// The web page screen as a person uses it: the title while a page loads, back through the page's
// history and out of the screen, close, the extra right-hand buttons, the "isFromApp" cookies and
// the user agent pages see.

#include <gtest/gtest.h>

#include "app/core/network/WebDomains.h"
#include "app/core/util/CoreSlots.h"
#include "app/core/util/TQConfigHelper.h"
#include "app/web/WebPageSlots.h"
#include "app/web/tests/WebScreenSupport.h"
#include "platform/net/cookie_store.h"
#include "platform/web/user_agent.h"

namespace {

using Lines = qvtest::EventLog::Lines;

// A real screen loads two linked pages from the test's server, and the tests act on it through
// taps, control events and page scripts. Page loads are awaited with waitForFinishes, whose number
// is the total since the test began, so it rises by one per load. Animations run on the manual
// clock and need advance() before the stack is checked. What the screen reports to its delegate is
// read with takeLog, which also empties the log for the next step.
class TQWebViewControllerTest : public webtest::WebScreenTest {
 protected:
  void SetUp() override {
    WebScreenTest::SetUp();
    // The back test clicks this link by its id, "next".
    servePage("/one.html",
              "<html><head><title>第一页</title></head><body><a id='next' "
              "href='/two.html'>next</a></body></html>");
    servePage("/two.html", "<html><head><title>第二页</title></head><body>two</body></html>");
  }
  std::vector<std::string> stack() const {
    std::vector<std::string> names;
    for (const auto& view : navigator->vMain()->subviews()) names.push_back(view->className());
    return names;
  }
};

TEST_F(TQWebViewControllerTest, TitleShowsLoadingUntilThePageNamesItself) {
  auto page = openPage();
  page->loadWebPage(server.url("/one.html"));
  // Read before waiting, while the page has had no chance to give its own title.
  EXPECT_EQ(title(*page), TQWebViewController::kLoadingTitle);
  ASSERT_TRUE(waitForFinishes(1));
  EXPECT_EQ(title(*page), "第一页");
  // The whole list is compared, so the title must arrive after the finish, and once.
  EXPECT_EQ(takeLog(), (Lines{"page: shouldStart " + server.url("/one.html"), "page: finish",
                              "page: title 第一页"}));

  // A host that keeps its own title.
  page->setAutoUpdateTitle(false);
  page->setMidTitle("车源详情");
  page->loadWebPage(server.url("/two.html"));
  ASSERT_TRUE(waitForFinishes(2));
  // The page does have a title of its own, 第二页, so this shows it was ignored and not merely
  // missing.
  EXPECT_EQ(title(*page), "车源详情");
  // Setting the delegate again loads the last address again.
  page->setDelegate(pageLog);
  ASSERT_TRUE(waitForFinishes(3));
  // One request came from loadWebPage and the second from setting the delegate.
  EXPECT_EQ(server.requestsFor("/two.html").size(), 2u);
}

TEST_F(TQWebViewControllerTest, BackGoesThroughThePagesHistoryThenClosesTheScreen) {
  auto page = openPage();
  page->loadWebPage(server.url("/one.html"));
  ASSERT_TRUE(waitForFinishes(1));
  // Following a link inside the page leaves a history entry, which the first tap on back needs.
  page->wvMain()->wvBaseMain()->stringByEvaluatingJavaScriptFromString(
      "document.getElementById('next').click()");
  ASSERT_TRUE(waitForFinishes(2));
  // Going forward does not reveal the close button; it appears after the first step back.
  EXPECT_TRUE(page->btnClose()->isHidden());
  takeLog();

  auto& driver = harness.driver();
  ASSERT_TRUE(driver.tap(page->btnBack()));
  // Going back finishes a load as well, the third of this test.
  ASSERT_TRUE(waitForFinishes(3));
  EXPECT_FALSE(page->btnClose()->isHidden());
  EXPECT_EQ(title(*page), "第一页");
  EXPECT_EQ(stack().back(), "TQWebViewController");
  auto lines = takeLog();
  // Just the first two lines are compared, because the returning page adds its own load lines
  // after them.
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + 2),
            (Lines{"page: selectType 11", "page: statistics 11"}));

  // No history left: back slides the screen out to the right.
  ASSERT_TRUE(driver.tap(page->btnBack()));
  // The full log this time: no page load begins, and "closed" is not reported until the slide has
  // ended.
  EXPECT_EQ(takeLog(), (Lines{"page: selectType 11", "page: statistics 11"}));
  qvtest::advance(TQViewController::kShortDuration);
  EXPECT_TRUE(stack().empty());
  EXPECT_EQ(takeLog(), (Lines{"page: closed"}));
  // Closed, the screen goes with its bridge and web view.
  std::weak_ptr<TQWebViewController> closed = page;
  std::weak_ptr<KZJavascriptBridge> bridge = page->kzjb();
  std::weak_ptr<web::WebView> webView = page->wvMain()->wvBaseMain();
  // The test's own reference must go first, and the main loop is then drained so that work still
  // queued there can run and let go of what it holds.
  page.reset();
  qvtest::drainMainLoop();
  EXPECT_TRUE(closed.expired());
  EXPECT_TRUE(bridge.expired());
  EXPECT_TRUE(webView.expired());
}

TEST_F(TQWebViewControllerTest, CloseClosesTheTargetInsteadWhenThereIsOne) {
  auto host = TQView::create(navigator->view()->bounds());
  navigator->openView(host, 0, 0);
  // The host is passed as the target and the page is placed inside it, so the navigator's stack
  // holds the host alone.
  auto page = TQWebViewController::create(host->bounds(), host);
  host->addSubview(page);
  page->setDelegate(pageLog);
  qvtest::advance(TQViewController::kLongDuration);
  ASSERT_EQ(stack(), (std::vector<std::string>{"TQView"}));

  // The close button starts hidden, so its action is sent directly instead of through a tap.
  page->btnClose()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
  qvtest::advance(TQViewController::kShortDuration);
  EXPECT_TRUE(stack().empty());
}

// Two stacks are set up, each with one view, and the page sits in the launch one. Closing must
// empty that stack and leave the other alone.
TEST_F(TQWebViewControllerTest, OnTheLaunchHostCloseActsOnItsStack) {
  auto launchStack = TQViewController::create();
  launchStack->view();
  // The lambda holds a shared pointer, so the launch stack lives at least as long as the slot
  // keeps the lambda.
  WebPageSlots::launchNavigator() = [launchStack] { return launchStack; };
  auto page = TQWebViewController::create(navigator->view()->bounds());
  page->setIsForLaunchVC(true);
  launchStack->openView(page, 0, 0);
  // If close acted on the ordinary navigator by mistake, this view would be the one to disappear.
  auto below = TQView::create(navigator->view()->bounds());
  navigator->openView(below, 0, 0);
  qvtest::advance(TQViewController::kLongDuration);

  page->btnClose()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
  qvtest::advance(TQViewController::kShortDuration);
  EXPECT_TRUE(launchStack->vMain()->subviews().empty());
  EXPECT_EQ(stack(), (std::vector<std::string>{"TQView"}));
}

// Tags without a given title fall back on their own: 13 shows 分享, while 16 has no title at all.
TEST_F(TQWebViewControllerTest, AtMostThreeExtraButtonsAndAShownTagIsReplacedInPlace) {
  auto page = openPage();
  page->showTopBarButton(14, nullptr, "编辑");
  page->showTopBarButton(13);
  page->showTopBarButton(16);
  // Copies the frames, so they can still be compared after the buttons are removed and built
  // again.
  const auto frames = [&] {
    std::vector<ui::Rect> rects;
    for (const auto& button : page->arrDynamicUI()) rects.push_back(button->frame());
    return rects;
  };
  const auto before = frames();
  ASSERT_EQ(before.size(), 3u);
  // Buttons run from right to left without a gap: if the first starts at x = 300 and is 40 wide,
  // the second starts at 260.
  EXPECT_EQ(before[1].origin.x, before[0].origin.x - before[0].width());
  EXPECT_EQ(page->arrDynamicUI()[0]->currentTitle(), "编辑");
  EXPECT_EQ(page->arrDynamicUI()[1]->currentTitle(), "分享");
  EXPECT_EQ(page->arrDynamicUI()[2]->currentTitle(), std::nullopt);

  page->showTopBarButton(17);
  EXPECT_EQ(page->arrDynamicUI().size(), 3u);

  // A fourth is never added, not even for a shown tag; below three, a shown tag is replaced.
  page->removeAllTopBar();
  page->showTopBarButton(14, nullptr, "编辑");
  page->showTopBarButton(15, nullptr, "删除");
  // Tag 14 is already shown and there are two buttons, so the new one takes the old one's place:
  // the count stays at 2 and the frame equals that of the first button before.
  page->showTopBarButton(14, nullptr, "完成");
  ASSERT_EQ(page->arrDynamicUI().size(), 2u);
  EXPECT_EQ(page->arrDynamicUI()[0]->currentTitle(), "完成");
  EXPECT_EQ(page->arrDynamicUI()[0]->frame(), before[0]);
  // The bar itself must hold the new button too, not just the array; an old one left behind could
  // be found under the same tag.
  EXPECT_EQ(page->tbTop()->btnRight()->viewWithTag(14), page->arrDynamicUI()[0]);

  // An extra button without an action reports its tag like the bar's own.
  ASSERT_TRUE(harness.driver().tap(page->arrDynamicUI()[1]));
  EXPECT_EQ(takeLog(), (Lines{"page: selectType 15", "page: statistics 15"}));
}

TEST_F(TQWebViewControllerTest, FromAppCookiesAreWrittenOncePerRunForBothSites) {
  WebDomains::setListingSite("m.quorvane.test");
  WebDomains::setParentGroupSite("quorvane-group.test");
  auto& store = net::CookieStore::shared();
  // Creating the screen is enough to write the cookies; it is never opened, so both sites have to
  // be set beforehand.
  auto first = TQWebViewController::create({0, 0, 375, 667});
  std::vector<std::string> domains;
  // Goes through the whole store, so a cookie of any other name would fail here.
  for (const auto& cookie : store.cookies()) {
    EXPECT_EQ(cookie.name, "isFromApp");
    EXPECT_EQ(cookie.value, "1");
    EXPECT_EQ(cookie.path, "/");
    EXPECT_TRUE(cookie.isSessionOnly());
    domains.push_back(cookie.domain);
  }
  // Sorted so that the store's own order does not matter. The leading dot makes a cookie valid for
  // subdomains as well.
  std::sort(domains.begin(), domains.end());
  EXPECT_EQ(domains, (std::vector<std::string>{".m.quorvane.test", ".quorvane-group.test"}));

  // One of them gone (a cookie of any domain counts): a second screen writes nothing.
  store.deleteCookie(store.cookies().front());
  auto second = TQWebViewController::create({0, 0, 375, 667});
  // Had the second screen written its cookies again, there would be two.
  EXPECT_EQ(store.cookies().size(), 1u);
  // The sites are static settings and would otherwise reach later tests.
  WebDomains::reset();
}

TEST_F(TQWebViewControllerTest, PagesSeeThePhonesUserAgentWithTheApplicationsTokens) {
  // The base agent is supplied before setTQUserAgent runs, and both come before the page is
  // opened.
  CoreSlots::baseUserAgent() = [] { return std::string(web::kBaseUserAgent); };
  TQConfigHelper::setTQUserAgent();
  auto page = openPage();
  page->loadWebPage(server.url("/two.html"));
  ASSERT_TRUE(waitForFinishes(1));
  const std::string agent =
      page->wvMain()->wvBaseMain()->stringByEvaluatingJavaScriptFromString("navigator.userAgent");
  EXPECT_EQ(agent, TQConfigHelper::userAgentWithBase(web::kBaseUserAgent));
  EXPECT_NE(agent.find("iPhone"), std::string::npos);
  // The script value above is what pages see; this header is what the server receives, so both
  // ways of telling a phone are covered.
  EXPECT_NE(server.lastRequest().header("User-Agent").find("iPhone"), std::string::npos);
}

}  // namespace
