#pragma once
// Layers: the plain data the renderer reads to draw a view (corners, border, shadow, masking,
// sublayers) and the keyed layer animations. Every view has one backing layer; its geometry,
// background colour, opacity and hidden state are the view's own, so reading them through either
// gives the same value. Sublayers added by the application are standalone layers with their own
// frame.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/object.h"
#include "platform/ui/bezier_path.h"
#include "platform/ui/color.h"
#include "platform/ui/geometry.h"
#include "platform/ui/layer_animation.h"

namespace base {
class Timer;
}

namespace ui {

class View;
class Image;

class Layer : public base::Object {
  QV_CLASS(Layer, base::Object)

 public:
  static std::shared_ptr<Layer> create();
  Layer() = default;
  ~Layer() override;

  // Geometry in the superlayer's coordinates; for a backing layer, the view's frame and bounds.
  Rect frame() const;
  void setFrame(const Rect& frame);
  Rect bounds() const;
  // Where the layer's centre sits in the superlayer (a backing layer's: the view's centre, which
  // its transform turns and scales about).
  Point position() const;

  std::optional<Color> backgroundColor() const;
  void setBackgroundColor(std::optional<Color> color);
  double opacity() const;
  void setOpacity(double opacity);
  bool isHidden() const;
  void setHidden(bool hidden);
  // The view's clipsToBounds for a backing layer.
  bool masksToBounds() const { return masksToBounds_; }
  void setMasksToBounds(bool masks);

  double cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(double radius);
  double borderWidth() const { return borderWidth_; }
  void setBorderWidth(double width);
  Color borderColor() const { return borderColor_; }
  void setBorderColor(Color color);

  std::optional<Color> shadowColor() const { return shadowColor_; }
  void setShadowColor(std::optional<Color> color);
  Size shadowOffset() const { return shadowOffset_; }
  void setShadowOffset(Size offset);
  // 0 (the default) draws no shadow.
  double shadowOpacity() const { return shadowOpacity_; }
  void setShadowOpacity(double opacity);
  double shadowRadius() const { return shadowRadius_; }
  void setShadowRadius(double radius);
  // Absent: the shadow follows the layer's outline (and content).
  const std::optional<BezierPath>& shadowPath() const { return shadowPath_; }
  void setShadowPath(std::optional<BezierPath> path);

  // Drawing order among siblings: higher draws later (above); equal keeps insertion order.
  double zPosition() const { return zPosition_; }
  void setZPosition(double z);
  // Applied about the layer's centre; a backing layer's transform is the view's.
  AffineTransform affineTransform() const;
  void setAffineTransform(const AffineTransform& transform);

  // An image drawn to fill the bounds (standalone layers; a view draws its own content).
  const std::shared_ptr<Image>& contents() const { return contents_; }
  void setContents(std::shared_ptr<Image> image);

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  // Sublayers draw above the layer's own content and, for a backing layer, below its subviews.
  const std::vector<std::shared_ptr<Layer>>& sublayers() const { return sublayers_; }
  std::shared_ptr<Layer> superlayer() const { return superlayer_.lock(); }
  void addSublayer(const std::shared_ptr<Layer>& layer);
  void insertSublayer(const std::shared_ptr<Layer>& layer, size_t index);
  void insertSublayerBelow(const std::shared_ptr<Layer>& layer, const Layer* sibling);
  void insertSublayerAbove(const std::shared_ptr<Layer>& layer, const Layer* sibling);
  void removeFromSuperlayer();
  // Sublayers sorted for drawing (by zPosition, stable).
  std::vector<std::shared_ptr<Layer>> sublayersInDrawingOrder() const;

  // The view this layer backs; nullptr for a standalone layer.
  View* owningView() const { return view_; }
  // Whether anything the layer draws can reach the screen: it lies in a window, and neither it
  // nor anything it lies in is hidden. Work that only changes its look may wait while it cannot.
  bool canShow() const;

  // Grows whenever the layer's own look or content changes (a property, content marked for
  // display, its sublayers or, for a backing layer, its subviews); placement in the superlayer is
  // not part of it. The renderer keeps drawn content while it stays the same.
  std::uint64_t displayGeneration() const { return displayGeneration_; }
  // What the renderer kept of this layer's drawing between frames; only the renderer reads it.
  std::shared_ptr<void>& keptContent() const { return keptContent_; }

  // ---- Animations ----
  // Adds a copy of `animation` under `key`, starting now on the active clock; one already under
  // the key stops (unfinished). An empty key gives the animation a key of its own that no lookup
  // finds. A finished animation goes when it is removed on completion.
  void addAnimation(const std::shared_ptr<LayerAnimation>& animation, const std::string& key);
  std::shared_ptr<const LayerAnimation> animationForKey(const std::string& key) const;
  // The keys given to addAnimation, in the order added.
  std::vector<std::string> animationKeys() const;
  void removeAnimationForKey(const std::string& key);
  // Also ends the view animations of the view this layer backs (finished = false).
  void removeAllAnimations();
  // The layer's own value for a key path (see AnimationValue); absent for unknown paths.
  std::optional<AnimationValue> modelValue(const std::string& keyPath) const;
  // What shows now: the model value as the running animations change it (the last added of a
  // key path wins).
  std::optional<AnimationValue> presentationValue(const std::string& keyPath) const;
  bool hasAnimations() const { return !animations_.empty(); }
  // True while every animation only moves or fades the layer: what it draws stays the same.
  bool animatesOnlyPlacement() const;
  // True while an animation added to the layer has not yet reached its end at `now`.
  bool hasAnimationInFlight(double now) const;
  // True while some layer still runs an animation that ends by itself (endless repeats left out):
  // what the screen shows is still on its way.
  static bool endingAnimationsInFlight();

 protected:
  // Sets a property that shows on screen; a different value counts as a change.
  template <typename T, typename V>
  void assignShown(T& field, V&& value);
  void noteContentChanged();

 private:
  friend class View;
  struct RunningAnimation {
    std::string key;
    bool named;
    std::shared_ptr<LayerAnimation> animation;
    double start;
    std::shared_ptr<base::Timer> endTimer;
  };
  void stopAnimation(size_t index, bool finished);
  std::vector<RunningAnimation> animations_;
  unsigned long nextAnonymousKey_ = 0;
  View* view_ = nullptr;  // cleared by the view when it goes
  std::weak_ptr<Layer> superlayer_;
  std::vector<std::shared_ptr<Layer>> sublayers_;
  Rect frame_;
  std::optional<Color> backgroundColor_;
  double opacity_ = 1;
  bool hidden_ = false;
  bool masksToBounds_ = false;
  double cornerRadius_ = 0;
  double borderWidth_ = 0;
  Color borderColor_ = Color::black();
  std::optional<Color> shadowColor_ = Color::black();
  Size shadowOffset_{0, -3};
  double shadowOpacity_ = 0;
  double shadowRadius_ = 3;
  std::optional<BezierPath> shadowPath_;
  double zPosition_ = 0;
  AffineTransform transform_;
  std::shared_ptr<Image> contents_;
  std::string name_;
  std::uint64_t displayGeneration_ = 0;
  mutable std::shared_ptr<void> keptContent_;
};

// A layer that draws a path: filled, stroked, or both; strokeStart/strokeEnd draw only that
// fraction of the path's length (0–1).
class ShapeLayer : public Layer {
  QV_CLASS(ShapeLayer, Layer)

 public:
  static std::shared_ptr<ShapeLayer> create();

  const std::optional<BezierPath>& path() const { return path_; }
  void setPath(std::optional<BezierPath> path);
  // Absent fills nothing; the default is opaque black.
  std::optional<Color> fillColor() const { return fillColor_; }
  void setFillColor(std::optional<Color> color);
  // Absent (the default) strokes nothing.
  std::optional<Color> strokeColor() const { return strokeColor_; }
  void setStrokeColor(std::optional<Color> color);
  double lineWidth() const { return lineWidth_; }
  void setLineWidth(double width);
  double strokeStart() const { return strokeStart_; }
  void setStrokeStart(double fraction);
  double strokeEnd() const { return strokeEnd_; }
  void setStrokeEnd(double fraction);
  LineCap lineCap() const { return lineCap_; }
  void setLineCap(LineCap cap);
  LineJoin lineJoin() const { return lineJoin_; }
  void setLineJoin(LineJoin join);
  const std::vector<double>& lineDashPattern() const { return dashPattern_; }
  void setLineDashPattern(std::vector<double> pattern);

 private:
  std::optional<BezierPath> path_;
  std::optional<Color> fillColor_ = Color::black();
  std::optional<Color> strokeColor_;
  double lineWidth_ = 1;
  double strokeStart_ = 0;
  double strokeEnd_ = 1;
  LineCap lineCap_ = LineCap::Butt;
  LineJoin lineJoin_ = LineJoin::Miter;
  std::vector<double> dashPattern_;
};

}  // namespace ui
