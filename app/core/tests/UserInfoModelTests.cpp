#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "app/core/session/TQLoginModel.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/KZKeychain.h"
#include "app/core/storage/TQCacheManager.h"
#include "platform/base/files.h"
#include "platform/base/keyed_archive.h"
#include "platform/base/user_defaults.h"

namespace {

using Json = nlohmann::ordered_json;

std::shared_ptr<UserInfoModel> user(Json fields) {
  auto model = std::make_shared<UserInfoModel>();
  model->mapJson(fields);
  return model;
}

class UserInfoModelTest : public ::testing::Test {
 protected:
  void TearDown() override { base::files::setBeforeRenameHookForTesting({}); }
};

TEST_F(UserInfoModelTest, ALaterRecordWithoutUserKeyKeepsTheSessionToken) {
  ASSERT_TRUE(
      UserInfoModel::saveModel(user({{"userid", 1001}, {"userkey", "session-1"}, {"type", 1}})));
  ASSERT_TRUE(
      UserInfoModel::saveModel(user({{"userid", 1001}, {"dealerid", 55}, {"username", "车行"}})));
  ASSERT_TRUE(
      UserInfoModel::saveModel(user({{"userid", 1001}, {"userkey", ""}, {"cname", "北京"}})));
  auto saved = UserInfoModel::loadModel();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->userkey, "session-1");
  EXPECT_EQ(saved->cname, "北京");
  EXPECT_EQ(saved->userid, 1001);
  EXPECT_TRUE(saved->updatetime);
  EXPECT_TRUE(TQCacheManager::currentLastRefreshUserInfoTime());
}

TEST_F(UserInfoModelTest, SavedTypeBecomesTheUserType) {
  const std::pair<Json, long long> cases[] = {{2, 2}, {"3", 3}, {7, 0}, {nullptr, 0}};
  for (const auto& [type, expected] : cases) {
    auto model = user({{"userid", 1}, {"userkey", "k"}});
    model->type = type;
    ASSERT_TRUE(UserInfoModel::saveModel(model));
    EXPECT_EQ(UserInfoModel::currentUserType(), expected) << type;
  }
}

TEST_F(UserInfoModelTest, LoadsAreIndependentCopies) {
  ASSERT_TRUE(UserInfoModel::saveModel(user({{"userid", 1}, {"userkey", "k"}, {"carsaleing", 4}})));
  auto first = UserInfoModel::loadModel();
  auto second = UserInfoModel::loadModel();
  ASSERT_NE(first, second);
  first->carsaleing = 9;
  EXPECT_EQ(second->carsaleing, 4);
  EXPECT_EQ(UserInfoModel::loadModel()->carsaleing, 4);
}

TEST_F(UserInfoModelTest, AFailedSaveKeepsTheSavedUserAndType) {
  ASSERT_TRUE(UserInfoModel::saveModel(user({{"userid", 1}, {"userkey", "k"}, {"type", 1}})));
  base::files::setBeforeRenameHookForTesting([](const std::string&) { return false; });
  EXPECT_FALSE(UserInfoModel::saveModel(user({{"userid", 2}, {"userkey", "other"}, {"type", 2}})));
  base::files::setBeforeRenameHookForTesting({});
  EXPECT_EQ(UserInfoModel::loadModel()->userid, 1);
  EXPECT_EQ(UserInfoModel::currentUserType(), 1);
}

TEST_F(UserInfoModelTest, DeleteRemovesTheSignedInTracesOnce) {
  ASSERT_TRUE(UserInfoModel::saveModel(user({{"userid", 1}, {"userkey", "k"}, {"type", 1}})));
  ASSERT_TRUE(TQLoginModel::saveLoginInfoWithAccount(" dealer01 ", "secret"));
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
  const base::Bytes junk{1, 2, 3};
  ASSERT_TRUE(TQCacheManager::sharedCacheManagerForApp()->saveCacheWithDirName(
      "Data", "kCacheUserInfoModel", junk));
  EXPECT_FALSE(UserInfoModel::loadModel());
}

TEST_F(UserInfoModelTest, UserOfEarlierVersionsMovesOnce) {
  auto old = user({{"userid", 42}, {"userkey", "old-session"}, {"type", 2}});
  ASSERT_TRUE(TQCacheManager::sharedCacheManagerForApp()->saveCacheWithDirName(
      "Data", "kCacheUserInfo", base::archivedData(old)));
  UserInfoModel::transferToLatestUserInfoModel();
  EXPECT_EQ(UserInfoModel::loadModel()->userkey, "old-session");
  EXPECT_EQ(UserInfoModel::currentUserType(), 2);
  EXPECT_FALSE(
      TQCacheManager::sharedCacheManagerForApp()->isExistsCachePath("Data", "kCacheUserInfo"));
  ASSERT_TRUE(UserInfoModel::deleteModel());
  UserInfoModel::transferToLatestUserInfoModel();
  EXPECT_FALSE(UserInfoModel::loadModel());
}

// Loads are answered from memory while nothing changed; whoever changes the file, the next load
// gives what a fresh read of it gives.
TEST_F(UserInfoModelTest, ALoadEqualsAFreshReadWhateverChangedTheFile) {
  auto cache = TQCacheManager::sharedCacheManagerForApp();
  const std::string key = "kCacheUserInfoModel";
  auto fieldsOfAFreshRead = [&]() -> std::optional<base::Json> {
    auto bytes = cache->loadCacheWithDirName(KZCacheManager::kDataDir, key);
    auto dictionary = bytes ? base::unarchive<base::Json>(*bytes) : std::nullopt;
    if (!dictionary || !dictionary->is_object()) return std::nullopt;
    UserInfoModel model;
    model.setValuesForKeys(*dictionary);
    return model.dictionary();
  };
  auto archived = [](Json fields) {
    return base::archivedData(user(std::move(fields))->dictionary());
  };
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"saved",
       [] {
         UserInfoModel::saveModel(user({{"userid", 1}, {"userkey", "key-1"}}));
       }},
      {"saved again, same size",
       [] {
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
    ASSERT_EQ(loaded != nullptr, fresh.has_value());
    if (loaded) EXPECT_EQ(loaded->dictionary(), *fresh);
  }
}

TEST_F(UserInfoModelTest, RememberedLoginNeedsBothTextsAndMovesOldDefaults) {
  EXPECT_FALSE(TQLoginModel::saveLoginInfoWithAccount("  ", "secret"));
  EXPECT_FALSE(TQLoginModel::saveLoginInfoWithAccount("dealer", ""));
  EXPECT_FALSE(TQLoginModel::loadLoginInfo());

  auto& defaults = base::UserDefaults::standardUserDefaults();
  defaults.setString(std::string("old-account"), "account");
  defaults.setString(std::string("old-password"), "password");
  auto login = TQLoginModel::loadLoginInfo();
  ASSERT_TRUE(login);
  EXPECT_EQ(login->account, "old-account");
  EXPECT_EQ(login->password, "old-password");
  EXPECT_FALSE(defaults.stringForKey("account"));
  EXPECT_EQ(KZKeychain("kAPPAuth_Identifier").load(),
            (Json{{"account", "old-account"}, {"password", "old-password"}}));
}

}  // namespace
