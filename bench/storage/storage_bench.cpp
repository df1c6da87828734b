// Storage against raw SQLite through its C interface running the same statements: a catalogue
// look-up by id, and the favourites.
//
// The catalogue's raw side is measured both opening the database around every look-up and on one
// open connection, the least any caller could pay; the target is the latter.
//
// Favourites, against the same statements prepared once on one open connection: filing a car
// and deleting it again (a pair, so the table stays as it was) inside one transaction opened
// around the timed loop, so that what each statement costs shows rather than the disk's flush of
// a commit; the storage side runs within a turn of the main loop, as a handler of the application
// does. And listing 1,000 filed cars into the list the screens read (every column of every row,
// texts copied out; a screen makes records only of the rows it shows).
//
// Loading the signed-in user, which nearly every screen does: loadModel of a full record with ten
// salespersons, against reading its file and decoding the archive alone (the floor any load pays;
// the ratio is what mapping into a new record adds).
//
// Measuring the image folder as the settings screen does, 2,000 files sparing the two local
// photos of a stored draft, against a bare walk summing the same files' sizes (the ratio is what
// the measure adds to the walk it cannot do without).

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/records/TQFavoritesModel.h"
#include "bench/support/bench_sandbox.h"
#include "platform/base/keyed_archive.h"
#include "platform/base/run_loop.h"
#include "platform/base/sandbox.h"

namespace {

const long long kSpecIds[] = {10012, 11204, 11730, 10433, 11822, 12003, 11109, 11611, 11515, 11688};

// A new empty sandbox; the one before is removed.
void openFreshSandbox() {
  static std::unique_ptr<benchsupport::ScratchSandbox> sandbox;
  sandbox.reset();
  sandbox = std::make_unique<benchsupport::ScratchSandbox>("qv-bench-storage");
}

std::string catalogueCopy() {
  openFreshSandbox();
  return *TQCacheManager::cacheConfigDbPathForResource("Cars");
}

void BM_CatalogueLookup_Storage(benchmark::State& state) {
  catalogueCopy();
  size_t i = 0;
  for (auto _ : state) {
    auto rows =
        TQCacheManager::selectFrome("CarSpec", "SpecId", std::to_string(kSpecIds[i++ % 10]));
    benchmark::DoNotOptimize(rows);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CatalogueLookup_Storage);

std::string lookUpRaw(sqlite3* db, long long id) {
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "SELECT * FROM CarSpec WHERE SpecId = ?", -1, &statement, nullptr);
  sqlite3_bind_text(statement, 1, std::to_string(id).c_str(), -1, SQLITE_TRANSIENT);
  std::string name;
  while (sqlite3_step(statement) == SQLITE_ROW) {
    name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
  }
  sqlite3_finalize(statement);
  return name;
}

void BM_CatalogueLookup_RawOpenClose(benchmark::State& state) {
  const std::string path = catalogueCopy();
  size_t i = 0;
  for (auto _ : state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    benchmark::DoNotOptimize(lookUpRaw(db, kSpecIds[i++ % 10]));
    sqlite3_close_v2(db);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CatalogueLookup_RawOpenClose);

void BM_CatalogueLookup_RawOpenConnection(benchmark::State& state) {
  const std::string path = catalogueCopy();
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(lookUpRaw(db, kSpecIds[i++ % 10]));
  sqlite3_close_v2(db);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CatalogueLookup_RawOpenConnection);

constexpr int kFavourites = 1000;

TQFavoritesModel favourite(int i) {
  TQFavoritesModel f;
  f.quoteID = std::to_string(100000 + i);
  f.name = "2016款 朗逸 1.6L 自动舒适版";
  f.price = "9.80";
  f.image = "https://img.example.com/car/" + std::to_string(i) + ".jpg";
  f.mileage = "3.2";
  f.seriesId = 164;
  f.registrationDate = "2016-05";
  f.isDealer = 2;
  f.publishDate = "2017-03-01";
  f.collectionDate = "2017年03月02日";
  f.tips = "";
  f.collectionType = "0";
  f.userPhone = "13800000000";
  return f;
}

constexpr const char* kInsertFavourite =
    "INSERT INTO Favorite(ID, Name, CompleteSale, Price, [Image], Mileage, SeriesId, "
    "RegistrationDate, IsDealer, PublishDate, HasCard, LevelId, IsNewCar, Invoice, "
    "CollectionDate, Tips, CollectionType, SeriesName, Userid, UserPhone, UserType, "
    "UserLocation, UserName, BookPrice, CollectionUserid) VALUES(?, ?, ?, ?, ?, ?, ?, ?, "
    "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
constexpr const char* kDeleteFavourite =
    "DELETE FROM Favorite WHERE ID = ? AND CollectionUserid = ?";
// The application's statement, on the same upgraded database (its index gives the rows in order).
constexpr const char* kListFavourites =
    "SELECT Hid, ID, Name, CompleteSale, Price, Image, Mileage, SeriesId, RegistrationDate, "
    "IsDealer, PublishDate, HasCard, LevelId, CollectionDate, Tips, CollectionType, SeriesName, "
    "Userid, UserPhone, UserType, UserLocation, UserName, BookPrice FROM Favorite WHERE "
    "CollectionUserid = ? ORDER BY Hid DESC";
constexpr long long kUser = 7;

// The raw side's connection to `path`, opened as the application opens its own (one thread at a
// time, without SQLite's lock around every call), so that the raw side pays nothing the
// application does not.
sqlite3* openAsTheApplication(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  return db;
}

// A fresh sandbox with user 7 signed in and the favourites database ready; its path.
std::string favouritesSandbox() {
  openFreshSandbox();
  auto user = std::make_shared<UserInfoModel>();
  user->userid = kUser;
  user->userkey = "k";
  UserInfoModel::saveModel(user);
  TQCacheManager::upgradeFavouritesDatabase();
  return *TQCacheManager::cacheDbPathForResource("Cache");
}

// The raw side's insert of favourite `f`, on a prepared statement.
void insertRaw(sqlite3_stmt* s, const TQFavoritesModel& f) {
  auto text = [&](int index, const std::optional<std::string>& v) {
    if (v)
      sqlite3_bind_text(s, index, v->c_str(), -1, SQLITE_TRANSIENT);
    else
      sqlite3_bind_null(s, index);
  };
  text(1, f.quoteID);
  text(2, f.name);
  sqlite3_bind_int64(s, 3, 0);
  text(4, f.price);
  text(5, f.image);
  text(6, f.mileage);
  sqlite3_bind_int64(s, 7, 164);
  text(8, f.registrationDate);
  sqlite3_bind_int64(s, 9, 2);
  text(10, f.publishDate);
  for (int k : {11, 12, 13, 14}) sqlite3_bind_int64(s, k, 0);
  text(15, f.collectionDate);
  text(16, f.tips);
  sqlite3_bind_int64(s, 17, 0);
  text(18, f.seriesName);
  sqlite3_bind_int64(s, 19, 0);
  text(20, f.userPhone);
  for (int k : {21, 22, 23, 24}) sqlite3_bind_null(s, k);
  sqlite3_bind_int64(s, 25, kUser);
  sqlite3_step(s);
  sqlite3_reset(s);
}

void BM_FavouritePair_Storage(benchmark::State& state) {
  auto& db = KZDatabaseHelper::keptOpen(favouritesSandbox());
  const TQFavoritesModel f = favourite(1);
  db.openOrCreateDatabase();
  db.beginTransaction();
  bool done = false;
  base::RunLoop::main().post([&] {
    for (auto _ : state) {
      TQCacheManager::saveCarToFavourite(f);
      TQCacheManager::deleteCarFromFavourite(*f.quoteID);
    }
    done = true;
  });
  base::RunLoop::main().runUntil([&] { return done; }, 1e9);
  db.commitTransaction();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FavouritePair_Storage)->Unit(benchmark::kMicrosecond);

void BM_FavouritePair_Raw(benchmark::State& state) {
  const std::string path = favouritesSandbox();
  const TQFavoritesModel f = favourite(1);
  sqlite3* db = openAsTheApplication(path);
  sqlite3_exec(db, "begin transaction", nullptr, nullptr, nullptr);
  sqlite3_stmt *insert = nullptr, *remove = nullptr;
  sqlite3_prepare_v2(db, kInsertFavourite, -1, &insert, nullptr);
  sqlite3_prepare_v2(db, kDeleteFavourite, -1, &remove, nullptr);
  for (auto _ : state) {
    insertRaw(insert, f);
    sqlite3_bind_text(remove, 1, f.quoteID->c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(remove, 2, kUser);
    sqlite3_step(remove);
    sqlite3_reset(remove);
  }
  sqlite3_finalize(insert);
  sqlite3_finalize(remove);
  sqlite3_exec(db, "commit transaction", nullptr, nullptr, nullptr);
  sqlite3_close_v2(db);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FavouritePair_Raw)->Unit(benchmark::kMicrosecond);

// 1,000 favourites filed (untimed) in one transaction.
std::string thousandFavourites() {
  const std::string path = favouritesSandbox();
  sqlite3* db = openAsTheApplication(path);
  sqlite3_exec(db, "begin transaction", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, kInsertFavourite, -1, &insert, nullptr);
  for (int i = 0; i < kFavourites; ++i) insertRaw(insert, favourite(i));
  sqlite3_finalize(insert);
  sqlite3_exec(db, "commit transaction", nullptr, nullptr, nullptr);
  sqlite3_close_v2(db);
  return path;
}

void BM_FavouritesList1000_Storage(benchmark::State& state) {
  thousandFavourites();
  for (auto _ : state) benchmark::DoNotOptimize(TQCacheManager::currentFavourites());
  state.SetItemsProcessed(state.iterations() * kFavourites);
}
BENCHMARK(BM_FavouritesList1000_Storage)->Unit(benchmark::kMillisecond);

// Every column of every row as what it holds, an integer as an integer and a text as its bytes, on
// a prepared statement: the least any list could read.
void BM_FavouritesList1000_Raw(benchmark::State& state) {
  const std::string path = thousandFavourites();
  sqlite3* db = openAsTheApplication(path);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, kListFavourites, -1, &s, nullptr);
  const int columns = sqlite3_column_count(s);
  for (auto _ : state) {
    sqlite3_bind_int64(s, 1, kUser);
    size_t bytes = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
      for (int c = 0; c < columns; ++c) {
        sqlite3_value* v = sqlite3_column_value(s, c);
        if (sqlite3_value_type(v) == SQLITE_INTEGER) {
          bytes += static_cast<size_t>(sqlite3_value_int64(v));
        } else if (const unsigned char* text = sqlite3_value_text(v)) {
          bytes += static_cast<size_t>(sqlite3_value_bytes(v)) + text[0];
        }
      }
    }
    sqlite3_reset(s);
    benchmark::DoNotOptimize(bytes);
  }
  sqlite3_finalize(s);
  sqlite3_close_v2(db);
  state.SetItemsProcessed(state.iterations() * kFavourites);
}
BENCHMARK(BM_FavouritesList1000_Raw)->Unit(benchmark::kMillisecond);

// A full signed-in user with ten salespersons, saved in a fresh sandbox.
void saveFullUser() {
  openFreshSandbox();
  base::Json answer = {{"apa", 1},
                                   {"userid", 1001},
                                   {"username", "诚信车行"},
                                   {"userkey", "UK-7f3a"},
                                   {"mobile", "13800000000"},
                                   {"carnotpassed", 2},
                                   {"carsaleing", 15},
                                   {"type", 1},
                                   {"bdpmstatue", 1},
                                   {"carinvalid", 0},
                                   {"isbailcar", 1},
                                   {"isfreetrial", 10},
                                   {"shopexponent", "88"},
                                   {"carsaled", 30},
                                   {"carchecking", 1},
                                   {"dealerid", 55},
                                   {"logo", "http://img.example/logo.png"},
                                   {"islogin", "1"},
                                   {"kindid", 3},
                                   {"registername", "诚信汽车贸易有限公司"},
                                   {"licensenumber", "L-9"},
                                   {"linkman", "张三"},
                                   {"businesshours", "9:00-18:00"},
                                   {"phone", "010-1234"},
                                   {"pname", "北京"},
                                   {"cname", "北京"},
                                   {"address", "四环路1号"},
                                   {"pid", "110000"},
                                   {"cid", "110100"},
                                   {"market", "旧车市场"},
                                   {"companylogos", "c1.jpg,c2.jpg"},
                                   {"MemberName", "张三"},
                                   {"contactmobile", "13900000000"},
                                   {"ContactStyle", 2},
                                   {"dPicUrl", "http://img.example/me.jpg"},
                                   {"roleids", "1,5"},
                                   {"qq", "10001"},
                                   {"weixin", "wx-1"},
                                   {"publishtoolcookie", "2ruDealerInfo=abc"},
                                   {"buyflag", 10},
                                   {"roler", 3},
                                   {"responsibleperson", {{"mobile", "13700000000"}}}};
  answer["salespersonlist"] = base::Json::array();
  for (int i = 0; i < 10; ++i) {
    answer["salespersonlist"].push_back({{"salesid", 100 + i},
                                         {"salesname", "销售" + std::to_string(i)},
                                         {"salesphone", "1390000000" + std::to_string(i)},
                                         {"salesqq", "2000" + std::to_string(i)},
                                         {"description", "负责二手车销售"}});
  }
  auto user = std::make_shared<UserInfoModel>();
  user->mapJson(answer);
  UserInfoModel::saveModel(user);
}

void BM_UserInfoLoadModel(benchmark::State& state) {
  saveFullUser();
  for (auto _ : state) benchmark::DoNotOptimize(UserInfoModel::loadModel());
}
BENCHMARK(BM_UserInfoLoadModel)->Unit(benchmark::kMicrosecond);

void BM_UserInfoReadAndDecodeOnly(benchmark::State& state) {
  saveFullUser();
  auto cache = TQCacheManager::sharedCacheManagerForApp();
  for (auto _ : state) {
    auto bytes = cache->loadCacheWithDirName("Data", "kCacheUserInfoModel");
    benchmark::DoNotOptimize(base::unarchive<base::Json>(*bytes));
  }
}
BENCHMARK(BM_UserInfoReadAndDecodeOnly)->Unit(benchmark::kMicrosecond);

// 2,000 images of 4 KB in a fresh sandbox's image folder; the names of the two local photos.
std::vector<std::string> imageFolder() {
  openFreshSandbox();
  const std::vector<std::uint8_t> bytes(4096, 7);
  for (int i = 0; i < 2000; ++i)
    TQCacheManager::saveImageWhitName("http://img.example/" + std::to_string(i) + ".jpg", bytes);
  std::vector<std::string> kept = {"local1700000000001.jpg", "local1700000000002.jpg"};
  for (const auto& name : kept) TQCacheManager::saveImageWhitName(name, bytes);
  return kept;
}

void BM_ImageFolderMeasure(benchmark::State& state) {
  const auto kept = imageFolder();
  auto cache = TQCacheManager::sharedCacheManagerForApp();
  for (auto _ : state) benchmark::DoNotOptimize(cache->dirSizeWithDirName("Image", kept));
}
BENCHMARK(BM_ImageFolderMeasure)->Unit(benchmark::kMillisecond);

void BM_ImageFolderBareWalk(benchmark::State& state) {
  imageFolder();
  const std::filesystem::path folder = base::Sandbox::caches() + "/Image";
  for (auto _ : state) {
    std::uintmax_t total = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
      if (entry.is_regular_file()) total += entry.file_size();
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_ImageFolderBareWalk)->Unit(benchmark::kMillisecond);

}  // namespace
