/*
 * Joins the image download cache to the UI layer. The decoder installed here makes the images that
 * decodedImage later hands out, so it has to be in place before pictures are decoded. Running
 * loads are kept in a map attached to the view itself, by key, and are cancelled when replaced or
 * on request.
 */
#include "platform/device/image_loading.h"

#include <map>
#include <span>

#include "platform/base/associated_values.h"
#include "platform/ui/image.h"
#include "platform/ui/view.h"

namespace device {
namespace {

// Only the address matters: it identifies the map among the view's associated values.
const char kLoadSlotsKey = 0;
using LoadSlots = std::map<std::string, std::vector<std::shared_ptr<net::ImageLoad>>>;

void cancelAll(const std::vector<std::shared_ptr<net::ImageLoad>>& loads) {
  for (const auto& load : loads) {
    if (load) load->cancel();
  }
}

}  // namespace

void installImageDecoder() {
  net::ImageCache::shared().setDecoder([](const std::string& data) -> net::ImageCache::Decoded {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.data());
    auto image = ui::Image::fromData(std::span<const std::uint8_t>(bytes, data.size()), 1.0,
                                     ui::kMaxDownloadedPixels);
    if (!image) return {};
    const auto& bitmap = image->bitmap();
    // The second value is the bitmap's size at four bytes a pixel: 100 by 50 gives 20,000.
    return {image, std::uint64_t(bitmap.width()) * bitmap.height() * sizeof(std::uint32_t)};
  });
}

std::shared_ptr<ui::Image> decodedImage(const net::ImagePointer& image) {
  // The cast below is unchecked, so the cached object must be a ui::Image.
  if (!image || !image->decoded) return nullptr;
  // The decoder above made it; images are never changed once made, so handing it out for
  // showing is safe.
  return std::const_pointer_cast<ui::Image>(
      std::static_pointer_cast<const ui::Image>(image->decoded));
}

void setImageLoads(const ui::View& view, const std::string& key,
                   std::vector<std::shared_ptr<net::ImageLoad>> loads) {
  auto& slots = base::associatedValueOrNew<LoadSlots>(view, &kLoadSlotsKey);
  // The new loads are in the slot before the old ones are cancelled.
  auto previous = std::exchange(slots[key], std::move(loads));
  cancelAll(previous);
}

void setImageLoad(const ui::View& view, const std::string& key,
                  std::shared_ptr<net::ImageLoad> load) {
  // A null load is allowed: it cancels the previous one and leaves nothing to cancel later.
  setImageLoads(view, key, {std::move(load)});
}

void cancelImageLoads(const ui::View& view, const std::string& key) {
  auto* slots = base::associatedValue<LoadSlots>(view, &kLoadSlotsKey);
  if (!slots) return;
  const auto found = slots->find(key);
  if (found == slots->end()) return;
  // Taken out of the map first, so the slot is already gone while the loads are being cancelled.
  auto loads = std::move(found->second);
  slots->erase(found);
  cancelAll(loads);
}

}  // namespace device
