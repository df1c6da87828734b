#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/core/storage/KZDatabaseHelper.h"
#include "tests/support/base/test_environment.h"

namespace {

class KZDatabaseHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = qvtest::sandboxRoot() + "/people.sqlite";
    KZDatabaseHelper helper(path_);
    ASSERT_TRUE(helper.createTable("CREATE TABLE People (Id INTEGER, Name TEXT, Note TEXT)"));
  }
  std::string path_;
};

TEST_F(KZDatabaseHelperTest, QueryLeavesNullColumnsOutAndNamesAliases) {
  KZDatabaseHelper helper(path_);
  ASSERT_TRUE(
      helper.insertTable("INSERT INTO People VALUES (?, ?, ?)", {1LL, std::string("甲"), {}}));
  auto rows = helper.querryTable("SELECT Id AS pid, Name, Note FROM People");
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 1u);
  EXPECT_EQ((*rows)[0], (nlohmann::ordered_json{{"pid", "1"}, {"Name", "甲"}}));
}

TEST_F(KZDatabaseHelperTest, NoMatchGivesEmptyListAndBadStatementGivesNothing) {
  KZDatabaseHelper helper(path_);
  auto none = helper.querryTable("SELECT * FROM People WHERE Id = ?", {42LL});
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
  EXPECT_FALSE(helper.querryTable("SELEC * FROM People"));
  EXPECT_FALSE(helper.querryTable("SELECT * FROM Missing"));
  // A statement whose parameters are not all given is refused rather than run with NULLs.
  EXPECT_FALSE(helper.updataTable("UPDATE People SET Name = ? WHERE Id = ?", {std::string("x")}));
}

TEST_F(KZDatabaseHelperTest, BoundTextsRoundTripUnchanged) {
  const std::string hostile = "O'Brien \"quoted\" '; DROP TABLE People; --";
  KZDatabaseHelper helper(path_);
  ASSERT_TRUE(helper.insertTable("INSERT INTO People (Id, Name) VALUES (?, ?)", {7LL, hostile}));
  auto rows = helper.querryTable("SELECT Name FROM People WHERE Name = ?", {hostile});
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 1u);
  EXPECT_EQ((*rows)[0]["Name"], hostile);
}

TEST_F(KZDatabaseHelperTest, WritesWithoutOpenAndCloseNeedTheCallersConnection) {
  KZDatabaseHelper helper(path_);
  EXPECT_FALSE(helper.insertTable("INSERT INTO People (Id) VALUES (1)", {}, false));
  EXPECT_FALSE(helper.beginTransaction());

  ASSERT_TRUE(helper.openOrCreateDatabase());
  ASSERT_TRUE(helper.beginTransaction());
  EXPECT_TRUE(helper.insertTable("INSERT INTO People (Id) VALUES (?)", {2LL}, false));
  EXPECT_FALSE(helper.insertTable("INSERT INTO Nowhere (Id) VALUES (3)", {}, false));
  EXPECT_TRUE(helper.rollbackTransaction());
  helper.closeDatabase();
  EXPECT_TRUE(helper.querryTable("SELECT * FROM People")->empty());

  ASSERT_TRUE(helper.openOrCreateDatabase());
  ASSERT_TRUE(helper.beginTransaction());
  EXPECT_TRUE(helper.insertTable("INSERT INTO People (Id) VALUES (?)", {4LL}, false));
  EXPECT_TRUE(helper.commitTransaction());
  helper.closeDatabase();
  EXPECT_EQ(helper.querryTable("SELECT * FROM People")->size(), 1u);
}

TEST_F(KZDatabaseHelperTest, ProbeOfAColumnTellsWhetherItExists) {
  KZDatabaseHelper helper(path_);
  EXPECT_TRUE(helper.isExistColumn("SELECT Note FROM People LIMIT 0", true));
  EXPECT_FALSE(helper.isExistColumn("SELECT Missing FROM People LIMIT 0", true));
}

TEST_F(KZDatabaseHelperTest, CallbackQueryKeepsRowsDeliveredBeforeAFailure) {
  KZDatabaseHelper helper(path_);
  ASSERT_TRUE(helper.insertTable("INSERT INTO People (Id) VALUES (1), (2)"));
  // The second statement fails after the first has delivered its rows.
  auto rows = helper.querryTableByCallBack("SELECT Id FROM People; SELECT * FROM Missing");
  ASSERT_TRUE(rows);
  EXPECT_EQ(rows->size(), 2u);
  EXPECT_FALSE(helper.querryTable("SELECT Id FROM People; SELECT * FROM Missing"));
}

TEST_F(KZDatabaseHelperTest, OpeningAMissingFileCreatesAnEmptyDatabase) {
  const std::string fresh = qvtest::sandboxRoot() + "/fresh.sqlite";
  KZDatabaseHelper helper(fresh);
  EXPECT_FALSE(helper.querryTable("SELECT * FROM Anything"));
  EXPECT_TRUE(std::filesystem::exists(fresh));

  KZDatabaseHelper nowhere(qvtest::sandboxRoot() + "/no/such/folder/x.sqlite");
  EXPECT_FALSE(nowhere.openOrCreateDatabase());
  EXPECT_FALSE(nowhere.querryTable("SELECT 1"));
}

TEST(KZDatabaseHelperBundleTest, BundleDatabasesOpenByName) {
  auto cars = KZDatabaseHelper::initWithDbName("Cars");
  ASSERT_TRUE(cars);
  EXPECT_EQ(cars->querryTable("SELECT Name FROM CarBrand WHERE BrandId = ?", {33LL})->at(0)["Name"],
            "奥迪");
  EXPECT_FALSE(KZDatabaseHelper::initWithDbName("NoSuchDatabase"));
}

}  // namespace
