#pragma once
// Named images of one resource folder, found as the phone finds them and kept so that the same name
// answers the same image object.
//
// A name may carry its extension ("car.jpg") or not ("car": PNG, then JPEG). Without an explicit
// "@2x" / "@3x" the file for the screen's scale is preferred ("car@2x.png" at scale 2), then smaller
// scales, then larger ones; the image's scale is the file's.

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace ui {

class Image;

class ImageCatalog {
 public:
  ImageCatalog(std::filesystem::path directory, double screenScale);

  // nullptr when no file of that name decodes. Safe from any thread.
  std::shared_ptr<Image> image(std::string_view name);
  // The file a name resolves to, or an empty path.
  std::filesystem::path pathForName(std::string_view name) const;
  // Forgets the kept images (the phone's answer to a memory warning).
  void purge();

  const std::filesystem::path& directory() const { return directory_; }
  double screenScale() const { return screenScale_; }

 private:
  std::filesystem::path directory_;
  double screenScale_;
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<Image>, std::less<>> images_;
};

}  // namespace ui
