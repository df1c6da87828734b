/*
 * Draws successive frames of the screen onto one kept surface, and compares two such pictures to
 * find pixels a translucent bar should not have let get so dark. The host types switch global
 * display settings on when built and off when destroyed, so they belong in a scope around the code
 * that relies on them.
 */
#include "tests/support/ui/screen_frames.h"

#include <cmath>
#include <sstream>

#include "platform/ui/display_changes.h"
#include "platform/ui/display_link.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"
#include "platform/ui/renderer.h"
#include "platform/ui/screen.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"

namespace qvtest {

// The renderer refers to the surface, so the surface must be built first and destroyed last; the
// order of the members ensures both.
ScreenFrames::ScreenFrames()
    : surface_(std::make_unique<ui::GraphicsContext>(ui::Screen::main().bounds().size, true,
                                                     kScale)),
      frames_(std::make_unique<ui::FrameRenderer>(*surface_)) {}

ScreenFrames::~ScreenFrames() = default;

std::shared_ptr<ui::Image> ScreenFrames::render() {
  for (const auto& window : ui::Window::windows()) window->layoutIfNeeded();
  frames_->renderScreen();
  return surface_->makeImage();
}

// The handler does nothing; its being set is what stands for a drawing host. The destructor sets
// an empty one and restores no earlier handler.
DrawingHost::DrawingHost() { ui::setDisplayChangedHandler([] {}); }

DrawingHost::~DrawingHost() { ui::setDisplayChangedHandler({}); }

FrameClockHost::FrameClockHost() { ui::setHostStepsDisplayLinks(true); }

FrameClockHost::~FrameClockHost() { ui::setHostStepsDisplayLinks(false); }

std::string pixelsDarkerThanAlphaLets(const ui::Image& seen, const ui::Image& empty,
                                      const ui::View& bar, double alpha) {
  const ui::Rect onScreen = bar.convertRectToView(bar.bounds(), nullptr);
  const ui::Bitmap& shown = seen.bitmap();
  const ui::Bitmap& bare = empty.bitmap();
  const double scale = ScreenFrames::kScale;
  // Black below the bar takes away at most its share of the page's light, and a level for
  // rounding.
  const int most = int(std::ceil((1 - alpha) * 255)) + 1;
  std::ostringstream out;
  int found = 0;
  // Rounding inwards keeps to pixels wholly inside the bar: an edge at 20.25 points is 40.5
  // pixels, so the rows start at 41. The limits come from `seen`, so `empty` must be at least as
  // large.
  const int x1 = std::min(shown.width(), int(std::floor(onScreen.maxX() * scale)));
  const int y1 = std::min(shown.height(), int(std::floor(onScreen.maxY() * scale)));
  for (int y = std::max(0, int(std::ceil(onScreen.minY() * scale))); y < y1; ++y) {
    for (int x = std::max(0, int(std::ceil(onScreen.minX() * scale))); x < x1; ++x) {
      const ui::Rgba a = shown.rgba(x, y), b = bare.rgba(x, y);
      if (a.r + most >= b.r && a.g + most >= b.g && a.b + most >= b.b) continue;
      // Counting goes on after ten lines, so 12 pixels end in "and 2 more".
      if (found++ < 10) {
        out << "(" << x << ", " << y << ") " << int(a.r) << " " << int(a.g) << " " << int(a.b)
            << ", empty " << int(b.r) << " " << int(b.g) << " " << int(b.b) << "\n";
      }
    }
  }
  if (found > 10) out << "and " << found - 10 << " more\n";
  return out.str();
}

}  // namespace qvtest
