/*
 * Compares the body encoders and the address helpers with exact expected strings. The body tests
 * cover multipart forms, percent-encoding in several text encodings and adding a query to an
 * address; the address tests cover domain matching, parsing and resolving.
 */
#include <gtest/gtest.h>

#include "platform/net/body.h"
#include "platform/net/url.h"

namespace {

TEST(BodyTest, MultipartFormIsByteExact) {
  net::MultipartForm form("AaB03x");
  form.addField("k", "值");
  // The length is given because the data ends in a NUL: 1 byte, 3 letters and the NUL make 5.
  form.addFile("imagefile", "release_car.jpg", "image/png", std::string("\x89PNG\0", 5));
  EXPECT_EQ(form.contentType(), "multipart/form-data; boundary=AaB03x");
  using namespace std::string_literals;
  // The s suffix makes the joined literal a std::string with its full length; as a plain C string
  // it would end at the NUL inside the file data.
  EXPECT_EQ(form.body(), ("--AaB03x\r\n"
                          "Content-Disposition: form-data; name=\"k\"\r\n"
                          "\r\n"
                          "值\r\n"
                          "--AaB03x\r\n"
                          "Content-Disposition: form-data; name=\"imagefile\"; "
                          "filename=\"release_car.jpg\"\r\n"
                          "Content-Type: image/png\r\n"
                          "\r\n"
                          "\x89PNG\0\r\n"
                          "--AaB03x--\r\n"s));
}

TEST(BodyTest, FormEncodesInTheChosenEncoding) {
  struct Case {
    net::Parameters parameters;
    base::TextEncoding encoding;
    std::optional<std::string> expected;
  };
  // In GB18030 the emoji is the four bytes 94 39 FC 36. 39 and 36 are the digits 9 and 6, which
  // need no escape, hence %949%FC6. GB2312 has no such character, so the whole form gives nullopt.
  const std::vector<Case> cases = {
      {{{"city", "北京"}, {"a b", "x&y=z+~"}},
       base::TextEncoding::utf8,
       "city=%E5%8C%97%E4%BA%AC&a%20b=x%26y%3Dz%2B~"},
      {{{"city", "北京"}}, base::TextEncoding::gb18030, "city=%B1%B1%BE%A9"},
      {{{"emoji", "😀"}}, base::TextEncoding::gb18030, "emoji=%949%FC6"},
      {{{"emoji", "😀"}}, base::TextEncoding::gb2312, std::nullopt},
      {{}, base::TextEncoding::utf8, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(net::formEncode(c.parameters, c.encoding), c.expected);
  }
}

TEST(BodyTest, AppendsQueriesToAddresses) {
  EXPECT_EQ(net::appendQuery("http://h/p", "a=1"), "http://h/p?a=1");
  EXPECT_EQ(net::appendQuery("http://h/p?x=0", "a=1"), "http://h/p?x=0&a=1");
  // An empty query leaves the address as it is, without a trailing question mark.
  EXPECT_EQ(net::appendQuery("http://h/p", ""), "http://h/p");
}

TEST(UrlTest, MatchesHostsToDomainsOnLabelBoundaries) {
  struct Case {
    const char* host;
    const char* domain;
    bool matches;
  };
  // "notsite.test" ends in "site.test" but has no dot before it, so it must not match. A leading
  // dot on the domain makes no difference, while an empty domain or a lone dot matches nothing.
  const Case cases[] = {
      {"site.test", "site.test", true},
      {"m.site.test", "site.test", true},
      {"m.site.test", ".site.test", true},
      {"M.Site.Test", "site.TEST", true},
      {"notsite.test", "site.test", false},
      {"site.test", "m.site.test", false},
      {"site.test", "", false},
      {"site.test", ".", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(net::hostMatchesDomain(c.host, c.domain), c.matches) << c.host << " / " << c.domain;
  }
}

TEST(UrlTest, ReadsAndResolvesAddresses) {
  // Scheme and host come back in lower case, and the user name is not part of the host.
  auto parts = net::parseUrl("HTTPS://User@WWW.Site.test:8443/a/b?x=1#f");
  ASSERT_TRUE(parts);
  EXPECT_EQ(parts->scheme, "https");
  EXPECT_EQ(parts->host, "www.site.test");
  EXPECT_EQ(parts->port, 8443);
  EXPECT_EQ(parts->path, "/a/b");
  EXPECT_EQ(parts->query, "x=1");
  // A missing path reads as "/" and a missing port as the scheme's own.
  EXPECT_EQ(net::parseUrl("http://site.test")->path, "/");
  EXPECT_EQ(net::parseUrl("http://site.test")->port, 80);
  EXPECT_EQ(net::parseUrl("http://[::1]:81/")->host, "::1");
  EXPECT_FALSE(net::parseUrl("/relative"));

  EXPECT_EQ(net::resolveUrl("http://h/a/b?q", "/c"), "http://h/c");
  // A relative address replaces what follows the last slash of the base path, and the base's query
  // is dropped.
  EXPECT_EQ(net::resolveUrl("http://h/a/b?q", "c?d=1"), "http://h/a/c?d=1");
  EXPECT_EQ(net::resolveUrl("http://h/a/b", "https://other/x"), "https://other/x");
}

}  // namespace
