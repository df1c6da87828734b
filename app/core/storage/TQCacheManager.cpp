/*
 * Keeps the application's records as stored entries under fixed keys, with getters and setters
 * that pass through the shared read, write and remove helpers. Most getters read the entry again
 * at each call, while the evaluation area and the two have-read lists are read once and then
 * served from memory. Those memory copies belong to one sandbox generation and are dropped as soon
 * as another is seen. Bounded lists are cut to size before they are written. The inventory
 * counters work on the saved user record instead, which is loaded, changed and saved as a whole.
 * Nothing here takes a lock around a read followed by a write, so callers have to stay on one
 * thread.
 */
#include "app/core/storage/TQCacheManager.h"

#include <algorithm>
#include <mutex>

#include "app/core/session/TQAreaModel.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/TQCacheManagerEntries.h"
#include "app/records/TQCarDetailInfoModel.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/records/TQFavoritesModel.h"
#include "app/records/TQFilterItemModel.h"
#include "platform/base/keyed_archive.h"
#include "platform/base/sandbox.h"

namespace {

// Each key is the name of an entry already stored on devices, so its spelling has to stay exactly
// as it is, uneven capitals included; a changed key would no longer find the old data.
constexpr const char* kCarDetailInfoKey = "kCacheCarDetailInfoModel";
constexpr const char* kEvaluationAreaKey = "KCacheEvaluationArea";
constexpr const char* kOrderModelKey = "kCacheOrderModel";
constexpr const char* kFilterArrayKey = "kCacheFilterArray";
constexpr const char* kSelectedCarModelKey = "kCacheSelectedCarModel";
constexpr const char* kHistoryFilterKey = "kCacheHistoryFilter";
constexpr const char* kUserInfoKey = "kCacheUserInfo";
constexpr const char* kBrowsedFavouriteKey = "kBrowsedFavourite";
constexpr const char* kCompareInfoKey = "kCacheCompareInfo";
constexpr const char* kBuyCarListHaveReadKey = "kBuyCarListHaveReadArray";
constexpr const char* kRaidersListHaveReadKey = "kRaidersListHaveReadArray";
constexpr const char* kSearchHistoryKey = "kSearchHistory";
constexpr const char* kSaleCarLastCityKey = "kSaleCarLastCity";
constexpr const char* kToolsConfigKey = "kConfigTQTools";
constexpr const char* kLastRefreshUserInfoKey = "kLastRefreshUserInfoDate";
constexpr const char* kMultiFilterHistoryKey = "kMultiFilterHistory";
constexpr const char* kMultiFilterHistoryArrayKey = "kMultiFilterHistoryArray";
constexpr const char* kFilterSearchArrayKey = "kCacheFilterSeachArray";
constexpr const char* kSchemeFilterKey = "kCacheSchemeFilter";
constexpr const char* kSearchRecommendKey = "kSearchRecommend";

constexpr size_t kHistoryFilterLimit = 20;
constexpr size_t kBrowsedFavouriteLimit = 101;

using storage::entries::readObject;
using storage::entries::removeObject;
using storage::entries::writeObject;
using storage::entries::writeOrRemove;

// The have-read lists, kept in memory from their first use for the rest of the run (a fresh sandbox
// starts them again).
struct HaveReadList {
  const char* key;
  size_t limit;
  // None means the list has not been read yet; an empty list means it was read and nothing was
  // stored.
  std::optional<std::vector<std::string>> ids;
};

// Values held in memory between calls, tied to the sandbox generation they were read in.
struct MemoryCopies {
  unsigned generation = 0;
  HaveReadList buyCars{kBuyCarListHaveReadKey, 150, std::nullopt};
  HaveReadList raiders{kRaidersListHaveReadKey, 100, std::nullopt};
  // The outer optional tells whether the entry was read, the inner pointer whether it held an
  // area. A missing area is therefore remembered too and not looked up again.
  std::optional<std::shared_ptr<TQAreaModel>> evaluationArea;
};

// Every access to the copies goes through here, so a changed generation resets them before any old
// value can be used. The reset assigns into the same static object, which keeps pointers to its
// lists valid.
MemoryCopies& memory() {
  static MemoryCopies copies;
  if (copies.generation != base::Sandbox::generation()) {
    copies = MemoryCopies{};
    copies.generation = base::Sandbox::generation();
  }
  return copies;
}

// Types other than 0 and 1 have no list and give null, which the callers test before use.
HaveReadList* haveReadList(int listType) {
  if (listType == 0) return &memory().buyCars;
  if (listType == 1) return &memory().raiders;
  return nullptr;
}

// Returns the list in memory itself, not a copy, so a caller that changes it must also write it to
// storage.
std::vector<std::string>& loadedIds(HaveReadList& list) {
  if (!list.ids)
    list.ids = readObject<std::vector<std::string>>(list.key).value_or(std::vector<std::string>{});
  return *list.ids;
}

// A stored value of another shape counts as no history, so callers can loop over the result
// without checking its type.
base::Json arrayOrEmpty(const char* key) {
  auto value = readObject<base::Json>(key);
  return value && value->is_array() ? *value : base::Json::array();
}

// The history setters store none as an empty list.
bool writeArray(const char* key, const base::Json& list) {
  return writeObject(key, list.is_array() ? list : base::Json::array());
}

}  // namespace

std::shared_ptr<TQCacheManager> TQCacheManager::sharedCacheManagerForApp() {
  static const std::shared_ptr<TQCacheManager> shared = initCacheManagerForApp();
  return shared;
}

std::shared_ptr<TQCacheManager> TQCacheManager::sharedCacheManagerForAppGroup(
    const std::string& groupName) {
  static const std::shared_ptr<TQCacheManager> shared = initCacheManagerForAppGroup(groupName);
  return shared;
}

std::shared_ptr<TQCacheManager> TQCacheManager::initCacheManagerForApp() {
  return std::shared_ptr<TQCacheManager>(new TQCacheManager(kCacheTypeApp, {}));
}

std::shared_ptr<TQCacheManager> TQCacheManager::initCacheManagerForAppGroup(
    const std::string& groupName) {
  return std::shared_ptr<TQCacheManager>(new TQCacheManager(kCacheTypeAppGroup, groupName));
}

// ---------------------------------------------------------------- Archived objects

std::shared_ptr<TQCarDetailInfoModel> TQCacheManager::currentCarDetailInfoModel() {
  return readObject<std::shared_ptr<TQCarDetailInfoModel>>(kCarDetailInfoKey).value_or(nullptr);
}

bool TQCacheManager::setCurrentCarDetailInfoModel(
    const std::shared_ptr<TQCarDetailInfoModel>& model) {
  return writeOrRemove(kCarDetailInfoKey, model);
}

std::shared_ptr<TQAreaModel> TQCacheManager::currentEvaluationArea() {
  auto& copy = memory().evaluationArea;
  if (!copy) copy = readObject<std::shared_ptr<TQAreaModel>>(kEvaluationAreaKey).value_or(nullptr);
  return *copy;
}

// The memory copy is set along with the entry, since the getter does not go back to storage once
// it has a value. A null area is kept as "read, but none".
bool TQCacheManager::setCurrentEvaluationArea(const std::shared_ptr<TQAreaModel>& area) {
  memory().evaluationArea = area;
  return writeOrRemove(kEvaluationAreaKey, area);
}

std::shared_ptr<TQFilterItemModel> TQCacheManager::currentOrderModel() {
  return readObject<std::shared_ptr<TQFilterItemModel>>(kOrderModelKey).value_or(nullptr);
}

bool TQCacheManager::setCurrentOrderModel(const std::shared_ptr<TQFilterItemModel>& order) {
  return writeOrRemove(kOrderModelKey, order);
}

std::optional<TQCacheManager::FilterItems> TQCacheManager::currentMultiFilter() {
  return readObject<FilterItems>(kFilterArrayKey);
}

bool TQCacheManager::setCurrentMultiFilter(const std::optional<FilterItems>& filter) {
  return writeOrRemove(kFilterArrayKey, filter);
}

std::shared_ptr<base::Model> TQCacheManager::currentSelectdCarModel() {
  return readObject<std::shared_ptr<base::Model>>(kSelectedCarModelKey).value_or(nullptr);
}

bool TQCacheManager::setCurrentSelectdCarModel(const std::shared_ptr<base::Model>& model) {
  return writeOrRemove(kSelectedCarModelKey, model);
}

std::optional<TQCacheManager::Records> TQCacheManager::currentHistoryFilter() {
  return readObject<Records>(kHistoryFilterKey);
}

bool TQCacheManager::setCurrentHistoryFilter(Records* filters) {
  if (!filters) return removeObject(kHistoryFilterKey);
  // The size test matters because resize would otherwise fill a shorter list with null records: 25
  // filters become 20, while 7 stay 7.
  if (filters->size() > kHistoryFilterLimit) filters->resize(kHistoryFilterLimit);
  return writeObject(kHistoryFilterKey, *filters);
}

std::shared_ptr<UserInfoModel> TQCacheManager::currentUserInfo() {
  return readObject<std::shared_ptr<UserInfoModel>>(kUserInfoKey).value_or(nullptr);
}

// Keeps the user type in step with the stored record: it changes only after the write or removal
// has succeeded, so a failure returns false with the old type still in place.
bool TQCacheManager::setCurrentUserInfo(const std::shared_ptr<UserInfoModel>& user) {
  if (user) {
    if (!writeObject(kUserInfoKey, user)) return false;
    const long long type = base::integerValue(user->type);
    // Only the types 1 to 3 are passed on and anything else becomes 0: a type of 2 stays 2, a type
    // of 7 gives 0.
    UserInfoModel::setCurrentUserType(type >= 1 && type <= 3 ? type : 0);
    return true;
  }
  // Removal is tried only when a user record can be loaded; without one the call just resets the
  // type and succeeds.
  if (UserInfoModel::loadModel() && !removeObject(kUserInfoKey)) return false;
  UserInfoModel::setCurrentUserType(0);
  return true;
}

// Browsed favourites.

std::optional<std::vector<std::string>> TQCacheManager::currentBrowsedFavourite() {
  return readObject<std::vector<std::string>>(kBrowsedFavouriteKey);
}

bool TQCacheManager::saveBrowsedFavourite(const std::optional<std::vector<std::string>>& carIds) {
  if (!carIds || carIds->empty()) return removeObject(kBrowsedFavouriteKey);
  return writeObject(kBrowsedFavouriteKey, *carIds);
}

bool TQCacheManager::insertFavouriteCarid(const std::string& carId) {
  auto ids = currentBrowsedFavourite();
  if (!ids) return writeObject(kBrowsedFavouriteKey, std::vector<std::string>{carId});
  // A car already in the list keeps its place, and false tells the caller that nothing was
  // written.
  if (ids->empty() || std::ranges::find(*ids, carId) != ids->end()) return false;
  // Makes room before inserting: a list of 101 loses its last and oldest id and ends at 101 again,
  // while a list of 100 loses none and grows to 101.
  if (ids->size() > kBrowsedFavouriteLimit - 1) ids->pop_back();
  ids->insert(ids->begin(), carId);
  return writeObject(kBrowsedFavouriteKey, *ids);
}

bool TQCacheManager::deleteBrowsedFavouriteCarid(const std::string& carId) {
  auto ids = currentBrowsedFavourite();
  if (!ids || std::erase(*ids, carId) == 0) return false;
  // Goes through the save method so that taking out the last id removes the entry instead of
  // storing an empty list.
  return saveBrowsedFavourite(ids);
}

bool TQCacheManager::existInBrowsedFavourite(const std::string& carId) {
  auto ids = currentBrowsedFavourite();
  return ids && std::ranges::find(*ids, carId) != ids->end();
}

base::Json TQCacheManager::currentCompareInfo() {
  return readObject<base::Json>(kCompareInfoKey).value_or(nullptr);
}

bool TQCacheManager::setCurrentCompareInfo(const base::Json& info) {
  return writeOrRemove(kCompareInfoKey, info);
}

// Have-read lists.

std::vector<std::string> TQCacheManager::currentBuyCarListArray() {
  // Type 0 has a list in every case, so the optional can be dereferenced without a test.
  return *currentBuyCarListArrayWithListType(0);
}

std::optional<std::vector<std::string>> TQCacheManager::currentBuyCarListArrayWithListType(
    int listType) {
  auto* list = haveReadList(listType);
  if (!list) return std::nullopt;
  return loadedIds(*list);
}

bool TQCacheManager::addBuyCarListArray(const std::string& carId) {
  return addBuyCarListArray(carId, 0);
}

bool TQCacheManager::addBuyCarListArray(const std::string& carId, int listType) {
  auto* list = haveReadList(listType);
  if (!list || carId.empty()) return false;
  auto& ids = loadedIds(*list);
  // Ids are appended, so the oldest are at the front and go first. With a limit of 150 and 150
  // ids, one is erased, 149 stay and the new one makes 150; a longer stored list of 160 loses 11
  // and ends at 150 as well.
  if (ids.size() >= list->limit)
    ids.erase(ids.begin(), ids.end() - static_cast<long>(list->limit - 1));
  ids.push_back(carId);
  return writeObject(list->key, ids);
}

// History lists.

base::Json TQCacheManager::getSearchHistory() { return arrayOrEmpty(kSearchHistoryKey); }
// A value that is not an array is stored as an empty list, so the entry remains;
// removeSearchHistory is the call that takes it away.
bool TQCacheManager::setSearchHistory(const base::Json& history) {
  return writeArray(kSearchHistoryKey, history);
}
bool TQCacheManager::removeSearchHistory() { return removeObject(kSearchHistoryKey); }

base::Json TQCacheManager::saleCarLastCity() {
  // A missing entry reads as JSON null, unlike the history lists, which give an empty array.
  return readObject<base::Json>(kSaleCarLastCityKey).value_or(nullptr);
}
bool TQCacheManager::setSaleCarLastCity(const base::Json& city) {
  return writeOrRemove(kSaleCarLastCityKey, city);
}

base::Json TQCacheManager::currentTQToolsConfig() {
  return readObject<base::Json>(kToolsConfigKey).value_or(nullptr);
}
bool TQCacheManager::setTQToolsConfig(const base::Json& config) {
  return writeOrRemove(kToolsConfigKey, config);
}

std::optional<base::Date> TQCacheManager::currentLastRefreshUserInfoTime() {
  return readObject<base::Date>(kLastRefreshUserInfoKey);
}

bool TQCacheManager::setLastRefreshUserInfoTime(const std::optional<base::Date>& time) {
  return writeOrRemove(kLastRefreshUserInfoKey, time);
}

base::Json TQCacheManager::getMultiFilterHistory() { return arrayOrEmpty(kMultiFilterHistoryKey); }
bool TQCacheManager::setMultiFilterHistory(const base::Json& history) {
  return writeArray(kMultiFilterHistoryKey, history);
}
bool TQCacheManager::removeMultiFilterHistory() { return removeObject(kMultiFilterHistoryKey); }

base::Json TQCacheManager::getMultiFilterHistoryArray() {
  return arrayOrEmpty(kMultiFilterHistoryArrayKey);
}
// This history has its own key, apart from the one of setMultiFilterHistory; writing or removing
// either leaves the other as it was.
bool TQCacheManager::setMultiFilterHistoryArray(const base::Json& history) {
  return writeArray(kMultiFilterHistoryArrayKey, history);
}
bool TQCacheManager::removeMultiFilterHistoryArray() {
  return removeObject(kMultiFilterHistoryArrayKey);
}

std::optional<TQCacheManager::FilterItems> TQCacheManager::currentSearchMultiFilter() {
  return readObject<FilterItems>(kFilterSearchArrayKey);
}

// Stored apart from the filter of setCurrentMultiFilter, so the two can hold different choices at
// the same time.
bool TQCacheManager::setCurrentSearchMultiFilter(const std::optional<FilterItems>& filter) {
  return writeOrRemove(kFilterSearchArrayKey, filter);
}

bool TQCacheManager::removeCurrentSearchMultiFilter() {
  return removeObject(kFilterSearchArrayKey);
}

std::shared_ptr<base::Model> TQCacheManager::currentSchemeFilter() {
  return readObject<std::shared_ptr<base::Model>>(kSchemeFilterKey).value_or(nullptr);
}

bool TQCacheManager::setCurrentSchemeFilter(const std::shared_ptr<base::Model>& filter) {
  return writeOrRemove(kSchemeFilterKey, filter);
}

base::Json TQCacheManager::getSearchRecommend() { return arrayOrEmpty(kSearchRecommendKey); }
bool TQCacheManager::setSearchRecommend(const base::Json& recommend) {
  return writeArray(kSearchRecommendKey, recommend);
}
bool TQCacheManager::removeSearchRecommend() { return removeObject(kSearchRecommendKey); }

// Inventory counters.

void TQCacheManager::reduceCarListState(int fromState, int toState) {
  // A car that stays in its state moves nowhere, and without a signed-in user there is nothing to
  // count: saving then would write a user record for nobody.
  if (fromState == toState) return;
  auto user = UserInfoModel::loadModel();
  if (!user) return;
  // Gives a pointer into the loaded record, so changes made through it are saved with the user. A
  // state without a counter gives null and its side of the move is skipped: going from 4 to 0 only
  // raises carsaleing.
  auto counter = [&](int state) -> base::Json* {
    switch (state) {
      case 0:
        return &user->carsaleing;
      case 1:
        return &user->carsaled;
      case 2:
        return &user->carchecking;
      case 3:
        return &user->carnotpassed;
      case 5:
        return &user->carinvalid;
      default:
        return nullptr;
    }
  };
  // The counter left behind stops at zero. Moving from 0 to 1 with carsaleing 5 and carsaled 2
  // gives 4 and 3; with carsaleing 0 it stays 0 and carsaled still rises to 3.
  if (auto* from = counter(fromState); from && base::integerValue(*from) >= 1) {
    *from = base::integerValue(*from) - 1;
  }
  if (auto* to = counter(toState)) *to = base::integerValue(*to) + 1;
  // Saved once, after both counters have changed, so the record is not stored with only half of
  // the move.
  UserInfoModel::saveModel(user);
}
