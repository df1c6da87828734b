/*
 * Looks up bundle images by name and shares one object per name for as long as it lives or until a
 * purge. A lookup tries the weak map first and otherwise decodes the file; both routes end in
 * keepRecent, whose strong references keep small pictures alive within a byte budget. One mutex
 * guards the map, the list and the byte total, and stays locked through a decode.
 */
#include "platform/ui/image_catalog.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/base/bundle.h"
#include "platform/ui/image.h"
#include "platform/ui/screen.h"

namespace ui {

namespace {

std::size_t pixelBytesOf(const Image& image) {
  const Bitmap& pixels = image.bitmap();
  return static_cast<std::size_t>(pixels.stride()) * static_cast<std::size_t>(pixels.height());
}

}  // namespace

ImageCatalog::ImageCatalog(const base::Bundle& bundle, double screenScale, std::size_t keptBytes)
    : bundle_(bundle), screenScale_(screenScale), keptBytes_(keptBytes) {}

ImageCatalog& ImageCatalog::main() {
  static std::mutex mutex;
  static std::unique_ptr<ImageCatalog> catalog;
  std::lock_guard lock(mutex);
  const base::Bundle& bundle = base::Bundle::mainBundle();
  const double scale = Screen::main().scale();
  if (!catalog || &catalog->bundle_ != &bundle || catalog->screenScale_ != scale) {
    catalog = std::make_unique<ImageCatalog>(bundle, scale);
  }
  return *catalog;
}

std::shared_ptr<Image> ImageCatalog::image(std::string_view name) {
  std::lock_guard lock(mutex_);
  if (auto found = images_.find(name); found != images_.end()) {
    if (auto image = found->second.lock()) {
      keepRecent(image);
      return image;
    }
    images_.erase(found);
  }
  // The lookup takes a whole scale of at least 1: 0 asks for 1, 2.6 for 3.
  const auto resource =
      bundle_.imageResource(name, static_cast<int>(std::lround(std::max(1.0, screenScale_))));
  if (!resource) return nullptr;
  std::ifstream file(resource->path, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
  auto image = Image::fromData(bytes, resource->scale);
  if (!image) return nullptr;
  // Expired entries of other names would otherwise stay until somebody asked for them again.
  std::erase_if(images_, [](const auto& entry) { return entry.second.expired(); });
  images_.emplace(std::string(name), image);
  keepRecent(image);
  return image;
}

void ImageCatalog::keepRecent(const std::shared_ptr<Image>& image) {
  if (auto at = std::find(recent_.begin(), recent_.end(), image); at != recent_.end()) {
    // Splicing moves the node without copying it, so recentBytes_ stays right.
    recent_.splice(recent_.begin(), recent_, at);
    return;
  }
  // A picture beyond the whole cost would only push the small ones out before itself.
  const std::size_t bytes = pixelBytesOf(*image);
  if (bytes > keptBytes_) return;
  recent_.push_front(image);
  recentBytes_ += bytes;
  // The newcomer fits the budget alone, so eviction from the back ends before reaching it: with
  // 100 allowed, 60 and 30 kept, adding 40 drops the oldest 60 and leaves 70.
  while (recentBytes_ > keptBytes_ && !recent_.empty()) {
    recentBytes_ -= pixelBytesOf(*recent_.back());
    recent_.pop_back();
  }
}

void ImageCatalog::purge() {
  std::lock_guard lock(mutex_);
  images_.clear();
  recent_.clear();
  // Must fall together with the list, or later images would be evicted for bytes no longer kept.
  recentBytes_ = 0;
}

}  // namespace ui
