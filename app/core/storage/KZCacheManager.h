#pragma once
// The in-house file cache. Three folders under Library/Caches ("Data", "Config", "Image"), every
// file named by the MD5 of its key, written atomically; working copies of the databases the bundle
// ships; and the four settings of the in-house library in the user defaults.
//
// Keys never become paths: a file's name is always the digest of its key, so no key (a draft
// owner, an image address from a server answer) can address a file outside its folder. Folder
// names are the callers' own constants; one that would leave the caches folder ("..", "/x", "")
// is refused.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/core/storage/KZDatabaseHelper.h"
#include "platform/base/object.h"
#include "platform/base/value_types.h"

namespace base {
class UserDefaults;
}

class KZCacheManager : public base::Object {
  QV_CLASS(KZCacheManager, base::Object)

 public:
  // Folders.
  static constexpr const char* kDataDir = "Data";
  static constexpr const char* kConfigDir = "Config";
  static constexpr const char* kImageDir = "Image";

  // Where folders live: the application's own directories, or a shared app-group container.
  enum CacheType : unsigned { kCacheTypeApp = 0, kCacheTypeAppGroup = 1 };
  // Bases of getCacheDirPath(dir, dirType) in application mode.
  enum DirType : int { kDirDocuments = 0, kDirLibrary = 1, kDirCaches = 2 };

  // The single application-mode instance.
  static std::shared_ptr<KZCacheManager> sharedCacheManagerForApp();
  // The single group-mode instance, made with the first call's identifier; later calls get the
  // same instance whatever they pass.
  static std::shared_ptr<KZCacheManager> sharedCacheManagerForAppGroup(
      const std::string& groupName);
  static std::shared_ptr<KZCacheManager> initCacheManagerForApp();
  static std::shared_ptr<KZCacheManager> initCacheManagerForAppGroup(const std::string& groupName);

  unsigned cacheType() const { return cacheType_; }
  const std::string& groupName() const { return groupName_; }

  // --- Paths ---
  // The folder's path with directory type 2 (Library/Caches).
  std::optional<std::string> getCacheDirPath(const std::string& dirName) const;
  // Base by type (ignored in group mode); an unknown type gives the folder name itself as a
  // relative path. Absent for a folder name that would leave its base.
  std::optional<std::string> getCacheDirPath(const std::string& dirName, int dirType) const;
  std::optional<std::string> getCacheFilePath(const std::string& dirName,
                                              const std::string& key) const;
  // The file's path when a file (not a folder) is there.
  std::optional<std::string> isExistsCachePath(const std::string& dirName,
                                               const std::string& key) const;

  // --- Files by key ---
  std::optional<base::Bytes> loadCacheWithDirName(const std::string& dirName,
                                                  const std::string& key) const;
  // Creates the folder when missing, then replaces the file atomically; true when written.
  bool saveCacheWithDirName(const std::string& dirName, const std::string& key,
                            std::span<const std::uint8_t> data) const;
  // A dictionary stored as a property list.
  std::optional<base::Json> loadCacheDictionaryWithDirName(const std::string& dirName,
                                                           const std::string& key) const;
  bool saveCacheWithDirNameFileNameDictionary(const std::string& dirName, const std::string& key,
                                              const base::Json& dictionary) const;
  bool clearCacheWithDirName(const std::string& dirName, const std::string& key) const;
  // Removes the folder with everything in it.
  bool clearAllCacheWhitDirName(const std::string& dirName) const;
  // Removes everything in the folder but the files of `keptKeys`; true when nothing else is left
  // (a missing folder included).
  bool clearAllCacheWhitDirName(const std::string& dirName,
                                const std::vector<std::string>& keptKeys) const;

  // --- Sizes ---
  // Bytes of the file; 0 when no file is there.
  std::uint64_t fileSizeAtPath(const std::string& path) const;
  // Megabytes of the regular files at any depth below the path; 0 when nothing is there.
  float dirSizeAtPath(const std::string& path) const;
  // Megabytes of the folder's regular files but those of `keptKeys`: what the clearing above
  // frees.
  float dirSizeWithDirName(const std::string& dirName,
                           const std::vector<std::string>& keptKeys) const;

  // --- Images by name, in "Image" ---
  std::optional<base::Bytes> loadImageWhitName(const std::string& name) const;
  bool saveImageWhitName(const std::string& name, std::span<const std::uint8_t> data) const;
  // Giving no bytes removes the file; true whether or not there was one.
  bool saveImageWhitName(const std::string& name, std::nullptr_t) const;
  // Moves the old name's file to the new name; false when the old file is missing or a file of the
  // new name exists.
  bool replaceImageName(const std::string& oldName, const std::string& newName) const;
  bool isExistsImage(const std::string& name) const;
  float imageCacheSize() const;

  // --- Working copies of shipped databases ("<name>.sqlite") ---
  std::optional<std::string> cacheDbPathForResource(const std::string& dbName) const;
  std::optional<std::string> cacheConfigDbPathForResource(const std::string& dbName) const;
  // The copy in `folder`, made from the bundle's resource on first use; absent when it cannot be.
  std::optional<std::string> cacheDbPathForResource(const std::string& dbName,
                                                    const std::string& folder) const;
  // Rows of `table` whose `column` equals `value`. Absent without touching the database when any
  // of the three is empty, and when the table or column is not one the database has.
  std::optional<std::vector<KZDatabaseHelper::Row>> selectFromCacheFolder(
      const std::string& folder, const std::string& dbName, const std::string& table,
      const std::string& column, const std::string& value) const;
  std::optional<std::vector<KZDatabaseHelper::Row>> selectFromConfigDB(
      const std::string& dbName, const std::string& table, const std::string& column,
      const std::string& value) const;

  // --- Settings of the in-house library (standard user defaults, flushed on every write) ---
  std::optional<std::string> currentConfigVersion() const;
  void setConfigVersion(const std::optional<std::string>& version) const;
  std::optional<std::string> currentToken() const;
  void setToken(const std::optional<std::string>& token) const;
  long long currentDeviceid() const;
  void setDeviceid(long long deviceId) const;
  long long currentAppState() const;
  void setAppState(long long state) const;

  // --- App-group container ---
  // Defaults of the suite named groupName; null when groupName is empty.
  std::shared_ptr<base::UserDefaults> sharedGroupDefaultsByGroupName() const;
  std::optional<std::string> sharedGroupFolderPathURL() const;
  std::optional<std::string> groupDataFolderPathURL() const;
  std::optional<std::string> groupConfigFolderPathURL() const;
  std::optional<std::string> groupImageFolderPathURL() const;

 protected:
  KZCacheManager(unsigned cacheType, std::string groupName);

 private:
  unsigned cacheType_;
  std::string groupName_;
};
