/*
 * Checks KZKeychain from the outside by saving, loading, replacing and deleting items, then
 * reading them back through the same object or a new one with the same identifier. Storage must
 * start empty for a test: one identifier is saved in one test and expected missing at the start of
 * another. A hook in base::files forces a save to fail, and the fixture clears it afterwards.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/core/storage/KZKeychain.h"
#include "platform/base/files.h"

namespace {

using Json = base::Json;

class KZKeychainTest : public ::testing::Test {
 protected:
  // The hook lives in base::files, not in the fixture, so one left set would also reach the saves
  // of later tests.
  void TearDown() override { base::files::setBeforeRenameHookForTesting({}); }
};

TEST_F(KZKeychainTest, SavedObjectsLoadBackAndASecondSaveReplacesTheFirst) {
  KZKeychain login("kAPPAuth_Identifier");
  EXPECT_FALSE(login.load());
  ASSERT_TRUE(login.save(Json{{"account", "dealer01"}, {"password", "p@ss'\"word"}}));
  ASSERT_TRUE(login.save(Json{{"account", "dealer02"}, {"password", "second"}}));
  EXPECT_EQ(KZKeychain("kAPPAuth_Identifier").load(),
            (Json{{"account", "dealer02"}, {"password", "second"}}));
  // Items are kept apart by identifier.
  KZKeychain udid("KZAppUDID");
  ASSERT_TRUE(udid.save("0123456789abcdef0123456789abcdef01234567"));
  EXPECT_EQ(udid.load(), "0123456789abcdef0123456789abcdef01234567");
  EXPECT_EQ(login.load()->at("account"), "dealer02");
}

TEST_F(KZKeychainTest, AFailedSaveKeepsTheOldItem) {
  KZKeychain udid("KZAppUDID");
  ASSERT_TRUE(udid.save("old-identifier"));
  // Returning false makes the save fail, and the old item must still be there afterwards.
  base::files::setBeforeRenameHookForTesting([](const std::string&) { return false; });
  EXPECT_FALSE(udid.save("new-identifier"));
  base::files::setBeforeRenameHookForTesting({});
  EXPECT_EQ(udid.load(), "old-identifier");
}

TEST_F(KZKeychainTest, DeletingReportsWhetherAnItemWasThere) {
  KZKeychain item("kAPPAuth_Identifier");
  EXPECT_FALSE(item.deleteItem());
  ASSERT_TRUE(item.save(Json{{"account", "a"}}));
  EXPECT_TRUE(item.deleteItem());
  EXPECT_FALSE(item.load());
  EXPECT_FALSE(item.deleteItem());
}

TEST_F(KZKeychainTest, AccessGroupsKeepItemsApart) {
  KZKeychain grouped("shared", std::string("group.dealer"));
  ASSERT_TRUE(grouped.save("in group"));
  EXPECT_TRUE(grouped.isSupportGroup());
  EXPECT_EQ(grouped.createKeychainItem().accessGroup, "group.dealer");
  // The identifier is the same as above, so only the group can keep this load from finding the
  // item.
  EXPECT_FALSE(KZKeychain("shared", std::string("group.other")).load());
}

TEST_F(KZKeychainTest, StatusTexts) {
  // Numbers with no text of their own, such as -50 and 12, come back as decimal digits with their
  // sign.
  const std::pair<long, std::string> cases[] = {
      {0, "成功"},
      {-25300, "失败 item 未找到"},
      {-25299, "失败 item 已经存在"},
      {-25293, "失败 item 身份验证失败"},
      {-50, "-50"},
      {12, "12"},
  };
  for (const auto& [status, text] : cases)
    EXPECT_EQ(KZKeychain::keychainErrorToString(status), text);
}

}  // namespace
