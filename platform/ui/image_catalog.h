#pragma once
// Named images of the bundle, found as the phone finds them (the bundle's image lookup: the
// screen's
// "@2x" file first, extension optional for PNG) and kept so that the same name answers the same
// image object.
//
//   auto icon = ui::Image::named("tips_icon_success");   // the main bundle at the screen's scale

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
  // `bundle` must outlive the catalog.
  ImageCatalog(const base::Bundle& bundle, double screenScale);

  // The catalog of the main bundle at the main screen's scale; a new one (with an empty cache)
  // when either has changed since the last call.
  static ImageCatalog& main();

  // nullptr when the bundle has no such image or its file does not decode. Safe from any thread.
  std::shared_ptr<Image> image(std::string_view name);
  // Forgets the kept images (the phone's answer to a memory warning).
  void purge();

  const base::Bundle& bundle() const { return bundle_; }
  double screenScale() const { return screenScale_; }

 private:
  const base::Bundle& bundle_;
  double screenScale_;
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<Image>, std::less<>> images_;
};

}  // namespace ui
