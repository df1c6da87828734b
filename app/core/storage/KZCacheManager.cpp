/*
 * Keeps data in files named by the MD5 of their key, in folders under the sandbox or, for an
 * app-group manager, under the group's container. File access by key starts at getCacheDirPath,
 * which checks the folder name and picks the base; a refused name ends the operation with none,
 * false or 0. Dictionaries, images and the working copies of shipped databases are built on the
 * same load and save by key. The settings go to the standard user defaults, whichever kind of
 * manager is asked.
 */
#include "app/core/storage/KZCacheManager.h"

#include <algorithm>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <string_view>

#include "app/core/storage/KZReadOnlyDatabase.h"
#include "platform/base/bundle.h"
#include "platform/base/files.h"
#include "platform/base/property_list.h"
#include "platform/base/sandbox.h"
#include "platform/base/user_defaults.h"
#include "platform/security/digest.h"

namespace {

// These strings are the names under which values are already stored on devices; changing one makes
// the saved value unreachable.
constexpr const char* kConfigVersionKey = "kConfigVersion";
constexpr const char* kTokenKey = "kToken";
constexpr const char* kPushDeviceidKey = "kPushDeviceid";
constexpr const char* kConfigAppStateKey = "kConfigAppState";

// A folder name may hold sub-folders but never step out of its base.
bool isSafeRelativePath(std::string_view name) {
  // Checks the name part by part between slashes: "a/b" passes, while "/a", "a//b" and "a/../b"
  // are refused.
  if (name.empty() || name.front() == '/') return false;
  size_t start = 0;
  // The bound includes size() so that the empty part after a trailing slash is looked at too: for
  // "a/" the second round starts at 2, finds an empty part and refuses the name.
  while (start <= name.size()) {
    const size_t slash = name.find('/', start);
    const std::string_view part = name.substr(
        start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

std::string join(const std::string& folder, const std::string& name) { return folder + "/" + name; }

base::UserDefaults& defaults() { return base::UserDefaults::standardUserDefaults(); }

}  // namespace

KZCacheManager::KZCacheManager(unsigned cacheType, std::string groupName)
    : cacheType_(cacheType), groupName_(std::move(groupName)) {}

std::shared_ptr<KZCacheManager> KZCacheManager::sharedCacheManagerForApp() {
  // A function-local static is built once, even when several threads make the first call together.
  static const std::shared_ptr<KZCacheManager> shared = initCacheManagerForApp();
  return shared;
}

std::shared_ptr<KZCacheManager> KZCacheManager::sharedCacheManagerForAppGroup(
    const std::string& groupName) {
  // Built on the first call, so the group name given then is the one the shared manager keeps. Use
  // initCacheManagerForAppGroup for a manager of another group.
  static const std::shared_ptr<KZCacheManager> shared = initCacheManagerForAppGroup(groupName);
  return shared;
}

std::shared_ptr<KZCacheManager> KZCacheManager::initCacheManagerForApp() {
  return std::shared_ptr<KZCacheManager>(new KZCacheManager(kCacheTypeApp, {}));
}

std::shared_ptr<KZCacheManager> KZCacheManager::initCacheManagerForAppGroup(
    const std::string& groupName) {
  return std::shared_ptr<KZCacheManager>(new KZCacheManager(kCacheTypeAppGroup, groupName));
}

// --- Paths ---

std::optional<std::string> KZCacheManager::getCacheDirPath(const std::string& dirName) const {
  return getCacheDirPath(dirName, kDirCaches);
}

std::optional<std::string> KZCacheManager::getCacheDirPath(const std::string& dirName,
                                                           int dirType) const {
  // This check comes before any path is joined, and the methods that remove whole folders rely on
  // it: an empty name would otherwise point at the base folder itself.
  if (!isSafeRelativePath(dirName)) return std::nullopt;
  // In an app group the container is the only base, so dirType has no effect there.
  if (cacheType_ == kCacheTypeAppGroup) {
    auto container = sharedGroupFolderPathURL();
    if (!container) return std::nullopt;
    return join(*container, dirName);
  }
  switch (dirType) {
    case kDirDocuments:
      return join(base::Sandbox::documents(), dirName);
    case kDirLibrary:
      return join(base::Sandbox::library(), dirName);
    case kDirCaches:
      return join(base::Sandbox::caches(), dirName);
    default:
      // An unknown dirType adds no base: the name comes back as it was, still relative.
      return dirName;
  }
}

std::optional<std::string> KZCacheManager::getCacheFilePath(const std::string& dirName,
                                                            const std::string& key) const {
  auto folder = getCacheDirPath(dirName);
  if (!folder) return std::nullopt;
  // Hashing gives a fixed-length name of hex digits, so a key may hold slashes, blanks or a whole
  // URL without being checked like the folder name. The key cannot be read back from the file
  // name.
  return join(*folder, security::md5Hex(key));
}

std::optional<std::string> KZCacheManager::isExistsCachePath(const std::string& dirName,
                                                             const std::string& key) const {
  auto path = getCacheFilePath(dirName, key);
  // A folder at that path counts as no entry, so callers that get a path can read it as a file.
  if (!path || !base::files::exists(*path) || base::files::isDirectory(*path)) return std::nullopt;
  return path;
}

// --- Files by key ---

std::optional<base::Bytes> KZCacheManager::loadCacheWithDirName(const std::string& dirName,
                                                                const std::string& key) const {
  auto path = isExistsCachePath(dirName, key);
  if (!path) return std::nullopt;
  return base::files::readFile(*path);
}

bool KZCacheManager::saveCacheWithDirName(const std::string& dirName, const std::string& key,
                                          std::span<const std::uint8_t> data) const {
  auto folder = getCacheDirPath(dirName);
  if (!folder) return false;
  // The folder is made on the first save; until then loads find no file and give none.
  if (!base::files::isDirectory(*folder)) base::files::createDirectories(*folder);
  // A cache is made again when lost, and screens save to it as they open: they do not wait on
  // the disk.
  return base::files::writeAtomically(join(*folder, security::md5Hex(key)), data, nullptr, 0600,
                                      base::files::Durability::Cached);
}

std::optional<base::Json> KZCacheManager::loadCacheDictionaryWithDirName(
    const std::string& dirName, const std::string& key) const {
  auto bytes = loadCacheWithDirName(dirName, key);
  if (!bytes) return std::nullopt;
  auto value = base::readPropertyList(*bytes);
  // A readable property list whose top level is an array or a single value is treated as no entry,
  // so callers always get an object.
  if (!value || !value->is_object()) return std::nullopt;
  return value;
}

bool KZCacheManager::saveCacheWithDirNameFileNameDictionary(const std::string& dirName,
                                                            const std::string& key,
                                                            const base::Json& dictionary) const {
  // Refused before anything is written, as the matching load would not accept it; an entry already
  // saved under the key stays.
  if (!dictionary.is_object()) return false;
  auto bytes = base::writePropertyList(dictionary, base::PropertyListFormat::Xml);
  return bytes && saveCacheWithDirName(dirName, key, *bytes);
}

bool KZCacheManager::clearCacheWithDirName(const std::string& dirName,
                                           const std::string& key) const {
  auto path = getCacheFilePath(dirName, key);
  return path && base::files::removeItem(*path);
}

bool KZCacheManager::clearAllCacheWhitDirName(const std::string& dirName) const {
  auto folder = getCacheDirPath(dirName);
  // Removes the folder itself along with its contents; the next save makes it again.
  return folder && base::files::removeItem(*folder);
}

bool KZCacheManager::clearAllCacheWhitDirName(const std::string& dirName,
                                              const std::vector<std::string>& keptKeys) const {
  auto folder = getCacheDirPath(dirName);
  if (!folder) return false;
  // With nothing at the path there is nothing to clear, which counts as success; a plain file in
  // the folder's place gives false.
  if (!base::files::isDirectory(*folder)) return !base::files::exists(*folder);
  std::set<std::string> kept;
  // Entries on disk carry hashed names, so the kept keys are hashed the same way before comparing.
  // Sub-folders are entries as well and go unless their name matches a hash.
  for (const auto& key : keptKeys) kept.insert(security::md5Hex(key));
  bool cleared = true;
  for (const auto& name : base::files::contentsOfDirectory(*folder)) {
    // removeItem stands before the && so that one failure does not stop the rest: with the
    // operands swapped, a false cleared would skip each later removal.
    if (!kept.contains(name)) cleared = base::files::removeItem(join(*folder, name)) && cleared;
  }
  return cleared;
}

// --- Sizes ---

std::uint64_t KZCacheManager::fileSizeAtPath(const std::string& path) const {
  return base::files::fileSize(path).value_or(0);
}

float KZCacheManager::dirSizeAtPath(const std::string& path) const {
  // Only regular files count: the entries of folders are not data the user could free.
  std::uint64_t total = base::files::fileSize(path).value_or(0);
  // A plain file is already counted by the line above; for a folder, every path below it is added,
  // at any depth.
  if (base::files::isDirectory(path)) {
    for (const auto& sub : base::files::subpathsOfDirectory(path)) {
      total += base::files::fileSize(join(path, sub)).value_or(0);
    }
  }
  // Megabytes of 1024 * 1024 bytes, divided as double before narrowing: 1572864 bytes give 1.5.
  return static_cast<float>(static_cast<double>(total) / (1024.0 * 1024.0));
}

float KZCacheManager::dirSizeWithDirName(const std::string& dirName,
                                         const std::vector<std::string>& keptKeys) const {
  auto folder = getCacheDirPath(dirName);
  if (!folder) return 0.0f;
  std::uint64_t keptBytes = 0;
  // The set drops repeated keys, so none is subtracted twice: a 3 MB folder with a 1 MB entry
  // listed twice gives 2, not 1.
  for (const auto& key : std::set<std::string>(keptKeys.begin(), keptKeys.end())) {
    if (auto path = isExistsCachePath(dirName, key)) keptBytes += fileSizeAtPath(*path);
  }
  const double kept = static_cast<double>(keptBytes) / (1024.0 * 1024.0);
  // The total is measured after the kept files and is rounded to float, so the difference could
  // fall slightly below zero; it is held at 0.
  return static_cast<float>(std::max(0.0, static_cast<double>(dirSizeAtPath(*folder)) - kept));
}

// --- Images ---

std::optional<base::Bytes> KZCacheManager::loadImageWhitName(const std::string& name) const {
  return loadCacheWithDirName(kImageDir, name);
}

bool KZCacheManager::saveImageWhitName(const std::string& name,
                                       std::span<const std::uint8_t> data) const {
  return saveCacheWithDirName(kImageDir, name, data);
}

bool KZCacheManager::saveImageWhitName(const std::string& name, std::nullptr_t) const {
  // Saving "no image" means removing the entry. The result is true even when there was none to
  // remove, since the name has no image either way.
  clearCacheWithDirName(kImageDir, name);
  return true;
}

bool KZCacheManager::replaceImageName(const std::string& oldName,
                                      const std::string& newName) const {
  auto from = isExistsCachePath(kImageDir, oldName);
  auto to = getCacheFilePath(kImageDir, newName);
  // Both names are hashed, so this is a move between two hashed files in the image folder. Without
  // an image under the old name nothing is moved and the result is false.
  return from && to && base::files::moveItem(*from, *to);
}

bool KZCacheManager::isExistsImage(const std::string& name) const {
  return isExistsCachePath(kImageDir, name).has_value();
}

float KZCacheManager::imageCacheSize() const {
  auto folder = getCacheDirPath(kImageDir);
  return folder ? dirSizeAtPath(*folder) : 0.0f;
}

// --- Working copies of shipped databases ---

std::optional<std::string> KZCacheManager::cacheDbPathForResource(const std::string& dbName) const {
  return cacheDbPathForResource(dbName, kDataDir);
}

std::optional<std::string> KZCacheManager::cacheConfigDbPathForResource(
    const std::string& dbName) const {
  return cacheDbPathForResource(dbName, kConfigDir);
}

std::optional<std::string> KZCacheManager::cacheDbPathForResource(const std::string& dbName,
                                                                  const std::string& folder) const {
  // The extension is part of the key, so clearing or keeping a copy by key needs
  // "<dbName>.sqlite", not the bare name.
  const std::string key = dbName + ".sqlite";
  // An existing copy is returned as it is, without comparing it to the shipped file. Once the copy
  // is removed, the next call makes a fresh one from the bundle.
  if (auto existing = isExistsCachePath(folder, key)) return existing;
  auto resource = base::Bundle::mainBundle().pathForResource(dbName, "sqlite");
  if (!resource) return std::nullopt;
  auto bytes = base::files::readFile(*resource);
  if (!bytes || !saveCacheWithDirName(folder, key, *bytes)) return std::nullopt;
  return getCacheFilePath(folder, key);
}

std::optional<std::vector<KZDatabaseHelper::Row>> KZCacheManager::selectFromCacheFolder(
    const std::string& folder, const std::string& dbName, const std::string& table,
    const std::string& column, const std::string& value) const {
  // An empty table, column or value gives none, before any path is worked out or database copied.
  if (table.empty() || column.empty() || value.empty()) return std::nullopt;
  auto folderPath = getCacheDirPath(folder);
  if (!folderPath) return std::nullopt;
  return KZReadOnlyDatabase::select(
      join(*folderPath, dbName), [&] { return cacheDbPathForResource(dbName, folder); }, table,
      column, value);
}

std::optional<std::vector<KZDatabaseHelper::Row>> KZCacheManager::selectFromConfigDB(
    const std::string& dbName, const std::string& table, const std::string& column,
    const std::string& value) const {
  return selectFromCacheFolder(kConfigDir, dbName, table, column, value);
}

// --- Settings ---

std::optional<std::string> KZCacheManager::currentConfigVersion() const {
  return defaults().stringForKey(kConfigVersionKey);
}

void KZCacheManager::setConfigVersion(const std::optional<std::string>& version) const {
  defaults().setString(version, kConfigVersionKey);
}

std::optional<std::string> KZCacheManager::currentToken() const {
  return defaults().stringForKey(kTokenKey);
}

void KZCacheManager::setToken(const std::optional<std::string>& token) const {
  defaults().setString(token, kTokenKey);
}

long long KZCacheManager::currentDeviceid() const {
  return defaults().integerForKey(kPushDeviceidKey);
}

void KZCacheManager::setDeviceid(long long deviceId) const {
  defaults().setInteger(deviceId, kPushDeviceidKey);
}

long long KZCacheManager::currentAppState() const {
  return defaults().integerForKey(kConfigAppStateKey);
}

void KZCacheManager::setAppState(long long state) const {
  defaults().setInteger(state, kConfigAppStateKey);
}

// --- App-group container ---

std::shared_ptr<base::UserDefaults> KZCacheManager::sharedGroupDefaultsByGroupName() const {
  // A manager made for the app has an empty group name and so gets null here. Otherwise each call
  // makes a new object for the same group.
  if (groupName_.empty()) return nullptr;
  return std::make_shared<base::UserDefaults>(groupName_);
}

std::optional<std::string> KZCacheManager::sharedGroupFolderPathURL() const {
  // The stand-in for the phone's shared containers: one folder per group beside the sandbox's own.
  if (!isSafeRelativePath(groupName_)) return std::nullopt;
  // Only works out the path and creates nothing. The check above also refuses an empty name, so an
  // app manager gets none, and so do the three folder methods below.
  return base::Sandbox::root() + "/Shared/AppGroup/" + groupName_;
}

std::optional<std::string> KZCacheManager::groupDataFolderPathURL() const {
  auto container = sharedGroupFolderPathURL();
  // For an app-group manager this is the folder that saves to kDataDir use, since getCacheDirPath
  // joins the same container and name.
  return container ? std::optional(join(*container, kDataDir)) : std::nullopt;
}

std::optional<std::string> KZCacheManager::groupConfigFolderPathURL() const {
  auto container = sharedGroupFolderPathURL();
  return container ? std::optional(join(*container, kConfigDir)) : std::nullopt;
}

std::optional<std::string> KZCacheManager::groupImageFolderPathURL() const {
  auto container = sharedGroupFolderPathURL();
  return container ? std::optional(join(*container, kImageDir)) : std::nullopt;
}
