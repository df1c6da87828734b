// Signing and common parameters. Expected signatures and cipher texts were computed with Python's
// hashlib and the openssl command line, not with this code.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/core/network/APIHelper.h"
#include "app/core/network/DictionaryTQHTTP.h"
#include "app/core/network/MutableDictionaryHTTP.h"
#include "app/core/network/TQAPIHelper.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/KZKeychain.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/KZAppUDID.h"
#include "app/core/util/StringUtil.h"
#include "platform/base/bundle.h"
#include "tests/support/base/test_environment.h"

namespace {

using Json = base::Json;

// Must stay 40 characters long: KZAppUDID replaces a stored identifier of another length, and the
// expected plain texts would no longer match.
constexpr const char* kDeviceIdentifier = "0123456789abcdef0123456789abcdef01234567";

// Pins what goes into the udid besides the bundle identifier: the keychain's device identifier,
// the numeric device id and the clock. With these fixed, the cipher text can be compared byte for
// byte.
class RequestSigningTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(KZKeychain(KZAppUDID::kKeychainIdentifier).save(kDeviceIdentifier));
    TQCacheManager::sharedCacheManagerForApp()->setDeviceid(42);
    // A quarter second is exact in binary, so the six decimals in the plain text are .250000
    // without rounding noise.
    qvtest::clock().set(1700000000.25);
  }

  static void signIn(std::string userKey) {
    auto user = std::make_shared<UserInfoModel>();
    user->userid = 7;
    user->userkey = std::move(userKey);
    ASSERT_TRUE(UserInfoModel::saveModel(user));
  }

  // Keeps the dictionary's own order, so comparing the result checks where a key was inserted as
  // well as that it is there.
  static std::vector<std::string> keysOf(const Json& params) {
    std::vector<std::string> keys;
    for (const auto& entry : params.items()) keys.push_back(entry.key());
    return keys;
  }

  // What the identity text must decrypt to at the test's clock.
  static std::string expectedUdidPlainText() {
    return base::Bundle::mainBundle().bundleIdentifier() + "_" + kDeviceIdentifier +
           "|1700000000.250000|42";
  }
};

// Runs of digits compare as numbers: a9 comes before a10 and p2 before p10, where a plain text
// sort would reverse both pairs. Upper case B still precedes the underscore and the lower-case
// letters, as in ASCII. The entries are given out of order on purpose, and the three signing
// functions must agree on one result.
TEST_F(RequestSigningTest, SignatureSortsKeysNumericallyAndSkipsEmptyValues) {
  // The signed text is salt, B upper, _appid…, a9 9, a10 0.1, appversion…, p2, p10 ten, 名车, salt.
  const Json params = {{"p10", "ten"},
                       {"p2", ""},
                       {"a10", 0.1},
                       {"名", "车"},
                       {"a9", 9},
                       {"B", "upper"},
                       {"appversion", "3.4.1"},
                       {"_appid", "bxdhii.niy"}};
  EXPECT_EQ(MutableDictionaryHTTP::toSorted(params), "8363ca76be5e2bd76f42438e6bd7471b");
  EXPECT_EQ(DictionaryTQHTTP::tqtoSorted(params), "8363ca76be5e2bd76f42438e6bd7471b");
  EXPECT_EQ(APIHelper::getDetailSign(params), "8363ca76be5e2bd76f42438e6bd7471b");
}

TEST_F(RequestSigningTest, QueryTextKeepsDictionaryOrderAndWritesEmptyValues) {
  const Json params = {{"p10", "a b/c"}, {"p2", ""}, {"n", 12}, {"城市", "北京"}};
  // The flag turns percent encoding on: the space becomes %20, the slash %2F, and Chinese text its
  // UTF-8 bytes. Unlike the signature, the text is not sorted, so p10 stays ahead of p2.
  EXPECT_EQ(MutableDictionaryHTTP::toContent(params, true),
            "p10=a%20b%2Fc&p2=&n=12&%E5%9F%8E%E5%B8%82=%E5%8C%97%E4%BA%AC");
  EXPECT_EQ(DictionaryTQHTTP::toContent(params, false), "p10=a b/c&p2=&n=12&城市=北京");
  // An empty dictionary gives none, not an empty text.
  EXPECT_EQ(MutableDictionaryHTTP::toContent(Json::object(), true), std::nullopt);
}

TEST_F(RequestSigningTest, UdidDecryptsToBundleDeviceTimeAndDeviceId) {
  // The whole cipher text is fixed by key, vector and plain text (computed with openssl enc for
  // the bundle identifier com.quorvane.dealer).
  auto params = Json::object();
  MutableDictionaryHTTP::addSignWhitHttpMethod(params, 1);
  ASSERT_TRUE(params.contains("udid"));
  EXPECT_EQ(StringUtil::decrypt3DES(params["udid"].get<std::string>()), expectedUdidPlainText());
  EXPECT_EQ(params["udid"],
            "1fCRqnTR8Pv0eNg1bmtvDptdHqLCmNwwrJR4M0otLmnliAWUp70gndkVa2UGzNTsG+"
            "4m3Viec4bIvpRAWt25IfajA4v31Oqaqfp66/zD+QDeUd1my5vi3w==");

  // This variant carries neither the bundle identifier in front nor the device id at the end, so
  // the two are not interchangeable.
  EXPECT_EQ(StringUtil::decrypt3DES(APIHelper::getHttpUdid()),
            std::string(kDeviceIdentifier) + "|1700000000.250000");
}

TEST_F(RequestSigningTest, MethodCodesAddTheirCommonParameters) {
  struct Case {
    int method;
    bool signedIn;
    std::vector<std::string> keys;  // in the order they end up, "caller" first
  };
  const std::vector<std::string> none = {"caller", "_appid", "appversion", "_sign"};
  const std::vector<std::string> udid = {"caller", "_appid", "appversion", "udid", "_sign"};
  const std::vector<std::string> userkey = {"caller", "_appid", "appversion", "userkey", "_sign"};
  // Methods 1, 4 and 7 add udid whether or not somebody is signed in. Methods 2 and 5 add userkey,
  // falling back to udid when nobody is; 3 and 8 add userkey or nothing. The remaining codes, -1
  // and 11 included, add the basic parameters alone.
  const Case cases[] = {
      {0, false, none},  {0, true, none},    {1, false, udid}, {1, true, udid},
      {2, false, udid},  {2, true, userkey}, {3, false, none}, {3, true, userkey},
      {4, false, udid},  {4, true, udid},    {5, false, udid}, {5, true, userkey},
      {6, false, none},  {6, true, none},    {7, false, udid}, {7, true, udid},
      {8, false, none},  {8, true, userkey}, {9, false, none}, {9, true, none},
      {10, false, none}, {10, true, none},   {11, true, none}, {-1, true, none},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "method " << c.method << (c.signedIn ? " signed in" : ""));
    // The stored user outlives a row, so each row has to sign in or delete it explicitly.
    if (c.signedIn)
      signIn("uk-1");
    else
      UserInfoModel::deleteModel();

    Json params = {{"caller", "x"}};
    Json& same = MutableDictionaryHTTP::addSignWhitHttpMethod(params, c.method);
    EXPECT_EQ(&same, &params);
    EXPECT_EQ(keysOf(params), c.keys);
    EXPECT_EQ(params["_appid"], "bxdhii.niy");
    EXPECT_EQ(params["appversion"], base::Bundle::mainBundle().shortVersion());
    if (params.contains("userkey")) {
      EXPECT_EQ(params["userkey"], "uk-1");
    }
    if (params.contains("udid")) {
      EXPECT_EQ(StringUtil::decrypt3DES(params["udid"].get<std::string>()),
                expectedUdidPlainText());
    }

    // The signature covers the finished dictionary except itself, so it is recomputed from a copy
    // without "_sign".
    Json unsigned_ = params;
    unsigned_.erase("_sign");
    EXPECT_EQ(params["_sign"], MutableDictionaryHTTP::toSorted(unsigned_));
  }
}

// Method 2 would send userkey for a signed-in user; with an empty key it takes the udid fallback
// instead.
TEST_F(RequestSigningTest, AnEmptyUserKeyCountsAsNobodySignedIn) {
  signIn("");
  Json params = Json::object();
  MutableDictionaryHTTP::addSignWhitHttpMethod(params, 2);
  EXPECT_FALSE(params.contains("userkey"));
  EXPECT_TRUE(params.contains("udid"));
}

// The second call finds a "_sign" already there. The final check shows that the old one is left
// out of the new signed text, unlike in the class-based signing below. The 1.5 s change the time
// inside udid, and with it the signature.
TEST_F(RequestSigningTest, SigningTwiceRenewsUdidAndSignsAgain) {
  Json params = {{"carid", 12}};
  MutableDictionaryHTTP::addSignWhitHttpMethod(params, 4);
  const Json first = params;
  qvtest::advance(1.5);
  MutableDictionaryHTTP::addSignWhitHttpMethod(params, 4);

  EXPECT_NE(params["udid"], first["udid"]);
  EXPECT_NE(params["_sign"], first["_sign"]);
  Json unsigned_ = params;
  unsigned_.erase("_sign");
  EXPECT_EQ(params["_sign"], MutableDictionaryHTTP::toSorted(unsigned_));
}

TEST_F(RequestSigningTest, OptionBitsChooseTheClassBasedCommonParameters) {
  struct Case {
    unsigned options;
    bool signedIn;
    std::vector<std::string> keys;
  };
  // Bit 1 adds the application's three entries and bit 2 udid. Bit 4 adds udid, and userkey too
  // when signed in; bit 8 adds userkey or nothing. Bits combine without doubling a key: 5 is 1 and
  // 4 together, and 2 | 4 | 8 still yields one udid and one userkey.
  const Case cases[] = {
      {0, true, {}},
      {1, true, {"_appid", "appversion", "channelid"}},
      {2, true, {"udid"}},
      {4, false, {"udid"}},
      {4, true, {"userkey", "udid"}},
      {5, true, {"_appid", "appversion", "channelid", "userkey", "udid"}},
      {8, false, {}},
      {8, true, {"userkey"}},
      {2 | 4 | 8, true, {"udid", "userkey"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "options " << c.options << (c.signedIn ? " signed in" : ""));
    if (c.signedIn)
      signIn("uk-1");
    else
      UserInfoModel::deleteModel();
    const Json common = TQAPIHelper::addSignWhitTQHTTPCommonDataType(c.options);
    EXPECT_EQ(keysOf(common), c.keys);
    // The dictionary is const, and the const operator[] must not be asked for a key that is
    // missing.
    if (common.contains("channelid")) {
      EXPECT_EQ(common["channelid"], "qvn");
    }
  }
}

TEST_F(RequestSigningTest, ClassBasedSigningOverridesCallerEntriesAndAlwaysSignsAgain) {
  signIn("uk-1");
  const Json caller = {{"userkey", "stale"}, {"_sign", "old"}, {"p", 1}};
  const Json signedParams = TQAPIHelper::signNeedOptionParams(caller);

  // Replaced entries keep the caller's positions, so userkey and "_sign" stay in front and the new
  // keys follow p.
  EXPECT_EQ(keysOf(signedParams), (std::vector<std::string>{"userkey", "_sign", "p", "_appid",
                                                            "appversion", "channelid", "udid"}));
  EXPECT_EQ(signedParams["userkey"], "uk-1");
  // The caller's "_sign" took part in the signed text before it was replaced.
  Json withOld = signedParams;
  withOld["_sign"] = "old";
  EXPECT_EQ(signedParams["_sign"], DictionaryTQHTTP::tqtoSorted(withOld));
  EXPECT_EQ(caller["userkey"], "stale");  // the caller's dictionary is left alone
}

TEST_F(RequestSigningTest, UrlWithHostJoinsWithoutSeparators) {
  // The slashes belong to the parts: a path or file name without its leading slash would run into
  // the text before it.
  EXPECT_EQ(TQAPIHelper::urlWithHost("http://h", "/wdx/v1", "/a.ashx"), "http://h/wdx/v1/a.ashx");
  EXPECT_EQ(TQAPIHelper::urlWithHost("http://h", "/wdx/v1"), "http://h/wdx/v1");
  EXPECT_EQ(TQAPIHelper::urlWithHost("http://h", "", "/a.ashx"), "http://h/a.ashx");
}

TEST_F(RequestSigningTest, DeviceIdentifierIsMadeOnceAndKeptInTheKeychain) {
  // An identifier of another length does not count and is replaced.
  ASSERT_TRUE(KZKeychain(KZAppUDID::kKeychainIdentifier).save("too-short"));
  // Nine characters are stored at this point, so this call has to make a new identifier; the last
  // check then reads that one back unchanged.
  const std::string made = KZAppUDID::udid();
  EXPECT_EQ(made.size(), 40u);
  EXPECT_EQ(made.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(KZKeychain(KZAppUDID::kKeychainIdentifier).load(), Json(made));
  EXPECT_EQ(KZAppUDID::udid(), made);
}

}  // namespace
