#include "app/core/session/UserInfoModel.h"

#include <mutex>

#include "app/core/session/TQLoginModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "platform/base/date_format.h"
#include "platform/base/file_changes.h"
#include "platform/base/keyed_archive.h"
#include "platform/base/sandbox.h"
#include "platform/base/user_defaults.h"

QV_DEFINE_MODEL(UserInfoModel)

namespace {

constexpr const char* kUserInfoModelKey = "kCacheUserInfoModel";
constexpr const char* kOldUserInfoKey = "kCacheUserInfo";
constexpr const char* kUserTypeKey = "kConfigUserType";

// Load, save and delete are one critical section: a save's read-copy-write of the user key must not
// interleave with another save or a delete. Re-entrant, since a save loads under it.
std::recursive_mutex& userLock() {
  static std::recursive_mutex lock;
  return lock;
}

std::shared_ptr<KZCacheManager> cache() { return TQCacheManager::sharedCacheManagerForApp(); }

// The last read of the saved user, and what the file and this process's file changes looked like
// before it: every signed request loads the user, and a read with unarchiving costs far more than
// the stat that shows nothing changed. Guarded by userLock().
struct RememberedRead {
  std::optional<std::string> path;
  unsigned sandbox = 0;
  std::uint64_t changes = 0;
  std::optional<base::files::FileStamp> stamp;
  bool operator==(const RememberedRead&) const = default;
};

struct RememberedUser {
  std::optional<RememberedRead> read;
  std::shared_ptr<const UserInfoModel> model;  // null: nobody saved
};

RememberedUser& remembered() {
  static RememberedUser user;
  return user;
}

std::shared_ptr<UserInfoModel> readSavedUser() {
  auto bytes = cache()->loadCacheWithDirName(KZCacheManager::kDataDir, kUserInfoModelKey);
  if (!bytes) return nullptr;
  auto dictionary = base::unarchive<base::Json>(*bytes);
  if (!dictionary || !dictionary->is_object()) return nullptr;
  auto model = std::make_shared<UserInfoModel>();
  model->setValuesForKeys(*dictionary);
  return model;
}

// Only the account types the application knows are kept; anything else means nobody.
long long knownUserType(const base::Json& type) {
  const long long value = base::integerValue(type);
  return value >= 1 && value <= 3 ? value : 0;
}

}  // namespace

std::shared_ptr<UserInfoModel> UserInfoModel::loadModel() {
  std::lock_guard lock(userLock());
  // Taken before the read: a change during the read makes the next load read again.
  RememberedRead now;
  now.path = cache()->getCacheFilePath(KZCacheManager::kDataDir, kUserInfoModelKey);
  now.sandbox = base::Sandbox::generation();
  now.changes = base::files::changeCount();
  if (now.path) now.stamp = base::files::fileStamp(*now.path);
  RememberedUser& last = remembered();
  if (last.read != now) {
    last.model = readSavedUser();
    last.read = std::move(now);
  }
  return last.model ? std::make_shared<UserInfoModel>(*last.model) : nullptr;
}

bool UserInfoModel::saveModel(const std::shared_ptr<UserInfoModel>& model) {
  if (!model) return false;
  std::lock_guard lock(userLock());
  if (!model->userkey || model->userkey->empty()) {
    if (auto saved = loadModel()) model->userkey = saved->userkey;
  }
  const base::Date now = base::Date::now();
  model->updatetime = base::formatDate(now, "MM-dd HH:mm");
  TQCacheManager::setLastRefreshUserInfoTime(now);
  const base::Bytes bytes = base::archivedData(model->dictionary());
  if (!cache()->saveCacheWithDirName(KZCacheManager::kDataDir, kUserInfoModelKey, bytes))
    return false;
  setCurrentUserType(knownUserType(model->type));
  return true;
}

bool UserInfoModel::deleteModel() {
  std::lock_guard lock(userLock());
  if (!cache()->clearCacheWithDirName(KZCacheManager::kDataDir, kUserInfoModelKey)) return false;
  setCurrentUserType(0);
  TQLoginModel::deleteLoginInfo();
  return true;
}

long long UserInfoModel::currentUserType() {
  return base::UserDefaults::standardUserDefaults().integerForKey(kUserTypeKey);
}

void UserInfoModel::setCurrentUserType(long long type) {
  base::UserDefaults::standardUserDefaults().setInteger(type, kUserTypeKey);
}

void UserInfoModel::transferToLatestUserInfoModel() {
  auto bytes = cache()->loadCacheWithDirName(KZCacheManager::kDataDir, kOldUserInfoKey);
  if (!bytes) return;
  if (auto old = base::unarchive<std::shared_ptr<UserInfoModel>>(*bytes); old && *old) {
    saveModel(*old);
  }
  cache()->clearCacheWithDirName(KZCacheManager::kDataDir, kOldUserInfoKey);
}
