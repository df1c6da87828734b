#pragma once
// The screen as a person sees it in the window, frame after frame: one kept surface that each
// frame redraws only where something changed, as the simulator's window draws it. Tests that
// care how layers stack (a translucent bar over a list scrolled under it) read its pixels.
//
//   qvtest::ScreenFrames frames;
//   frames.render();
//   scroll(list);
//   const auto shown = frames.render();
//   list.setHidden(true);
//   EXPECT_EQ(qvtest::pixelsDarkerThanAlphaLets(shown, frames.render(), bar, 0.94), "");

#include <memory>
#include <string>

namespace ui {
class FrameRenderer;
class GraphicsContext;
class Image;
class View;
}  // namespace ui

namespace qvtest {

class ScreenFrames {
 public:
  static constexpr double kScale = 2;

  ScreenFrames();
  ~ScreenFrames();
  // Lays out what changed, draws the next frame and answers the whole picture it leaves.
  std::shared_ptr<ui::Image> render();

 private:
  std::unique_ptr<ui::GraphicsContext> surface_;
  std::unique_ptr<ui::FrameRenderer> frames_;
};

// A host that draws frames while it lives, none of them on screen until the test says so with
// `ui::noteFrameShown()`: work that waits for a frame on screen (`ui::afterNextFrame`) waits.
class DrawingHost {
 public:
  DrawingHost();
  ~DrawingHost();
  DrawingHost(const DrawingHost&) = delete;
  DrawingHost& operator=(const DrawingHost&) = delete;
};

// A drawing host on its display's frame clock, as the simulator's window: it steps the display
// links before each frame (the test calls `ui::stepDisplayLinks()` for a frame) and keeps frames
// coming while `ui::displayLinksActive()`.
class FrameClockHost : public DrawingHost {
 public:
  FrameClockHost();
  ~FrameClockHost();
};

// The pixels of `bar` (where it lies on the screen) in `seen` that are darker than a bar of
// `alpha` lets through compared with `empty`, the same bar over an empty page: at most what black
// below it would take away. One line per pixel, "(x, y) r g b, empty r g b", at most ten; empty
// when there is none.
std::string pixelsDarkerThanAlphaLets(const ui::Image& seen, const ui::Image& empty,
                                      const ui::View& bar, double alpha);

}  // namespace qvtest
