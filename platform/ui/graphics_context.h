#pragma once
// A drawing context on a bitmap, in points with the origin at the top left, y growing downwards:
// the phone's image context. Paths, fills, strokes, clipping, images and text (with the same Pango
// layout the text measurement uses), and an image of what was drawn.
//
//   ui::GraphicsContext context({40, 40}, false, 2);  // 80 × 80 pixels
//   context.setFillColor(ui::Color::red());
//   context.addRoundedRect({0, 0, 40, 40}, 8);
//   context.fillPath();
//   auto image = context.makeImage();
//
// While a view draws itself the renderer makes its context current (GraphicsContext::current()),
// as the phone's drawRect finds its context.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/bezier_path.h"
#include "platform/ui/color.h"
#include "platform/ui/geometry.h"

namespace ui {

class AttributedString;
class Bitmap;
class Image;
class TextLayout;
struct TextAttributes;
enum class ContentMode;

// How what is drawn next meets the pixels already there.
enum class BlendMode {
  Normal,  // over them
  Clear,   // wherever it covers, they become transparent (black in an opaque context): erasing
};

// `bitmap` resampled as a context draws an image scaled: its pixel (x, y) lands at
// (x × scaleX + offsetX, y × scaleY + offsetY) of a width × height bitmap, edge pixels repeat
// outwards, and every pixel is set. Touches nothing shared, so any thread may call it.
Bitmap resampledBitmap(const Bitmap& bitmap, double scaleX, double scaleY, double offsetX,
                       double offsetY, int width, int height);

class GraphicsContext {
 public:
  // What a new context's pixels hold: cleared, or whatever the memory held, for drawing that sets
  // every pixel before anything reads it.
  enum class Start { Cleared, AsMemoryHadThem };
  // A bitmap of ceil(size × scale) pixels. Transparent, or black when `opaque` (every pixel stays
  // opaque then). A scale of 0 (or below) is the main screen's, as on the phone.
  GraphicsContext(const Size& size, bool opaque, double scale, Start start = Start::Cleared);
  ~GraphicsContext();
  GraphicsContext(const GraphicsContext&) = delete;
  GraphicsContext& operator=(const GraphicsContext&) = delete;

  // The context drawing goes to, or nullptr outside any drawing.
  static GraphicsContext* current();
  // An image drawn scaled keeps its scaled pixels for the next drawing while its own pixels live:
  // the bytes so kept, and letting them go (the phone's answer to a memory warning).
  static std::size_t scaledImageBytes();
  static void purgeScaledImages();
  // While what is drawn is in motion (a screen sliding in), an image drawn scaled at a sub-pixel
  // place it has no copy for is drawn from its copy for another place, moved there: the same
  // within a blend of neighbouring pixels, without resampling the image in every frame. Drawing
  // at rest makes the exact copy.
  void setInMotion(bool moving);
  bool isInMotion() const;
  // Whether pixels were drawn moved from a copy made for another place (an image's scaled copy,
  // a layer's kept pixels) since this was last set false: the picture is then only close to the
  // exact one, and is to be drawn again at rest.
  bool drewMovedPixels() const;
  void setDrewMovedPixels(bool drew);
  // Makes a context current for its lifetime (nested scopes restore the outer context).
  class CurrentScope {
   public:
    explicit CurrentScope(GraphicsContext& context);
    ~CurrentScope();
    CurrentScope(const CurrentScope&) = delete;
    CurrentScope& operator=(const CurrentScope&) = delete;
    // Whether anything asked for the current context during the scope: drawing code that never
    // asks draws nothing.
    bool wasAsked() const;

   private:
    GraphicsContext* previous_;
    std::uint64_t asksBefore_;
  };

  Size size() const { return size_; }
  double scale() const { return scale_; }
  bool isOpaque() const { return opaque_; }

  // ---- State: transform, colours, alpha, line style, blend mode and clip are saved and restored
  // together ----
  void saveGState();
  void restoreGState();
  void translate(double dx, double dy);
  void scaleBy(double sx, double sy);
  void rotate(double radians);
  void concat(const AffineTransform& transform);
  // Current map from user space to the context's points.
  AffineTransform transform() const;

  void setFillColor(const Color& color);
  void setStrokeColor(const Color& color);
  // Multiplies everything drawn afterwards.
  void setAlpha(double alpha);
  void setLineWidth(double width);
  void setLineCap(LineCap cap);
  void setLineJoin(LineJoin join);
  void setMiterLimit(double limit);
  // Empty lengths draw solid lines.
  void setLineDash(double phase, const std::vector<double>& lengths);
  void setBlendMode(BlendMode mode);
  BlendMode blendMode() const;

  // ---- Paths: built up, then filled, stroked or used as clip (each of which empties the path)
  // ----
  void beginPath();
  void moveTo(const Point& p);
  void lineTo(const Point& p);
  void curveTo(const Point& control1, const Point& control2, const Point& end);
  void quadCurveTo(const Point& control, const Point& end);
  // Angles in radians from +x towards +y; `clockwise` as seen on screen.
  void addArc(const Point& center, double radius, double startAngle, double endAngle,
              bool clockwise);
  void addRect(const Rect& rect);
  void addRoundedRect(const Rect& rect, double cornerRadius);
  void addEllipse(const Rect& rect);
  void addPath(const BezierPath& path);
  void closePath();
  bool isPathEmpty() const;

  void fillPath(bool evenOdd = false);
  void strokePath();
  // Narrows the clip to the path.
  void clip(bool evenOdd = false);

  void fillRect(const Rect& rect);
  void strokeRect(const Rect& rect);
  void fillEllipse(const Rect& rect);
  // Makes the rectangle transparent (black in an opaque context).
  void clearRect(const Rect& rect);
  void clipToRect(const Rect& rect);
  // The smallest rectangle holding the clip, in the current coordinates.
  Rect clipBoundingBox() const;
  // Fills and strokes a path with its own line width, cap and join, as the phone's path object
  // does.
  void fill(const BezierPath& path);
  void stroke(const BezierPath& path);

  // ---- Images ----
  // Stretched into the rectangle, or drawn by its cap insets when resizable.
  void drawImage(const Image& image, const Rect& rect, double alpha = 1.0);
  // Placed in the rectangle by a view content mode; not clipped to it.
  void drawImage(const Image& image, const Rect& rect, ContentMode mode, double alpha = 1.0);
  // Only the image's alpha, filled with `tint` (a template image's drawing).
  void drawTemplateImage(const Image& image, const Rect& rect, const Color& tint);

  // ---- Text, laid out by the same code that measures it ----
  // A laid-out text with its top-left corner at `origin`.
  void drawText(const TextLayout& layout, const Point& origin);
  // Wrapped by words within the rectangle's width from its top-left corner; lines that do not fit
  // its height whole are left out (the first line always shows). The paragraph style's alignment
  // and line breaking apply.
  void drawText(const AttributedString& text, const Rect& rect);
  void drawText(const std::string& text, const Rect& rect, const TextAttributes& attributes);
  // One line (line feeds still break) with its top-left corner at `point`.
  void drawText(const std::string& text, const Point& point, const TextAttributes& attributes);

  // What was drawn so far, at the context's scale; nullptr when the context has no pixels.
  std::shared_ptr<Image> makeImage() const;
  // Ends the context and hands its pixels to the image without copying them; drawing afterwards
  // goes nowhere.
  std::shared_ptr<Image> takeImage();
  const Bitmap& bitmap() const;

  // Draws what follows into a picture of its own over the clip's extent, until paintGroup paints
  // it in with `alpha` and drawing goes on where it was: cairo's groups, on pixels that freed
  // pictures leave for reuse. A group cairo makes is mapped afresh each time, and a screenful of
  // it faulted in page by page held a frame up by ten milliseconds. The Cairo context underneath
  // is another one meanwhile. Nests.
  void beginGroup();
  void paintGroup(double alpha);

  // The Cairo context underneath, for the renderer and text drawing (cairo_t*).
  void* cairoHandle() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  Size size_;
  double scale_;
  bool opaque_;
};

// Where content of `contentSize` goes within `bounds` under a view content mode.
Rect contentModeRect(ContentMode mode, const Size& contentSize, const Rect& bounds);

}  // namespace ui
