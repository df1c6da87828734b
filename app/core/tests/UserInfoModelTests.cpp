/*
 * Checks how the signed-in dealer's record is saved, loaded, deleted and moved from its old entry,
 * and how the user type, the cookies and the remembered login follow it. Tests build a model from
 * JSON with user(), pass it to saveModel() and compare what loadModel() gives with the cache file,
 * user defaults, cookie store or keychain. These stores are reached through shared accessors, and
 * several tests count on finding no saved user, cookie pair or login when they start. Failed
 * writes and write counts come from a hook that runs before a file is renamed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/core/network/WebDomains.h"
#include "app/core/session/TQLoginModel.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/KZKeychain.h"
#include "app/core/storage/TQCacheManager.h"
#include "platform/base/files.h"
#include "platform/base/keyed_archive.h"
#include "platform/base/user_defaults.h"
#include "platform/net/cookie_store.h"
#include "tests/support/base/test_environment.h"

namespace {

using Json = base::Json;

// Goes through mapJson(), the same way in as a server answer, so a key left out of `fields` is a
// key the answer did not have.
std::shared_ptr<UserInfoModel> user(Json fields) {
  auto model = std::make_shared<UserInfoModel>();
  model->mapJson(fields);
  return model;
}

class UserInfoModelTest : public ::testing::Test {
 protected:
  // Some tests count the cookies or expect none, so leftovers of an earlier test would fail them.
  void SetUp() override { net::CookieStore::shared().removeAll(); }
  void TearDown() override {
    // A failed ASSERT leaves a test before its own reset. A hook left behind would fail later
    // saves or write into a vector that is gone, since one test's hook captures a local by
    // reference.
    base::files::setBeforeRenameHookForTesting({});
    net::CookieStore::shared().removeAll();
  }
};

// Matches name and domain exactly, because the store can hold the same name for several domains.
// The default domain is the one the cookies get while no listing site is set.
std::optional<net::Cookie> cookieNamed(std::string_view name,
                                       std::string_view domain = "127.0.0.1") {
  for (const auto& cookie : net::CookieStore::shared().cookies()) {
    if (cookie.name == name && cookie.domain == domain) return cookie;
  }
  return std::nullopt;
}

// A dealer-info answer as the server sends it: every key of the record.
Json fullAnswer() {
  // Numbers and number texts are mixed on purpose of the round trip: `carsaled` is 30 but
  // `carsaleing` is "15". `roler` is 2^64 − 1, which does not fit a signed 64-bit integer. A key
  // added here needs a field in the model, as one test compares the two counts.
  return Json::parse(R"({
    "apa": 1, "userid": 1001, "username": "诚信车行", "userkey": "UK-1", "mobile": "13800000000",
    "updatetime": "01-01 00:00", "carnotpassed": 2, "carsaleing": "15", "type": 1,
    "salespersonlist": [{"salesid": 7, "salesname": "王五", "description": "老销售"},
                        {"salesid": 8, "salesname": "赵六"}],
    "bdpmstatue": 1, "carinvalid": 0, "isbailcar": 1, "isfreetrial": 10, "shopexponent": "88",
    "carsaled": 30, "carchecking": 1, "code": "c1", "dealerid": 55, "logo": "http://img/logo.png",
    "islogin": "1", "kindid": 3, "userpapersimg": "p.jpg", "userpaperscode": "110", "userpapername": "张三",
    "registername": "诚信汽车贸易有限公司", "licensedate": "2020-01-01", "licensenumber": "L-9",
    "linkman": "张三", "businesshours": "9:00-18:00", "phone": "010-1234", "pname": "北京",
    "cname": "北京", "address": "四环路1号", "pid": "110000", "cid": "110100", "market": "旧车市场",
    "licenseimg": "l.jpg", "institutionimg": "i.jpg", "agreementimg": "a.jpg", "config": "cfg",
    "companylogos": "c1.jpg,c2.jpg", "rolelist": [{"roleid": 1}], "MemberName": "张三",
    "contactmobile": "13900000000", "contacttel": "010-5678", "contact400tel": "400-1",
    "ContactStyle": 2, "dPicUrl": "http://img/me.jpg", "roleids": "1,5", "qq": "10001",
    "weixin": "wx-1", "trystatus": 1, "tryday": 30, "publishtoolcookie": "2ruDealerInfo=abc",
    "isclue": 1, "buyflag": 10, "ispaydealer": 1, "userstate": 0, "isgoldshop": 1,
    "roler": 18446744073709551615, "responsibleperson": {"mobile": "13700000000"}})");
}

TEST_F(UserInfoModelTest, ALaterRecordWithoutUserKeyKeepsTheSessionToken) {
  ASSERT_TRUE(
      UserInfoModel::saveModel(user({{"userid", 1001}, {"userkey", "session-1"}, {"type", 1}})));
  ASSERT_TRUE(
      UserInfoModel::saveModel(user({{"userid", 1001}, {"dealerid", 55}, {"username", "车行"}})));
  // An empty key counts like a missing one: neither this save nor the one before it may replace
  // "session-1". Other fields, such as `cname`, do come from the newest record.
  ASSERT_TRUE(
      UserInfoModel::saveModel(user({{"userid", 1001}, {"userkey", ""}, {"cname", "北京"}})));
  auto saved = UserInfoModel::loadModel();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->userkey, "session-1");
  EXPECT_EQ(saved->cname, "北京");
  EXPECT_EQ(saved->userid, 1001);
  // None of the three records carried an `updatetime`, so this value comes from saving.
  EXPECT_TRUE(saved->updatetime);
  EXPECT_TRUE(TQCacheManager::currentLastRefreshUserInfoTime());
}

TEST_F(UserInfoModelTest, SavedTypeBecomesTheUserType) {
  // A number text is read as its number, so "3" gives 3, while 7 and null both fall back to 0.
  const std::pair<Json, long long> cases[] = {{2, 2}, {"3", 3}, {7, 0}, {nullptr, 0}};
  for (const auto& [type, expected] : cases) {
    auto model = user({{"userid", 1}, {"userkey", "k"}});
    // Set on the field directly, so the null case reaches saveModel() without depending on how
    // mapJson() treats a null.
    model->type = type;
    ASSERT_TRUE(UserInfoModel::saveModel(model));
    EXPECT_EQ(UserInfoModel::currentUserType(), expected) << type;
  }
}

TEST_F(UserInfoModelTest, LoadsAreIndependentCopies) {
  ASSERT_TRUE(UserInfoModel::saveModel(user({{"userid", 1}, {"userkey", "k"}, {"carsaleing", 4}})));
  auto first = UserInfoModel::loadModel();
  auto second = UserInfoModel::loadModel();
  // Compares the pointers, not the contents: two loads must give two objects.
  ASSERT_NE(first, second);
  first->carsaleing = 9;
  EXPECT_EQ(second->carsaleing, 4);
  // The change to `first` must not reach the copy in memory from which later loads are answered
  // either.
  EXPECT_EQ(UserInfoModel::loadModel()->carsaleing, 4);
}

TEST_F(UserInfoModelTest, AFailedSaveKeepsTheSavedUserAndType) {
  ASSERT_TRUE(UserInfoModel::saveModel(user({{"userid", 1}, {"userkey", "k"}, {"type", 1}})));
  // Returning false makes the file write fail, so the save has to report false. The type may
  // change only once the record is written; otherwise type 2 would stand beside the record of user
  // 1.
  base::files::setBeforeRenameHookForTesting([](const std::string&) { return false; });
  EXPECT_FALSE(UserInfoModel::saveModel(user({{"userid", 2}, {"userkey", "other"}, {"type", 2}})));
  base::files::setBeforeRenameHookForTesting({});
  EXPECT_EQ(UserInfoModel::loadModel()->userid, 1);
  EXPECT_EQ(UserInfoModel::currentUserType(), 1);
}

// Screens save the dealer again with every answer about it: only a change reaches the disk, the
// record's file for a change of the record, the user defaults (which wait for the disk) for a
// change of the type, the publish tool's cached cookie for a change of that cookie.
TEST_F(UserInfoModelTest, OnlyASaveThatChangesSomethingWrites) {
  const std::string record = *TQCacheManager::sharedCacheManagerForApp()->getCacheFilePath(
      KZCacheManager::kDataDir, "kCacheUserInfoModel");
  const std::string defaults = base::UserDefaults::standardUserDefaults().path();
  const std::string cookie = *TQCacheManager::sharedCacheManagerForApp()->getCacheFilePath(
      KZCacheManager::kDataDir, "kCachePublishtoolcookie");
  std::vector<std::string> written;
  // Returning true lets the write go on, so the hook only notes which file is about to be
  // replaced.
  base::files::setBeforeRenameHookForTesting([&](const std::string& path) {
    written.push_back(path);
    return true;
  });
  const Json dealer = {{"userid", 1},
                       {"userkey", "k"},
                       {"type", 1},
                       {"cname", "北京"},
                       {"publishtoolcookie", "2ruDealerInfo=abc"}};
  // Changes one field of `dealer`, not of the record saved last. A case therefore also undoes what
  // the case before it changed.
  auto with = [&](const char* key, Json value) {
    Json fields = dealer;
    fields[key] = std::move(value);
    return user(fields);
  };
  struct Case {
    const char* what;
    // A function rather than a ready model, because the "loaded copy" case must load after the
    // saves of the cases before it.
    std::function<std::shared_ptr<UserInfoModel>()> model;
    // Compared with a count of writes: true stands for exactly one write of that file, false for
    // none.
    bool recordWritten, defaultsWritten, cookieWritten;
  };
  // The order matters, as each case is judged against the record left by the previous one.
  // "Another type" saves type 2; "another tool cookie" starts again from `dealer` with type 1, so
  // the type changes back and the user defaults are written along with the record and the cookie.
  const Case cases[] = {
      {"first save", [&] { return user(dealer); }, true, true, true},
      {"the same fields again", [&] { return user(dealer); }, false, false, false},
      {"a loaded copy", [] { return UserInfoModel::loadModel(); }, false, false, false},
      {"without its key, which it keeps", [&] { return with("userkey", ""); }, false, false, false},
      {"another city", [&] { return with("cname", "上海"); }, true, false, false},
      {"another type", [&] { return with("type", 2); }, true, true, false},
      {"another tool cookie", [&] { return with("publishtoolcookie", "2ruDealerInfo=xyz"); }, true,
       true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    written.clear();
    // saveModel() also completes the model it is given: in the case without a key, the kept key
    // must be in `model` afterwards for the comparison with a load to hold.
    auto model = c.model();
    ASSERT_TRUE(UserInfoModel::saveModel(model));
    EXPECT_EQ(std::count(written.begin(), written.end(), record), c.recordWritten);
    EXPECT_EQ(std::count(written.begin(), written.end(), defaults), c.defaultsWritten);
    EXPECT_EQ(std::count(written.begin(), written.end(), cookie), c.cookieWritten);
    // The model saved is what a load gives, its save time included.
    EXPECT_EQ(model->dictionary(), UserInfoModel::loadModel()->dictionary());
  }
}

TEST_F(UserInfoModelTest, DeleteRemovesTheSignedInTracesOnce) {
  ASSERT_TRUE(UserInfoModel::saveModel(user({{"userid", 1}, {"userkey", "k"}, {"type", 1}})));
  ASSERT_TRUE(TQLoginModel::saveLoginInfoWithAccount(" dealer01 ", "secret"));
  // Deleting the user also sets the type back to 0 and drops the remembered login, which was saved
  // by a separate call.
  EXPECT_TRUE(UserInfoModel::deleteModel());
  EXPECT_FALSE(UserInfoModel::loadModel());
  EXPECT_EQ(UserInfoModel::currentUserType(), 0);
  EXPECT_FALSE(TQLoginModel::loadLoginInfo());
  // Nothing saved: no change, not even to a user type set since.
  UserInfoModel::setCurrentUserType(3);
  EXPECT_FALSE(UserInfoModel::deleteModel());
  EXPECT_EQ(UserInfoModel::currentUserType(), 3);
}

TEST_F(UserInfoModelTest, UndecodableEntryMeansNobody) {
  // The entry exists but does not unarchive. The load must answer null, not a model with empty
  // fields that would pass for a signed-in user.
  const base::Bytes junk{1, 2, 3};
  ASSERT_TRUE(TQCacheManager::sharedCacheManagerForApp()->saveCacheWithDirName(
      "Data", "kCacheUserInfoModel", junk));
  EXPECT_FALSE(UserInfoModel::loadModel());
}

TEST_F(UserInfoModelTest, UserOfEarlierVersionsMovesOnce) {
  auto old = user({{"userid", 42}, {"userkey", "old-session"}, {"type", 2}});
  // The old entry has its own key and holds the archived model itself, whereas the current entry
  // holds the model's dictionary.
  ASSERT_TRUE(TQCacheManager::sharedCacheManagerForApp()->saveCacheWithDirName(
      "Data", "kCacheUserInfo", base::archivedData(old)));
  UserInfoModel::transferToLatestUserInfoModel();
  EXPECT_EQ(UserInfoModel::loadModel()->userkey, "old-session");
  EXPECT_EQ(UserInfoModel::currentUserType(), 2);
  EXPECT_FALSE(
      TQCacheManager::sharedCacheManagerForApp()->isExistsCachePath("Data", "kCacheUserInfo"));
  // The move removed the old entry, so a second move finds nothing to bring over. If the entry
  // stayed, the deleted user would be signed in again by the next move.
  ASSERT_TRUE(UserInfoModel::deleteModel());
  UserInfoModel::transferToLatestUserInfoModel();
  EXPECT_FALSE(UserInfoModel::loadModel());
}

// Loads are answered from memory while nothing changed; whoever changes the file, the next load
// gives what a fresh read of it gives.
TEST_F(UserInfoModelTest, ALoadEqualsAFreshReadWhateverChangedTheFile) {
  auto cache = TQCacheManager::sharedCacheManagerForApp();
  const std::string key = "kCacheUserInfoModel";
  // Reads the file past the copy that loadModel() keeps in memory. The dictionary is passed
  // through a model so that both sides of the comparison have the same form; a missing or
  // undecodable entry gives absent, as a null load does.
  auto fieldsOfAFreshRead = [&]() -> std::optional<base::Json> {
    auto bytes = cache->loadCacheWithDirName(KZCacheManager::kDataDir, key);
    auto dictionary = bytes ? base::unarchive<base::Json>(*bytes) : std::nullopt;
    if (!dictionary || !dictionary->is_object()) return std::nullopt;
    UserInfoModel model;
    model.setValuesForKeys(*dictionary);
    return model.dictionary();
  };
  // Builds the bytes in the form saveModel() stores, for the changes that write the file without
  // it.
  auto archived = [](Json fields) {
    return base::archivedData(user(std::move(fields))->dictionary());
  };
  // Run in this order, each change starting from the file the previous one left.
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"saved",
       [] {
         UserInfoModel::saveModel(user({{"userid", 1}, {"userkey", "key-1"}}));
       }},
      {"saved again, same size",
       [] {
         // "key-2" is as long as "key-1", so a check of the file's size alone would miss this
         // change and give the old key.
         UserInfoModel::saveModel(user({{"userid", 1}, {"userkey", "key-2"}}));
       }},
      {"written by another cache user",
       [&] {
         cache->saveCacheWithDirName(KZCacheManager::kDataDir, key,
                                     archived({{"userid", 2}, {"userkey", "key-3"}}));
       }},
      {"rewritten in place by a plain stream",
       [&] {
         const auto bytes = archived({{"userid", 3}, {"userkey", "a-longer-key-4"}});
         // Truncates and refills the existing file instead of replacing it through the cache. The
         // stream is a temporary, closed at the end of this statement, so the bytes are in the
         // file before the next load.
         std::ofstream(*cache->getCacheFilePath(KZCacheManager::kDataDir, key),
                       std::ios::binary | std::ios::trunc)
             .write(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<std::streamsize>(bytes.size()));
       }},
      {"deleted", [] { UserInfoModel::deleteModel(); }},
      {"saved after the delete",
       [] {
         UserInfoModel::saveModel(user({{"userid", 5}, {"userkey", "key-5"}}));
       }},
      {"folder removed", [&] { cache->clearAllCacheWhitDirName(KZCacheManager::kDataDir); }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    UserInfoModel::loadModel();  // remembers the state before the change
    change();
    auto loaded = UserInfoModel::loadModel();
    auto fresh = fieldsOfAFreshRead();
    // Both must agree on whether there is a user at all before their fields can be compared.
    ASSERT_EQ(loaded != nullptr, fresh.has_value());
    if (loaded) {
      EXPECT_EQ(loaded->dictionary(), *fresh);
    }
    UserInfoModel::loadModel();
    // The change runs a second time with savedUserKey() asked before loadModel(), so it must
    // notice a changed file by itself rather than profit from a load that already did.
    change();
    // Hides the outer `key`, the name of the cache entry; the lambdas above still use the outer
    // one.
    const auto key = UserInfoModel::savedUserKey();
    loaded = UserInfoModel::loadModel();
    EXPECT_EQ(key, loaded ? loaded->userkey : std::nullopt);
  }
}

TEST_F(UserInfoModelTest, RememberedLoginNeedsBothTextsAndMovesOldDefaults) {
  // A login with either text empty is refused, and the refused attempts must leave nothing to
  // load.
  EXPECT_FALSE(TQLoginModel::saveLoginInfoWithAccount("", "secret"));
  EXPECT_FALSE(TQLoginModel::saveLoginInfoWithAccount("dealer", ""));
  EXPECT_FALSE(TQLoginModel::loadLoginInfo());

  auto& defaults = base::UserDefaults::standardUserDefaults();
  defaults.setString(std::string("old-account"), "account");
  defaults.setString(std::string("old-password"), "password");
  // Loading does the move: it finds the pair in the user defaults, stores it as one keychain item
  // and removes it from the defaults.
  auto login = TQLoginModel::loadLoginInfo();
  ASSERT_TRUE(login);
  EXPECT_EQ(login->account, "old-account");
  EXPECT_EQ(login->password, "old-password");
  EXPECT_FALSE(defaults.stringForKey("account"));
  EXPECT_EQ(KZKeychain("kAPPAuth_Identifier").load(),
            (Json{{"account", "old-account"}, {"password", "old-password"}}));
}

TEST_F(UserInfoModelTest, EveryFieldOfAnAnswerSurvivesSaveAndLoad) {
  auto answer = user(fullAnswer());
  // Each key of the answer reached a field: the dictionary holds them all, nested ones included.
  EXPECT_EQ(answer->ownFieldNames().size(), fullAnswer().size());
  // The nested object `responsibleperson` is flattened into this field on reading, and is built
  // again when the record is stored.
  EXPECT_EQ(answer->responsiblePersonMobile, "13700000000");
  EXPECT_EQ(answer->roler, 18446744073709551615ull);
  ASSERT_EQ(answer->salespersonlist.size(), 2u);
  // The JSON key `description` of a salesperson lands in a field of another name.
  EXPECT_EQ(answer->salespersonlist[0]->salesdescription, "老销售");

  ASSERT_TRUE(UserInfoModel::saveModel(answer));
  auto loaded = UserInfoModel::loadModel();
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(loaded->isEqualToModel(*answer)) << loaded->dictionary().dump();
  // Numbers stay as the server sent them.
  EXPECT_EQ(loaded->carsaleing, "15");
  // The stored entry keeps the responsible person as the nested object of the answer.
  auto stored =
      base::unarchive<Json>(*TQCacheManager::sharedCacheManagerForApp()->loadCacheWithDirName(
          "Data", "kCacheUserInfoModel"));
  ASSERT_TRUE(stored);
  EXPECT_EQ((*stored)["responsibleperson"], (Json{{"mobile", "13700000000"}}));
  EXPECT_EQ((*stored)["MemberName"], "张三");
  // The name of the flattened field must not leak into the stored entry, whose keys are those of
  // the answer.
  EXPECT_FALSE(stored->contains("responsiblePersonMobile"));
}

TEST_F(UserInfoModelTest, RolesReadWholeIds) {
  struct Case {
    std::optional<std::string> roleids;
    unsigned role;
    bool mayPublish;
  };
  // Ids 1, 5, 10 and 15 give roles 1, 2, 3 and 4; no known id gives 3. With several ids the lower
  // role number wins wherever it stands: "15,1" and "1,15" both give 1, "10,15" gives 3. "11" and
  // "51" contain the digits of known ids but must not match them. Roles 1 and 2 may publish.
  const Case cases[] = {
      {"5,10", 2, true},        {"10", 3, false},  {"15", 4, false},  {"", 3, false},
      {std::nullopt, 3, false}, {"11", 3, false},  {"1,15", 1, true}, {"10,15", 3, false},
      {"51", 3, false},         {"15,1", 1, true},
  };
  for (const auto& c : cases) {
    UserInfoModel model;
    model.roleids = c.roleids;
    EXPECT_EQ(model.userRoleInAccount(), c.role) << c.roleids.value_or("(none)");
    EXPECT_EQ(model.hasRightToReleaseCar(), c.mayPublish) << c.roleids.value_or("(none)");
  }
}

TEST_F(UserInfoModelTest, SavingSetsThePublishToolCookieOrFallsBackToTheCachedPair) {
  // Fixes the clock so that the expiry is an exact number: 1700000000 + 2629743 = 1702629743.
  qvtest::clock().set(1700000000);
  ASSERT_TRUE(UserInfoModel::saveModel(
      user({{"userkey", "k"}, {"type", 1}, {"publishtoolcookie", "2ruDealerInfo=abc"}})));
  // The text before the "=" is the cookie's name, the text after it the value.
  auto cookie = cookieNamed("2ruDealerInfo");
  ASSERT_TRUE(cookie);
  EXPECT_EQ(cookie->value, "abc");
  EXPECT_EQ(cookie->path, "/");
  EXPECT_EQ(cookie->expiresDate, 1700000000 + 2629743.0);
  EXPECT_EQ(UserInfoModel::cachedPublishtoolcookie(),
            std::make_pair(std::string("2ruDealerInfo"), std::string("abc")));

  // Malformed values fall back to the cached pair, which renews the cookie's expiry.
  for (const char* malformed : {"2ruDealerInfo=x=y", "novalue", "=v"}) {
    // Moves time on so that a renewed expiry differs from the old one: the first round expects
    // 1700000010 + 2629743 = 1702629753.
    qvtest::clock().advance(10);
    ASSERT_TRUE(UserInfoModel::saveModel(user({{"publishtoolcookie", malformed}})));
    cookie = cookieNamed("2ruDealerInfo");
    ASSERT_TRUE(cookie) << malformed;
    EXPECT_EQ(cookie->value, "abc") << malformed;
    EXPECT_EQ(cookie->expiresDate, qvtest::clock().now() + 2629743.0) << malformed;
  }
  // Still the one cookie: no malformed value made a cookie of its own, and the renewals replaced
  // the old one.
  EXPECT_EQ(net::CookieStore::shared().cookies().size(), 1u);
}

TEST_F(UserInfoModelTest, WithoutValueOrCachedPairNoCookieIsSet) {
  // Two "=" make the value malformed, and no earlier save in this test has cached a pair to fall
  // back to.
  ASSERT_TRUE(UserInfoModel::saveModel(user({{"userkey", "k"}, {"publishtoolcookie", "a=b=c"}})));
  EXPECT_TRUE(net::CookieStore::shared().cookies().empty());
  EXPECT_FALSE(UserInfoModel::cachedPublishtoolcookie());
}

TEST_F(UserInfoModelTest, DeleteRemovesOnlyTheCookiesItSet) {
  auto& store = net::CookieStore::shared();
  // Another site's cookies of the same names, stored first so a "first of that name" rule would
  // take them.
  net::Cookie foreign{.name = "2ruDealerInfo", .value = "theirs", .domain = ".other.test"};
  store.setCookie(foreign);
  store.setCookie(net::Cookie{.name = "userkey", .value = "theirs", .domain = ".other.test"});
  // The tool cookie's name comes from the saved value, so the delete cannot rely on a fixed name.
  ASSERT_TRUE(UserInfoModel::saveModel(
      user({{"userkey", "UK-1"}, {"publishtoolcookie", "toolCookie=abc"}})));
  // Saving sets the tool cookie but not the user key's cookie; that takes this call.
  UserInfoModel::setUserKeytoCookies();
  ASSERT_TRUE(cookieNamed("toolCookie"));
  ASSERT_EQ(cookieNamed("userkey")->value, "UK-1");

  ASSERT_TRUE(UserInfoModel::deleteModel());
  EXPECT_FALSE(cookieNamed("toolCookie"));
  EXPECT_FALSE(cookieNamed("userkey"));
  EXPECT_TRUE(cookieNamed("2ruDealerInfo", ".other.test"));
  EXPECT_TRUE(cookieNamed("userkey", ".other.test"));
  EXPECT_FALSE(UserInfoModel::cachedPublishtoolcookie());
}

TEST_F(UserInfoModelTest, CookiesGoToTheListingSitesDomain) {
  WebDomains::setListingSite("quorvane.test");
  ASSERT_TRUE(UserInfoModel::saveModel(user({{"userkey", "UK-1"}})));
  UserInfoModel::setUserKeytoCookies();
  // The cookie already carries its domain, so the site can be reset before the check, and the
  // setting does not reach later tests.
  WebDomains::reset();
  EXPECT_TRUE(cookieNamed("userkey", ".quorvane.test"));
  // Without a user key there is nothing to send.
  net::CookieStore::shared().removeAll();
  // Without this delete the next save, which has no key, would keep "UK-1" and a cookie would be
  // set.
  ASSERT_TRUE(UserInfoModel::deleteModel());
  ASSERT_TRUE(UserInfoModel::saveModel(user({{"userid", 1}})));
  UserInfoModel::setUserKeytoCookies();
  EXPECT_TRUE(net::CookieStore::shared().cookies().empty());
}

TEST_F(UserInfoModelTest, CookieDomainsOfNamesAndAddresses) {
  // A host name gets a leading dot, but not a second one; IPv4 and IPv6 addresses stay as they
  // are.
  const std::pair<const char*, const char*> cases[] = {{"quorvane.test", ".quorvane.test"},
                                                       {".quorvane.test", ".quorvane.test"},
                                                       {"127.0.0.1", "127.0.0.1"},
                                                       {"::1", "::1"}};
  for (const auto& [site, domain] : cases) EXPECT_EQ(WebDomains::cookieDomain(site), domain);
}

TEST_F(UserInfoModelTest, RememberedLoginKeepsTextsAsTypedAndAnswersAutoLogin) {
  // The spaces around the account and inside the password must come back untouched.
  ASSERT_TRUE(TQLoginModel::saveLoginInfoWithAccount(" dealer01 ", "se cret"));
  auto login = TQLoginModel::loadLoginInfo();
  ASSERT_TRUE(login);
  EXPECT_EQ(login->account, " dealer01 ");
  EXPECT_EQ(login->password, "se cret");
  EXPECT_TRUE(TQLoginModel::shouldAutoLogin());
  EXPECT_TRUE(TQLoginModel::deleteLoginInfo());
  // The result tells whether there was something to delete, so the second call answers false.
  EXPECT_FALSE(TQLoginModel::deleteLoginInfo());
  EXPECT_FALSE(TQLoginModel::shouldAutoLogin());

  // A stored item with an empty text loads but does not sign in by itself.
  for (const Json& stored :
       {Json{{"account", "dealer01"}, {"password", ""}},
        Json{{"account", ""}, {"password", "secret"}}, Json{{"password", "secret"}}}) {
    // Written straight to the keychain, because saveLoginInfoWithAccount() refuses empty texts.
    ASSERT_TRUE(KZKeychain("kAPPAuth_Identifier").save(stored));
    EXPECT_TRUE(TQLoginModel::loadLoginInfo()) << stored.dump();
    EXPECT_FALSE(TQLoginModel::shouldAutoLogin()) << stored.dump();
  }
}

TEST_F(UserInfoModelTest, OnlyAPairOfOldDefaultsMoves) {
  auto& defaults = base::UserDefaults::standardUserDefaults();
  // With no "password" beside it, the account must neither load as a login nor be removed from the
  // defaults.
  defaults.setString(std::string("old-account"), "account");
  EXPECT_FALSE(TQLoginModel::loadLoginInfo());
  EXPECT_EQ(defaults.stringForKey("account"), "old-account");
}

}  // namespace
