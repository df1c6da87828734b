#pragma once
// Web pictures in image views through the image download cache: the placeholder at once, the
// picture when it comes, faded in over 0.2 s when asked and when it had to be downloaded (cached
// pictures show at once). A view's new load cancels its previous one.
//
//   FadeImageLoading::setImageWithURL(*cell->image, url, placeholder, true);

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/error.h"
#include "platform/net/image_cache.h"

namespace ui {
class Image;
class ImageView;
}  // namespace ui

class FadeImageLoading {
 public:
  static constexpr double kFadeDuration = 0.2;
  static constexpr const char* kImageLoadKey = "UIImageViewImageLoad";
  static constexpr const char* kAnimationImagesKey = "UIImageViewAnimationImages";
  static constexpr const char* kNilUrlDescription = "Trying to load a nil url";

  // The picture (none on failure), the error, where it came from and the address.
  using Completion = std::function<void(
      const std::shared_ptr<ui::Image>& image, const std::optional<base::Error>& error,
      net::ImageCacheType cacheType, const std::optional<std::string>& url)>;

  static void setImageWithURL(ui::ImageView& view, const std::optional<std::string>& url,
                              bool animate);
  static void setImageWithURL(ui::ImageView& view, const std::optional<std::string>& url,
                              const std::shared_ptr<ui::Image>& placeholder, bool animate);
  static void setImageWithURL(ui::ImageView& view, const std::optional<std::string>& url,
                              bool animate, Completion completed);
  // The full form. Without an address the completion hears error −1 "Trying to load a nil url".
  static void setImageWithURL(ui::ImageView& view, const std::optional<std::string>& url,
                              const std::shared_ptr<ui::Image>& placeholder, bool animate,
                              net::ImageOptions options, net::ImageProgress progress = {},
                              Completion completed = {});
  // As the full form, with the address's picture from the disk cache as placeholder when there.
  static void setImageWithPreviousCachedImageWithURL(ui::ImageView& view,
                                                     const std::optional<std::string>& url,
                                                     const std::shared_ptr<ui::Image>& placeholder,
                                                     bool animate, net::ImageOptions options,
                                                     net::ImageProgress progress = {},
                                                     Completion completed = {});

  // The address of the view's current load.
  static std::optional<std::string> imageURL(const ui::ImageView& view);
  // Fills the view's animation frames in the order their downloads finish.
  static void setAnimationImagesWithURLs(ui::ImageView& view, const std::vector<std::string>& urls);
  static void cancelCurrentImageLoad(ui::ImageView& view);
  static void cancelCurrentAnimationImagesLoad(ui::ImageView& view);
};
