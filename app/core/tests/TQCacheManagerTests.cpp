/*
 * Writes through the cache manager's static calls and reads the results back from archive files,
 * user defaults and working copies of shipped SQLite databases. Favourites, drafts, call records
 * and car counters depend on who is signed in, so tests store a user with signIn first and switch
 * users midway to see whose data is touched. FavouritesTest upgrades the favourites table before
 * each test, because saving needs the columns the upgrade adds. Tests that remove the database
 * file then either upgrade again or check what happens without the upgrade. Several tests write an
 * entry directly under its key to imitate data the static calls would not produce.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <tuple>
#include <nlohmann/json.hpp>

#include "app/core/session/TQAreaModel.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/AppVersion.h"
#include "app/core/storage/KZKeychain.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/records/SalesPersonModel.h"
#include "app/records/TQCarDetailInfoModel.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/records/TQFavoritesModel.h"
#include "app/records/TQFilterItemModel.h"
#include "platform/base/bundle.h"
#include "platform/base/files.h"
#include "platform/base/keyed_archive.h"
#include "platform/base/notification_center.h"
#include "platform/base/run_loop.h"
#include "platform/base/user_defaults.h"
#include "platform/device/services.h"
#include "platform/ui/image.h"
#include "tests/support/base/test_environment.h"

namespace {

using Json = base::Json;

// Saving replaces whoever was signed in before, so a second call is a change of user. The counters
// are mapped after the fixed fields, which lets a test preload values such as carsaled. A failed
// assertion here leaves the helper, not the test.
void signIn(long long userId, Json counters = Json::object()) {
  auto user = std::make_shared<UserInfoModel>();
  user->userid = userId;
  user->userkey = "key-" + std::to_string(userId);
  user->type = 1;
  user->mapJson(counters);
  ASSERT_TRUE(UserInfoModel::saveModel(user));
}

// Both ends are included: ids(1, 3) gives "1", "2", "3".
std::vector<std::string> ids(int from, int to) {
  std::vector<std::string> result;
  for (int i = from; i <= to; ++i) result.push_back(std::to_string(i));
  return result;
}

class TQCacheManagerTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // A test that stops at a failed assertion may leave its hook installed, and every later write
    // would then be refused.
    base::files::setBeforeRenameHookForTesting({});
    // The screen is process-wide: later tests get the default phone's again.
    device::Services::setProfile(device::DeviceProfile{});
  }
};

// ------------------------------------------------------------------ archived objects

TEST_F(TQCacheManagerTest, ArchivedModelsRoundTripAndNoneRemovesThem) {
  auto order = std::make_shared<TQFilterItemModel>();
  order->title = "最新发布";
  order->key = "orderby";
  order->value = "1";
  order->selected = 1;
  auto child = std::make_shared<TQFilterItemModel>();
  child->title = "不限";
  // The child makes the comparison cover nested items as well as the plain fields.
  order->items.push_back(child);
  ASSERT_TRUE(TQCacheManager::setCurrentOrderModel(order));
  auto stored = TQCacheManager::currentOrderModel();
  ASSERT_TRUE(stored);
  EXPECT_TRUE(stored->isEqualToModel(*order));

  auto detail = std::make_shared<TQCarDetailInfoModel>();
  detail->mapJson(
      Json{{"carid", 9001}, {"carname", "宝马3系"}, {"salesperson", {{"salesname", "李"}}}});
  ASSERT_TRUE(TQCacheManager::setCurrentCarDetailInfoModel(detail));
  // The sales person is a model inside the model; its name shows that archiving went down to that
  // level.
  EXPECT_EQ(TQCacheManager::currentCarDetailInfoModel()->salesPerson->salesname, "李");

  EXPECT_TRUE(TQCacheManager::setCurrentOrderModel(nullptr));
  EXPECT_FALSE(TQCacheManager::currentOrderModel());
  // Removing one entry leaves the others.
  ASSERT_TRUE(TQCacheManager::setLastRefreshUserInfoTime(base::Date{1700000000.25}));
  EXPECT_TRUE(TQCacheManager::setLastRefreshUserInfoTime(std::nullopt));
  EXPECT_FALSE(TQCacheManager::currentLastRefreshUserInfoTime());
  EXPECT_TRUE(TQCacheManager::currentCarDetailInfoModel());
}

TEST_F(TQCacheManagerTest, AnUnreadableEntryReadsAsMissing) {
  auto cache = TQCacheManager::sharedCacheManagerForApp();
  const std::string garbage = "not an archive";
  // Written under the getter's own directory and key but without archiving, so the file exists and
  // its content cannot be read back.
  ASSERT_TRUE(cache->saveCacheWithDirName("Data", "kCacheOrderModel",
                                          base::Bytes(garbage.begin(), garbage.end())));
  EXPECT_FALSE(TQCacheManager::currentOrderModel());
  ASSERT_TRUE(TQCacheManager::setSearchHistory(Json{"a"}));
  // An entry of another kind than the one asked for is no entry either.
  ASSERT_TRUE(cache->saveCacheWithDirName("Data", "kCacheFilterArray",
                                          *cache->loadCacheWithDirName("Data", "kSearchHistory")));
  EXPECT_FALSE(TQCacheManager::currentMultiFilter());
}

TEST_F(TQCacheManagerTest, AnInterruptedWriteKeepsTheStoredObject) {
  ASSERT_TRUE(TQCacheManager::saveBrowsedFavourite(ids(1, 3)));
  // Returning false stops a write just before the new file takes the place of the old one. The
  // three writes below must report the failure, and the list stored before must still read as 1 to
  // 3.
  base::files::setBeforeRenameHookForTesting([](const std::string&) { return false; });
  EXPECT_FALSE(TQCacheManager::insertFavouriteCarid("99"));
  EXPECT_FALSE(TQCacheManager::setSearchHistory(Json{"x"}));
  EXPECT_FALSE(TQCacheManager::setCurrentCarInfoEditDrafts(TQCacheManager::Drafts{}));
  base::files::setBeforeRenameHookForTesting({});
  EXPECT_EQ(TQCacheManager::currentBrowsedFavourite(), ids(1, 3));
}

TEST_F(TQCacheManagerTest, ListCapsAndTheirEdges) {
  struct Case {
    const char* name;
    // Earlier writes in the loop overwrite each other's result, so a row checks that the write
    // that goes past the cap still succeeds.
    std::function<bool()> fill;  // the last write's result
    std::function<size_t()> count;
    size_t expected;
    std::string first;
  };
  // Shared because both the row's function and the check after the loop need the list. The setter
  // receives a pointer and shortens the list in place, from 25 items to 20.
  auto historyFilter = std::make_shared<TQCacheManager::Records>();
  const Case cases[] = {
      {"have-read list keeps 150, oldest dropped",
       [] {
         bool ok = true;
         for (int i = 1; i <= 151; ++i) ok = TQCacheManager::addBuyCarListArray(std::to_string(i));
         return ok;
       },
       [] { return TQCacheManager::currentBuyCarListArray().size(); }, 150, "2"},
      {"guide list keeps 100",
       [] {
         bool ok = true;
         for (int i = 1; i <= 105; ++i)
           ok = TQCacheManager::addBuyCarListArray(std::to_string(i), 1);
         return ok;
       },
       [] { return TQCacheManager::currentBuyCarListArrayWithListType(1)->size(); }, 100, "6"},
      {"browsed favourites keep 101, newest first",
       [] {
         bool ok = true;
         for (int i = 1; i <= 102; ++i)
           ok = TQCacheManager::insertFavouriteCarid(std::to_string(i));
         return ok;
       },
       [] { return TQCacheManager::currentBrowsedFavourite()->size(); }, 101, "102"},
      {"history filter keeps 20",
       [historyFilter] {
         for (int i = 0; i < 25; ++i) {
           auto item = std::make_shared<TQFilterItemModel>();
           item->title = std::to_string(i);
           historyFilter->push_back(item);
         }
         return TQCacheManager::setCurrentHistoryFilter(historyFilter.get());
       },
       [] { return TQCacheManager::currentHistoryFilter()->size(); }, 20, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(c.fill());
    EXPECT_EQ(c.count(), c.expected);
  }
  // The lists drop from different ends. Read ids are appended: 151 ids with a cap of 150 lose "1",
  // and 105 with a cap of 100 lose "1" to "5". Browsed favourites go in at the front, so 102
  // inserts with a cap of 101 leave "102" first and "2" last.
  EXPECT_EQ(TQCacheManager::currentBuyCarListArray().front(), "2");
  EXPECT_EQ(TQCacheManager::currentBuyCarListArrayWithListType(1)->front(), "6");
  EXPECT_EQ(TQCacheManager::currentBrowsedFavourite()->front(), "102");
  EXPECT_EQ(TQCacheManager::currentBrowsedFavourite()->back(), "2");
  // The caller's list was shortened too.
  EXPECT_EQ(historyFilter->size(), 20u);
}

TEST_F(TQCacheManagerTest, HaveReadListsRefuseEmptyIdsAndUnknownTypes) {
  ASSERT_TRUE(TQCacheManager::addBuyCarListArray("7"));
  // Refused writes must leave the stored list alone, which the last check confirms by finding just
  // "7". For an unknown type the getter answers no list at all rather than an empty one.
  EXPECT_FALSE(TQCacheManager::addBuyCarListArray(""));
  EXPECT_FALSE(TQCacheManager::addBuyCarListArray("8", 2));
  EXPECT_FALSE(TQCacheManager::currentBuyCarListArrayWithListType(2));
  EXPECT_EQ(TQCacheManager::currentBuyCarListArray(), std::vector<std::string>{"7"});
}

TEST_F(TQCacheManagerTest, BrowsedFavouritesInsertOnceAndDelete) {
  // With no list stored there is nothing to delete, and the answer is false.
  EXPECT_FALSE(TQCacheManager::deleteBrowsedFavouriteCarid("1"));
  ASSERT_TRUE(TQCacheManager::insertFavouriteCarid("1"));
  ASSERT_TRUE(TQCacheManager::insertFavouriteCarid("2"));
  // A repeated insert is refused and does not move the id to the front: the order stays "2", "1".
  EXPECT_FALSE(TQCacheManager::insertFavouriteCarid("1"));
  EXPECT_TRUE(TQCacheManager::existInBrowsedFavourite("1"));
  EXPECT_EQ(TQCacheManager::currentBrowsedFavourite(), (std::vector<std::string>{"2", "1"}));
  EXPECT_TRUE(TQCacheManager::deleteBrowsedFavouriteCarid("2"));
  EXPECT_TRUE(TQCacheManager::deleteBrowsedFavouriteCarid("1"));
  // The list became empty: the entry is gone.
  EXPECT_FALSE(TQCacheManager::currentBrowsedFavourite());
}

TEST_F(TQCacheManagerTest, HistoryGettersNeverAnswerNone) {
  EXPECT_EQ(TQCacheManager::getSearchHistory(), Json::array());
  // The outer braces make a list with one object in it, so the size is 1 although the object has
  // two keys.
  ASSERT_TRUE(TQCacheManager::setSearchHistory(Json{{{"keyword", "宝马"}, {"seriesId", ""}}}));
  EXPECT_EQ(TQCacheManager::getSearchHistory().size(), 1u);
  // Null is accepted by the setter, yet the getter still answers an empty list, so callers can go
  // through the result without checking it first.
  ASSERT_TRUE(TQCacheManager::setMultiFilterHistory(nullptr));
  EXPECT_EQ(TQCacheManager::getMultiFilterHistory(), Json::array());
  EXPECT_TRUE(TQCacheManager::removeSearchHistory());
  // The first removal took the entry away, so the second has nothing to remove and says so.
  EXPECT_FALSE(TQCacheManager::removeSearchHistory());
  EXPECT_EQ(TQCacheManager::getSearchHistory(), Json::array());
}

TEST_F(TQCacheManagerTest, UserInfoOfEarlierVersionsSetsTheUserType) {
  struct Case {
    Json type;
    long long expected;
  };
  // The type may come as text or as a number: "2" and 3 are taken over. The text "5" gives 0 like
  // null does, so a readable number alone is not enough.
  const Case cases[] = {{"5", 0}, {"2", 2}, {3, 3}, {nullptr, 0}};
  for (const auto& c : cases) {
    auto user = std::make_shared<UserInfoModel>();
    user->type = c.type;
    ASSERT_TRUE(TQCacheManager::setCurrentUserInfo(user));
    EXPECT_EQ(UserInfoModel::currentUserType(), c.expected) << c.type;
    EXPECT_EQ(TQCacheManager::currentUserType(), c.expected);
  }
  // Removing the user information resets the separately kept user type as well; otherwise the 0
  // would have to come from the last row by chance.
  EXPECT_TRUE(TQCacheManager::setCurrentUserInfo(nullptr));
  EXPECT_EQ(UserInfoModel::currentUserType(), 0);
}

TEST_F(TQCacheManagerTest, CarStateCountersMove) {
  struct Case {
    int from, to;
    Json before;
    Json after;
  };
  // Leaving a state lowers its counter and entering one raises it. A counter at 0 stays there: 0
  // to 1 keeps carsaleing at 0 while carsaled goes from 2 to 3. A missing counter starts from 0,
  // as carinvalid does in the move to 5. For 4 and 6 the rows expect just the other side to
  // change.
  const Case cases[] = {
      {0, 1, {{"carsaleing", 0}, {"carsaled", 2}}, {{"carsaleing", 0}, {"carsaled", 3}}},
      {4, 1, {{"carsaleing", 5}, {"carsaled", 2}}, {{"carsaleing", 5}, {"carsaled", 3}}},
      {2, 3, {{"carchecking", 1}, {"carnotpassed", 0}}, {{"carchecking", 0}, {"carnotpassed", 1}}},
      {0, 5, {{"carsaleing", 3}}, {{"carsaleing", 2}, {"carinvalid", 1}}},
      {1, 6, {{"carsaled", 2}}, {{"carsaled", 1}}},
      // The same state on both sides moves nothing.
      {0, 0, {{"carsaleing", 0}}, {{"carsaleing", 0}}},
      {1, 1, {{"carsaled", 4}}, {{"carsaled", 4}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    signIn(77, c.before);
    TQCacheManager::reduceCarListState(c.from, c.to);
    // Loaded again from storage, so the check is on what was saved. Values are compared as
    // integers whatever form the model holds them in.
    auto user = UserInfoModel::loadModel();
    for (const auto& [key, value] : c.after.items()) {
      EXPECT_EQ(base::integerValue(user->valueForKey(key)), value.get<long long>()) << key;
    }
  }
}

TEST_F(TQCacheManagerTest, CounterMoveWithNobodySignedInSavesNothing) {
  TQCacheManager::reduceCarListState(0, 1);
  // Moving a counter must not create a user record just to hold it.
  EXPECT_FALSE(UserInfoModel::loadModel());
  EXPECT_FALSE(TQCacheManager::currentLastRefreshUserInfoTime());
}

TEST_F(TQCacheManagerTest, EvaluationAreaIsKeptInMemory) {
  auto area = std::make_shared<TQAreaModel>();
  area->pid = "110000";
  ASSERT_TRUE(TQCacheManager::setCurrentEvaluationArea(area));
  // This compares pointers: the getter hands out the very object that was set, not an equal one
  // read from the file.
  EXPECT_EQ(TQCacheManager::currentEvaluationArea(), area);
  // A file removed behind its back is not re-read in this run.
  TQCacheManager::sharedCacheManagerForApp()->clearCacheWithDirName("Data", "KCacheEvaluationArea");
  EXPECT_EQ(TQCacheManager::currentEvaluationArea(), area);
  EXPECT_TRUE(TQCacheManager::setCurrentEvaluationArea(nullptr));
  EXPECT_FALSE(TQCacheManager::currentEvaluationArea());
}

// ------------------------------------------------------------------ settings

TEST_F(TQCacheManagerTest, PushPreferences) {
  struct Case {
    const char* name;
    std::function<void()> before;
    std::function<void()> act;
    Json expected;
  };
  // Expected after the master switch "1" is turned off: every listed kind is off and the window is
  // 800 to 2200, even though the row stored 700 to 2100 first. The table has no kind "3".
  const Json allOff = {{"1", false}, {"2", false}, {"4", false}, {"5", false},     {"6", false},
                       {"7", false}, {"8", false}, {"9", false}, {"begin", "800"}, {"end", "2200"}};
  const Case cases[] = {
      {"master switch resets every kind and the window",
       [] { TQCacheManager::setPushWithBeginTime("700", "2100"); },
       [] { TQCacheManager::setPushStatus("1", false); }, allOff},
      {"one kind with nothing stored", [] {}, [] { TQCacheManager::setPushStatus("5", true); },
       Json{{"5", true}}},
      {"one kind keeps the others", [] { TQCacheManager::setPushStatus("1", false); },
       [] { TQCacheManager::setPushStatus("7", true); },
       [&] {
         Json expected = allOff;
         expected["7"] = true;
         return expected;
       }()},
      {"window keeps the switches", [] { TQCacheManager::setPushStatus("2", true); },
       [] { TQCacheManager::setPushWithBeginTime("900", "1800"); },
       Json{{"2", true}, {"begin", "900"}, {"end", "1800"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one stored entry. Without this removal the second row, which expects nothing
    // but "5", would still see what the first one wrote.
    base::UserDefaults::standardUserDefaults().removeObjectForKey("kConfigPushStatus");
    c.before();
    c.act();
    EXPECT_EQ(TQCacheManager::currentPushStatus(), c.expected);
  }
  // The older integer form shares the key: a stored dictionary reads as 0.
  EXPECT_EQ(TQCacheManager::currentPushStatusWithType(0), 0);
  // In the integer form the status comes first and the type second: status 1 is stored for type
  // 10, replacing the dictionary under the shared key.
  EXPECT_TRUE(TQCacheManager::setPushStatus(1, 10));
  EXPECT_EQ(TQCacheManager::currentPushStatusWithType(10), 1);
}

TEST_F(TQCacheManagerTest, VersionRules) {
  struct Case {
    std::string running;
    std::optional<std::string> stored;
    bool recorded;
  };
  // Parts are compared as numbers, so 4.10 is newer than 4.9. Running the stored version again is
  // recorded, but a beta must have a higher number than the stored one: "4.2 beta" over "4.2" is
  // refused and "4.3 Beta 2" is accepted. Spacing and letter case of the beta mark make no
  // difference.
  const Case cases[] = {
      {"4.2", std::nullopt, true}, {"4.2", "4.2", true},     {"4.2 beta", "4.2", false},
      {"4.3 Beta 2", "4.2", true}, {"4.10", "4.9", true},    {"4.9", "4.10", false},
      {"10.2", "9.12", true},      {"4.2beta", "4.1", true}, {"4.2beta", "4.2beta", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(storage::isRecordableVersion(c.running, c.stored), c.recorded)
        << c.running << " vs " << c.stored.value_or("(none)");
  }
}

TEST_F(TQCacheManagerTest, UpdateDateIsRecordedOnce) {
  auto cache = TQCacheManager::sharedCacheManagerForApp();
  // A stored version above the running one blocks the date, so the call with 100 leaves nothing
  // behind. Once the version is cleared, 200 is recorded, and 300 finds a date already there.
  cache->setConfigVersion("99.0");  // newer than the running version
  TQCacheManager::setUpdateAppDate(base::Date{100});
  EXPECT_FALSE(TQCacheManager::updateAppDate());
  cache->setConfigVersion(std::nullopt);
  TQCacheManager::setUpdateAppDate(base::Date{200});
  TQCacheManager::setUpdateAppDate(base::Date{300});
  EXPECT_EQ(TQCacheManager::updateAppDate(), base::Date{200});
}

TEST_F(TQCacheManagerTest, SharedKeysAndPresenceFlags) {
  TQCacheManager::setConfigFilterGuideLastViewVersion(5);
  // The value was written by the filter guide's setter and is read by the home guide's getter:
  // both use one key, so changing one changes the other.
  EXPECT_EQ(TQCacheManager::currentConfigHomeGuideLastViewVersion(), 5);
  TQCacheManager::setWalletUIShow(true);
  EXPECT_TRUE(TQCacheManager::isWalletUIShowed());
  // Switching the flag off must not leave a stored boolean: the check on the defaults below finds
  // none, in line with a flag that counts by being present.
  TQCacheManager::setWalletUIShow(false);
  EXPECT_FALSE(TQCacheManager::isWalletUIShowed());
  EXPECT_FALSE(
      base::UserDefaults::standardUserDefaults().objectForKey("isWalletUIFirstShow").is_boolean());
  TQCacheManager::setCurrentOrder("price");
  TQCacheManager::setCurrentOrder(std::nullopt);
  EXPECT_FALSE(TQCacheManager::currentOrder());
  // Set through the cache manager and read through UserInfoModel: both work on the same stored
  // type.
  TQCacheManager::setCurrentUserType(2);
  EXPECT_EQ(UserInfoModel::currentUserType(), 2);
}

// ------------------------------------------------------------------ favourites

class FavouritesTest : public TQCacheManagerTest {
 protected:
  // Saving a favourite fails on a table that has not been upgraded, so this comes before each
  // test's own steps.
  void SetUp() override { ASSERT_TRUE(TQCacheManager::upgradeFavouritesDatabase()); }

  // Both flags are set to 1 on purpose: a list that reads them back as 0 then shows that they were
  // dropped and not merely unset. State "0" is the starting state for the tests that change it.
  static TQFavoritesModel favourite(const std::string& id, const std::string& name = "朗逸") {
    TQFavoritesModel f;
    f.quoteID = id;
    f.name = name;
    f.price = "12.5";
    f.mileage = "3";
    f.isDealer = 2;
    f.isnewcar = 1;
    f.invoice = 1;
    f.collectionType = "0";
    f.collectionDate = "2016年05月04日";
    return f;
  }

  int refreshes = 0;
  // Counts refresh notifications for the whole test. The observer is declared after the counter it
  // increments and is therefore destroyed before it.
  base::ObserverToken observer = base::NotificationCenter::defaultCenter().observe(
      this, TQCacheManager::kRefreshCollectionNumNotification, nullptr,
      [this](const base::Notification&) { ++refreshes; });
};

TEST_F(FavouritesTest, TheUpgradeAddsTwoColumnsOnce) {
  KZDatabaseHelper db(*TQCacheManager::cacheDbPathForResource("Cache"));
  // SetUp has already run the upgrade, so the version is 2 here, and the second run at the end
  // must succeed although the columns exist. LIMIT 0 lets the query test the column names without
  // needing a row.
  EXPECT_EQ((*db.querryTable("PRAGMA user_version"))[0]["user_version"], "2");
  EXPECT_TRUE(db.isExistColumn("SELECT IsNewCar, Invoice FROM Favorite LIMIT 0", true));
  EXPECT_TRUE(TQCacheManager::upgradeFavouritesDatabase());
}

// Rows of two users in a table an earlier release left, at its version: upgraded, they stay, and
// a user's list is read newest first without sorting. A version this release does not know is
// left as it is.
TEST_F(FavouritesTest, TheUpgradeKeepsTheRowsOfEarlierVersionsAndLeavesUnknownOnesAlone) {
  // The prepare statements turn a fresh copy into the table of another release, version is what
  // must stand there after the upgrade, and sorts says whether listing still needs a sorting step.
  const struct Case {
    const char* name;
    const char* prepare;
    const char* version;
    bool sorts;
  } cases[] = {
      {"as first shipped", "", "2", false},
      {"version 1",
       "alter table Favorite add IsNewCar INTEGER; alter table Favorite add Invoice INTEGER; "
       "PRAGMA user_version = 1",
       "2", false},
      {"a later release's", "PRAGMA user_version = 7", "7", true},
      {"below any", "PRAGMA user_version = -1", "-1", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removing the working copy makes the next path look-up provide the shipped database again, so
    // no row of the table inherits columns or a version from the one before.
    ASSERT_TRUE(TQCacheManager::sharedCacheManagerForApp()->clearCacheWithDirName(
        KZCacheManager::kDataDir, "Cache.sqlite"));
    KZDatabaseHelper db(*TQCacheManager::cacheDbPathForResource("Cache"));
    if (*c.prepare) {
      ASSERT_TRUE(db.updataTable(c.prepare));
    }
    for (const auto& [id, user] : {std::pair{"1", 31LL}, {"2", 32LL}, {"3", 31LL}}) {
      ASSERT_TRUE(db.insertTable("INSERT INTO Favorite (ID, CollectionUserid) VALUES (?, ?)",
                                 {std::string(id), user}));
    }

    EXPECT_TRUE(TQCacheManager::upgradeFavouritesDatabase());
    EXPECT_EQ((*db.querryTable("PRAGMA user_version"))[0]["user_version"], c.version);
    // SQLite reports a separate sorting step as a temporary B-tree in its query plan. After an
    // upgrade to 2 no such step may appear; at the unknown versions 7 and -1 it is expected to
    // remain, because nothing was changed there.
    const auto plan = db.querryTable(
        "EXPLAIN QUERY PLAN SELECT Hid FROM Favorite WHERE CollectionUserid = ? ORDER BY Hid DESC",
        {31LL});
    ASSERT_TRUE(plan);
    bool sorts = false;
    for (const auto& step : *plan)
      sorts = sorts || step.value("detail", "").find("TEMP B-TREE") != std::string::npos;
    EXPECT_EQ(sorts, c.sorts);
    signIn(31);
    std::vector<std::string> listed;
    const auto list = TQCacheManager::currentFavourites();
    for (size_t row = 0; row < list.size(); ++row) listed.push_back(*list.entry(row)->quoteID);
    // The list is the same for all four versions, sorted or not: car 2 belongs to user 32 and is
    // left out, and the later of user 31's two cars comes first.
    EXPECT_EQ(listed, (std::vector<std::string>{"3", "1"}));
  }
}

TEST_F(FavouritesTest, StatementsAffectOnlyTheSignedInUsersRows) {
  struct Step {
    const char* name;
    long long user;
    std::function<bool()> act;
    int notifications;
  };
  // Both users file car 10, so a statement that looked at the car id alone would change or delete
  // the other user's row too.
  const Step steps[] = {
      {"user 1 files car 10", 1, [] { return TQCacheManager::saveCarToFavourite(favourite("10")); },
       1},
      {"user 2 files car 10", 2, [] { return TQCacheManager::saveCarToFavourite(favourite("10")); },
       1},
      {"user 2 files car 11", 2, [] { return TQCacheManager::saveCarToFavourite(favourite("11")); },
       1},
      {"user 2 marks car 10 contacted", 2,
       [] { return TQCacheManager::updateCarFromFavourite("10", Json("1")); }, 1},
      {"user 2 records an outcome for car 11", 2,
       [] {
         return TQCacheManager::updateCarFromFavourite("11", "2016年06月01日", "急售,砍价", Json(2),
                                                       "11");
       },
       1},
      {"user 1 deletes car 11 (not theirs)", 1,
       [] { return TQCacheManager::deleteCarFromFavourite("11"); }, 0},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    signIn(step.user);
    const int before = refreshes;
    // True means that the statement ran, not that it found a row: deleting a car that is not the
    // user's succeeds and sends no notification.
    EXPECT_TRUE(step.act());
    EXPECT_EQ(refreshes - before, step.notifications);
  }
  signIn(1);
  auto mine = TQCacheManager::currentFavourites();
  ASSERT_EQ(mine.size(), 1u);
  // User 2 marked their own car 10 as contacted; user 1's row for the same car must still be in
  // state "0".
  EXPECT_EQ(mine.entry(0)->collectionType, "0");
  EXPECT_TRUE(TQCacheManager::existInCollectionListWithinFavourites("10"));

  signIn(2);
  auto theirs = TQCacheManager::currentFavourites();
  ASSERT_EQ(theirs.size(), 2u);
  EXPECT_EQ(theirs.entry(0)->quoteID, "11");  // newest first
  EXPECT_EQ(theirs.entry(0)->tips, "急售,砍价");
  // The state was passed as the number 2 and reads back as the text "2".
  EXPECT_EQ(theirs.entry(0)->collectionType, "2");
  EXPECT_EQ(theirs.entry(0)->bookPrice, "11");
  EXPECT_EQ(theirs.entry(1)->collectionType, "1");
  // Both cars are among user 2's favourites, but their states are now "1" and "2". This check
  // answers true for a car still in state "0", as for user 1 above, whereas existInFavourites does
  // not look at the state.
  EXPECT_FALSE(TQCacheManager::existInCollectionListWithinFavourites("10"));
  EXPECT_FALSE(TQCacheManager::existInCollectionListWithinFavourites("11"));
  EXPECT_TRUE(TQCacheManager::deleteCarFromFavourite("11"));
  EXPECT_FALSE(TQCacheManager::existInFavourites("11"));
  EXPECT_TRUE(TQCacheManager::existInFavourites("10"));
}

// The purchase counts are counted in SQL and agree with the listed entries' states: only the
// signed-in user's rows, a row without a state counted nowhere, a changed state moved over.
TEST_F(FavouritesTest, CountsTheSignedInUsersEntriesPerStateAsTheListShowsThem) {
  for (const auto& [user, id, state] : {std::tuple{1LL, "1", "0"}, {1LL, "2", "0"}, {1LL, "3", "1"},
                                        {1LL, "4", "2"}, {2LL, "5", "1"}}) {
    signIn(user);
    auto f = favourite(id);
    f.collectionType = state;
    ASSERT_TRUE(TQCacheManager::saveCarToFavourite(f));
  }
  KZDatabaseHelper db(*TQCacheManager::cacheDbPathForResource("Cache"));
  // Inserted with plain SQL because the helper's favourites carry a state; this row leaves it
  // NULL.
  ASSERT_TRUE(db.insertTable("INSERT INTO Favorite (ID, CollectionUserid) VALUES ('6', 1)"));
  signIn(1);
  // Moves car 2 from state 0 to 1, which turns user 1's counts from 2, 1, 1, 0 into 1, 2, 1, 0.
  ASSERT_TRUE(TQCacheManager::updateCarFromFavourite("2", Json("1")));

  const struct {
    long long user;
    long long counts[4];  // states 0 to 3
  } cases[] = {{1, {1, 2, 1, 0}}, {2, {0, 1, 0, 0}}, {3, {0, 0, 0, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.user);
    signIn(c.user);
    const auto list = TQCacheManager::currentFavourites();
    for (long long state = 0; state < 4; ++state) {
      // Counted a second time from the list itself, so that the SQL count and what the screen
      // shows cannot drift apart unnoticed. The row without a state matches none of the four
      // texts.
      long long listed = 0;
      for (size_t row = 0; row < list.size(); ++row)
        listed += list.text(row, &TQFavoritesModel::collectionType) == std::to_string(state);
      EXPECT_EQ(TQCacheManager::favouritesCount(state), c.counts[state]) << state;
      EXPECT_EQ(listed, c.counts[state]) << state;
    }
  }
  signIn(1);
  ASSERT_TRUE(TQCacheManager::sharedCacheManagerForApp()->clearCacheWithDirName(
      KZCacheManager::kDataDir, "Cache.sqlite"));
  // With the file removed and no upgrade run again, the count is 0 although user 1 had entries a
  // moment ago.
  EXPECT_EQ(TQCacheManager::favouritesCount(0), 0);
}

TEST_F(FavouritesTest, FavouritesFollowTheDatabaseFileThroughAClearedCache) {
  signIn(3);
  ASSERT_TRUE(TQCacheManager::saveCarToFavourite(favourite("40")));
  // Away in the background and back: the favourites are still there.
  KZDatabaseHelper::closeKeptConnections();
  ASSERT_EQ(TQCacheManager::currentFavourites().size(), 1u);
  // The working copy removed (a new version starts from the shipped database): the next list
  // comes from the fresh copy, and what is filed next goes into it.
  ASSERT_TRUE(TQCacheManager::sharedCacheManagerForApp()->clearCacheWithDirName(
      KZCacheManager::kDataDir, "Cache.sqlite"));
  ASSERT_TRUE(TQCacheManager::upgradeFavouritesDatabase());
  EXPECT_TRUE(TQCacheManager::currentFavourites().empty());
  ASSERT_TRUE(TQCacheManager::saveCarToFavourite(favourite("41")));
  // Reads the file now at that path with its own statement. Just "41" may be there: "40" went with
  // the removed file, and a connection still holding on to that file would have taken "41" with
  // it.
  KZDatabaseHelper copy(*TQCacheManager::cacheDbPathForResource("Cache"));
  auto rows = copy.querryTable("SELECT ID FROM Favorite");
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 1u);
  EXPECT_EQ((*rows)[0]["ID"], "41");
}

// A handler runs its statements within one turn of the main loop: a sign-in or a replaced database
// file in between still counts for the next statement.
TEST_F(FavouritesTest, WithinATurnStatementsFollowTheSignedInUserAndTheDatabaseFile) {
  bool ran = false;
  // All steps run in one posted task, so the loop gets no turn between them. Anything remembered
  // from an earlier statement has to be checked against the current user and file, not just
  // dropped at the next turn.
  base::RunLoop::main().post([&] {
    signIn(1);
    ASSERT_TRUE(TQCacheManager::saveCarToFavourite(favourite("50")));
    signIn(2);
    EXPECT_TRUE(TQCacheManager::currentFavourites().empty());
    ASSERT_TRUE(TQCacheManager::saveCarToFavourite(favourite("51")));
    signIn(1);
    auto mine = TQCacheManager::currentFavourites();
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine.entry(0)->quoteID, "50");
    // The working copy replaced by the shipped one.
    ASSERT_TRUE(TQCacheManager::sharedCacheManagerForApp()->clearCacheWithDirName(
        KZCacheManager::kDataDir, "Cache.sqlite"));
    ASSERT_TRUE(TQCacheManager::upgradeFavouritesDatabase());
    EXPECT_TRUE(TQCacheManager::currentFavourites().empty());
    // Reached only if no assertion in the task returned early; otherwise the wait below fails the
    // test.
    ran = true;
  });
  ASSERT_TRUE(qvtest::runUntil([&] { return ran; }));
}

TEST_F(FavouritesTest, ReadBackFormsPriceAndMileageAndDropsTheTwoFlags) {
  signIn(5);
  auto f = favourite("20");
  f.price = "abc";
  f.mileage = "12";
  f.userName = std::nullopt;
  ASSERT_TRUE(TQCacheManager::saveCarToFavourite(f));
  auto list = TQCacheManager::currentFavourites();
  ASSERT_EQ(list.size(), 1u);
  // The stored text "abc" does not start with a number and is listed as zero with two decimals;
  // "12" gains its decimals.
  EXPECT_EQ(list.entry(0)->price, "0.00");
  EXPECT_EQ(list.entry(0)->mileage, "12.00");
  EXPECT_EQ(list.entry(0)->isnewcar, 0);
  EXPECT_EQ(list.entry(0)->invoice, 0);
  // A missing text is stored as NULL, so it reads back missing rather than as a "(null)" text.
  EXPECT_FALSE(list.entry(0)->userName);
  // The row's own mapping leaves a NULL column out altogether, so not even the key is there.
  EXPECT_FALSE(TQCacheManager::existInFavourites("20")->contains("UserName"));
}

// The list reads every column as the row's generic mapping does, with price and mileage as "%.2f"
// writes the number at their start, and a number field as the integer its column holds.
TEST_F(FavouritesTest, ListedEntriesMatchTheirRowsColumnByColumn) {
  signIn(8);
  // Rounding follows the binary value: 0.125 is an exact half and goes to the even 0.12, while
  // 2.675 is stored slightly below and gives 2.67. Reading stops where the number ends, so "1.2.3"
  // counts as 1.2. The last entry shows the precision limit: the nearest double to .7 at that size
  // is .75.
  const struct {
    const char* stored;
    const char* listed;
  } numbers[] = {{"9.80", "9.80"},  {"0.125", "0.12"},   {"2.675", "2.67"},   {"-0.004", "-0.00"},
                 {"1e3", "1000.00"}, {" 7.5万", "7.50"}, {"", "0.00"},        {"12345678.999", "12345679.00"},
                 // Texts that are nearly their own "%.2f", and those just past that.
                 {"3.2", "3.20"}, {"12", "12.00"}, {"-0", "-0.00"}, {"-12.5", "-12.50"},
                 {"007.5", "7.50"}, {"5.", "5.00"}, {"+3.5", "3.50"}, {"1.2.3", "1.20"},
                 {"123456789012345", "123456789012345.00"},
                 {"1234567890123456.7", "1234567890123456.75"}};
  for (size_t i = 0; i < std::size(numbers); ++i) {
    auto f = favourite(std::to_string(60 + i), "宝马3系 2016款");
    f.price = numbers[i].stored;
    // Mileage takes the table from its end, so price and mileage differ in each row and a mix-up
    // of the two columns would show: the first car has price "9.80" and mileage
    // "1234567890123456.7".
    f.mileage = numbers[std::size(numbers) - 1 - i].stored;
    f.image = "https://img.example.com/car/" + std::to_string(i) + ".jpg";
    f.seriesId = 164;
    // Integer columns are read as integers and written as text here: signs and extremes.
    const long long levels[] = {2, -7, 0, std::numeric_limits<long long>::max(),
                                std::numeric_limits<long long>::min()};
    f.levelId = levels[i % std::size(levels)];
    f.hasCard = 1;
    f.completeSale = 0;
    f.userid = 42;
    f.registrationDate = "2016-05";
    f.publishDate = "2017-03-01";
    f.tips = "急售";
    f.seriesName = "3系";
    f.userType = "1";
    f.userPhone = "13800000000";
    f.userLocation = "北京";
    f.userName = "张三";
    f.bookPrice = "9";
    ASSERT_TRUE(TQCacheManager::saveCarToFavourite(f));
  }
  const auto list = TQCacheManager::currentFavourites();
  ASSERT_EQ(list.size(), std::size(numbers));
  for (size_t i = 0; i < list.size(); ++i) {
    // Turns a list position into the index at which the car was filed: with 18 cars, position 0 is
    // index 17, the last one saved.
    const size_t filed = list.size() - 1 - i;  // newest first
    SCOPED_TRACE(numbers[filed].stored);
    const auto entry = list.entry(i);
    // The expected record comes from the row's generic mapping, read by a separate query. Price
    // and mileage are then replaced by their formatted texts, mileage again counted from the
    // table's end.
    auto expected = TQFavoritesModel::initWithJson(*TQCacheManager::existInFavourites(*entry->quoteID));
    expected.price = numbers[filed].listed;
    expected.mileage = numbers[list.size() - 1 - filed].listed;
    for (auto field : {&TQFavoritesModel::seriesId, &TQFavoritesModel::levelId,
                       &TQFavoritesModel::hasCard, &TQFavoritesModel::completeSale,
                       &TQFavoritesModel::userid, &TQFavoritesModel::isDealer}) {
      // The list gives these fields as integers, so the mapping's values are brought to the same
      // form before the comparison.
      expected.*field = base::integerValue(expected.*field);
    }
    EXPECT_TRUE(entry->isEqualToModel(expected))
        << entry->dictionary().dump() << "\n" << expected.dictionary().dump();
    EXPECT_EQ(entry->seriesId, 164);
    EXPECT_TRUE(entry->hid);
    // What screens filter and group by without a record is what the record holds.
    for (auto field : {&TQFavoritesModel::hid, &TQFavoritesModel::quoteID, &TQFavoritesModel::name,
                       &TQFavoritesModel::price, &TQFavoritesModel::image, &TQFavoritesModel::mileage,
                       &TQFavoritesModel::registrationDate, &TQFavoritesModel::publishDate,
                       &TQFavoritesModel::collectionDate, &TQFavoritesModel::tips,
                       &TQFavoritesModel::collectionType, &TQFavoritesModel::seriesName,
                       &TQFavoritesModel::userType, &TQFavoritesModel::userPhone,
                       &TQFavoritesModel::userLocation, &TQFavoritesModel::userName,
                       &TQFavoritesModel::bookPrice}) {
      EXPECT_EQ(list.text(i, field), (*entry).*field);
    }
  }
}

// Texts are copied into the list by pieces of fixed size that overlap: every length comes back
// whole and in order, the empty one as empty rather than missing.
TEST_F(FavouritesTest, TextsOfEveryLengthListUnchanged) {
  signIn(14);
  const std::string letters = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (size_t length = 0; length <= 40; ++length) {
    auto f = favourite(std::to_string(length), letters.substr(0, length));
    // The name takes the first letters and the tips the last ones, so the two texts differ at the
    // same length and swapped columns would be noticed. At length 0 the start equals the size of
    // the 62 letters, which substr allows and answers with an empty text.
    f.tips = letters.substr(letters.size() - length);
    ASSERT_TRUE(TQCacheManager::saveCarToFavourite(f));
  }
  const auto list = TQCacheManager::currentFavourites();
  ASSERT_EQ(list.size(), 41u);
  for (size_t row = 0; row < list.size(); ++row) {
    // Lengths were filed from 0 to 40, so position 0 holds length 40 and position 40 the empty
    // text.
    const size_t length = 40 - row;  // newest first
    SCOPED_TRACE(length);
    EXPECT_EQ(list.text(row, &TQFavoritesModel::name), letters.substr(0, length));
    EXPECT_EQ(list.entry(row)->tips, letters.substr(letters.size() - length));
  }
}

// A number field takes an integer its column holds as a number, and anything else as the text
// the row's mapping gives.
TEST_F(FavouritesTest, NumberFieldsKeepWhatTheirColumnHolds) {
  signIn(12);
  const struct {
    // The quotes belong to the value: 164 and '164' are a number and a text in SQL, and the column
    // turns both into the integer 164. 1.5 is a number too but not an integer, so it is listed as
    // text.
    const char* stored;  // SQL of the SeriesId column's value
    Json listed;
  } cases[] = {{"164", 164},
               {"'164'", 164},  // the column's integer affinity makes it a number
               {"-9223372036854775808", std::numeric_limits<long long>::min()},
               {"'abc'", "abc"},
               {"''", ""},
               {"1.5", "1.5"},
               {"NULL", Json()}};
  KZDatabaseHelper db(*TQCacheManager::cacheDbPathForResource("Cache"));
  for (size_t i = 0; i < std::size(cases); ++i) {
    // The value is written into the statement as a literal so that SQLite sees exactly the type
    // shown in the table; a bound value would bring the type of its C++ argument instead.
    ASSERT_TRUE(db.insertTable(std::string("INSERT INTO Favorite (ID, SeriesId, CollectionUserid) "
                                           "VALUES (?, ") + cases[i].stored + ", 12)",
                               {std::to_string(i)}));
  }
  const auto list = TQCacheManager::currentFavourites();
  ASSERT_EQ(list.size(), std::size(cases));
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& c = cases[list.size() - 1 - i];  // newest first
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(list.entry(i)->seriesId, c.listed);
  }
}

TEST_F(FavouritesTest, QuotesAndStatementTextRoundTripUnchanged) {
  signIn(6);
  const std::string name = "O'Neil \"特价\" 车";
  const std::string id = "30'; DROP TABLE Favorite; --";
  // A text joined into the SQL would end at its own quote and the rest would be read as a
  // statement. Id, name, tips and price must come back letter for letter, and the table must still
  // be there to list them.
  ASSERT_TRUE(TQCacheManager::saveCarToFavourite(favourite(id, name)));
  ASSERT_TRUE(TQCacheManager::updateCarFromFavourite(id, "今天", "'; DROP TABLE Favorite; --",
                                                     Json(1), "1'2"));
  auto list = TQCacheManager::currentFavourites();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list.entry(0)->quoteID, id);
  EXPECT_EQ(list.entry(0)->name, name);
  EXPECT_EQ(list.entry(0)->tips, "'; DROP TABLE Favorite; --");
  EXPECT_EQ(list.entry(0)->bookPrice, "1'2");
}

TEST_F(FavouritesTest, WithoutTheUpgradeTheInsertFailsButStillNotifies) {
  // Undoes what SetUp did: the next statement meets a fresh copy of the shipped table, without the
  // columns the upgrade adds.
  ASSERT_TRUE(
      TQCacheManager::sharedCacheManagerForApp()->clearCacheWithDirName("Data", "Cache.sqlite"));
  const int before = refreshes;
  EXPECT_FALSE(TQCacheManager::saveCarToFavourite(favourite("40")));
  // Observers are told even though nothing was stored, so a notification is no proof that the save
  // worked.
  EXPECT_EQ(refreshes - before, 1);
  EXPECT_TRUE(TQCacheManager::currentFavourites().empty());
}

// ------------------------------------------------------------------ drafts

std::shared_ptr<TQCarInfoEditModel> draft(double carid, const std::string& vincode = "") {
  auto d = std::make_shared<TQCarInfoEditModel>();
  d->carid = carid;
  // An empty argument leaves the field unset instead of storing an empty text.
  if (!vincode.empty()) d->vincode = vincode;
  return d;
}

// Keeps the order of the drafts, so comparisons check the sequence as well as the content.
std::vector<double> draftIds(const TQCacheManager::Drafts& drafts) {
  std::vector<double> result;
  for (const auto& d : drafts) result.push_back(base::doubleValue(d->carid));
  return result;
}

TEST_F(TQCacheManagerTest, DraftsOfTheDeviceAndOfTheUser) {
  // The value "1" marks the conversion for the web form as done, so the reads below return the
  // drafts without converting them.
  base::UserDefaults::standardUserDefaults().setString(std::string("1"),
                                                       "carInfoEditDraftsShouldExchange");
  // Nobody signed in: the device's entry.
  ASSERT_TRUE(TQCacheManager::setCurrentCarInfoEditDrafts(
      TQCacheManager::Drafts{draft(-1.5), draft(-2.25)}));
  EXPECT_EQ(draftIds(TQCacheManager::currentCarInfoEditDrafts()),
            (std::vector<double>{-1.5, -2.25}));

  signIn(8);
  // Written directly under the user's key, because saving through the manager would not leave the
  // device's entry as it is. The test needs both entries filled at once.
  ASSERT_TRUE(TQCacheManager::sharedCacheManagerForApp()->saveCacheWithDirName(
      "Data", "kCacheCarInfoEditDrafts-8",
      base::archivedData(Json::array({draft(-3.0)->dictionary()}))));
  // The user's drafts, then the device's.
  auto drafts = TQCacheManager::currentCarInfoEditDrafts();
  EXPECT_EQ(draftIds(drafts), (std::vector<double>{-3.0, -1.5, -2.25}));

  // The user deletes a device draft and writes: it does not come back, and nothing shows twice.
  drafts.erase(drafts.begin() + 1);
  // The list without -1.5 is saved while user 8 is signed in. If the write touched the user's
  // entry alone, the device's entry would bring -1.5 back and show -2.25 a second time.
  ASSERT_TRUE(TQCacheManager::setCurrentCarInfoEditDrafts(drafts));
  EXPECT_EQ(draftIds(TQCacheManager::currentCarInfoEditDrafts()),
            (std::vector<double>{-3.0, -2.25}));

  // None removes only the current owner's entry.
  ASSERT_TRUE(TQCacheManager::setCurrentCarInfoEditDrafts(std::nullopt));
  // Empty for both owners: the earlier write had left nothing in the device's entry that could
  // show up now.
  EXPECT_TRUE(TQCacheManager::currentCarInfoEditDrafts().empty());
}

TEST_F(TQCacheManagerTest, DraftsReadTwiceNeverRepeatACar) {
  base::UserDefaults::standardUserDefaults().setString(std::string("1"),
                                                       "carInfoEditDraftsShouldExchange");
  ASSERT_TRUE(TQCacheManager::setCurrentCarInfoEditDrafts(TQCacheManager::Drafts{draft(-1.5)}));
  signIn(9);
  // The same car in both entries (as a user entry written by another version might hold it).
  ASSERT_TRUE(TQCacheManager::sharedCacheManagerForApp()->saveCacheWithDirName(
      "Data", "kCacheCarInfoEditDrafts-9",
      base::archivedData(Json::array({draft(-1.5, "VIN")->dictionary()}))));
  // Both entries hold car -1.5, but the user's copy alone has a vincode, which reveals which of
  // the two survived.
  auto drafts = TQCacheManager::currentCarInfoEditDrafts();
  ASSERT_EQ(drafts.size(), 1u);
  EXPECT_EQ(drafts[0]->vincode, "VIN");  // the user's copy wins
}

TEST_F(TQCacheManagerTest, DraftsOfTheDeviceAreNeverMergedAmongThemselves) {
  base::UserDefaults::standardUserDefaults().setString(std::string("1"),
                                                       "carInfoEditDraftsShouldExchange");
  auto withoutId = std::make_shared<TQCarInfoEditModel>();
  withoutId->vincode = "NOID";
  // Two device drafts share the id -2 and a third has no id. Duplicates are looked for between the
  // user's entry and the device's, not within the device's.
  ASSERT_TRUE(TQCacheManager::setCurrentCarInfoEditDrafts(
      TQCacheManager::Drafts{draft(-2, "A"), draft(-2, "B"), withoutId}));
  signIn(9);
  auto emptyUser = std::make_shared<TQCarInfoEditModel>();
  ASSERT_TRUE(TQCacheManager::sharedCacheManagerForApp()->saveCacheWithDirName(
      "Data", "kCacheCarInfoEditDrafts-9",
      base::archivedData(Json::array({emptyUser->dictionary()}))));
  // One user draft and three device drafts. The user's draft and one of the device's both lack an
  // id, and two missing ids do not count as the same car.
  EXPECT_EQ(TQCacheManager::currentCarInfoEditDrafts().size(), 4u);
}

TEST_F(TQCacheManagerTest, FirstReadConvertsDraftsForTheWebFormOnce) {
  auto withWarranty = draft(-10.5, "LSVAA4182E2123456");
  withWarranty->isExtendedrepair = 1;
  withWarranty->bookprice = 12.8;
  withWarranty->salesPerson = std::make_shared<SalesPersonModel>();
  withWarranty->salesPerson->salesid = 321;
  auto plain = draft(-11.0);
  plain->usercomment = "车况好";
  // Drafts of an earlier version, under the device identifier: archived models.
  const std::string device = "00112233445566778899aabbccddeeff00112233";
  // Nobody is signed in, so the drafts are looked up under a key that ends in the device
  // identifier from the keychain. It has to be saved first for the entry below to be found.
  ASSERT_TRUE(KZKeychain("KZAppUDID").save(device));
  ASSERT_TRUE(TQCacheManager::sharedCacheManagerForApp()->saveCacheWithDirName(
      "Data", "kCacheCarInfoEditDrafts-" + device,
      base::archivedData(TQCacheManager::Drafts{withWarranty, plain})));

  auto drafts = TQCacheManager::currentCarInfoEditDrafts();
  ASSERT_EQ(drafts.size(), 2u);
  // Each field that is set becomes one key and value pair, some under another name:
  // isExtendedrepair turns into iswarranty, and salesid comes from the nested sales person. Unset
  // fields give no pair, so the second draft has usercomment alone.
  EXPECT_EQ(drafts[0]->extension, (Json{{{"key", "vincode"}, {"value", "LSVAA4182E2123456"}},
                                        {{"key", "iswarranty"}, {"value", 1}},
                                        {{"key", "bookprice"}, {"value", 12.8}},
                                        {{"key", "salesid"}, {"value", 321}}}));
  EXPECT_EQ(drafts[1]->extension, (Json{{{"key", "usercomment"}, {"value", "车况好"}}}));
  EXPECT_EQ(
      base::UserDefaults::standardUserDefaults().stringForKey("carInfoEditDraftsShouldExchange"),
      "1");

  // Written back in the dictionary form; a later read converts nothing again.
  drafts[1]->extension = Json::array();
  // The second draft still has its usercomment. Converting it once more would fill the emptied
  // list again, so an empty list after this write shows that the conversion did not run twice.
  ASSERT_TRUE(TQCacheManager::setCurrentCarInfoEditDrafts(drafts));
  EXPECT_EQ(TQCacheManager::currentCarInfoEditDrafts()[1]->extension, Json::array());
}

// ------------------------------------------------------------------ call records and lead states

TEST_F(TQCacheManagerTest, CallsAreFiledByDealerAndNumber) {
  signIn(1);
  TQCacheManager::addCurrentCallRecordWithPhoneNum("13800000000", Json(501), 1);
  qvtest::advance(60);
  TQCacheManager::addCurrentCallRecordWithPhoneNum("13800000000", Json(502), 2);
  // Neither a call without a number nor one without an offer id is filed: dealer 1 still has a
  // single contact below.
  TQCacheManager::addCurrentCallRecordWithPhoneNum("", Json(503), 2);
  TQCacheManager::addCurrentCallRecordWithPhoneNum("139", Json(), 2);
  signIn(2);
  TQCacheManager::addCurrentCallRecordWithPhoneNum("13800000000", Json(601), 0);

  auto records = *TQCacheManager::currentCallRecord();
  ASSERT_EQ(records.size(), 2u);
  const Json& first = records[0]["contacts"];
  ASSERT_EQ(first.size(), 1u);
  // Two calls to one number make one contact with two call times, while the offer id and its
  // status are those of the later call, 502 and 2. User 2's call to the same number goes into a
  // record of its own.
  EXPECT_EQ(first[0]["calltimes"].size(), 2u);
  EXPECT_EQ(first[0]["carofferid"], 502);
  EXPECT_EQ(first[0]["carofferstatus"], 2);
  EXPECT_EQ(records[1]["dealerid"], 2);
}

TEST_F(TQCacheManagerTest, DeletingUploadedCallsKeepsCallsMadeDuringTheUpload) {
  signIn(1);
  TQCacheManager::addCurrentCallRecordWithPhoneNum("13800000000", Json(501), 1);
  const Json uploaded = *TQCacheManager::currentCallRecord();
  // While the upload runs: another call to the same number and a call to a new one.
  qvtest::advance(30);
  // The clock has moved by 30 seconds, so this call has a different time from the uploaded one and
  // can be told apart when that one is deleted.
  TQCacheManager::addCurrentCallRecordWithPhoneNum("13800000000", Json(502), 1);
  TQCacheManager::addCurrentCallRecordWithPhoneNum("13900000000", Json(503), 1);

  TQCacheManager::deleteCallRecord(uploaded);
  auto left = *TQCacheManager::currentCallRecord();
  ASSERT_EQ(left.size(), 1u);
  ASSERT_EQ(left[0]["contacts"].size(), 2u);
  // Deleting goes by call time, not by contact: the number had two calls, the uploaded one is gone
  // and the newer one stays.
  EXPECT_EQ(left[0]["contacts"][0]["calltimes"].size(), 1u);
  EXPECT_NE(left[0]["contacts"][0]["calltimes"][0], uploaded[0]["contacts"][0]["calltimes"][0]);

  TQCacheManager::deleteCallRecord(left);
  // With the last call deleted the whole entry is gone, and the getter answers no value instead of
  // an empty list.
  EXPECT_FALSE(TQCacheManager::currentCallRecord());
}

TEST_F(TQCacheManagerTest, LeadStateQueue) {
  signIn(3);
  const Json withOffers = {{"mobile", "138"}, {"state", 2}, {"offerids", {7, 8}}};
  const Json withoutOffers = {{"mobile", "138"}, {"state", 2}};
  TQCacheManager::addSalesLeadsState(withOffers);
  TQCacheManager::addSalesLeadsState(withoutOffers);
  TQCacheManager::addSalesLeadsState(withoutOffers);  // the same change twice is kept once
  ASSERT_EQ(TQCacheManager::currentSalesLeadsState()->size(), 2u);
  // The dealer id was not in the change passed in; it was added from the signed-in user.
  EXPECT_EQ((*TQCacheManager::currentSalesLeadsState())[0]["dealerid"], 3);

  // Null stands for a change without offers and matches that entry alone, although the other one
  // has the same number and state.
  TQCacheManager::deleteSalesLeadsStateWithMobile("138", 2, nullptr);
  auto queue = *TQCacheManager::currentSalesLeadsState();
  ASSERT_EQ(queue.size(), 1u);
  EXPECT_EQ(queue[0]["offerids"], (Json{7, 8}));
  // The offers must match as a whole: {7} does not remove the entry for {7, 8}, not even in part.
  TQCacheManager::deleteSalesLeadsStateWithMobile("138", 2, Json{7});
  EXPECT_EQ(TQCacheManager::currentSalesLeadsState()->size(), 1u);
  TQCacheManager::deleteSalesLeadsStateWithMobile("138", 2, Json{7, 8});
  // Unlike the call records, an emptied queue is still stored, as an empty list.
  EXPECT_TRUE(TQCacheManager::currentSalesLeadsState()->empty());
}

// ------------------------------------------------------------------ images and shipped databases

TEST_F(TQCacheManagerTest, ImageNamesMayBeNone) {
  EXPECT_FALSE(TQCacheManager::deleteImageWhitName(std::nullopt));
  EXPECT_FALSE(TQCacheManager::replaceImageName(std::nullopt, std::string("x")));
  // Three bytes are no complete picture; saving takes them as they are.
  const base::Bytes jpeg{0xff, 0xd8, 0xff};
  ASSERT_TRUE(TQCacheManager::saveImageWhitName("photo-1", jpeg));
  // The new name is an address with slashes in it and must work for look-up and deletion like a
  // plain name.
  EXPECT_TRUE(
      TQCacheManager::replaceImageName(std::string("photo-1"), std::string("https://img/1.jpg")));
  EXPECT_TRUE(TQCacheManager::isExistsImage("https://img/1.jpg"));
  EXPECT_TRUE(TQCacheManager::deleteImageWhitName(std::string("https://img/1.jpg")));
  EXPECT_FALSE(TQCacheManager::deleteImageWhitName(std::string("https://img/1.jpg")));
}

TEST_F(TQCacheManagerTest, NoTagImagesAreStoredBeforeTheyCanBeDrawn) {
  TQCacheManager::createCarListIcons();
  EXPECT_FALSE(TQCacheManager::getCarListIcons());
}

TEST_F(TQCacheManagerTest, CatalogueLookupAfterAVersionChange) {
  auto path = TQCacheManager::cacheConfigDbPathForResource("Cars");
  ASSERT_TRUE(path);
  // The added brand lives in the working copy alone, which makes it a marker for whether a look-up
  // reads that copy or a fresh one.
  ASSERT_TRUE(KZDatabaseHelper(*path).insertTable(
      "INSERT INTO CarBrand (BrandId, Name) VALUES (?, ?)", {900LL, std::string("新品牌")}));
  EXPECT_EQ((*TQCacheManager::selectFrome("CarBrand", "BrandId", "900"))[0]["Name"], "新品牌");
  // An empty id gives no result at all, while an id that matches nothing gives an empty list, as
  // after the file is removed below.
  EXPECT_FALSE(TQCacheManager::selectFrome("CarBrand", "BrandId", ""));
  // The version change removes the copy; the next look-up sees the shipped catalogue again.
  ASSERT_TRUE(
      TQCacheManager::sharedCacheManagerForApp()->clearCacheWithDirName("Config", "Cars.sqlite"));
  EXPECT_TRUE(TQCacheManager::selectFrome("CarBrand", "BrandId", "900")->empty());
  // A shipped row is still found, so the empty answer above means a missing brand and not a
  // database that failed to open.
  EXPECT_EQ((*TQCacheManager::selectFrome("CarSpec", "SpecId", "11204"))[0]["Name"],
            "2016款 1.6L 自动舒适版");
}

}  // namespace
