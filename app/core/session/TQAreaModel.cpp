/*
 * Keeps the chosen areas across launches: the current one, the temporary one and a short list of
 * recent cities, each archived under its own key in the data directory. The first two go through a
 * RememberedArea, which puts a memory copy guarded by a mutex in front of the file; the recent
 * list is read from its file on each call. Setting a current area writes the temporary one first,
 * then the current one, and posts the notification last.
 */
#include "app/core/session/TQAreaModel.h"

#include <algorithm>
#include <mutex>

#include "app/core/storage/KZCacheManager.h"
#include "platform/base/keyed_archive.h"
#include "platform/base/notification_center.h"
#include "platform/base/sandbox.h"
#include "platform/base/value.h"

QV_DEFINE_MODEL(TQAreaModel)

namespace {

constexpr const char* kCurrentAreaKey = "kCacheArea";
constexpr const char* kTemporaryAreaKey = "kTemCacheArea";
constexpr const char* kRecentCitiesKey = "kRecentlyCity";
constexpr std::size_t kRecentCitiesKept = 3;

// One remembered area in memory and in its file; the memory copy is dropped when a fresh sandbox
// is opened.
class RememberedArea {
 public:
  explicit RememberedArea(const char* key) : key_(key) {}

  std::shared_ptr<TQAreaModel> read() {
    std::lock_guard lock(mutex_);
    forgetOnNewSandbox();
    // Only a found area is remembered: while area_ is null, each read tries the file again.
    if (!area_) area_ = load();
    // The caller gets the remembered object itself, not a copy, so a change made to it shows in
    // later reads but reaches the file only through write().
    return area_;
  }
  // True when the file was written (or removed for none).
  bool write(const std::shared_ptr<TQAreaModel>& area) {
    std::lock_guard lock(mutex_);
    // Has to come before the assignment: with a stale generation, the next read would drop the
    // area just set.
    forgetOnNewSandbox();
    area_ = area;
    auto cache = KZCacheManager::sharedCacheManagerForApp();
    if (!area) {
      cache->clearCacheWithDirName(KZCacheManager::kDataDir, key_);
      return true;
    }
    return cache->saveCacheWithDirName(KZCacheManager::kDataDir, key_, base::archivedData(area));
  }
  bool hasFile() const {
    return KZCacheManager::sharedCacheManagerForApp()
        ->isExistsCachePath(KZCacheManager::kDataDir, key_)
        .has_value();
  }

 private:
  std::shared_ptr<TQAreaModel> load() const {
    auto bytes = KZCacheManager::sharedCacheManagerForApp()->loadCacheWithDirName(
        KZCacheManager::kDataDir, key_);
    if (!bytes) return nullptr;
    auto area = base::unarchive<std::shared_ptr<TQAreaModel>>(*bytes);
    return area ? *area : nullptr;
  }
  void forgetOnNewSandbox() {
    if (generation_ != base::Sandbox::generation()) {
      generation_ = base::Sandbox::generation();
      area_ = nullptr;
    }
  }

  const char* key_;
  std::mutex mutex_;
  unsigned generation_ = 0;
  std::shared_ptr<TQAreaModel> area_;
};

RememberedArea& current() {
  static RememberedArea area(kCurrentAreaKey);
  return area;
}

RememberedArea& temporary() {
  static RememberedArea area(kTemporaryAreaKey);
  return area;
}

}  // namespace

std::shared_ptr<TQAreaModel> TQAreaModel::currentArea() { return current().read(); }

bool TQAreaModel::setCurrentArea(std::shared_ptr<TQAreaModel> area) {
  // A null area skips this step, so a stored temporary area outlives the removal of the current
  // one.
  if (area) setTemCurrentArea(area);
  if (!current().write(area)) return false;
  // Posted after write() has released its lock, so an observer can read the current area from its
  // handler.
  base::NotificationCenter::defaultCenter().post(kAreaUpdateNotification);
  return true;
}

std::shared_ptr<TQAreaModel> TQAreaModel::currentTemArea() {
  // The file decides, not the memory copy: without a file, a temporary area held only in memory
  // after a failed save is passed over for the current area.
  if (temporary().hasFile()) return temporary().read();
  return currentArea();
}

bool TQAreaModel::setTemCurrentArea(std::shared_ptr<TQAreaModel> area) {
  return temporary().write(area);
}

std::vector<std::shared_ptr<TQAreaModel>> TQAreaModel::currentRecentlyAreas() {
  auto bytes = KZCacheManager::sharedCacheManagerForApp()->loadCacheWithDirName(
      KZCacheManager::kDataDir, kRecentCitiesKey);
  if (!bytes) return {};
  auto areas = base::unarchive<std::vector<std::shared_ptr<TQAreaModel>>>(*bytes);
  // An archive that cannot be read counts as an empty list, so the next setRecentlyArea() starts a
  // new one.
  return areas ? *areas : std::vector<std::shared_ptr<TQAreaModel>>{};
}

bool TQAreaModel::setRecentlyArea(std::shared_ptr<TQAreaModel> area) {
  if (!area || !area->cid || area->cid->empty()) return false;
  auto areas = currentRecentlyAreas();
  auto cityId = base::integerValueOfText(*area->cid);
  auto same = std::find_if(areas.begin(), areas.end(), [&](const auto& entry) {
    return entry && base::integerValueOfText(entry->cid.value_or("")) == cityId;
  });
  // With A, B, C stored, a new D cuts the list to A, B and gives D, A, B; a new area for B's city
  // removes only B and gives B, A, C.
  if (same != areas.end())
    areas.erase(same);
  else if (areas.size() >= kRecentCitiesKept)
    areas.resize(kRecentCitiesKept - 1);
  areas.insert(areas.begin(), std::move(area));
  return KZCacheManager::sharedCacheManagerForApp()->saveCacheWithDirName(
      KZCacheManager::kDataDir, kRecentCitiesKey, base::archivedData(areas));
}
