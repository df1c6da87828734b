/*
 * Checks the cache manager against real files and databases in a sandbox folder: saved bytes,
 * images, folder sizes, property lists, database look-ups and stored settings. Where a test saves
 * or removes something, it then asks the manager, and at times the disk itself, what is there now.
 * The file for a key is found through a digest, which lets a whole URL serve as an image name.
 * Several tests count on starting without cached files, as they expect a folder or a working copy
 * to be missing at first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/core/storage/KZCacheManager.h"
#include "platform/base/files.h"
#include "platform/base/sandbox.h"
#include "tests/support/base/test_environment.h"

namespace fs = std::filesystem;

namespace {

base::Bytes bytesOf(std::string_view text) { return base::Bytes(text.begin(), text.end()); }

// The framework builds a new fixture for each test, but the rename hook is set globally, so
// TearDown resets it even when an assertion has ended a test early.
class KZCacheManagerTest : public ::testing::Test {
 protected:
  void TearDown() override { base::files::setBeforeRenameHookForTesting({}); }
  std::shared_ptr<KZCacheManager> cache = KZCacheManager::sharedCacheManagerForApp();
};

TEST_F(KZCacheManagerTest, SavingCreatesTheFolderAndNamesTheFileByTheKeysDigest) {
  ASSERT_FALSE(fs::exists(base::Sandbox::caches() + "/Data"));
  ASSERT_TRUE(cache->saveCacheWithDirName("Data", "abc", bytesOf("hello")));
  // The name is the key's MD5 digest in lower-case hex, here that of "abc", with no extension.
  // Files saved earlier are found only while this naming stays the same.
  const std::string path = base::Sandbox::caches() + "/Data/900150983cd24fb0d6963f7d28e17f72";
  EXPECT_TRUE(fs::is_regular_file(path));
  EXPECT_EQ(cache->isExistsCachePath("Data", "abc"), path);
  EXPECT_EQ(cache->loadCacheWithDirName("Data", "abc"), bytesOf("hello"));
  EXPECT_FALSE(cache->loadCacheWithDirName("Data", "other"));
}

TEST_F(KZCacheManagerTest, AFolderUnderTheKeysDigestIsNoFile) {
  // A folder is put exactly where the file for "abc" would be, so a check for mere existence would
  // take it for a saved file.
  ASSERT_TRUE(fs::create_directories(*cache->getCacheFilePath("Data", "abc")));
  EXPECT_FALSE(cache->isExistsCachePath("Data", "abc"));
  EXPECT_FALSE(cache->loadCacheWithDirName("Data", "abc"));
}

TEST_F(KZCacheManagerTest, FolderPathsFollowTheDirectoryType) {
  struct Case {
    int dirType;
    std::string expected;
  };
  // Types 0 to 2 each pick a base folder; 7 is none of them and gives the bare relative name with
  // no base in front.
  const Case cases[] = {
      {0, base::Sandbox::documents() + "/Data"},
      {1, base::Sandbox::library() + "/Data"},
      {2, base::Sandbox::caches() + "/Data"},
      {7, "Data"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(cache->getCacheDirPath("Data", c.dirType), c.expected) << c.dirType;
}

TEST_F(KZCacheManagerTest, FolderNamesThatLeaveTheCachesFolderAreRefused) {
  const std::string outside = qvtest::sandboxRoot() + "/precious";
  ASSERT_TRUE(base::files::writeAtomically(outside, std::string_view("keep")));
  // An empty name would mean the caches folder itself, and "Data/../.." climbs out of it after
  // starting inside. "./Data" would stay inside and is refused all the same, while "Data/Sub"
  // further down is accepted.
  for (const std::string name : {"", "..", "../..", "Data/../..", "/tmp", "./Data"}) {
    EXPECT_FALSE(cache->getCacheDirPath(name)) << name;
    EXPECT_FALSE(cache->saveCacheWithDirName(name, "k", bytesOf("x"))) << name;
    EXPECT_FALSE(cache->clearAllCacheWhitDirName(name)) << name;
  }
  EXPECT_TRUE(fs::exists(outside));
  EXPECT_TRUE(fs::exists(base::Sandbox::caches()));
  // Sub-folders inside the caches folder are fine.
  EXPECT_TRUE(cache->saveCacheWithDirName("Data/Sub", "k", bytesOf("x")));
}

TEST_F(KZCacheManagerTest, AnInterruptedSaveKeepsTheOldFile) {
  ASSERT_TRUE(cache->saveCacheWithDirName("Data", "k", bytesOf("old")));
  // Answering false stops the save before the new bytes take the old file's name, so the file
  // found under the key is still the old one.
  base::files::setBeforeRenameHookForTesting([](const std::string&) { return false; });
  EXPECT_FALSE(cache->saveCacheWithDirName("Data", "k", bytesOf("new")));
  base::files::setBeforeRenameHookForTesting({});
  EXPECT_EQ(cache->loadCacheWithDirName("Data", "k"), bytesOf("old"));
}

TEST_F(KZCacheManagerTest, ClearingRemovesOneFileOrAWholeFolder) {
  ASSERT_TRUE(cache->saveCacheWithDirName("Data", "a", bytesOf("1")));
  ASSERT_TRUE(cache->saveCacheWithDirName("Data", "b", bytesOf("2")));
  EXPECT_TRUE(cache->clearCacheWithDirName("Data", "a"));
  // The answer tells whether something was removed, so clearing the same key twice gives true,
  // then false.
  EXPECT_FALSE(cache->clearCacheWithDirName("Data", "a"));
  EXPECT_TRUE(cache->loadCacheWithDirName("Data", "b"));
  EXPECT_TRUE(cache->clearAllCacheWhitDirName("Data"));
  EXPECT_FALSE(cache->clearAllCacheWhitDirName("Data"));
  EXPECT_FALSE(cache->loadCacheWithDirName("Data", "b"));
}

// Kept keys name their files by digest; a key named twice or without a file changes nothing, and
// the size is what the clearing frees.
TEST_F(KZCacheManagerTest, ClearingAndMeasuringSpareTheKeptKeys) {
  const std::string folder = *cache->getCacheDirPath("Image");
  ASSERT_TRUE(cache->saveImageWhitName("keep", base::Bytes(256 * 1024, 1)));
  ASSERT_TRUE(cache->saveImageWhitName("drop", base::Bytes(512 * 1024, 2)));
  fs::create_directories(folder + "/sub");
  ASSERT_TRUE(cache->saveCacheWithDirName("Image/sub", "deep", base::Bytes(256 * 1024, 3)));
  const std::vector<std::string> kept = {"keep", "keep", "never-saved"};
  // In mebibytes, with the kept files left out: "drop" has 512 KiB and "deep" in the sub-folder
  // 256 KiB, together 768 KiB or 0.75. "keep" is not counted, and naming it twice does not take it
  // off twice.
  EXPECT_FLOAT_EQ(cache->dirSizeWithDirName("Image", kept), 0.75f);
  EXPECT_TRUE(cache->clearAllCacheWhitDirName("Image", kept));
  EXPECT_TRUE(cache->isExistsImage("keep"));
  EXPECT_FALSE(cache->isExistsImage("drop"));
  EXPECT_FALSE(fs::exists(folder + "/sub"));
  EXPECT_FLOAT_EQ(cache->dirSizeWithDirName("Image", kept), 0.0f);
  // A missing folder is as clear as it gets; one outside the caches is refused.
  EXPECT_TRUE(cache->clearAllCacheWhitDirName("Missing", kept));
  EXPECT_FALSE(cache->clearAllCacheWhitDirName("../Documents", kept));
}

TEST_F(KZCacheManagerTest, FolderSizeCountsRegularFilesOnly) {
  const std::string folder = *cache->getCacheDirPath("Image");
  ASSERT_TRUE(cache->saveImageWhitName("one", base::Bytes(512 * 1024, 1)));
  ASSERT_TRUE(cache->saveImageWhitName("two", base::Bytes(256 * 1024, 2)));
  // Many empty sub-folders add nothing (their own entries are not data).
  for (int i = 0; i < 50; ++i)
    fs::create_directories(folder + "/empty" + std::to_string(i) + "/deeper");
  EXPECT_FLOAT_EQ(cache->imageCacheSize(), 0.75f);
  EXPECT_FLOAT_EQ(cache->dirSizeAtPath(folder + "/missing"), 0.0f);
  // Single files are measured in bytes, folders in mebibytes: this same file of 256 KiB adds 0.25
  // to the folder size above.
  EXPECT_EQ(cache->fileSizeAtPath(*cache->isExistsCachePath("Image", "two")), 256u * 1024u);
  EXPECT_EQ(cache->fileSizeAtPath(folder + "/missing"), 0u);
}

TEST_F(KZCacheManagerTest, ImagesAreMovedToTheirUploadedNames) {
  ASSERT_TRUE(cache->saveImageWhitName("local-1", bytesOf("jpeg")));
  ASSERT_TRUE(cache->saveImageWhitName("taken", bytesOf("other")));
  const std::string url = "https://img.example.com/a/b.jpg";
  EXPECT_TRUE(cache->replaceImageName("local-1", url));
  EXPECT_TRUE(cache->isExistsImage(url));
  EXPECT_FALSE(cache->isExistsImage("local-1"));
  EXPECT_EQ(cache->loadImageWhitName(url), bytesOf("jpeg"));
  // No old file, or a file already under the new name: nothing moves.
  EXPECT_FALSE(cache->replaceImageName("local-1", "x"));
  EXPECT_FALSE(cache->replaceImageName(url, "taken"));
  EXPECT_EQ(cache->loadImageWhitName("taken"), bytesOf("other"));
  // No bytes removes, and answers true even when nothing was there.
  EXPECT_TRUE(cache->saveImageWhitName(url, nullptr));
  EXPECT_FALSE(cache->isExistsImage(url));
  EXPECT_TRUE(cache->saveImageWhitName("never-there", nullptr));
}

TEST_F(KZCacheManagerTest, WorkingCopyIsMadeOnceFromTheBundle) {
  auto path = cache->cacheConfigDbPathForResource("Cars");
  ASSERT_TRUE(path);
  // The copy is an ordinary cache file under the key "Cars.sqlite", which is why
  // clearCacheWithDirName can remove it further down.
  EXPECT_EQ(*path, *cache->getCacheFilePath("Config", "Cars.sqlite"));
  // A change to the copy stays: a second call does not copy again.
  KZDatabaseHelper(*path).updataTable("DELETE FROM CarBrand");
  EXPECT_EQ(cache->cacheConfigDbPathForResource("Cars"), path);
  // Brand 15 is the mark: it was deleted from the copy but is still in the bundle, so a second
  // copying would bring it back. An empty list means the look-up ran and matched nothing; a
  // refused look-up gives no list at all.
  EXPECT_TRUE(cache->selectFromConfigDB("Cars", "CarBrand", "BrandId", "15")->empty());
  // Deleting the copy makes the next call copy the bundle's again.
  ASSERT_TRUE(cache->clearCacheWithDirName("Config", "Cars.sqlite"));
  ASSERT_TRUE(cache->cacheConfigDbPathForResource("Cars"));
  EXPECT_EQ(cache->selectFromConfigDB("Cars", "CarBrand", "BrandId", "15")->size(), 1u);

  EXPECT_FALSE(cache->cacheDbPathForResource("NoSuchDatabase"));
  EXPECT_FALSE(cache->isExistsCachePath("Data", "NoSuchDatabase.sqlite"));
}

// Look-ups keep their connection open; a copy replaced as a whole (as a new version does) is read
// from the new file, and a removed one is made again from the bundle.
TEST_F(KZCacheManagerTest, ALookupReadsTheCopyThatIsThereNow) {
  auto name = [&] {
    auto rows = cache->selectFromConfigDB("Cars", "CarBrand", "BrandId", "15");
    return rows && rows->size() == 1u ? (*rows)[0].value("Name", "") : "<no single row>";
  };
  // This first look-up also makes the working copy and leaves a connection open on it, which the
  // replacement below has to get past.
  const std::string shipped = name();
  auto path = cache->cacheConfigDbPathForResource("Cars");
  ASSERT_TRUE(path);
  const std::string next = *path + ".next";
  ASSERT_TRUE(base::files::writeAtomically(next, *base::files::readFile(*path)));
  ASSERT_TRUE(KZDatabaseHelper(next).updataTable("UPDATE CarBrand SET Name = ? WHERE BrandId = 15",
                                                 {std::string("下一版")}));
  // The edited database replaces the copy as a whole. A connection still open on the old file
  // would go on reading the old name, so the look-up has to notice the new file.
  ASSERT_TRUE(cache->saveCacheWithDirName("Config", "Cars.sqlite", *base::files::readFile(next)));
  EXPECT_EQ(name(), "下一版");
  ASSERT_TRUE(cache->clearCacheWithDirName("Config", "Cars.sqlite"));
  EXPECT_EQ(name(), shipped);
}

TEST_F(KZCacheManagerTest, LookupsTakeOnlyTheDatabasesOwnNamesAndBindTheValue) {
  auto rows = cache->selectFromConfigDB("Cars", "CarSeries", "SeriesId", "65");
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 1u);
  EXPECT_EQ((*rows)[0]["Name"], "宝马3系");

  struct Case {
    std::string table, column, value;
  };
  // The first three rows have an empty part; in the others the table or the column is not a name
  // the database has. Text with SQL in it is therefore refused as an unknown name.
  const Case refused[] = {
      {"", "BrandId", "1"},
      {"CarBrand", "", "1"},
      {"CarBrand", "BrandId", ""},
      {"CarBrand; DROP TABLE CarBrand", "BrandId", "1"},
      {"CarBrand", "BrandId = 1 OR 1", "1"},
      {"NoTable", "BrandId", "1"},
  };
  for (const auto& c : refused) {
    EXPECT_FALSE(cache->selectFromConfigDB("Cars", c.table, c.column, c.value))
        << c.table << c.column;
  }
  // A value is only ever a value.
  EXPECT_TRUE(cache->selectFromConfigDB("Cars", "CarBrand", "BrandId", "1' OR '1'='1")->empty());
  EXPECT_EQ(cache->selectFromConfigDB("Cars", "CarBrand", "Name", "宝马")->size(), 1u);
}

TEST_F(KZCacheManagerTest, LookupWithAnEmptyNameDoesNotTouchTheDatabase) {
  EXPECT_FALSE(cache->selectFromConfigDB("Cars", "CarBrand", "BrandId", ""));
  // The refusal comes before the working copy is made, so no file has appeared.
  EXPECT_FALSE(cache->isExistsCachePath("Config", "Cars.sqlite"));
}

TEST_F(KZCacheManagerTest, LibrarySettingsDefaultAndRemove) {
  EXPECT_FALSE(cache->currentConfigVersion());
  EXPECT_EQ(cache->currentDeviceid(), 0);
  cache->setConfigVersion("3.4.1");
  cache->setToken("tok");
  cache->setDeviceid(88123);
  cache->setAppState(1);
  // The application's own manager and the library's read the same values.
  auto other = KZCacheManager::initCacheManagerForApp();
  EXPECT_EQ(other->currentConfigVersion(), "3.4.1");
  EXPECT_EQ(other->currentToken(), "tok");
  EXPECT_EQ(other->currentDeviceid(), 88123);
  EXPECT_EQ(other->currentAppState(), 1);
  cache->setToken(std::nullopt);
  EXPECT_FALSE(other->currentToken());
}

TEST_F(KZCacheManagerTest, GroupInstanceKeepsItsFirstIdentifier) {
  auto first = KZCacheManager::sharedCacheManagerForAppGroup("group.one");
  auto second = KZCacheManager::sharedCacheManagerForAppGroup("group.two");
  // The shared group instance is made with the first identifier; a later, different one is ignored
  // and is not an error.
  EXPECT_EQ(first, second);
  EXPECT_EQ(second->groupName(), "group.one");
  EXPECT_EQ(first->cacheType(), KZCacheManager::kCacheTypeAppGroup);
  // The directory type does not matter in group mode.
  EXPECT_EQ(first->getCacheDirPath("Data", 0), first->groupDataFolderPathURL());
  EXPECT_TRUE(first->sharedGroupDefaultsByGroupName());
  EXPECT_FALSE(KZCacheManager::initCacheManagerForAppGroup("")->sharedGroupDefaultsByGroupName());
}

TEST_F(KZCacheManagerTest, PropertyListDictionariesRoundTrip) {
  // Covers a whole number, a non-ASCII text and a nested array with a boolean and a fraction, as
  // each has to come back as the same kind.
  const auto dictionary = base::Json{{"a", 1}, {"b", "文字"}, {"c", {true, 2.5}}};
  ASSERT_TRUE(cache->saveCacheWithDirNameFileNameDictionary("Config", "dict", dictionary));
  EXPECT_EQ(cache->loadCacheDictionaryWithDirName("Config", "dict"), dictionary);
  ASSERT_TRUE(cache->saveCacheWithDirName("Config", "junk", bytesOf("not a plist")));
  EXPECT_FALSE(cache->loadCacheDictionaryWithDirName("Config", "junk"));
}

}  // namespace
