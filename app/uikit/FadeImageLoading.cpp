/*
 * Loads web pictures into image views, with the address and the running loads kept on the view
 * itself. The short forms and the disk-cache form all end in the full setImageWithURL, which
 * cancels the old load, records the address, sets the placeholder and starts the download. Its
 * callback shows or fades in the picture and reports the end of the load. Animation frames take a
 * separate path with their own load key, so cancelling one kind leaves the other running.
 */
#include "app/uikit/FadeImageLoading.h"

#include "platform/base/associated_values.h"
#include "platform/device/image_loading.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"

namespace {

const char kImageURLKey = 0;

// Shared by the immediate and the faded path, so both also ask for a new layout.
void showPicture(ui::ImageView& view, const std::shared_ptr<ui::Image>& image) {
  view.setImage(image);
  view.setNeedsLayout();
}

}  // namespace

void FadeImageLoading::setImageWithURL(ui::ImageView& view, const std::optional<std::string>& url,
                                       bool animate) {
  setImageWithURL(view, url, nullptr, animate, 0);
}

void FadeImageLoading::setImageWithURL(ui::ImageView& view, const std::optional<std::string>& url,
                                       const std::shared_ptr<ui::Image>& placeholder,
                                       bool animate) {
  setImageWithURL(view, url, placeholder, animate, 0);
}

void FadeImageLoading::setImageWithURL(ui::ImageView& view, const std::optional<std::string>& url,
                                       bool animate, Completion completed) {
  setImageWithURL(view, url, nullptr, animate, 0, {}, std::move(completed));
}

void FadeImageLoading::setImageWithURL(ui::ImageView& view, const std::optional<std::string>& url,
                                       const std::shared_ptr<ui::Image>& placeholder, bool animate,
                                       net::ImageOptions options, net::ImageProgress progress,
                                       Completion completed) {
  // Comes first, so the old load is cancelled before the new address and placeholder go in.
  cancelCurrentImageLoad(view);
  // Without an address an empty value replaces the old one, so imageURL does not go on reporting
  // the previous load.
  base::setAssociatedValue(view, &kImageURLKey, url ? std::any(*url) : std::any());
  const bool delayPlaceholder = options & net::kImageDelayPlaceholder;
  // A null placeholder is set too, so the previous picture does not stay under the new address.
  if (!delayPlaceholder) view.setImage(placeholder);
  if (!url) {
    // Called directly, before this method returns, as no download is started.
    if (completed) {
      completed(nullptr,
                base::Error(net::ImageCache::kErrorDomain, net::ImageCache::kErrorNilUrl,
                            kNilUrlDescription),
                net::ImageCacheType::None, std::nullopt);
    }
    return;
  }
  // The download must not keep the view alive. If the view is gone when the callback runs, nothing
  // is shown and the completion is not called either.
  std::weak_ptr<ui::ImageView> weakView = view.self();
  auto load = net::ImageCache::shared().download(
      *url, options, std::move(progress),
      [weakView, placeholder, animate, delayPlaceholder, completed = std::move(completed)](
          const net::ImagePointer& cached, const std::optional<base::Error>& error,
          net::ImageCacheType cacheType, bool finished, const std::string& address) {
        auto view = weakView.lock();
        if (!view) return;
        const auto picture = device::decodedImage(cached);
        if (picture) {
          // The fade needs both conditions: animate set and cache type None, which marks a picture
          // that was downloaded. Any other combination shows the picture straight away.
          if (!animate || cacheType != net::ImageCacheType::None) {
            showPicture(*view, picture);
          } else {
            ui::View::transition(view, kFadeDuration, ui::AnimationOption::TransitionCrossDissolve,
                                 [view, picture] { showPicture(*view, picture); });
          }
        } else if (delayPlaceholder) {
          // With the delay option the placeholder was held back at the start, and appears only
          // when a callback brings no usable picture.
          view->setImage(placeholder);
        }
        // Pictures are shown even from a callback that is not the last, but the completion waits
        // for the finished one.
        if (finished && completed) completed(picture, error, cacheType, address);
      });
  if (load) device::setImageLoad(view, kImageLoadKey, std::move(load));
}

void FadeImageLoading::setImageWithPreviousCachedImageWithURL(
    ui::ImageView& view, const std::optional<std::string>& url,
    const std::shared_ptr<ui::Image>& placeholder, bool animate, net::ImageOptions options,
    net::ImageProgress progress, Completion completed) {
  std::shared_ptr<ui::Image> earlier;
  if (url) {
    auto& cache = net::ImageCache::shared();
    earlier = device::decodedImage(cache.imageFromDiskCache(cache.cacheKey(*url)));
  }
  // The cached picture goes in as an ordinary placeholder, so the delay option holds it back as
  // well. A missing address skips the cache lookup and gets its error from the full form.
  setImageWithURL(view, url, earlier ? earlier : placeholder, animate, options, std::move(progress),
                  std::move(completed));
}

std::optional<std::string> FadeImageLoading::imageURL(const ui::ImageView& view) {
  const auto* url = base::associatedValue<std::string>(view, &kImageURLKey);
  return url ? std::optional<std::string>(*url) : std::nullopt;
}

void FadeImageLoading::setAnimationImagesWithURLs(ui::ImageView& view,
                                                  const std::vector<std::string>& urls) {
  cancelCurrentAnimationImagesLoad(view);
  std::weak_ptr<ui::ImageView> weakView = view.self();
  std::vector<std::shared_ptr<net::ImageLoad>> loads;
  for (const auto& url : urls) {
    loads.push_back(net::ImageCache::shared().download(
        url, 0, {},
        [weakView](const net::ImagePointer& cached, const std::optional<base::Error>&,
                   net::ImageCacheType, bool, const std::string&) {
          auto view = weakView.lock();
          if (!view) return;
          // Animation stops while the frame list is replaced and restarts after each callback,
          // even one without a picture, so a failed download does not leave the other frames
          // standing still.
          view->stopAnimating();
          if (auto picture = device::decodedImage(cached)) {
            auto frames = view->animationImages();
            frames.push_back(picture);
            view->setAnimationImages(std::move(frames));
            view->setNeedsLayout();
          }
          view->startAnimating();
        }));
  }
  // All the loads are stored under one key, so a single cancel call reaches the whole set.
  device::setImageLoads(view, kAnimationImagesKey, std::move(loads));
}

void FadeImageLoading::cancelCurrentImageLoad(ui::ImageView& view) {
  device::cancelImageLoads(view, kImageLoadKey);
}

void FadeImageLoading::cancelCurrentAnimationImagesLoad(ui::ImageView& view) {
  device::cancelImageLoads(view, kAnimationImagesKey);
}
