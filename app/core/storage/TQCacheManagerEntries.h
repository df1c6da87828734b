#pragma once
// The archived-object entries of the application's cache manager: one object per file in "Data",
// under the digest of its key, written as a keyed archive. Shared by the parts of TQCacheManager.

#include <memory>
#include <optional>

#include "app/core/storage/TQCacheManager.h"
#include "platform/base/keyed_archive.h"

namespace storage::entries {

// The stored object; none when the file is missing or does not hold a T (read as missing).
template <class T>
std::optional<T> readObject(const char* key) {
  auto bytes = TQCacheManager::sharedCacheManagerForApp()->loadCacheWithDirName(
      KZCacheManager::kDataDir, key);
  if (!bytes) return std::nullopt;
  return base::unarchive<T>(*bytes);
}

template <class T>
bool writeObject(const char* key, const T& object) {
  return TQCacheManager::sharedCacheManagerForApp()->saveCacheWithDirName(
      KZCacheManager::kDataDir, key, base::archivedData(object));
}

// True when a file was removed.
inline bool removeObject(const char* key) {
  return TQCacheManager::sharedCacheManagerForApp()->clearCacheWithDirName(KZCacheManager::kDataDir,
                                                                           key);
}

// Setters "on nil": none removes the entry and answers true.
template <class T>
bool writeOrRemove(const char* key, const T& object) {
  bool present;
  if constexpr (requires { object == nullptr; }) {
    present = object != nullptr;
  } else if constexpr (requires { object.has_value(); }) {
    present = object.has_value();
  } else {
    present = true;
  }
  if (present) return writeObject(key, object);
  removeObject(key);
  return true;
}

inline bool writeOrRemove(const char* key, const base::Json& object) {
  if (object.is_null() || object.is_discarded()) {
    removeObject(key);
    return true;
  }
  return writeObject(key, object);
}

}  // namespace storage::entries
