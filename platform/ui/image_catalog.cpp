#include "platform/ui/image_catalog.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/ui/image.h"

namespace ui {

namespace {

constexpr std::array<std::string_view, 4> kExtensions = {"png", "jpg", "jpeg", "gif"};

bool hasImageExtension(std::string_view name, std::string_view& stem, std::string_view& extension) {
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view ext = name.substr(dot + 1);
  if (std::find(kExtensions.begin(), kExtensions.end(), ext) == kExtensions.end()) return false;
  stem = name.substr(0, dot);
  extension = ext;
  return true;
}

// Scale suffixes to try: the screen's first, then smaller, then larger.
std::vector<int> scalesByPreference(double screenScale) {
  const int preferred = std::clamp(static_cast<int>(std::lround(screenScale)), 1, 3);
  std::vector<int> scales{preferred};
  for (int s = preferred - 1; s >= 1; --s) scales.push_back(s);
  for (int s = preferred + 1; s <= 3; ++s) scales.push_back(s);
  return scales;
}

}  // namespace

ImageCatalog::ImageCatalog(std::filesystem::path directory, double screenScale)
    : directory_(std::move(directory)), screenScale_(screenScale) {}

std::filesystem::path ImageCatalog::pathForName(std::string_view name) const {
  if (name.empty()) return {};
  std::string_view stem = name, extension;
  std::vector<std::string_view> extensions;
  if (hasImageExtension(name, stem, extension)) {
    extensions = {extension};
  } else {
    extensions = {"png", "jpg"};
  }
  const bool explicitScale = stem.ends_with("@2x") || stem.ends_with("@3x");
  for (std::string_view ext : extensions) {
    if (explicitScale) {
      auto path = directory_ / (std::string(stem) + "." + std::string(ext));
      if (std::filesystem::is_regular_file(path)) return path;
      continue;
    }
    for (int scale : scalesByPreference(screenScale_)) {
      const std::string suffix = scale == 1 ? "" : "@" + std::to_string(scale) + "x";
      auto path = directory_ / (std::string(stem) + suffix + "." + std::string(ext));
      if (std::filesystem::is_regular_file(path)) return path;
    }
  }
  return {};
}

std::shared_ptr<Image> ImageCatalog::image(std::string_view name) {
  std::lock_guard lock(mutex_);
  if (auto found = images_.find(name); found != images_.end()) return found->second;
  const auto path = pathForName(name);
  if (path.empty()) return nullptr;
  auto image = Image::fromFile(path.string());
  if (image) images_.emplace(std::string(name), image);
  return image;
}

void ImageCatalog::purge() {
  std::lock_guard lock(mutex_);
  images_.clear();
}

}  // namespace ui
