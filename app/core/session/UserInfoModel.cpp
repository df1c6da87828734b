#include "app/core/session/UserInfoModel.h"

#include <algorithm>
#include <mutex>

#include "app/core/network/WebDomains.h"
#include "app/core/session/TQLoginModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "platform/base/clock.h"
#include "platform/base/date_format.h"
#include "platform/base/file_changes.h"
#include "platform/base/keyed_archive.h"
#include "platform/base/sandbox.h"
#include "platform/base/user_defaults.h"
#include "platform/net/cookie_store.h"

QV_DEFINE_MODEL(UserInfoModel)

namespace {

constexpr const char* kUserInfoModelKey = "kCacheUserInfoModel";
constexpr const char* kOldUserInfoKey = "kCacheUserInfo";
constexpr const char* kUserTypeKey = "kConfigUserType";
constexpr const char* kPublishtoolcookieKey = "kCachePublishtoolcookie";
constexpr const char* kPublishtoolcookieName = "2ruDealerInfo";
constexpr const char* kUserKeyCookieName = "userkey";
constexpr double kCookieLifetime = 2629743;  // about a month
constexpr const char* kResponsiblePerson = "responsibleperson";

// Load, save and delete are one critical section: a save's read-copy-write of the user key must not
// interleave with another save or a delete. Re-entrant, since a save loads under it.
std::recursive_mutex& userLock() {
  static std::recursive_mutex lock;
  return lock;
}

std::shared_ptr<KZCacheManager> cache() { return TQCacheManager::sharedCacheManagerForApp(); }

// The last read of the saved user: every signed request loads the user, and a read with unarchiving
// costs far more than asking the file's watch whether anything happened. Guarded by userLock().
struct RememberedUser {
  unsigned sandbox = 0;
  std::optional<base::files::FileWatch> watch;  // none: the cache has no path for the user
  bool read = false;
  std::shared_ptr<const UserInfoModel> model;  // null: nobody saved
};

RememberedUser& remembered() {
  static RememberedUser user;
  return user;
}

// Only the account types the application knows are kept; anything else means nobody.
long long knownUserType(const base::Json& type) {
  const long long value = base::integerValue(type);
  return value >= 1 && value <= 3 ? value : 0;
}

std::vector<std::string> split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t at = text.find(separator); at != std::string_view::npos;
       at = text.find(separator, start)) {
    parts.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
  parts.emplace_back(text.substr(start));
  return parts;
}

// The stored form: every field under its name, the responsible person's mobile as the nested
// object the server sends.
base::Json keyValues(const UserInfoModel& model) {
  base::Json values = model.dictionary();
  auto mobile = values.find("responsiblePersonMobile");
  if (mobile != values.end()) {
    base::Json person = {{"mobile", *mobile}};
    values.erase(mobile);
    values[kResponsiblePerson] = std::move(person);
  }
  return values;
}

std::shared_ptr<UserInfoModel> modelWithKeyValues(const base::Json& values) {
  auto model = std::make_shared<UserInfoModel>();
  model->setValuesForKeys(values);
  // Nested records read their dictionary form by field names, not by their server keys.
  const base::Json& staff = base::member(values, "salespersonlist");
  if (staff.is_array()) {
    model->salespersonlist.clear();
    for (const auto& entry : staff) {
      if (!entry.is_object()) continue;
      auto person = std::make_shared<SalesPersonModel>();
      person->setValuesForKeys(entry);
      model->salespersonlist.push_back(std::move(person));
    }
  }
  const base::Json& mobile = base::member(base::member(values, kResponsiblePerson), "mobile");
  if (mobile.is_string()) model->responsiblePersonMobile = mobile.get<std::string>();
  return model;
}

std::shared_ptr<UserInfoModel> readSavedUser() {
  auto bytes = cache()->loadCacheWithDirName(KZCacheManager::kDataDir, kUserInfoModelKey);
  if (!bytes) return nullptr;
  auto values = base::unarchive<base::Json>(*bytes);
  if (!values || !values->is_object()) return nullptr;
  return modelWithKeyValues(*values);
}

net::Cookie sessionCookie(std::string name, std::string value) {
  net::Cookie cookie;
  cookie.name = std::move(name);
  cookie.value = std::move(value);
  cookie.domain = WebDomains::cookieDomain(WebDomains::listingSite());
  cookie.path = "/";
  cookie.expiresDate = base::now() + kCookieLifetime;
  return cookie;
}

// Only the cookie this class set: another site's cookie of the same name stays.
void deleteSessionCookie(std::string name) {
  net::CookieStore::shared().deleteCookie(sessionCookie(std::move(name), {}));
}

bool hasRole(const UserInfoModel& user, std::string_view role) {
  const auto ids = user.roleIdList();
  return std::find(ids.begin(), ids.end(), role) != ids.end();
}

// The remembered saved user, read again when its file changed; called with the user lock held.
const std::shared_ptr<const UserInfoModel>& currentSavedUser() {
  RememberedUser& last = remembered();
  if (!last.read || last.sandbox != base::Sandbox::generation()) {
    last.sandbox = base::Sandbox::generation();
    auto path = cache()->getCacheFilePath(KZCacheManager::kDataDir, kUserInfoModelKey);
    last.watch.reset();
    if (path) last.watch.emplace(std::move(*path));
    last.read = false;
  }
  // Asked before the read: a change during the read makes the next load read again.
  const bool changed = !last.watch || last.watch->changedSinceLastCheck();
  if (!last.read || changed) {
    last.model = readSavedUser();
    last.read = true;
  }
  return last.model;
}

}  // namespace

std::shared_ptr<UserInfoModel> UserInfoModel::loadModel() {
  std::lock_guard lock(userLock());
  const auto& saved = currentSavedUser();
  return saved ? std::make_shared<UserInfoModel>(*saved) : nullptr;
}

std::optional<std::string> UserInfoModel::savedUserKey() {
  std::lock_guard lock(userLock());
  const auto& saved = currentSavedUser();
  if (!saved || !saved->userkey || saved->userkey->empty()) return std::nullopt;
  return saved->userkey;
}

long long UserInfoModel::savedUserId() {
  std::lock_guard lock(userLock());
  const auto& saved = currentSavedUser();
  return saved ? base::integerValue(saved->userid) : 0;
}

bool UserInfoModel::saveModel(const std::shared_ptr<UserInfoModel>& model) {
  if (!model) return false;
  std::lock_guard lock(userLock());
  if (!model->userkey || model->userkey->empty()) {
    if (auto saved = loadModel()) model->userkey = saved->userkey;
  }
  const base::Date now = base::Date::now();
  TQCacheManager::setLastRefreshUserInfoTime(now);
  // Screens save the dealer again with every answer that mentions it, mostly unchanged: a record
  // equal to the saved one but for its save time is not written again.
  const auto& saved = currentSavedUser();
  model->updatetime = saved ? saved->updatetime : std::nullopt;
  if (!saved || keyValues(*model) != keyValues(*saved)) {
    model->updatetime = base::formatDate(now, "MM-dd HH:mm");
    const base::Bytes bytes = base::archivedData(keyValues(*model));
    if (!cache()->saveCacheWithDirName(KZCacheManager::kDataDir, kUserInfoModelKey, bytes))
      return false;
  }
  setCurrentUserType(knownUserType(model->type));
  setPublishtoolcookie();
  return true;
}

bool UserInfoModel::deleteModel() {
  std::lock_guard lock(userLock());
  if (!cache()->clearCacheWithDirName(KZCacheManager::kDataDir, kUserInfoModelKey)) return false;
  setCurrentUserType(0);
  TQLoginModel::deleteLoginInfo();
  deletePublishtoolcookie();
  deleteUserKeyCookies();
  return true;
}

long long UserInfoModel::currentUserType() {
  return base::UserDefaults::standardUserDefaults().integerForKey(kUserTypeKey);
}

void UserInfoModel::setCurrentUserType(long long type) {
  // A change of the defaults is written through and waits for the disk: the same type again costs
  // no write, and a change one.
  if (currentUserType() == type) return;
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

void UserInfoModel::setPublishtoolcookie() {
  std::optional<std::pair<std::string, std::string>> pair;
  if (auto user = loadModel(); user && user->publishtoolcookie) {
    auto parts = split(*user->publishtoolcookie, '=');
    if (parts.size() == 2 && !parts[0].empty()) pair.emplace(parts[0], parts[1]);
  }
  const auto cachedPair = cachedPublishtoolcookie();
  if (!pair) pair = cachedPair;
  if (!pair) return;
  net::CookieStore::shared().setCookie(sessionCookie(pair->first, pair->second));
  // Every save of the dealer comes here, mostly with the pair already cached: a write replaces
  // the file, which costs the main thread more than reading it.
  if (pair == cachedPair) return;
  const base::Json cached = base::Json::array({pair->first, pair->second});
  cache()->saveCacheWithDirName(KZCacheManager::kDataDir, kPublishtoolcookieKey,
                                base::archivedData(cached));
}

void UserInfoModel::deletePublishtoolcookie() {
  // The cookie went out under the name of its pair; the fixed name covers one set before the pair
  // was cached.
  if (auto pair = cachedPublishtoolcookie(); pair && pair->first != kPublishtoolcookieName)
    deleteSessionCookie(pair->first);
  deleteSessionCookie(kPublishtoolcookieName);
  cache()->clearCacheWithDirName(KZCacheManager::kDataDir, kPublishtoolcookieKey);
}

std::optional<std::pair<std::string, std::string>> UserInfoModel::cachedPublishtoolcookie() {
  auto bytes = cache()->loadCacheWithDirName(KZCacheManager::kDataDir, kPublishtoolcookieKey);
  if (!bytes) return std::nullopt;
  auto pair = base::unarchive<base::Json>(*bytes);
  if (!pair || !pair->is_array() || pair->size() != 2 || !(*pair)[0].is_string() ||
      !(*pair)[1].is_string() || (*pair)[0].get<std::string>().empty())
    return std::nullopt;
  return std::make_pair((*pair)[0].get<std::string>(), (*pair)[1].get<std::string>());
}

void UserInfoModel::setUserKeytoCookies() {
  auto user = loadModel();
  if (!user || !user->userkey || user->userkey->empty()) return;
  net::CookieStore::shared().setCookie(sessionCookie(kUserKeyCookieName, *user->userkey));
}

void UserInfoModel::deleteUserKeyCookies() { deleteSessionCookie(kUserKeyCookieName); }

std::vector<std::string> UserInfoModel::roleIdList() const {
  if (!roleids || roleids->empty()) return {};
  return split(*roleids, ',');
}

bool UserInfoModel::hasRightToReleaseCar() const {
  return hasRole(*this, "1") || hasRole(*this, "5");
}

unsigned UserInfoModel::userRoleInAccount() const {
  if (hasRole(*this, "1")) return 1;
  if (hasRole(*this, "5")) return 2;
  if (hasRole(*this, "10")) return 3;
  if (hasRole(*this, "15")) return 4;
  return 3;
}
