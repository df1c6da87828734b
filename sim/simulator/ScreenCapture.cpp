/*
 * Writes the screen as two files, the picture as PNG and the view trees as text. The picture comes
 * first, and without one no file is written.
 */
#include "sim/simulator/ScreenCapture.h"

#include <span>
#include <system_error>

#include "platform/base/error.h"
#include "platform/base/files.h"
#include "platform/ui/image.h"
#include "platform/ui/renderer.h"
#include "platform/ui/window.h"
#include "tests/support/ui/view_tree_dump.h"

namespace sim {

std::string captureScreen(const std::filesystem::path& png, double scale,
                          std::shared_ptr<ui::Image> shown) {
  std::error_code ignored;
  // A failure here is ignored because the write below then fails and reports it.
  if (png.has_parent_path()) std::filesystem::create_directories(png.parent_path(), ignored);
  auto screen = shown ? std::move(shown) : ui::snapshotScreen(scale);
  auto bytes = screen ? screen->pngData() : std::nullopt;
  if (!bytes) return "the screen could not be drawn";
  std::string tree;
  for (auto& window : ui::Window::windowsFrontToBack())
    tree += qvtest::dumpViewTree(*window, {.skipHidden = true});
  std::filesystem::path dump = png;
  dump.replace_extension(".txt");
  base::Error error;
  // The dump is written only once the PNG is; an error on either is reported under the PNG's name.
  if (!base::files::writeAtomically(png.string(), std::span<const std::uint8_t>(*bytes), &error) ||
      !base::files::writeAtomically(dump.string(), tree, &error))
    return "cannot write " + png.string() + ": " + error.description;
  return {};
}

}  // namespace sim
