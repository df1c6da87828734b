/*
 * Exercises KZDatabaseHelper against real SQLite files in the test sandbox, checking results
 * through the helper's own calls and the files it leaves on disk. The fixture writes a People
 * table to a file, and the tests reach that table by building helpers on the same path. Most calls
 * open and close a connection by themselves; passing false as the last argument leaves that to
 * openOrCreateDatabase and closeDatabase. Helpers from keptOpen hold their connection between
 * calls. The bundle tests skip the fixture and look databases up by name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/core/storage/KZDatabaseHelper.h"
#include "platform/base/bundle.h"
#include "platform/base/files.h"
#include "tests/support/base/test_environment.h"

namespace {

class KZDatabaseHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = qvtest::sandboxRoot() + "/people.sqlite";
    KZDatabaseHelper helper(path_);
    // There is no IF NOT EXISTS, so this passes only while the sandbox holds no People table from
    // an earlier test. A fatal failure here keeps the test body from running.
    ASSERT_TRUE(helper.createTable("CREATE TABLE People (Id INTEGER, Name TEXT, Note TEXT)"));
  }
  std::string path_;
};

TEST_F(KZDatabaseHelperTest, QueryLeavesNullColumnsOutAndNamesAliases) {
  KZDatabaseHelper helper(path_);
  // The third parameter, an empty pair of braces, stands for NULL and goes into Note.
  ASSERT_TRUE(
      helper.insertTable("INSERT INTO People VALUES (?, ?, ?)", {1LL, std::string("甲"), {}}));
  auto rows = helper.querryTable("SELECT Id AS pid, Name, Note FROM People");
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 1u);
  // The whole row is compared, so the NULL Note must have no key at all, and the integer 1 comes
  // back as the text "1" under its alias pid. Code reading a row has to test for the key, not for
  // a null value.
  EXPECT_EQ((*rows)[0], (base::Json{{"pid", "1"}, {"Name", "甲"}}));
}

TEST_F(KZDatabaseHelperTest, NoMatchGivesEmptyListAndBadStatementGivesNothing) {
  KZDatabaseHelper helper(path_);
  auto none = helper.querryTable("SELECT * FROM People WHERE Id = ?", {42LL});
  // An engaged but empty result means the query ran and matched nothing; a failed query gives a
  // disengaged one. Callers need both checks to tell the cases apart.
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
  EXPECT_FALSE(helper.querryTable("SELEC * FROM People"));
  EXPECT_FALSE(helper.querryTable("SELECT * FROM Missing"));
  // A statement whose parameters are not all given is refused rather than run with NULLs.
  EXPECT_FALSE(helper.updataTable("UPDATE People SET Name = ? WHERE Id = ?", {std::string("x")}));
}

TEST_F(KZDatabaseHelperTest, BoundTextsRoundTripUnchanged) {
  // Spliced into the SQL, the first single quote would end the literal early and change the
  // statement. As a bound value it has to survive both the insert and the comparison in the WHERE
  // clause.
  const std::string hostile = "O'Brien \"quoted\" '; DROP TABLE People; --";
  KZDatabaseHelper helper(path_);
  ASSERT_TRUE(helper.insertTable("INSERT INTO People (Id, Name) VALUES (?, ?)", {7LL, hostile}));
  auto rows = helper.querryTable("SELECT Name FROM People WHERE Name = ?", {hostile});
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 1u);
  EXPECT_EQ((*rows)[0]["Name"], hostile);
}

// Commits free no file (the journal stays, emptied), and what they wrote stays committed for the
// next connection, which finds no journal to roll back.
TEST_F(KZDatabaseHelperTest, CommitsKeepTheirJournalAndWhatTheyWrote) {
  for (long long id : {1LL, 2LL}) {
    // Built anew on each pass, so the second insert goes through a new helper and meets the
    // journal file left by the first.
    KZDatabaseHelper helper(path_);
    ASSERT_TRUE(helper.insertTable("INSERT INTO People (Id) VALUES (?)", {id}));
    EXPECT_TRUE(std::filesystem::exists(path_ + "-journal"));
  }
  // The temporary helper is gone at the end of this statement, so the rows must own their data.
  auto rows = KZDatabaseHelper(path_).querryTable("SELECT Id FROM People ORDER BY Id");
  ASSERT_TRUE(rows);
  EXPECT_EQ(rows->size(), 2u);
}

TEST_F(KZDatabaseHelperTest, WritesWithoutOpenAndCloseNeedTheCallersConnection) {
  KZDatabaseHelper helper(path_);
  // With no connection open, the false argument makes the insert fail instead of opening one
  // itself.
  EXPECT_FALSE(helper.insertTable("INSERT INTO People (Id) VALUES (1)", {}, false));
  EXPECT_FALSE(helper.beginTransaction());

  ASSERT_TRUE(helper.openOrCreateDatabase());
  ASSERT_TRUE(helper.beginTransaction());
  EXPECT_TRUE(helper.insertTable("INSERT INTO People (Id) VALUES (?)", {2LL}, false));
  // A failed statement inside the transaction does not end it: the rollback below still has
  // something to undo and succeeds.
  EXPECT_FALSE(helper.insertTable("INSERT INTO Nowhere (Id) VALUES (3)", {}, false));
  EXPECT_TRUE(helper.rollbackTransaction());
  helper.closeDatabase();
  // Empty because Id 1 was refused, Id 2 was rolled back and Id 3 had no table. The query opens
  // its own connection, the caller's having been closed.
  EXPECT_TRUE(helper.querryTable("SELECT * FROM People")->empty());

  ASSERT_TRUE(helper.openOrCreateDatabase());
  ASSERT_TRUE(helper.beginTransaction());
  EXPECT_TRUE(helper.insertTable("INSERT INTO People (Id) VALUES (?)", {4LL}, false));
  EXPECT_TRUE(helper.commitTransaction());
  helper.closeDatabase();
  // The one row is Id 4, read over a new connection after the commit.
  EXPECT_EQ(helper.querryTable("SELECT * FROM People")->size(), 1u);
}

TEST_F(KZDatabaseHelperTest, ProbeOfAColumnTellsWhetherItExists) {
  KZDatabaseHelper helper(path_);
  // LIMIT 0 yields no rows and the table is empty anyway, so the answer depends on whether the
  // statement is valid, not on data found.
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
  // The same text through querryTable gives no result at all: the two rows of the first statement
  // are dropped when the second fails.
  EXPECT_FALSE(helper.querryTable("SELECT Id FROM People; SELECT * FROM Missing"));
}

TEST_F(KZDatabaseHelperTest, OpeningAMissingFileCreatesAnEmptyDatabase) {
  const std::string fresh = qvtest::sandboxRoot() + "/fresh.sqlite";
  KZDatabaseHelper helper(fresh);
  // The query fails for want of the table, yet opening the connection has already created the
  // file.
  EXPECT_FALSE(helper.querryTable("SELECT * FROM Anything"));
  EXPECT_TRUE(std::filesystem::exists(fresh));

  // Missing parent folders are not created, so the open fails, and so does a query that needs no
  // table.
  KZDatabaseHelper nowhere(qvtest::sandboxRoot() + "/no/such/folder/x.sqlite");
  EXPECT_FALSE(nowhere.openOrCreateDatabase());
  EXPECT_FALSE(nowhere.querryTable("SELECT 1"));
}

// The kept helper's connection stays open, so its statements are prepared once and reused.
TEST_F(KZDatabaseHelperTest, KeptStatementsAnswerForTheirOwnTextAndBindings) {
  auto& kept = KZDatabaseHelper::keptOpen(path_);
  struct Case {
    const char* sql;
    KZDatabaseHelper::Params params;
    std::vector<std::string> expected;  // one column's values, or {"ok"} for a write
  };
  // Texts of equal length and shape, a text run again with other values, and a NULL after a text.
  const Case cases[] = {
      {"INSERT INTO People VALUES (?, ?, ?)", {1LL, std::string("甲"), std::string("n1")}, {"ok"}},
      {"INSERT INTO People VALUES (?, ?, ?)", {2LL, std::string("乙"), {}}, {"ok"}},
      {"SELECT Name FROM People WHERE Id = ?", {1LL}, {"甲"}},
      {"SELECT Note FROM People WHERE Id = ?", {1LL}, {"n1"}},
      {"SELECT Name FROM People WHERE Id = ?", {2LL}, {"乙"}},
      {"SELECT Note FROM People WHERE Id = ?", {2LL}, {}},
      {"SELECT Name FROM People WHERE Id = ?", {3LL}, {}},
      {"SELECT Name FROM People ORDER BY Id DESC", {}, {"乙", "甲"}},
  };
  // The cases run in order over one table and build on each other: the two inserts supply the rows
  // that the selects read.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    // The single value "ok" marks a write, so no select in the table may expect exactly that
    // value.
    if (c.expected == std::vector<std::string>{"ok"}) {
      EXPECT_TRUE(kept.insertTable(c.sql, c.params));
      continue;
    }
    auto rows = kept.querryTable(c.sql, c.params);
    ASSERT_TRUE(rows);
    std::vector<std::string> values;
    for (const auto& row : *rows) {
      // NULL columns have no key and add nothing here. Id 2 with its NULL Note and Id 3 with no
      // row therefore both end as an empty list.
      for (const auto& [column, value] : row.items()) values.push_back(value.get<std::string>());
    }
    EXPECT_EQ(values, c.expected);
  }
}

TEST_F(KZDatabaseHelperTest, AKeptStatementRunsAgainAfterItFailed) {
  auto& kept = KZDatabaseHelper::keptOpen(path_);
  ASSERT_TRUE(kept.createTable("CREATE UNIQUE INDEX PeopleId ON People (Id)"));
  // One string serves all four inserts, so each run after the first meets the statement kept from
  // the one before.
  const std::string insert = "INSERT INTO People (Id, Name) VALUES (?, ?)";
  EXPECT_TRUE(kept.insertTable(insert, {1LL, std::string("甲")}));
  // Breaks the unique index, so it fails while running; the next insert fails for its missing
  // value instead. The statement must recover from both kinds of failure.
  EXPECT_FALSE(kept.insertTable(insert, {1LL, std::string("重复")}));
  EXPECT_FALSE(kept.insertTable(insert, {2LL}));  // too few values
  EXPECT_TRUE(kept.insertTable(insert, {2LL, std::string("乙")}));
  // The failures left no lock behind: another connection writes, and the kept one sees it.
  KZDatabaseHelper other(path_);
  ASSERT_TRUE(
      other.updataTable("UPDATE People SET Name = ? WHERE Id = ?", {std::string("丙"), 2LL}));
  const std::string select = "SELECT * FROM People WHERE Id = ?";
  auto rows = kept.querryTable(select, {2LL});
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 1u);
  EXPECT_EQ((*rows)[0]["Name"], "丙");
  EXPECT_FALSE((*rows)[0].contains("Age"));
  // A column another connection adds shows in the kept statement's next rows.
  ASSERT_TRUE(other.updataTable("ALTER TABLE People ADD Age INTEGER DEFAULT 30"));
  rows = kept.querryTable(select, {2LL});
  ASSERT_TRUE(rows);
  EXPECT_EQ((*rows)[0]["Age"], "30");
}

TEST_F(KZDatabaseHelperTest, AKeptConnectionFollowsTheFileAtItsPath) {
  auto& kept = KZDatabaseHelper::keptOpen(path_);
  ASSERT_TRUE(kept.insertTable("INSERT INTO People (Id) VALUES (1)"));
  // Replaced as a whole (through the file helpers, as the application changes its files): the
  // rows of the new file are the ones read and written.
  ASSERT_TRUE(base::files::removeItem(path_));
  KZDatabaseHelper fresh(path_);
  ASSERT_TRUE(fresh.createTable("CREATE TABLE People (Id INTEGER, Name TEXT, Note TEXT)"));
  // An open connection can go on reading a file that has been removed from its folder. Seeing Id 1
  // here would mean the kept helper still used the old one.
  EXPECT_TRUE(kept.querryTable("SELECT * FROM People")->empty());
  ASSERT_TRUE(kept.insertTable("INSERT INTO People (Id) VALUES (2)"));
  // Closes the connections but leaves the helper objects alive, so the reference in kept stays
  // usable below.
  KZDatabaseHelper::closeKeptConnections();
  EXPECT_EQ((*fresh.querryTable("SELECT Id FROM People"))[0]["Id"], "2");
  // Closed, it opens again at its next statement.
  ASSERT_TRUE(kept.insertTable("INSERT INTO People (Id) VALUES (3)"));
  EXPECT_EQ(fresh.querryTable("SELECT Id FROM People")->size(), 2u);
}

TEST(KZDatabaseHelperBundleTest, BundleDatabasesOpenByName) {
  auto cars = KZDatabaseHelper::initWithDbName("Cars");
  ASSERT_TRUE(cars);
  // at(0) throws on an empty list, so a missing row fails the test instead of reading past the
  // end.
  EXPECT_EQ(cars->querryTable("SELECT Name FROM CarBrand WHERE BrandId = ?", {33LL})->at(0)["Name"],
            "奥迪");
  EXPECT_FALSE(KZDatabaseHelper::initWithDbName("NoSuchDatabase"));
}

// A bundle is read-only on the phone: its databases are read and never written, nor is anything
// made beside them.
TEST(KZDatabaseHelperBundleTest, BundleDatabasesAreOnlyRead) {
  const std::string folder = qvtest::sandboxRoot() + "/Bundle";
  std::filesystem::create_directories(folder);
  // Looked up before the main path changes, while the name still leads to the ordinary bundle.
  const auto shipped = *KZDatabaseHelper::initWithDbName("ChinaCountry");
  std::filesystem::copy_file(shipped.dbPath(), folder + "/ChinaCountry.sqlite");
  const auto before = base::files::readFile(folder + "/ChinaCountry.sqlite");
  // Without write permission on the folder, SQLite cannot create a journal beside the database, so
  // reading has to work without one.
  std::filesystem::permissions(
      folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  base::Bundle::setMainPath(folder);
  auto regions = KZDatabaseHelper::initWithDbName("ChinaCountry");
  ASSERT_TRUE(regions);
  EXPECT_EQ(regions->dbPath(), folder + "/ChinaCountry.sqlite");
  EXPECT_FALSE(regions->querryTable("SELECT * FROM sqlite_master")->empty());
  EXPECT_FALSE(regions->createTable("CREATE TABLE Written (Id INTEGER)"));
  // Opening succeeds on a read-only database; it is the write on that connection that is refused.
  ASSERT_TRUE(regions->openOrCreateDatabase());
  EXPECT_FALSE(regions->insertTable("CREATE TABLE Written (Id INTEGER)", {}, false));
  regions->closeDatabase();
  base::Bundle::setMainPath("");
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
  EXPECT_EQ(base::files::readFile(folder + "/ChinaCountry.sqlite"), before);
  size_t files = 0;
  // Counts whatever lies in the folder, so a leftover journal would raise the number above the one
  // copied database.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++files;
  EXPECT_EQ(files, 1u);
}

}  // namespace
