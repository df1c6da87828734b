#include "platform/ui/layer.h"

#include <algorithm>

#include "platform/ui/view.h"

namespace ui {

QV_REGISTER_CLASS(Layer)
QV_REGISTER_CLASS(ShapeLayer)

std::shared_ptr<Layer> Layer::create() { return std::make_shared<Layer>(); }

Layer::~Layer() {
  for (auto& sub : sublayers_) sub->superlayer_.reset();
}

Rect Layer::frame() const { return view_ ? view_->frame() : frame_; }

void Layer::setFrame(const Rect& frame) {
  if (view_) {
    view_->setFrame(frame);
  } else {
    frame_ = frame.standardized();
  }
}

Rect Layer::bounds() const {
  return view_ ? view_->bounds() : Rect(0, 0, frame_.size.width, frame_.size.height);
}

Point Layer::position() const { return frame().center(); }

std::optional<Color> Layer::backgroundColor() const { return backgroundColor_; }

void Layer::setBackgroundColor(std::optional<Color> color) { backgroundColor_ = color; }

double Layer::opacity() const { return opacity_; }

void Layer::setOpacity(double opacity) { opacity_ = opacity; }

bool Layer::isHidden() const { return hidden_; }

void Layer::setHidden(bool hidden) { hidden_ = hidden; }

AffineTransform Layer::affineTransform() const { return view_ ? view_->transform() : transform_; }

void Layer::setAffineTransform(const AffineTransform& transform) {
  if (view_) {
    view_->setTransform(transform);
  } else {
    transform_ = transform;
  }
}

void Layer::addSublayer(const std::shared_ptr<Layer>& layer) {
  insertSublayer(layer, sublayers_.size());
}

void Layer::insertSublayer(const std::shared_ptr<Layer>& layer, size_t index) {
  if (!layer || layer.get() == this) return;
  auto keep = layer;
  if (layer->superlayer().get() == this) {
    auto it = std::find(sublayers_.begin(), sublayers_.end(), layer);
    size_t current = size_t(it - sublayers_.begin());
    sublayers_.erase(it);
    if (current < index) --index;
  } else {
    layer->removeFromSuperlayer();
  }
  sublayers_.insert(sublayers_.begin() + std::min(index, sublayers_.size()), layer);
  layer->superlayer_ = std::static_pointer_cast<Layer>(shared_from_this());
}

void Layer::insertSublayerBelow(const std::shared_ptr<Layer>& layer, const Layer* sibling) {
  auto it = std::find_if(sublayers_.begin(), sublayers_.end(),
                         [&](auto& s) { return s.get() == sibling; });
  insertSublayer(layer, it == sublayers_.end() ? 0 : size_t(it - sublayers_.begin()));
}

void Layer::insertSublayerAbove(const std::shared_ptr<Layer>& layer, const Layer* sibling) {
  auto it = std::find_if(sublayers_.begin(), sublayers_.end(),
                         [&](auto& s) { return s.get() == sibling; });
  insertSublayer(layer, it == sublayers_.end() ? sublayers_.size()
                                               : size_t(it - sublayers_.begin()) + 1);
}

void Layer::removeFromSuperlayer() {
  auto parent = superlayer();
  if (!parent) return;
  auto& siblings = parent->sublayers_;
  auto it = std::find_if(siblings.begin(), siblings.end(),
                         [this](auto& s) { return s.get() == this; });
  if (it != siblings.end()) siblings.erase(it);
  superlayer_.reset();
}

std::vector<std::shared_ptr<Layer>> Layer::sublayersInDrawingOrder() const {
  auto ordered = sublayers_;
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](auto& a, auto& b) { return a->zPosition() < b->zPosition(); });
  return ordered;
}

std::shared_ptr<ShapeLayer> ShapeLayer::create() { return std::make_shared<ShapeLayer>(); }

}  // namespace ui
