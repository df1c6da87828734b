#pragma once
// The smear editor's drawing layer: the strokes lie in one transparent picture of the canvas's
// size at the screen's scale. Each finger move strokes one segment from the last point onto that
// picture (8-point round-capped lines in the chosen colour), or erases one; strokes are never
// replayed, so a move costs one redraw of the picture whatever came before.
//
//   auto canvas = SHLDrawCanvas::create(drawView->bounds());
//   canvas->setDrawMode(SHLDrawCanvas::kDraw);
//   canvas->setDelegate(self());

#include <memory>

#include "platform/ui/color.h"
#include "platform/ui/view.h"

namespace ui {
class Image;
class Touch;
}  // namespace ui
class SHLDrawCanvas;

class SHLDrawCanvasDelegate {
 public:
  virtual ~SHLDrawCanvasDelegate() = default;
  // After every segment drawn (not erased).
  virtual void imageDrawedOnCanvas(SHLDrawCanvas& /*canvas*/) {}
};

class SHLDrawCanvas : public ui::View {
  QV_CLASS(SHLDrawCanvas, ui::View)

 public:
  // Draw modes: touches ignored, strokes drawn; any other value erases.
  static constexpr unsigned kOff = 0;
  static constexpr unsigned kDraw = 1;
  static constexpr double kLineWidth = 8;

  static std::shared_ptr<SHLDrawCanvas> create(const ui::Rect& frame = {}) {
    return ui::makeView<SHLDrawCanvas>(frame);
  }
  void initWithFrame(const ui::Rect& frame) override;

  bool imageDrawed() const { return imageDrawed_; }
  unsigned drawMode() const { return drawMode_; }
  void setDrawMode(unsigned mode) { drawMode_ = mode; }
  ui::Color selectedColor() const { return selectedColor_; }
  void setSelectedColor(const ui::Color& color) { selectedColor_ = color; }
  // The strokes so far; none when empty. Setting none also forgets that strokes were drawn.
  const std::shared_ptr<ui::Image>& drawImage() const { return drawImage_; }
  void setDrawImage(std::shared_ptr<ui::Image> image);
  void removeImageDrawed() { setDrawImage(nullptr); }

  std::shared_ptr<SHLDrawCanvasDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<SHLDrawCanvasDelegate> delegate) {
    delegate_ = std::move(delegate);
  }

  // Strokes (or erases) the segment from the last point to `point`, in canvas coordinates, as a
  // finger move does.
  void strokeTo(const ui::Point& point);

 protected:
  void drawRect(const ui::Rect& rect) override;
  void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
  void touchesMoved(const ui::TouchSet& touches, const ui::Event& event) override;
  void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
  void touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) override;

 private:
  void setUp();
  std::shared_ptr<ui::Touch> followedAmong(const ui::TouchSet& touches) const;

  std::weak_ptr<SHLDrawCanvasDelegate> delegate_;
  std::shared_ptr<ui::Image> drawImage_;
  std::weak_ptr<ui::Touch> followed_;
  ui::Color selectedColor_;
  ui::Point previousPoint_;
  ui::Point currentPoint_;
  unsigned drawMode_ = kOff;
  bool imageDrawed_ = false;
};
