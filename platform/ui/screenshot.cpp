#include "platform/ui/screenshot.h"

#include <filesystem>
#include <fstream>

#include "platform/ui/image.h"
#include "platform/ui/renderer.h"
#include "platform/ui/view.h"

namespace ui {

std::optional<std::vector<std::uint8_t>> screenshotPng(View& view, double scale) {
  // What the screen would show: pending layout is done first, as before the phone's next frame.
  view.layoutIfNeeded();
  auto image = snapshotView(view, scale);
  if (!image) return std::nullopt;
  return image->pngData();
}

bool writeScreenshot(View& view, const std::string& path, double scale) {
  const auto png = screenshotPng(view, scale);
  if (!png) return false;
  const std::filesystem::path target(path);
  std::filesystem::path temporary = target;
  temporary += ".part";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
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

}  // namespace ui
