#pragma once
// Turns a view tree into pixels, as a person would see it: backgrounds, alpha and hidden views,
// clipping with rounded corners, borders, shadows, transforms, sublayers and shape layers, each
// view's own drawing (images, text, controls in their state, drawRect), subviews in order.
// Rendering reads the tree and never changes it; the same tree gives the same pixels.
//
//   auto image = ui::snapshotView(*screen, 2);      // the screen at scale 2
//   ui::renderView(*bar, context);                  // into a context at its current transform

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/geometry.h"

namespace ui {

class GraphicsContext;
class Image;
class View;

// Draws the view and its subtree into `context` in the view's bounds coordinates at the context's
// current transform; the view's own position and transform are left out (its alpha, hidden state,
// background and clipping are not). The phone's rendering of a layer into a context.
void renderView(View& view, GraphicsContext& context);

// An image of the view's bounds at `scale` pixels per point (the screen's when 0), opaque when
// asked. nullptr for a view without area. The phone's snapshot of a view hierarchy.
std::shared_ptr<Image> snapshotView(View& view, double scale = 0, bool opaque = false);
// The same for a picture about to be blurred: layers the screen keeps at a higher scale are
// scaled down from what it kept instead of drawn again, which the blur cannot tell apart, and
// nothing the screen keeps is changed. The views `leftOut` and what they hold are not in the
// picture (a screen already shown over what it blurs, the blurred backdrop itself).
std::shared_ptr<Image> snapshotViewToBlur(View& view, double scale = 0, bool opaque = false,
                                          const std::vector<const View*>& leftOut = {});

// Frames of one view tree into one surface kept from frame to frame, as a screen gets them: each
// frame redraws only where something changed since the one before (everything the first time),
// from what the layers kept. Nothing else may draw into the surface in between.
//
//   ui::FrameRenderer frames(surface);
//   frames.renderFrame(*screen);                    // every tick; nearly free when nothing changed
//   frames.renderScreen();                          // or every window and the status bar
class FrameRenderer {
 public:
  explicit FrameRenderer(GraphicsContext& surface);
  ~FrameRenderer();
  FrameRenderer(const FrameRenderer&) = delete;
  FrameRenderer& operator=(const FrameRenderer&) = delete;

  // Draws the view's bounds at the surface's corner; answers the area redrawn, in points (a null
  // rectangle when nothing changed).
  Rect renderFrame(View& view);
  // The same for the whole screen as snapshotScreen shows it, in a surface of the screen's size.
  Rect renderScreen();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// How many shadow masks drawing has made since the process started. A shadow path's shadow is
// made once and kept with its layer while the path, the blur radius, the layer's turning and
// scaling and the picture's scale stay the same; its offset and colour only place and tint it.
std::uint64_t shadowMasksMade();
// How many layers drawing has composited through a group since the process started: each costs a
// bitmap of the layer's size made, drawn and composited. A faded layer drawn from what the screen
// keeps of it, or drawing one colour or one picture alone, needs none.
std::uint64_t groupsComposited();

// The bytes of pixels the renderer keeps between frames for the layers of the view's subtree.
std::size_t keptPixelBytes(const View& view);
// Lets go of those pixels: the layers are drawn afresh when next shown (a memory warning's answer,
// for screens covered or tabs hidden as much as for what shows).
void releaseKeptPixels(View& view);
// The same for every layer alive, in a window or not (a tab not shown lies in none).
std::size_t keptPixelBytes();
void releaseKeptPixels();

// The whole screen as a person sees it, at the screen's scale (or `scale`): every visible window
// back to front where its frame puts it, then the status bar unless it is hidden.
std::shared_ptr<Image> snapshotScreen(double scale = 0);

}  // namespace ui
