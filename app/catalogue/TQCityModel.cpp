/*
 * Reads city rows from the region database and remembers the city the device was last located in.
 * The lookups bind their arguments as parameters and leave the building of records to recordsOf
 * and firstRecordOf, so a failed read looks the same as no match. The located city sits in one
 * process-wide state object backed by an archive in the cache manager, and one mutex covers both.
 */
#include "app/catalogue/TQCityModel.h"

#include <mutex>

#include "app/catalogue/TQCatalogueDatabase.h"
#include "app/core/storage/KZCacheManager.h"
#include "platform/base/keyed_archive.h"
#include "platform/base/sandbox.h"

QV_DEFINE_MODEL(TQCityModel)

namespace {

constexpr const char* kLocationCityKey = "KCacheLocationCity";
// The aliases are the model's field names, by which a row is mapped. The trailing space lets a
// "from" clause be appended directly.
constexpr const char* kCityColumns =
    "select CityId as CI, CityName as CN, FirstCharacter as FL, lat, lng ";

// The name as a LIKE pattern that matches only itself (with ESCAPE '\').
std::string literalPattern(const std::string& text) {
  std::string pattern;
  for (char c : text) {
    // The backslash is escaped as well, since it is the escape character itself: "5%_a" becomes
    // "5\%\_a".
    if (c == '%' || c == '_' || c == '\\') pattern += '\\';
    pattern += c;
  }
  return pattern;
}

// The located city in memory, dropped when a fresh sandbox is opened; guards the file too.
struct LocatedCity {
  std::mutex mutex;
  unsigned generation = 0;
  std::shared_ptr<TQCityModel> city;

  // Call with the mutex held. A changed generation means the remembered city belongs to an earlier
  // sandbox, so the next read must go back to the file.
  void forgetOnNewSandbox() {
    if (generation != base::Sandbox::generation()) {
      generation = base::Sandbox::generation();
      city = nullptr;
    }
  }
};

LocatedCity& located() {
  static LocatedCity instance;
  return instance;
}

}  // namespace

std::vector<std::shared_ptr<TQCityModel>> TQCityModel::loadModelByProvinceId(
    std::int64_t provinceId, bool withNoLimit) {
  return catalogue::recordsOf<TQCityModel>(
      catalogue::regionRows(std::string(kCityColumns) + "from City where ProvinceId = ?" +
                                (withNoLimit ? "" : " and CityId != 0") + " order by CityId;",
                            {static_cast<long long>(provinceId)}));
}

// Takes the lowest CityId above the whole-province row as the capital, so the result rests on how
// the ids are numbered.
std::shared_ptr<TQCityModel> TQCityModel::loadProvincialCapitalModelByProvinceId(
    std::int64_t provinceId) {
  return catalogue::firstRecordOf<TQCityModel>(catalogue::regionRows(
      std::string(kCityColumns) + "from City where ProvinceId = ? and CityId != 0 order by CityId;",
      {static_cast<long long>(provinceId)}));
}

std::shared_ptr<TQCityModel> TQCityModel::loadModelByCityId(std::int64_t cityId) {
  return catalogue::firstRecordOf<TQCityModel>(catalogue::regionRows(
      std::string(kCityColumns) + "from City where CityId = ?;", {static_cast<long long>(cityId)}));
}

std::shared_ptr<TQCityModel> TQCityModel::loadModelByCountyId(std::int64_t countyId) {
  return catalogue::firstRecordOf<TQCityModel>(catalogue::regionRows(
      "select a.CityId as CI, a.CityName as CN, a.FirstCharacter as FL, a.lat, a.lng "
      "from City a, County b where a.CityId = b.CityId and b.CountyId = ?;",
      {static_cast<long long>(countyId)}));
}

std::shared_ptr<TQCityModel> TQCityModel::loadModelByCityName(const std::string& name) {
  return catalogue::firstRecordOf<TQCityModel>(catalogue::regionRows(
      "select CityId as CI, CityName as CN, lat, lng, FirstCharacter as FL from City "
      "where CityName like ? escape '\\' order by Pinyin;",
      {literalPattern(name)}));
}

std::shared_ptr<TQCityModel> TQCityModel::cityModelWithLocationCity(const std::string& text) {
  // The longest name within the text (in bytes), the lowest id among equals: found by the
  // database, not by making a record of every city on the picker's first opening.
  return catalogue::firstRecordOf<TQCityModel>(catalogue::regionRows(
      std::string(kCityColumns) +
          "from City where CityId != 0 and CityName != '' and instr(?, CityName) > 0 "
          "order by length(cast(CityName as blob)) desc, CityId limit 1;",
      {text}));
}

std::shared_ptr<TQCityModel> TQCityModel::currentLocationCity() {
  auto& state = located();
  std::lock_guard lock(state.mutex);
  state.forgetOnNewSandbox();
  // A missing city is not remembered as missing: while there is none, each call tries the cache
  // again.
  if (!state.city) {
    auto bytes = KZCacheManager::sharedCacheManagerForApp()->loadCacheWithDirName(
        KZCacheManager::kDataDir, kLocationCityKey);
    if (bytes) {
      auto city = base::unarchive<std::shared_ptr<TQCityModel>>(*bytes);
      if (city) state.city = *city;
    }
  }
  return state.city;
}

bool TQCityModel::setCurrentLocationCity(std::shared_ptr<TQCityModel> city) {
  auto& state = located();
  std::lock_guard lock(state.mutex);
  state.forgetOnNewSandbox();
  // Memory is updated before the write, so when saving fails and false is returned, the new city
  // still answers for the rest of this run.
  state.city = city;
  auto cache = KZCacheManager::sharedCacheManagerForApp();
  if (!city) {
    cache->clearCacheWithDirName(KZCacheManager::kDataDir, kLocationCityKey);
    return true;
  }
  return cache->saveCacheWithDirName(KZCacheManager::kDataDir, kLocationCityKey,
                                     base::archivedData(city));
}
