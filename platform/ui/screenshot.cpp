/*
 * Lays out a view or the windows, takes a snapshot, encodes it as PNG and writes the bytes through
 * a temporary file. The snapshot or the encoding may yield nothing, and then no file is touched.
 */
#include "platform/ui/screenshot.h"

#include <filesystem>
#include <fstream>

#include "platform/ui/image.h"
#include "platform/ui/renderer.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"

namespace ui {

std::optional<std::vector<std::uint8_t>> screenshotPng(View& view, double scale) {
  // What the screen would show: pending layout is done first, as before the phone's next frame.
  view.layoutIfNeeded();
  auto image = snapshotView(view, scale);
  if (!image) return std::nullopt;
  return image->pngData();
}

namespace {

bool writeAtomically(const std::vector<std::uint8_t>& png, const std::string& path) {
  const std::filesystem::path target(path);
  std::filesystem::path temporary = target;
  // For shot.png this is shot.png.part in the same directory, so the rename does not have to cross
  // file systems.
  temporary += ".part";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // A failed open or write leaves the stream bad, so this one test catches both, and flushing
    // brings out buffered errors before the rename. The inner block then closes the file.
    if (!file.flush()) {
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, target, error);
  if (!error) return true;
  std::filesystem::remove(temporary, error);
  return false;
}

}  // namespace

bool writeScreenshot(View& view, const std::string& path, double scale) {
  const auto png = screenshotPng(view, scale);
  return png && writeAtomically(*png, path);
}

bool writeScreenScreenshot(const std::string& path, double scale) {
  for (const auto& window : Window::windows()) window->layoutIfNeeded();
  const auto image = snapshotScreen(scale);
  const auto png = image ? image->pngData() : std::nullopt;
  return png && writeAtomically(*png, path);
}

}  // namespace ui
