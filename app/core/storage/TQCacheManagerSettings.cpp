// Settings, flags and push preferences of TQCacheManager: small values in the standard user
// defaults, each written through at once. A missing value reads as NO, 0 or none.

#include <nlohmann/json.hpp>

#include "app/core/session/TQAreaModel.h"
#include "app/core/storage/AppVersion.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/records/TQCarDetailInfoModel.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/records/TQFavoritesModel.h"
#include "app/records/TQFilterItemModel.h"
#include "platform/base/bundle.h"
#include "platform/base/user_defaults.h"

namespace {

// Each value in this group is reached through this one accessor, so they all live in the same
// defaults store and are told apart by key alone. Two methods that pass the same key therefore
// read and write the same value.
base::UserDefaults& settingsDefaults() { return base::UserDefaults::standardUserDefaults(); }

// A key that was never written and one stored as false give the same answer here. Code that must
// tell them apart has to look at the stored object instead, as isWalletUIShowed() does.
bool flag(const char* key) { return settingsDefaults().boolForKey(key); }
void setFlag(const char* key, bool value) { settingsDefaults().setBool(value, key); }
long long number(const char* key) { return settingsDefaults().integerForKey(key); }
// The result is the constant true, and the setters that return it hand it on unchanged. It says
// nothing about whether the value was stored.
bool setNumber(const char* key, long long value) {
  settingsDefaults().setInteger(value, key);
  return true;
}

// These strings are the names under which values are stored. Changing one makes a value already on
// the device read as missing, so a flag falls back to false and a number to 0.
constexpr const char* kPushStatusKey = "kConfigPushStatus";
constexpr const char* kRaidersPushStatusKey = "kConfigRaidersPushStatus";
constexpr const char* kUpdateAppDateKey = "kUpdateAppDate";
constexpr const char* kGuideLastViewVersionKey = "kGuideHomeLastViewVersion";

// Push kinds of the settings screen; there is no "3".
constexpr const char* kPushKinds[] = {"1", "2", "4", "5", "6", "7", "8", "9"};

}  // namespace

bool TQCacheManager::isInstallorUpdate() { return flag("kConfigIsInstallorUpdate"); }
void TQCacheManager::setIsInstallorUpdate(bool value) {
  setFlag("kConfigIsInstallorUpdate", value);
}
bool TQCacheManager::currentIsUsed() { return flag("kConfigIsUsed"); }
void TQCacheManager::setCurrentIsUsed(bool value) { setFlag("kConfigIsUsed", value); }
bool TQCacheManager::isOpenedApp() { return flag("kIsOpenedApp"); }
void TQCacheManager::setIsOpenedApp(bool value) { setFlag("kIsOpenedApp", value); }

std::optional<base::Date> TQCacheManager::updateAppDate() {
  return settingsDefaults().dateForKey(kUpdateAppDateKey);
}

// Only the first accepted date is kept: once one is stored, later calls return before the version
// check. While none is stored, isRecordableVersion() decides from the running version and the
// config version held at that moment, so the result depends on when this is called relative to a
// change of the config version. A refused date is dropped silently, and a later call may still
// succeed.
void TQCacheManager::setUpdateAppDate(base::Date date) {
  if (updateAppDate()) return;
  const std::string running = base::Bundle::mainBundle().shortVersion();
  if (storage::isRecordableVersion(running, sharedCacheManagerForApp()->currentConfigVersion())) {
    settingsDefaults().setDate(date, kUpdateAppDateKey);
  }
}

bool TQCacheManager::currentIsMoveDocumentPath() { return flag("kHaveMovedDocumentPath"); }
void TQCacheManager::setCurrentIsMoveDocumentPath(bool value) {
  setFlag("kHaveMovedDocumentPath", value);
}
bool TQCacheManager::currentIsShowComparSlidingTips() {
  return flag("kConfigIsShowComparSlidingTips");
}
void TQCacheManager::setCurrentIsShowComparSlidingTips(bool value) {
  setFlag("kConfigIsShowComparSlidingTips", value);
}
bool TQCacheManager::currentIsImportOldFavourates() { return flag("kConfigIsImportOldFavourates"); }
void TQCacheManager::setCurrentIsImportOldFavourates(bool value) {
  setFlag("kConfigIsImportOldFavourates", value);
}
long long TQCacheManager::currentUserType() { return number("kConfigUserType"); }
void TQCacheManager::setCurrentUserType(long long type) { setNumber("kConfigUserType", type); }
long long TQCacheManager::currentVersionStartNumber() {
  return number("kConfigVersionStartNumber");
}
// Stores the number as given and adds nothing to it. A caller that counts has to read the current
// value, add to it and write the sum back.
void TQCacheManager::setCurrentVersionStartNumber(long long value) {
  setNumber("kConfigVersionStartNumber", value);
}

// Push preferences.

std::optional<base::Json> TQCacheManager::currentPushStatus() {
  base::Json stored = settingsDefaults().objectForKey(kPushStatusKey);
  // Anything other than a dictionary under the key, including nothing at all, counts as no
  // preferences. The setters below then start from an empty dictionary and replace what was there.
  if (!stored.is_object()) return std::nullopt;
  return stored;
}

// Kind 1 is the master switch, recognised by its numeric value rather than by its text. It starts
// from an empty dictionary, so earlier choices and a custom window are dropped: ("1", false)
// stores false for the eight kinds, with begin "800" and end "2200". Another kind is merged into
// what is stored, so ("5", true) changes only the entry "5" and leaves both the entry "1" and the
// window alone.
void TQCacheManager::setPushStatus(const std::string& kind, bool state) {
  base::Json preferences = base::Json::object();
  if (base::integerValueOfText(kind) == 1) {
    // The master switch sets every kind and resets the daily window.
    for (const char* each : kPushKinds) preferences[each] = state;
    preferences["begin"] = "800";
    preferences["end"] = "2200";
  } else {
    // With nothing stored yet, the result holds this one kind and no begin or end. Readers must
    // therefore expect entries to be missing.
    preferences = currentPushStatus().value_or(base::Json::object());
    preferences[kind] = state;
  }
  // The dictionary is stored as a whole, so a change made by someone else between the read and
  // this write would be lost.
  settingsDefaults().setObject(preferences, kPushStatusKey);
}

// Replaces only the window and keeps the kinds already stored. Both texts are stored as given,
// with no check of their form or of begin coming before end. A later use of the master switch puts
// the window back to "800" and "2200".
void TQCacheManager::setPushWithBeginTime(const std::string& begin, const std::string& end) {
  base::Json preferences = currentPushStatus().value_or(base::Json::object());
  preferences["begin"] = begin;
  preferences["end"] = end;
  settingsDefaults().setObject(preferences, kPushStatusKey);
}

long long TQCacheManager::currentPushStatusWithType(long long type) {
  return number(type == 10 ? kRaidersPushStatusKey : kPushStatusKey);
}

bool TQCacheManager::setPushStatus(long long status, long long type) {
  return setNumber(type == 10 ? kRaidersPushStatusKey : kPushStatusKey, status);
}

// Guides.

bool TQCacheManager::haveSharedIMCar() { return flag("kHaveSharedIMCar"); }
void TQCacheManager::setHaveSharedIMCar(bool value) { setFlag("kHaveSharedIMCar", value); }
long long TQCacheManager::currentConfigStartIMGuideStatus() {
  return number("kConfigStartIMViewGuide");
}
bool TQCacheManager::setConfigStartIMGuideStatus(long long status) {
  return setNumber("kConfigStartIMViewGuide", status);
}
long long TQCacheManager::currentConfigFilterGuideStatus() {
  return number("kConfigFilterViewGuide");
}
bool TQCacheManager::setConfigFilterGuideStatus(long long status) {
  return setNumber("kConfigFilterViewGuide", status);
}
long long TQCacheManager::currentConfigHomeGuideStatus() { return number("kGuideHomeView"); }
bool TQCacheManager::setConfigHomeGuideStatus(long long status) {
  return setNumber("kGuideHomeView", status);
}
long long TQCacheManager::currentConfigHomeGuideLastViewVersion() {
  return number(kGuideLastViewVersionKey);
}
bool TQCacheManager::setConfigHomeGuideLastViewVersion(long long version) {
  return setNumber(kGuideLastViewVersionKey, version);
}
long long TQCacheManager::currentConfigFilterGuideLastViewVersion() {
  return number(kGuideLastViewVersionKey);
}
bool TQCacheManager::setConfigFilterGuideLastViewVersion(long long version) {
  return setNumber(kGuideLastViewVersionKey, version);
}

// Client sync.

bool TQCacheManager::SYNCclientCarSuccess() { return flag("kSYNCclientCar"); }
void TQCacheManager::setSYNCclientCarSuccess(bool value) { setFlag("kSYNCclientCar", value); }
// Success and Needed are separate flags under separate keys for cars, subscriptions and favourites
// alike. Setting one leaves the other as it is, so a caller that finishes a sync has to update
// both itself.
bool TQCacheManager::SYNCclientCarNeeded() { return flag("kSYNCclientCarNeeded"); }
void TQCacheManager::setSYNCclientCarNeeded(bool value) { setFlag("kSYNCclientCarNeeded", value); }
bool TQCacheManager::SYNCclientSubscriptionSuccess() { return flag("kSYNCclientSubsription"); }
void TQCacheManager::setSYNCclientSubscriptionSuccess(bool value) {
  setFlag("kSYNCclientSubsription", value);
}
bool TQCacheManager::SYNCclientSubscriptionNeeded() { return flag("kSYNCclientSubsriptionNeeded"); }
void TQCacheManager::setSYNCclientSubscriptionNeeded(bool value) {
  setFlag("kSYNCclientSubsriptionNeeded", value);
}
bool TQCacheManager::SYNCclientFavoritesSuccess() { return flag("kSYNCclientFavorites"); }
void TQCacheManager::setSYNCclientFavoritesSuccess(bool value) {
  setFlag("kSYNCclientFavorites", value);
}
bool TQCacheManager::SYNCclientFavoritesNeeded() { return flag("kSYNCclientFavoritesNeeded"); }
void TQCacheManager::setSYNCclientFavoritesNeeded(bool value) {
  setFlag("kSYNCclientFavoritesNeeded", value);
}

// Other values.

std::optional<std::string> TQCacheManager::currentOrder() {
  // An absent order comes back as none rather than as a default, unlike the flags and numbers
  // above.
  return settingsDefaults().stringForKey("kConfigOrder");
}
void TQCacheManager::setCurrentOrder(const std::optional<std::string>& order) {
  settingsDefaults().setString(order, "kConfigOrder");
}

bool TQCacheManager::isWalletUIShowed() {
  // The presence of the key is the answer, not its value, so even a stored false would count as
  // shown.
  return !base::isAbsent(settingsDefaults().objectForKey("isWalletUIFirstShow"));
}

void TQCacheManager::setWalletUIShow(bool shown) {
  // Because only presence is read, false has to remove the key instead of storing it.
  if (shown)
    settingsDefaults().setBool(true, "isWalletUIFirstShow");
  else
    settingsDefaults().removeObjectForKey("isWalletUIFirstShow");
}

bool TQCacheManager::isTakePhotoGuideShow() { return flag("isTakePhotoGuideFirstShow"); }
// Here the value itself is read back, so false is stored as such and the key stays.
void TQCacheManager::setTakePhotoGuideShow(bool shown) {
  setFlag("isTakePhotoGuideFirstShow", shown);
}
