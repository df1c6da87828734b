#include "platform/ui/image_catalog.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/base/bundle.h"
#include "platform/ui/image.h"
#include "platform/ui/screen.h"

namespace ui {

ImageCatalog::ImageCatalog(const base::Bundle& bundle, double screenScale)
    : bundle_(bundle), screenScale_(screenScale) {}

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
  if (auto found = images_.find(name); found != images_.end()) return found->second;
  const auto resource =
      bundle_.imageResource(name, static_cast<int>(std::lround(std::max(1.0, screenScale_))));
  if (!resource) return nullptr;
  std::ifstream file(resource->path, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
  auto image = Image::fromData(bytes, resource->scale);
  if (image) images_.emplace(std::string(name), image);
  return image;
}

void ImageCatalog::purge() {
  std::lock_guard lock(mutex_);
  images_.clear();
}

}  // namespace ui
