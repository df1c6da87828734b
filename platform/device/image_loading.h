#pragma once
// What image views need of the image download cache: a decoder that turns the cache's bytes into
// the UI layer's images (installed at start-up, and by tests that show downloaded pictures), and
// per-view load slots by name, so that a view's new load cancels its previous one.

#include <memory>
#include <string>
#include <vector>

#include "platform/net/image_cache.h"

namespace ui {
class Image;
class View;
}  // namespace ui

namespace device {

// Installs in the shared image cache a decoder of PNG, JPEG and GIF bytes into ui::Image.
void installImageDecoder();
// The picture the installed decoder made of a cached image; nullptr without one.
std::shared_ptr<ui::Image> decodedImage(const net::ImagePointer& image);

// Stores the loads under `key` for the view, cancelling what was stored there before. The slots
// go with the view.
void setImageLoads(const ui::View& view, const std::string& key,
                   std::vector<std::shared_ptr<net::ImageLoad>> loads);
void setImageLoad(const ui::View& view, const std::string& key,
                  std::shared_ptr<net::ImageLoad> load);
// Cancels the loads under `key` and clears the slot.
void cancelImageLoads(const ui::View& view, const std::string& key);

}  // namespace device
