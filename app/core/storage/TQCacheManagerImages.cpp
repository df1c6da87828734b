// Image files by name in "Image" (also the image download cache's disk store) and the tag images
// of the market car lists.

#include <mutex>
#include <nlohmann/json.hpp>

#include "app/core/session/TQAreaModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/core/storage/TQCacheManagerEntries.h"
#include "app/core/util/CoreSlots.h"
#include "app/records/TQCarDetailInfoModel.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/records/TQFavoritesModel.h"
#include "app/records/TQFilterItemModel.h"
#include "platform/base/bundle.h"
#include "platform/base/sandbox.h"
#include "platform/ui/image.h"
#include "platform/ui/renderer.h"
#include "platform/ui/screen.h"

namespace {

constexpr const char* kCarListIconsKey = "kCacheCarlistIcons";

constexpr ui::Color kGreyTag{2.0 / 3, 2.0 / 3, 2.0 / 3, 1};
constexpr ui::Color kOrangeTag{1, 0.4, 0.2, 1};

// Each label's bubble: its size in points and the colour of its text and outline.
struct CarListTag {
  const char* label;
  ui::Size size;
  ui::Color color;
};

const CarListTag kCarListTags[] = {
    {"个人", {30, 18}, kGreyTag},       {"商家", {30, 18}, kGreyTag},
    {"保障", {30, 18}, kGreyTag},       {"延保", {30, 18}, kGreyTag},
    {"质保", {30, 18}, kGreyTag},       {"认证", {30, 18}, kGreyTag},
    {"Quellfar", {48, 18}, kOrangeTag}, {"Marlento认证", {38, 18}, kOrangeTag},
};

std::shared_ptr<ui::Image> drawCarListTag(const CarListTag& tag) {
  auto& draw = CoreSlots::drawTag();
  return draw ? draw(tag.label, tag.size, tag.color) : nullptr;
}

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

std::shared_ptr<TQCacheManager> imagesManager() {
  return TQCacheManager::sharedCacheManagerForApp();
}

}  // namespace

std::optional<base::Bytes> TQCacheManager::loadImageWhitName(const std::string& name) {
  return imagesManager()->KZCacheManager::loadImageWhitName(name);
}

bool TQCacheManager::saveImageWhitName(const std::string& name,
                                       std::span<const std::uint8_t> data) {
  return imagesManager()->KZCacheManager::saveImageWhitName(name, data);
}

bool TQCacheManager::saveImageWhitName(const std::string& name, std::nullptr_t) {
  return imagesManager()->KZCacheManager::saveImageWhitName(name, nullptr);
}

bool TQCacheManager::deleteImageWhitName(const std::optional<std::string>& name) {
  return name && imagesManager()->clearCacheWithDirName(kImageDir, *name);
}

bool TQCacheManager::replaceImageName(const std::optional<std::string>& oldName,
                                      const std::optional<std::string>& newName) {
  return oldName && newName &&
         imagesManager()->KZCacheManager::replaceImageName(*oldName, *newName);
}

bool TQCacheManager::isExistsImage(const std::string& name) {
  return imagesManager()->KZCacheManager::isExistsImage(name);
}

float TQCacheManager::imageCacheSize() { return imagesManager()->KZCacheManager::imageCacheSize(); }

void TQCacheManager::createCarListIcons() {
  // Nothing is stored before the UI kit can draw, or this version would keep an empty table.
  if (!CoreSlots::drawTag()) return;
  const bool stored = imagesManager()->isExistsCachePath(kDataDir, kCarListIconsKey).has_value();
  if (stored &&
      base::Bundle::mainBundle().shortVersion() == imagesManager()->currentConfigVersion())
    return;
  // An image archives as its PNG bytes.
  base::Json icons = base::Json::object();
  for (const auto& tag : kCarListTags) {
    auto image = drawCarListTag(tag);
    auto png = image ? image->pngData() : std::nullopt;
    if (png) icons[tag.label] = base::jsonData(std::move(*png));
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

std::shared_ptr<ui::Image> TQCacheManager::imageFromView(ui::View& view) {
  return ui::snapshotView(view, ui::Screen::main().scale(), false);
}
