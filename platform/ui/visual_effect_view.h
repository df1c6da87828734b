#pragma once
// The blur (visual effect) view: what lies below it, blurred, under a light or dark tint, with a
// content view on top for the application's own views.
//
//   auto blur = ui::VisualEffectView::create(ui::BlurEffectStyle::Dark, bounds);
//   blur->contentView()->addSubview(label);

#include <cstdint>
#include <memory>

#include "platform/ui/image_bitmap.h"
#include "platform/ui/view.h"

namespace ui {

class GraphicsContext;
class Image;

// What lies below a translucent view, blurred, kept from one drawing to the next: drawing reads
// the pixels below again (a reduced copy, cheap) and blurs them again only when they differ from
// those it blurred last, so a bar over a page that is drawn afresh but looks the same costs no
// blur. A blur this wide hides detail finer than a few pixels, so it works on a copy reduced by
// up to four in each direction and is stretched back when drawn. A picture at a lower scale (a
// capture for a blur) leaves what is kept to the screen.
class BlurredBackdrop {
 public:
  // Puts back the pixels already drawn below `rect` (the context's coordinates), blurred by
  // `radius` points. Unturned drawings only; a turned one is left as it is.
  void draw(GraphicsContext& context, const Rect& rect, double radius);
  // How many blurs backdrops have made since the process started.
  static std::uint64_t blursMade();

 private:
  Bitmap reduced_;
  double sigma_ = 0;
  // The scale of the picture the kept blur was made for.
  double scale_ = 0;
  std::shared_ptr<Image> blurred_;
};

enum class BlurEffectStyle { ExtraLight, Light, Dark };

class VisualEffectView : public View {
  QV_CLASS(VisualEffectView, View)

 public:
  static std::shared_ptr<VisualEffectView> create(BlurEffectStyle style, const Rect& frame = {}) {
    return makeView<VisualEffectView>(frame, style);
  }
  explicit VisualEffectView(BlurEffectStyle style = BlurEffectStyle::Light) : style_(style) {}
  void initWithFrame(const Rect& frame) override;

  BlurEffectStyle effectStyle() const { return style_; }
  void setEffectStyle(BlurEffectStyle style);
  const std::shared_ptr<View>& contentView() const { return contentView_; }
  // The blur's radius in points.
  static constexpr double kBlurRadius = 10;
  // The tint laid over the blur for a style.
  static Color tintColor(BlurEffectStyle style);
  bool drawsFromWhatLiesBelow() const override { return true; }

 protected:
  void drawRect(const Rect& rect) override;

 private:
  BlurEffectStyle style_;
  BlurredBackdrop backdrop_;
  std::shared_ptr<View> contentView_;
};

}  // namespace ui
