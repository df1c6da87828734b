// The class-based path end to end: what reaches the server, how answers map into the receiving
// class, and which certificates are accepted.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/core/network/DictionaryTQHTTP.h"
#include "app/core/network/TQAPIHelper.h"
#include "app/core/network/TQBaseModel.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/KZKeychain.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/core/tests/CoreNetworkSupport.h"
#include "app/core/util/KZAppUDID.h"
#include "app/core/util/StringUtil.h"
#include "platform/base/bundle.h"
#include "platform/net/connection.h"
#include "platform/net/errors.h"
#include "platform/net/tls_policy.h"

namespace {

using Json = base::Json;
using qvtest::Reply;

// The server sends both fields as text. The field type decides what comes out: balance keeps
// "12.50" as written, while "30" becomes the integer 30 in points.
struct TestWalletModel : TQBaseModel {
  QV_MODEL(TestWalletModel, TQBaseModel)
  QV_FIELD(std::string, balance);
  QV_FIELD(int, points);
};
QV_DEFINE_MODEL(TestWalletModel)

struct Outcome {
  // Either callback sets done last, so a finished wait finds the other fields filled. Success
  // fills envelope and result, failure fills error; which of them is present tells which callback
  // ran.
  bool done = false;
  std::optional<TQResponseModel> envelope;
  std::optional<TQRequestResult> result;
  std::optional<base::Error> error;
};

class TQBaseModelTest : public coretest::CoreNetworkTest {
 protected:
  // The callback keeps a reference to the outcome, so the outcome must outlive the request. That
  // is why tests wait before it goes out of scope.
  TQBaseModel::Success succeed(Outcome& outcome) {
    return [&outcome](const TQBaseModel::Request&, const TQResponseModel& envelope,
                      const TQRequestResult& result) {
      outcome.envelope = envelope;
      outcome.result = result;
      outcome.done = true;
    };
  }
  TQBaseModel::Failure fail(Outcome& outcome) {
    return [&outcome](const TQBaseModel::Request&, const base::Error& error) {
      outcome.error = error;
      outcome.done = true;
    };
  }
  // A fatal assertion leaves just this helper, not the calling test, so callers still check the
  // outcome for presence before reading it.
  void wait(Outcome& outcome) {
    ASSERT_TRUE(qvtest::runUntil([&] { return outcome.done; }));
  }
};

TEST_F(TQBaseModelTest, SignedParametersReachTheServerAsSigned) {
  constexpr const char* kDevice = "89abcdef0123456789abcdef0123456789abcdef";
  // The device identifier, the device number, the user and the clock must be in place before the
  // parameters are signed: the encrypted udid and the userkey are built from them. The clock's
  // 1700000123.5 appears in the udid with six decimals.
  ASSERT_TRUE(KZKeychain(KZAppUDID::kKeychainIdentifier).save(kDevice));
  TQCacheManager::sharedCacheManagerForApp()->setDeviceid(3);
  auto user = std::make_shared<UserInfoModel>();
  user->userkey = "uk-9";
  ASSERT_TRUE(UserInfoModel::saveModel(user));
  qvtest::clock().set(1700000123.5);
  server.on("POST", "/wdx/v1/wallet.ashx",
            Reply::json(R"({"returncode":0,"result":{"balance":"12.50","points":"30"}})"));

  Outcome outcome;
  // A Chinese value, an empty one and a number: the signature has to hold for all three after they
  // have travelled as form text.
  const Json params = TQAPIHelper::signNeedOptionParams({{"p10", "十"}, {"p2", ""}, {"page", 1}});
  TQBaseModel::requestWithUrl<TestWalletModel>(
      TQAPIHelper::urlWithHost(server.baseUrl(), "/wdx/v1", "/wallet.ashx"), params,
      KZHttpRequest::kMethodPost, succeed(outcome), fail(outcome));
  wait(outcome);

  auto received = server.lastRequest();
  // Form values arrive as text, so page is "1" here although it was signed as the number 1. The
  // signature computed over this copy must still match.
  Json form = Json::object();
  for (const auto& [key, value] : received.form) form[key] = value;
  EXPECT_EQ(form["userkey"], "uk-9");
  EXPECT_EQ(form["channelid"], "qvn");
  EXPECT_EQ(form["_appid"], "bxdhii.niy");
  EXPECT_EQ(form["p2"], "");
  EXPECT_EQ(StringUtil::decrypt3DES(form["udid"].get<std::string>()),
            base::Bundle::mainBundle().bundleIdentifier() + "_" + kDevice + "|1700000123.500000|3");
  // The server checks the signature over everything else it received.
  Json unsigned_ = form;
  // The signature cannot cover itself, so it is taken out before the rest is signed again.
  unsigned_.erase("_sign");
  EXPECT_EQ(form["_sign"], DictionaryTQHTTP::tqtoSorted(unsigned_));

  ASSERT_TRUE(outcome.result);
  auto wallet = outcome.result->object<TestWalletModel>();
  ASSERT_TRUE(wallet);
  EXPECT_EQ(wallet->balance, "12.50");
  EXPECT_EQ(wallet->points, 30);
}

TEST_F(TQBaseModelTest, AdditionalHeadersAndDefaultContentTypesApply) {
  // Servers of the platform often label JSON as a page; the path accepts it.
  server.on(
      "GET", "/list",
      Reply::text(R"({"returncode":0,"result":[{"points":1},{"points":2},"x"]})", "text/html"));
  Outcome outcome;
  TQBaseModel::requestWithUrl<TestWalletModel>(
      server.url("/list"), Json::object(), KZHttpRequest::kMethodGet,
      TQBaseModel::Headers{{"Referer", "http://m.site.test/"}}, succeed(outcome), fail(outcome));
  wait(outcome);
  EXPECT_EQ(server.lastRequest().header("Referer"), "http://m.site.test/");
  ASSERT_TRUE(outcome.result);
  // The answer lists two objects and the text "x"; the text cannot become a wallet and is left
  // out, which gives two.
  auto wallets = outcome.result->objects<TestWalletModel>();
  ASSERT_EQ(wallets.size(), 2u);
  EXPECT_EQ(wallets[1]->points, 2);

  // A type outside the defaults is refused.
  server.on("GET", "/xml", Reply::text(R"({"returncode":0})", "text/xml"));
  Outcome refused;
  TQBaseModel::requestWithUrl(server.url("/xml"), Json::object(), KZHttpRequest::kMethodGet,
                              succeed(refused), fail(refused));
  wait(refused);
  ASSERT_TRUE(refused.error);
  // The certificate tests below expect this same code, so the code alone does not tell a refused
  // content type from a refused certificate.
  EXPECT_EQ(refused.error->code, -104);
}

// Makes `domain` the outside site until the end of the scope.
class ScopedOutsideSite {
 public:
  // The domain is a setting of the whole process. The old value is read in the initializer list,
  // before the body replaces it, and put back at the end of the scope; a test that expects no
  // outside site would otherwise depend on the order of tests.
  explicit ScopedOutsideSite(std::string domain) : saved_(TQBaseModel::outsideSiteDomain()) {
    TQBaseModel::setOutsideSiteDomain(std::move(domain));
  }
  ~ScopedOutsideSite() { TQBaseModel::setOutsideSiteDomain(saved_); }

 private:
  std::string saved_;
};

// Full verification for every host; the configured outside site alone may present any
// certificate. The test server's certificate is self-signed for localhost and 127.0.0.1.
TEST_F(TQBaseModelTest, OnlyTheOutsideSiteMayPresentAnInvalidCertificate) {
  qvtest::TestServer secure(qvtest::TestServer::Scheme::Https);
  secure.on("GET", "/login.php", Reply::json(R"({"returncode":0})"));
  ScopedOutsideSite outsideSite("outside-site.test");
  for (const char* host :
       {"passport.outside-site.test", "evil.test", "outside-site.test.evil.test"})
    net::Connection::mapHost(host, "127.0.0.1");

  struct Case {
    std::string url;
    bool succeeds;
  };
  // The two evil.test addresses contain the configured domain, one in its query and one at the
  // front of its host name. Neither counts: of these hosts, just the one that ends in the domain
  // gets the exception.
  const Case cases[] = {
      {secure.urlWithHost("passport.outside-site.test", "/login.php"), true},
      {secure.url("/login.php"), false},  // self-signed, not the outside site
      {secure.urlWithHost("evil.test", "/login.php?next=outside-site.test"), false},
      {secure.urlWithHost("outside-site.test.evil.test", "/login.php"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    Outcome outcome;
    auto request = TQBaseModel::requestWithUrl(c.url, Json::object(), KZHttpRequest::kMethodGet,
                                               succeed(outcome), fail(outcome));
    // Both switches are already decided when the request is returned, and they move together: the
    // outside site gets invalid certificates allowed and the name check off, any other host here
    // the reverse.
    EXPECT_EQ(request->allowInvalidCertificates(), c.succeeds);
    EXPECT_EQ(request->validatesDomainName(), !c.succeeds);
    wait(outcome);
    EXPECT_EQ(outcome.envelope.has_value(), c.succeeds);
    if (!c.succeeds) {
      ASSERT_TRUE(outcome.error);
      EXPECT_EQ(outcome.error->code, -104);
    }
  }
}

// A login whose address carries a password must not be readable by anyone in between.
TEST_F(TQBaseModelTest, WithoutAConfiguredOutsideSiteEveryHostIsVerified) {
  // Confirms the starting point: with a domain left over from another test the checks below would
  // prove nothing.
  ASSERT_EQ(TQBaseModel::outsideSiteDomain(), "");
  qvtest::TestServer secure(qvtest::TestServer::Scheme::Https);
  secure.on("GET", "/login.php", Reply::json(R"({"returncode":0})"));
  net::Connection::mapHost("passport.outside-site.test", "127.0.0.1");
  Outcome outcome;
  auto request = TQBaseModel::requestWithUrl(
      secure.urlWithHost("passport.outside-site.test", "/login.php?password=secret"),
      Json::object(), KZHttpRequest::kMethodGet, succeed(outcome), fail(outcome));
  EXPECT_FALSE(request->allowInvalidCertificates());
  EXPECT_TRUE(request->validatesDomainName());
  wait(outcome);
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(outcome.error->code, -104);
}

TEST_F(TQBaseModelTest, HostNamesAreVerifiedEvenForATrustedCertificate) {
  qvtest::TestServer secure(qvtest::TestServer::Scheme::Https);
  secure.on("GET", "/a", Reply::json(R"({"returncode":0})"));
  // With the certificate trusted, the host name is the one thing left that can fail. The
  // certificate names localhost but not other.test, and both requests reach the same server.
  net::TlsPolicy::addTrustedCertificates(qvtest::TestServer::certificatePem());
  net::Connection::mapHost("other.test", "127.0.0.1");

  Outcome matching, mismatched;
  TQBaseModel::requestWithUrl(secure.urlWithHost("localhost", "/a"), Json::object(),
                              KZHttpRequest::kMethodGet, succeed(matching), fail(matching));
  TQBaseModel::requestWithUrl(secure.urlWithHost("other.test", "/a"), Json::object(),
                              KZHttpRequest::kMethodGet, succeed(mismatched), fail(mismatched));
  wait(matching);
  wait(mismatched);
  EXPECT_TRUE(matching.envelope);
  ASSERT_TRUE(mismatched.error);
  EXPECT_EQ(mismatched.error->code, -104);
}

// The outside site's exception belongs to the requests made for it, not to the process.
TEST_F(TQBaseModelTest, ARequestThatDidNotAllowInvalidCertificatesIsNotSentUnverified) {
  qvtest::TestServer secure(qvtest::TestServer::Scheme::Https);
  secure.on("GET", "/a", Reply::json("{}"));
  net::Connection::mapHost("outside-site.test", "127.0.0.1");
  ScopedOutsideSite outsideSite("outside-site.test");
  Outcome allowed;
  // This first request succeeds without verification and may leave an open connection to the host.
  // The second request goes to the same host and must not profit from it.
  TQBaseModel::requestWithUrl(secure.urlWithHost("outside-site.test", "/a"), Json::object(),
                              KZHttpRequest::kMethodGet, succeed(allowed), fail(allowed));
  wait(allowed);
  ASSERT_TRUE(allowed.envelope);

  std::optional<base::Error> error;
  // Built directly on KZHttpRequest, so the outside-site exception that TQBaseModel applies is
  // missing although the domain is still configured. The error also arrives with its network code
  // rather than -104.
  auto request = KZHttpRequest::requestWhitUrl(
      secure.urlWithHost("outside-site.test", "/a"), Json::object(), KZHttpRequest::kMethodGet,
      nullptr, [&](const KZHttpRequest::Ptr&, const base::Error& e) { error = e; });
  request->start();
  ASSERT_TRUE(qvtest::runUntil([&] { return error.has_value(); }));
  EXPECT_EQ(error->code, net::kErrorServerCertificateUntrusted);
  // One request in total, the allowed one: the second was stopped before it reached the server.
  EXPECT_EQ(secure.requestCount(), 1u);
}

}  // namespace
