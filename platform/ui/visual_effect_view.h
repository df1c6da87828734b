#pragma once
// The blur (visual effect) view: what lies below it, blurred, under a light or dark tint, with a
// content view on top for the application's own views.
//
//   auto blur = ui::VisualEffectView::create(ui::BlurEffectStyle::Dark, bounds);
//   blur->contentView()->addSubview(label);

#include <memory>

#include "platform/ui/view.h"

namespace ui {

class GraphicsContext;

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
  // Puts back the pixels already drawn below `rect` (the current context's coordinates), blurred
  // by `radius` points. Unturned drawings only; a turned one is left as it is.
  static void drawBlurredBackdrop(GraphicsContext& context, const Rect& rect, double radius);
  bool drawsFromWhatLiesBelow() const override { return true; }

 protected:
  void drawRect(const Rect& rect) override;

 private:
  BlurEffectStyle style_;
  std::shared_ptr<View> contentView_;
};

}  // namespace ui
