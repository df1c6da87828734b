// What a web view shares with the rest of the process: the user agent, the cookie store of
// platform/net and the URL cache.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/base/user_defaults.h"
#include "platform/net/cookie_store.h"
#include "platform/web/tests/web_support.h"
#include "platform/web/url_cache.h"
#include "platform/web/user_agent.h"
#include "platform/web/web_view.h"
#include "tests/support/base/test_environment.h"

namespace {

using webtest::kPageTimeout;
using webtest::RecordingDelegate;

// Every view a test opens through `loadedView` reports to the one `delegate`, so its finish count
// and log run on across views. The cookie store, the registered defaults and the URL cache are
// reached through shared or static calls, not through the view: that is how a test changes what a
// view sends without touching the view.
class WebSessionTest : public webtest::WebTest {
 protected:
  void SetUp() override {
    WebTest::SetUp();
    delegate = std::make_shared<RecordingDelegate>();
    servePage("/page.html", "<html><body>page</body></html>");
  }
  // A new web view that has loaded `path`.
  std::shared_ptr<web::WebView> loadedView(const std::string& path = "/page.html") {
    auto view = webtest::makeWebView(delegate);
    // The count so far, since earlier views and loads have added to it. A failed load doesn't
    // raise `finishes`: the wait below then runs out after `kPageTimeout` and marks the test
    // failed.
    const int before = delegate->finishes;
    view->loadRequest({.url = url(path)});
    // EXPECT and not ASSERT: a gtest ASSERT returns without a value, which a function returning a
    // view cannot do. The view is handed back even when its load never finished.
    EXPECT_TRUE(qvtest::runUntil([&] { return delegate->finishes > before; }, kPageTimeout));
    return view;
  }

  std::shared_ptr<RecordingDelegate> delegate;
};

TEST_F(WebSessionTest, AFreshViewShowsAndSendsThePhoneLikeBase) {
  auto view = loadedView();
  EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("navigator.userAgent"),
            web::kBaseUserAgent);
  EXPECT_EQ(server.lastRequest().header("User-Agent"), web::kBaseUserAgent);
  EXPECT_NE(std::string(web::kBaseUserAgent).find("iPhone"), std::string::npos);
}

TEST_F(WebSessionTest, TheRegisteredUserAgentReplacesTheBaseForViewsMadeAfterwards) {
  // Made before the default is registered and never loaded. That it still answers the base agent
  // at the end shows that a later registration leaves existing views alone.
  auto before = webtest::makeWebView(delegate);
  const std::string agent = std::string(web::kBaseUserAgent) + " Quorvane/3.4.1";
  base::UserDefaults::standardUserDefaults().registerDefaults({{"UserAgent", agent}});

  auto view = loadedView();
  EXPECT_EQ(view->userAgent(), agent);
  EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("navigator.userAgent"), agent);
  EXPECT_EQ(server.lastRequest().header("User-Agent"), agent);
  EXPECT_EQ(before->userAgent(), web::kBaseUserAgent);
}

TEST_F(WebSessionTest, StoreCookiesGoWithRequestsAndAreVisibleToPages) {
  auto& store = net::CookieStore::shared();
  // The cookies go in before the view exists, so its first request must already carry them. They
  // differ in one respect each: no expiry, an expiry an hour ahead, hidden from scripts, and
  // another domain.
  store.setCookie({.name = "session", .value = "s1", .domain = "127.0.0.1", .path = "/"});
  store.setCookie({.name = "lasting",
                   .value = "l1",
                   .domain = "127.0.0.1",
                   .path = "/",
                   .expiresDate = base::now() + 3600});
  store.setCookie(
      {.name = "secret", .value = "h1", .domain = "127.0.0.1", .path = "/", .httpOnly = true});
  store.setCookie({.name = "elsewhere", .value = "x", .domain = "other.example", .path = "/"});

  auto view = loadedView();
  // Picks the page's own request by path, whatever else the server may have been asked. The names
  // are then searched for one by one, so their order in the header doesn't matter.
  const std::string sent = server.requestsFor("/page.html").back().header("Cookie");
  for (const char* cookie : {"session=s1", "lasting=l1", "secret=h1"}) {
    EXPECT_NE(sent.find(cookie), std::string::npos) << cookie << " in " << sent;
  }
  EXPECT_EQ(sent.find("elsewhere"), std::string::npos);
  const std::string visible = view->stringByEvaluatingJavaScriptFromString("document.cookie");
  EXPECT_NE(visible.find("session=s1"), std::string::npos);
  EXPECT_NE(visible.find("lasting=l1"), std::string::npos);
  EXPECT_EQ(visible.find("secret"), std::string::npos);  // HTTP only
}

TEST_F(WebSessionTest, CookiesThatPagesAndTheirAnswersSetLandInTheStore) {
  // Two roads into the store are tried: this answer's header sets "token", and a script in the
  // loaded page sets "fromPage".
  server.on("GET", "/login.html",
            qvtest::Reply{.body = "<html></html>",
                          .contentType = "text/html",
                          .headers = {{"Set-Cookie", "token=t9; Path=/; Max-Age=600"}}});
  auto view = loadedView("/login.html");
  view->stringByEvaluatingJavaScriptFromString("document.cookie = 'fromPage=p1; path=/'; 1");

  auto& store = net::CookieStore::shared();
  // Reads the store anew on each call, so it can be polled, and answers a copy that stays valid
  // after the loop; nullopt when no cookie has that name.
  auto find = [&](const std::string& name) -> std::optional<net::Cookie> {
    for (const auto& cookie : store.cookies()) {
      if (cookie.name == name) return cookie;
    }
    return std::nullopt;
  };
  // The end of the load doesn't promise that the cookies have reached the store, so both are
  // waited for before either is dereferenced.
  ASSERT_TRUE(qvtest::runUntil([&] { return find("token") && find("fromPage"); }, kPageTimeout));
  EXPECT_EQ(find("token")->value, "t9");
  ASSERT_TRUE(find("token")->expiresDate.has_value());
  // The expiry is on the test's clock, not the real one.
  EXPECT_NEAR(*find("token")->expiresDate, base::now() + 600, 5);
  EXPECT_EQ(find("fromPage")->value, "p1");
  // Set without Max-Age or Expires, so it has no date and lasts for the session only.
  EXPECT_TRUE(find("fromPage")->isSessionOnly());

  // A page that deletes its cookie deletes it from the store.
  view->stringByEvaluatingJavaScriptFromString(
      "document.cookie = 'fromPage=; path=/; max-age=0'; 1");
  ASSERT_TRUE(qvtest::runUntil([&] { return !find("fromPage"); }, kPageTimeout));
  EXPECT_TRUE(find("token").has_value());
}

TEST_F(WebSessionTest, ACookieRemovedFromTheStoreIsGoneForPagesToo) {
  auto& store = net::CookieStore::shared();
  net::Cookie cookie{.name = "drop", .value = "d", .domain = "127.0.0.1", .path = "/"};
  store.setCookie(cookie);
  auto view = loadedView();
  // Compares the whole string, so the test relies on a store that starts with no other cookie
  // visible to this page.
  ASSERT_EQ(view->stringByEvaluatingJavaScriptFromString("document.cookie"), "drop=d");

  store.deleteCookie(cookie);
  // The page is not loaded again: the document already open must lose the cookie, which may take
  // some turns of the main loop.
  ASSERT_TRUE(qvtest::runUntil(
      [&] { return view->stringByEvaluatingJavaScriptFromString("document.cookie").empty(); },
      kPageTimeout));
}

TEST_F(WebSessionTest, ClearingTheURLCacheMakesTheNextLoadAskTheServerAgain) {
  // `max-age=3600` lets the engine reuse the script for an hour without asking. The test counts
  // the requests that reached the server, not `window.loads`.
  server.on("GET", "/cached.js",
            qvtest::Reply{.body = "window.loads = (window.loads || 0) + 1;",
                          .contentType = "application/javascript",
                          .headers = {{"Cache-Control", "max-age=3600"}}});
  servePage("/uses-cache.html", R"(<html><body><script src="/cached.js"></script></body></html>)");
  auto view = loadedView("/uses-cache.html");
  view->loadRequest({.url = url("/uses-cache.html")});
  ASSERT_TRUE(qvtest::runUntil([&] { return delegate->finishes == 2; }, kPageTimeout));
  const size_t fetched = server.requestsFor("/cached.js").size();
  // Two loads and one request: the second load took the script from the cache. Without this the 2
  // expected below would prove nothing, as a cache that never worked would also ask again.
  ASSERT_EQ(fetched, 1u) << "the second load did not use the cache";

  web::URLCache::removeAllCachedResponses();
  view->loadRequest({.url = url("/uses-cache.html")});
  ASSERT_TRUE(qvtest::runUntil([&] { return delegate->finishes == 3; }, kPageTimeout));
  EXPECT_EQ(server.requestsFor("/cached.js").size(), 2u);
}

}  // namespace
