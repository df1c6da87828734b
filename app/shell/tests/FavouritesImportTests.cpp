/*
 * Checks how favourites kept in the old application's database move into the current cache
 * database. Each test signs a user in, writes rows to the old file, runs the import that the shell
 * runs at start, and reads the cache with plain SQL. The import depends on three things that the
 * tests vary: the old file, a signed-in user with an id, and a favourites table whose upgrade gave
 * it the needed columns. A flag records that the import is done, and later starts then skip it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/KZDatabaseHelper.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/records/TQFavoritesModel.h"
#include "app/shell/TQConfigProvider.h"
#include "platform/base/sandbox.h"
#include "tests/support/base/test_environment.h"

namespace {

// The helpers are static and keep no state of their own; everything passes through the sandbox's
// files and the saved user, so the order of calls within a test matters.
class FavouritesImportTest : public ::testing::Test {
 protected:
  // The id is taken as JSON so that a test can give a number or an empty text, as a server answer
  // might.
  static void signIn(const base::Json& userid) {
    auto user = std::make_shared<UserInfoModel>();
    user->mapJson({{"userid", userid}, {"userkey", "session-1"}});
    ASSERT_TRUE(UserInfoModel::saveModel(user));
  }

  static std::string oldDatabase() { return base::Sandbox::documents() + "/usedcar.sqlite"; }

  // Adds rows (hid, car id) to the old application's table of favourites.
  static void writeOldFavourites(const std::vector<std::pair<long long, std::string>>& rows) {
    // The table is created only if absent, so a second call adds to the same file. The hid values
    // must differ between calls, since hid is the primary key.
    KZDatabaseHelper db(oldDatabase());
    ASSERT_TRUE(
        db.createTable("CREATE TABLE IF NOT EXISTS History (hid INTEGER PRIMARY KEY, ID TEXT, "
                       "Name TEXT, Price TEXT, Mileage TEXT)"));
    for (const auto& [hid, id] : rows) {
      ASSERT_TRUE(db.insertTable(
          "INSERT INTO History (hid, ID, Name, Price, Mileage) VALUES (?, ?, ?, '9.8', '2.1')",
          {hid, id, "车 " + id}));
    }
  }

  // Opens the database anew for each query, so the path follows whichever sandbox is open at that
  // moment.
  static KZDatabaseHelper cache() {
    return KZDatabaseHelper(*TQCacheManager::cacheDbPathForResource("Cache"));
  }

  // Every row of the favourites table in the order it was stored: "car id@owner".
  static std::vector<std::string> stored() {
    // Hid gives the order of storing, which is how the tests see the order in which the import
    // inserted its rows.
    const auto rows = cache().querryTable("SELECT ID, CollectionUserid FROM Favorite ORDER BY Hid");
    std::vector<std::string> lines;
    for (const auto& row : rows.value()) {
      lines.push_back(row.value("ID", "") + "@" + row.value("CollectionUserid", ""));
    }
    return lines;
  }

  static std::string userVersion() {
    return cache().querryTable("PRAGMA user_version")->front().value("user_version", "");
  }

  // LIMIT 0 reads no rows: the query succeeds or fails on the column name alone, so an empty table
  // answers as well as a full one.
  static bool hasColumn(const std::string& name) {
    return cache().isExistColumn("SELECT " + name + " FROM Favorite LIMIT 0", true);
  }
};

// B is already a favourite and keeps its name and place. Of the old rows 1 A, 2 B, 3 C the import
// walks from the highest hid down, skips B and adds C, then A, all owned by 1001.
TEST_F(FavouritesImportTest, GivesTheMissingOnesToTheSignedInUserNewestFirstOnce) {
  signIn(1001);
  ASSERT_TRUE(TQCacheManager::upgradeFavouritesDatabase());
  TQFavoritesModel present;
  present.quoteID = "B";
  present.name = "已在收车单";
  ASSERT_TRUE(TQCacheManager::saveCarToFavourite(present));
  writeOldFavourites({{1, "A"}, {2, "B"}, {3, "C"}});

  TQConfigProvider::importOldFavourates();
  EXPECT_EQ(stored(), (std::vector<std::string>{"B@1001", "C@1001", "A@1001"}));
  EXPECT_EQ(cache().querryTable("SELECT Name FROM Favorite WHERE ID = 'B'")->front()["Name"],
            "已在收车单");
  EXPECT_TRUE(TQCacheManager::currentIsImportOldFavourates());
  EXPECT_TRUE(std::filesystem::exists(oldDatabase()));

  // Done once: a later start leaves the old file alone.
  writeOldFavourites({{4, "D"}});
  TQConfigProvider::importOldFavourates();
  EXPECT_EQ(stored().size(), 3u);
}

// The steps build on each other in one sandbox: the file written in the second is still there for
// the fourth. The flag must stay false through the first three, or the last step would import
// nothing.
TEST_F(FavouritesImportTest, WaitsForTheOldFileAndASignedInUser) {
  const struct Step {
    const char* name;
    std::function<void()> prepare;
    std::vector<std::string> stored;
    bool imported;
  } steps[] = {
      {"no old file", [] { signIn(1001); }, {}, false},
      {"nobody signed in",
       [] {
         writeOldFavourites({{1, "A"}});
         UserInfoModel::deleteModel();
       },
       {},
       false},
      {"a user without a user id", [] { signIn(""); }, {}, false},
      {"the user signs in", [] { signIn(1001); }, {"A@1001"}, true},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    step.prepare();
    TQConfigProvider::importOldFavourates();
    EXPECT_EQ(stored(), step.stored);
    EXPECT_EQ(TQCacheManager::currentIsImportOldFavourates(), step.imported);
  }
}

// An upgrade that fails leaves the version at 0 and the import without a place for its rows. In
// the case with IsNewCar, adding that column again fails, so Invoice is not added either.
TEST_F(FavouritesImportTest, UpgradesFromVersionZeroFirstAndCountsTheImportDoneOnlyWhenStored) {
  const struct Case {
    const char* name;
    const char* prepare;  // run on the working copy before the start
    const char* version;
    bool isNewCar;
    bool invoice;
    std::vector<std::string> stored;
  } cases[] = {
      {"as shipped", "", "2", true, true, {"A@1001"}},
      // From version 1 on only the index is made, so a table that lacks the columns refuses the
      // rows.
      {"version 1 without the columns", "PRAGMA user_version = 1", "2", false, false, {}},
      {"version 0 with IsNewCar",
       "alter table Favorite add IsNewCar INTEGER",
       "0",
       true,
       false,
       {}},
      // The first column goes in, the second fails: both are rolled back.
      {"version 0 with Invoice", "alter table Favorite add Invoice INTEGER", "0", false, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A sandbox of its own gives each case a fresh working copy and a fresh import flag; otherwise
    // the first case's upgrade and import would decide the later ones.
    base::Sandbox::open(qvtest::sandboxRoot() + "/" + c.name);
    if (*c.prepare) {
      ASSERT_TRUE(cache().updataTable(c.prepare));
    }
    signIn(1001);
    writeOldFavourites({{1, "A"}});

    TQConfigProvider::importOldFavourates();
    EXPECT_EQ(userVersion(), c.version);
    EXPECT_EQ(hasColumn("IsNewCar"), c.isNewCar);
    EXPECT_EQ(hasColumn("Invoice"), c.invoice);
    EXPECT_EQ(stored(), c.stored);
    // The flag follows the rows: a refused import stays open for another start instead of losing
    // the old favourites.
    EXPECT_EQ(TQCacheManager::currentIsImportOldFavourates(), !c.stored.empty());
  }
}

}  // namespace
