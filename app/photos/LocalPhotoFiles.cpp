/*
 * Scales pictures, writes them as JPEG files to the image cache under fresh names, and reads them
 * back by name or by path. Both ways of saving run through saveKeepingPicture, which asks for a
 * name only once there is data to write. The numbers handed out are shared by the whole process
 * under one mutex, so concurrent saves get different names.
 */
#include "app/photos/LocalPhotoFiles.h"

#include <cmath>
#include <filesystem>
#include <mutex>
#include <set>

#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/TQUtitly.h"
#include "platform/base/clock.h"
#include "platform/base/sandbox.h"
#include "platform/ui/image.h"

namespace {

constexpr const char* kPrefix = "local";

// Numbers handed out and perhaps not yet written, for the sandbox they were handed out in.
struct IssuedNames {
  std::mutex mutex;
  unsigned generation = 0;
  std::set<long long> numbers;
};

IssuedNames& issuedNames() {
  static IssuedNames issued;
  return issued;
}

std::string nameOf(long long number) { return kPrefix + std::to_string(number) + ".jpg"; }

}  // namespace

std::string LocalPhotoFiles::newFileName() {
  auto& issued = issuedNames();
  std::lock_guard lock(issued.mutex);
  // Numbers issued for an earlier sandbox don't count in a new one, so the set starts over.
  if (issued.generation != base::Sandbox::generation()) {
    issued.generation = base::Sandbox::generation();
    issued.numbers.clear();
  }
  // Counts up from the clock until neither the set nor the disk has the number: with 5000 issued
  // and local5001.jpg stored, a caller starting at 5000 gets 5002. The set covers names whose
  // files are not written yet.
  long long number = std::llround(base::now() * 1000);
  while (issued.numbers.count(number) || TQCacheManager::isExistsImage(nameOf(number))) ++number;
  issued.numbers.insert(number);
  return nameOf(number);
}

bool LocalPhotoFiles::isLocalName(const std::string& name) { return name.starts_with(kPrefix); }

std::optional<std::string> LocalPhotoFiles::save(const std::shared_ptr<ui::Image>& image,
                                                 bool limitShortEdge, double quality) {
  auto saved = saveKeepingPicture(image, limitShortEdge, quality);
  return saved ? std::optional(std::move(saved->name)) : std::nullopt;
}

std::optional<LocalPhotoFiles::Saved> LocalPhotoFiles::saveKeepingPicture(
    const std::shared_ptr<ui::Image>& image, bool limitShortEdge, double quality) {
  if (!image) return std::nullopt;
  auto scaled = TQUtitly::scaleImage(image, {kEdgeLimit, kEdgeLimit}, limitShortEdge);
  auto jpeg = scaled ? scaled->jpegData(quality) : std::nullopt;
  if (!jpeg) return std::nullopt;
  std::string name = newFileName();
  if (!TQCacheManager::saveImageWhitName(name, *jpeg)) return std::nullopt;
  // The picture handed back is the scaled one before JPEG compression, so the caller needn't
  // decode the file.
  return Saved{std::move(name), std::move(scaled)};
}

std::shared_ptr<ui::Image> LocalPhotoFiles::image(const std::string& nameOrPath) {
  if (isLocalName(nameOrPath)) {
    auto data = TQCacheManager::loadImageWhitName(nameOrPath);
    return data ? ui::Image::fromData(*data) : nullptr;
  }
  namespace fs = std::filesystem;
  const auto folder =
      TQCacheManager::sharedCacheManagerForApp()->getCacheDirPath(TQCacheManager::kImageDir);
  std::error_code error;
  const fs::path file = fs::weakly_canonical(nameOrPath, error);
  if (!folder || error || nameOrPath.empty()) return nullptr;
  // Links resolved on both sides: only a file directly in the folder itself is read.
  const fs::path root = fs::weakly_canonical(*folder, error);
  // The parent must equal the folder exactly, so a file in a subfolder gives null too.
  if (error || file.parent_path() != root) return nullptr;
  return ui::Image::fromFile(file.string());
}
