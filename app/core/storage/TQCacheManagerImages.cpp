// Image files by name in "Image" (also the image download cache's disk store) and the tag images
// of the market car lists.

#include <mutex>
#include <nlohmann/json.hpp>

#include "app/core/storage/TQCacheManager.h"
#include "app/core/storage/TQCacheManagerEntries.h"
#include "platform/base/bundle.h"
#include "platform/base/files.h"
#include "platform/base/sandbox.h"

namespace {

constexpr const char* kCarListIconsKey = "kCacheCarlistIcons";

// Label and the bundle image drawn for it (scale 2; sizes 30 × 18 grey, 48 × 18 and 38 × 18
// orange).
constexpr std::pair<const char*, const char*> kCarListTags[] = {
    {"个人", "carlist_tag_personal"},         {"商家", "carlist_tag_dealer"},
    {"保障", "carlist_tag_guarantee"},        {"延保", "carlist_tag_extended_warranty"},
    {"质保", "carlist_tag_quality_warranty"}, {"认证", "carlist_tag_certified"},
    {"Quellfar", "carlist_tag_quellfar"},     {"Marlento认证", "carlist_tag_marlento_certified"},
};

// The tag images in memory after their first read, for the rest of the run (or the sandbox).
struct IconMemory {
  std::mutex mutex;
  unsigned generation = 0;
  std::optional<base::Json> icons;
};

IconMemory& iconMemory() {
  static IconMemory memory;
  return memory;
}

std::shared_ptr<TQCacheManager> shared() { return TQCacheManager::sharedCacheManagerForApp(); }

}  // namespace

std::optional<base::Bytes> TQCacheManager::loadImageWhitName(const std::string& name) {
  return shared()->KZCacheManager::loadImageWhitName(name);
}

bool TQCacheManager::saveImageWhitName(const std::string& name,
                                       std::span<const std::uint8_t> data) {
  return shared()->KZCacheManager::saveImageWhitName(name, data);
}

bool TQCacheManager::saveImageWhitName(const std::string& name, std::nullptr_t) {
  return shared()->KZCacheManager::saveImageWhitName(name, nullptr);
}

bool TQCacheManager::deleteImageWhitName(const std::optional<std::string>& name) {
  return name && shared()->clearCacheWithDirName(kImageDir, *name);
}

bool TQCacheManager::replaceImageName(const std::optional<std::string>& oldName,
                                      const std::optional<std::string>& newName) {
  return oldName && newName && shared()->KZCacheManager::replaceImageName(*oldName, *newName);
}

bool TQCacheManager::isExistsImage(const std::string& name) {
  return shared()->KZCacheManager::isExistsImage(name);
}

float TQCacheManager::imageCacheSize() { return shared()->KZCacheManager::imageCacheSize(); }

void TQCacheManager::createCarListIcons() {
  const bool stored = shared()->isExistsCachePath(kDataDir, kCarListIconsKey).has_value();
  if (stored && base::Bundle::mainBundle().shortVersion() == shared()->currentConfigVersion())
    return;
  base::Json icons = base::Json::object();
  for (const auto& [label, image] : kCarListTags) {
    auto resource = base::Bundle::mainBundle().imageResource(image);
    auto bytes = resource ? base::files::readFile(resource->path) : std::nullopt;
    if (bytes) icons[label] = base::jsonData(std::move(*bytes));
  }
  storage::entries::writeObject(kCarListIconsKey, icons);
}

std::optional<base::Json> TQCacheManager::getCarListIcons() {
  auto& memory = iconMemory();
  std::lock_guard lock(memory.mutex);
  if (memory.generation != base::Sandbox::generation()) {
    memory.generation = base::Sandbox::generation();
    memory.icons.reset();
  }
  if (!memory.icons) {
    auto icons = storage::entries::readObject<base::Json>(kCarListIconsKey);
    if (icons && icons->is_object()) memory.icons = std::move(icons);
  }
  return memory.icons;
}
