#pragma once
// Named images of the bundle, found as the phone finds them (the bundle's image lookup: the
// screen's "@2x" file first, extension optional for PNG). The same name answers the same image
// object while anyone holds it; of the images nobody holds, the most recently asked are kept up to
// a cost in pixel bytes, so icons asked again and again decode once while a screen's large
// pictures go with the screen.
//
//   auto icon = ui::Image::named("tips_icon_success");   // the main bundle at the screen's scale

#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace base {
class Bundle;
}

namespace ui {

class Image;

class ImageCatalog {
 public:
  static constexpr std::size_t kDefaultKeptBytes = std::size_t{2} << 20;

  // `bundle` must outlive the catalog. `keptBytes`: pixel bytes of the images kept for nobody.
  ImageCatalog(const base::Bundle& bundle, double screenScale,
               std::size_t keptBytes = kDefaultKeptBytes);

  // The catalog of the main bundle at the main screen's scale; a new one (with an empty cache)
  // when either has changed since the last call.
  static ImageCatalog& main();

  // nullptr when the bundle has no such image or its file does not decode. Safe from any thread.
  std::shared_ptr<Image> image(std::string_view name);
  // Forgets every image, held or not: the next ask decodes anew (the phone's answer to a memory
  // warning).
  void purge();

  const base::Bundle& bundle() const { return bundle_; }
  double screenScale() const { return screenScale_; }

 private:
  const base::Bundle& bundle_;
  double screenScale_;
  // Keeps `image` as the most recently asked, letting the least recent go beyond the cost.
  void keepRecent(const std::shared_ptr<Image>& image);

  const std::size_t keptBytes_;
  std::mutex mutex_;
  std::map<std::string, std::weak_ptr<Image>, std::less<>> images_;
  std::list<std::shared_ptr<Image>> recent_;  // the most recently asked first
  std::size_t recentBytes_ = 0;
};

}  // namespace ui
