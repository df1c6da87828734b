/*
 * Checks the shared cookie store at each step of its work: parsing Set-Cookie headers against the
 * address they came from, choosing the cookies for a request, replacing and deleting stored ones,
 * and announcing changes. Parsing goes through a static call, while the other tests fill the
 * shared store and read it back. They assert exact counts and orders, which hold only if the store
 * is empty when a test begins. Expiry is reached by moving the test clock, and notices by draining
 * the main loop by hand.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/base/notification_center.h"
#include "platform/base/run_loop.h"
#include "platform/net/cookie_store.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/net/net_test.h"

namespace {

using net::Cookie;
using net::CookieStore;

class CookieStoreTest : public qvtest::NetTest {
 protected:
  CookieStore& store = CookieStore::shared();

  // The expiry stays unset, so a cookie built here remains valid when the clock moves unless the
  // test sets expiresDate itself.
  static Cookie cookie(std::string name, std::string domain, std::string path = "/") {
    Cookie result;
    result.name = std::move(name);
    result.value = "v";
    result.domain = std::move(domain);
    result.path = std::move(path);
    return result;
  }

  // Keeps the order the store returned, so comparing the list checks the sorting as well as the
  // choice.
  std::vector<std::string> namesFor(const std::string& url) const {
    std::vector<std::string> names;
    for (const auto& found : store.cookiesForUrl(url)) names.push_back(found.name);
    return names;
  }
};

TEST_F(CookieStoreTest, ReadsSetCookieValuesForTheAddressTheyCameFrom) {
  // The max-age row expects exactly now + 60, so the clock must not move between this line and the
  // parsing.
  const double now = base::now();
  struct Case {
    const char* header;
    const char* url;
    std::optional<Cookie> expected;
  };
  auto make = [](std::string name, std::string value, std::string domain, std::string path,
                 std::optional<double> expires = std::nullopt, bool secure = false,
                 bool httpOnly = false) {
    return Cookie{std::move(name), std::move(value), std::move(domain), std::move(path),
                  expires,         secure,           httpOnly};
  };
  // A leading dot in the expected domain marks a Domain attribute; without one the bare host is
  // kept, and an IP address gets no dot. Without a usable Path the folder of the address is taken:
  // /dir/page gives /dir, /page gives /. Max-age wins over Expires, and 1792567680 is the listed
  // date in seconds since 1970. Among the rejected rows, ite.test ends site.test as text but not
  // at a dot, and 0.0.1 is only part of an IP address.
  const std::vector<Case> cases = {
      {"a=1", "http://www.site.test/dir/page", make("a", "1", "www.site.test", "/dir")},
      {"a=1", "http://www.site.test/page", make("a", "1", "www.site.test", "/")},
      {" a = x=y ; Path=/p", "http://site.test/", make("a", "x=y", "site.test", "/p")},
      {"a=1; Domain=site.test; Path=/; Expires=Wed, 21 Oct 2026 07:28:00 GMT",
       "http://m.site.test/", make("a", "1", ".site.test", "/", 1792567680.0)},
      {"a=1; max-age=60; Expires=Wed, 21 Oct 2026 07:28:00 GMT", "http://site.test/",
       make("a", "1", "site.test", "/", now + 60)},
      {"a=1; Secure; HttpOnly", "https://site.test/",
       make("a", "1", "site.test", "/", {}, true, true)},
      {"a=1; Domain=.SITE.test", "http://site.test/", make("a", "1", ".site.test", "/")},
      {"a=1; Path=relative", "http://site.test/d/p", make("a", "1", "site.test", "/d")},
      {"a=1; Domain=127.0.0.1", "http://127.0.0.1:8080/", make("a", "1", "127.0.0.1", "/")},
      {"a=1; Domain=localhost", "http://localhost/", make("a", "1", ".localhost", "/")},
      {"a=1; Domain=other.test", "http://site.test/", std::nullopt},
      {"a=1; Domain=ite.test", "http://site.test/", std::nullopt},
      {"a=1; Domain=test", "http://site.test/", std::nullopt},
      {"a=1; Domain=0.0.1", "http://127.0.0.1/", std::nullopt},
      {"=1", "http://site.test/", std::nullopt},
      {"novalue", "http://site.test/", std::nullopt},
      {"a=1", "not an address", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    auto parsed = CookieStore::parseSetCookie(c.header, c.url);
    // Has to stop the test: if a cookie were parsed where none is expected, the block below would
    // read an empty optional.
    ASSERT_EQ(parsed.has_value(), c.expected.has_value());
    if (parsed) {
      EXPECT_EQ(parsed->name, c.expected->name);
      EXPECT_EQ(parsed->value, c.expected->value);
      EXPECT_EQ(parsed->domain, c.expected->domain);
      EXPECT_EQ(parsed->path, c.expected->path);
      EXPECT_EQ(parsed->expiresDate, c.expected->expiresDate);
      EXPECT_EQ(parsed->secure, c.expected->secure);
      EXPECT_EQ(parsed->httpOnly, c.expected->httpOnly);
    }
  }
}

TEST_F(CookieStoreTest, ChoosesCookiesForAnAddressByDomainPathSecurityAndExpiry) {
  // The order of these calls matters, because cookies with equally long paths come back in the
  // order they were set.
  store.setCookie(cookie("dotted", ".site.test"));
  store.setCookie(cookie("hostOnly", "site.test"));
  store.setCookie(cookie("deep", ".site.test", "/user/info"));
  store.setCookie(cookie("user", ".site.test", "/user"));
  Cookie secure = cookie("secure", ".site.test");
  secure.secure = true;
  store.setCookie(secure);
  Cookie expiring = cookie("expiring", ".site.test");
  expiring.expiresDate = base::now() + 10;
  store.setCookie(expiring);
  store.setCookie(cookie("other", ".other.test"));

  struct Case {
    const char* url;
    std::vector<std::string> names;
  };
  // For /user/info/x the paths /user/info, /user and / match and come back longest first.
  // /username gets neither deep nor user, since a path prefix has to stop at a segment border. A
  // cookie with a bare domain goes to that host alone, so m.site.test does not get hostOnly.
  const std::vector<Case> cases = {
      {"http://site.test/", {"dotted", "hostOnly", "expiring"}},
      {"http://m.site.test/", {"dotted", "expiring"}},
      {"https://m.SITE.test/", {"dotted", "secure", "expiring"}},
      {"http://m.site.test/user/info/x", {"deep", "user", "dotted", "expiring"}},
      {"http://m.site.test/username", {"dotted", "expiring"}},
      {"http://notsite.test/", {}},
      {"http://www.other.test/", {"other"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(namesFor(c.url), c.names);
  }

  // Lands exactly on expiresDate, which already counts as expired.
  qvtest::advance(10);
  EXPECT_EQ(namesFor("http://site.test/"), (std::vector<std::string>{"dotted", "hostOnly"}));
  // Seven cookies were set and the expired one is no longer listed.
  EXPECT_EQ(store.cookies().size(), 6u);
}

TEST_F(CookieStoreTest, ReplacesInPlaceDeletesAndLetsAnExpiredCookieRemoveItsNamesake) {
  store.setCookie(cookie("a", ".site.test"));
  store.setCookie(cookie("b", ".site.test"));
  store.setCookie(cookie("a", ".site.test", "/p"));  // another path: another cookie
  // The domain is compared without regard to case, so this has the same name, domain and path as
  // the first cookie and replaces it.
  Cookie replacement = cookie("a", ".SITE.test");
  replacement.value = "new";
  store.setCookie(replacement);

  auto stored = store.cookies();
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[0].name, "a");
  EXPECT_EQ(stored[0].value, "new");
  EXPECT_EQ(stored[1].name, "b");
  EXPECT_EQ(stored[2].path, "/p");

  // The path is part of the match, so the cookie of the same name under / stays.
  store.deleteCookie(cookie("a", ".site.test", "/p"));
  Cookie expired = cookie("b", ".site.test");
  // Setting a cookie that is already past its expiry removes the stored b and adds nothing, which
  // leaves one cookie.
  expired.expiresDate = base::now() - 1;
  store.setCookie(expired);
  stored = store.cookies();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].value, "new");

  EXPECT_EQ(CookieStore::requestHeaderValue({cookie("x", "h"), replacement}), "x=v; a=new");
  EXPECT_EQ(CookieStore::requestHeaderValue({}), "");
}

TEST_F(CookieStoreTest, AnnouncesABurstOfChangesOnceOnTheMainLoop) {
  int notices = 0;
  auto token = base::NotificationCenter::defaultCenter().observe(
      this, CookieStore::kCookiesChangedNotification, nullptr, [&](const base::Notification&) {
        EXPECT_TRUE(base::RunLoop::main().isMainThread());
        ++notices;
      });

  std::thread worker([&] {
    store.setCookiesFromHeaders({"a=1", "b=2", "c=3"}, "http://site.test/");
  });
  worker.join();
  // The worker has finished, but its notice waits for the main loop, which has not run since, so
  // zero does not depend on timing.
  EXPECT_EQ(notices, 0);
  qvtest::drainMainLoop();
  EXPECT_EQ(notices, 1);

  // Name, value, domain and path all match what is stored, so nothing changes and no notice is
  // queued.
  store.setCookiesFromHeaders({"a=1"}, "http://site.test/");  // the same cookie again
  qvtest::drainMainLoop();
  EXPECT_EQ(notices, 1);

  store.removeAll();
  qvtest::drainMainLoop();
  EXPECT_EQ(notices, 2);
}

}  // namespace
