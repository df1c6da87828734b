/*
 * Builds an image sticker that is dragged, turned, scaled and closed by touch. A pan on the
 * sticker shifts its centre, a pan on the corner handle rewrites its bounds and transform, and a
 * tap on the other handle removes it. Size lives in the bounds and the turn in the transform, so
 * each can be set without the other. Moving and resizing both finish in keepInside, which corrects
 * the centre when confinement is on.
 */
#include "platform/ui/sticker_view.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/gesture_recognizers.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/layer.h"

namespace ui {

QV_REGISTER_CLASS(StickerView)

namespace {
const Color kStickerBorder = Color::white().withAlpha(0.9);
constexpr double kStickerBorderWidth = 1;
}  // namespace

std::shared_ptr<StickerView> StickerView::create(const Rect& frame,
                                                 std::shared_ptr<Image> content) {
  auto sticker = makeView<StickerView>(frame);
  sticker->content_->setImage(std::move(content));
  return sticker;
}

void StickerView::initWithFrame(const Rect& frame) {
  View::initWithFrame(frame);
  setBackgroundColor(Color::clear());
  setUserInteractionEnabled(true);
  content_ = ImageView::create();
  content_->setContentMode(ContentMode::ScaleToFill);
  addSubview(content_);
  border_ = View::create();
  // The border covers the content, so it must let touches through; the handles are added later and
  // lie above it.
  border_->setUserInteractionEnabled(false);
  border_->layer()->setBorderWidth(kStickerBorderWidth);
  border_->layer()->setBorderColor(kStickerBorder);
  addSubview(border_);
  close_ = ImageView::create({0, 0, kHandleSize, kHandleSize});
  close_->setUserInteractionEnabled(true);
  addSubview(close_);
  resize_ = ImageView::create({0, 0, kHandleSize, kHandleSize});
  resize_->setUserInteractionEnabled(true);
  addSubview(resize_);

  // Weak, since the recognisers belong to the sticker and its handles: a strong capture would keep
  // the sticker alive through itself.
  auto weak = std::weak_ptr<StickerView>(std::static_pointer_cast<StickerView>(sharedFromThis()));
  auto move = PanGestureRecognizer::create();
  move->addTarget(this, [weak](GestureRecognizer& r) {
    if (auto self = weak.lock()) self->onMove(r);
  });
  addGestureRecognizer(move);
  auto resize = PanGestureRecognizer::create();
  resize->addTarget(this, [weak](GestureRecognizer& r) {
    if (auto self = weak.lock()) self->onResize(r);
  });
  resize_->addGestureRecognizer(resize);
  auto close = TapGestureRecognizer::create();
  close->addTarget(this, [weak](GestureRecognizer& r) {
    auto self = weak.lock();
    if (self && r.state() == GestureRecognizerState::Ended) self->onClose();
  });
  close_->addGestureRecognizer(close);
  setNeedsLayout();
}

void StickerView::setHandleImages(std::shared_ptr<Image> close, std::shared_ptr<Image> resize) {
  close_->setImage(std::move(close));
  resize_->setImage(std::move(resize));
}

// With an inset of 13, a 130-point square sticker shows its content from 13 to 117, and the close
// handle, centred on 13, spans 0 to 26, wholly within the bounds.
void StickerView::layoutSubviews() {
  const double inset = kHandleSize / 2;
  const Rect box = bounds().insetBy(inset, inset);
  content_->setFrame(box);
  border_->setFrame(box);
  close_->setCenter({box.minX(), box.minY()});
  resize_->setCenter({box.maxX(), box.maxY()});
}

void StickerView::showEditingHandles() { setEditing(true); }
void StickerView::hideEditingHandles() { setEditing(false); }

void StickerView::setEditing(bool editing) {
  editing_ = editing;
  border_->setHidden(!editing);
  close_->setHidden(!editing);
  resize_->setHidden(!editing);
  setUserInteractionEnabled(editing);
}

double StickerView::rotation() const {
  const AffineTransform t = transform();
  // In a pure turn a is the cosine and b the sine, so a quarter turn (0 and 1) gives pi / 2.
  return std::atan2(t.b, t.a);
}

void StickerView::onMove(GestureRecognizer& recognizer) {
  auto& pan = static_cast<PanGestureRecognizer&>(recognizer);
  auto parent = superview();
  if (!parent || pan.state() != GestureRecognizerState::Changed) return;
  const Point t = pan.translationInView(parent.get());
  setCenter({center().x + t.x, center().y + t.y});
  // Zeroed so that the next change brings only new movement; otherwise the earlier part of the
  // drag would be added again.
  pan.setTranslation({0, 0}, parent.get());
  keepInside();
}

void StickerView::onResize(GestureRecognizer& recognizer) {
  auto parent = superview();
  if (!parent) return;
  const Point finger = recognizer.locationInView(parent.get());
  const double dx = finger.x - center().x, dy = finger.y - center().y;
  switch (recognizer.state()) {
    case GestureRecognizerState::Began: {
      // Measured from where the finger landed, not from where the drag was first noticed.
      const Point moved =
          static_cast<PanGestureRecognizer&>(recognizer).translationInView(parent.get());
      const double sx = dx - moved.x, sy = dy - moved.y;
      // At least 1, because this distance is a divisor below and the finger may start on the
      // centre.
      startDistance_ = std::max(std::hypot(sx, sy), 1.0);
      startAngle_ = std::atan2(sy, sx);
      startSize_ = bounds().size;
      startRotation_ = rotation();
      [[fallthrough]];
    }
    case GestureRecognizerState::Changed: {
      const double smaller = std::min(startSize_.width, startSize_.height);
      // One ratio for both sides keeps the proportions: a finger going from 80 to 120 points away
      // gives 1.5, so 130 by 130 becomes 195 by 195. The floor, here 62 / 130, stops the shorter
      // side at 62.
      const double ratio = std::max(std::hypot(dx, dy) / startDistance_, kMinimumSide / smaller);
      setBounds({0, 0, startSize_.width * ratio, startSize_.height * ratio});
      setTransform(
          AffineTransform::makeRotation(startRotation_ + std::atan2(dy, dx) - startAngle_));
      setNeedsLayout();
      keepInside();
      break;
    }
    default:
      break;
  }
}

void StickerView::onClose() {
  // The superview may hold the last reference; this one keeps the sticker alive until the delegate
  // has heard.
  auto keep = sharedFromThis();
  removeFromSuperview();
  if (auto d = delegate()) d->stickerViewDidClose(*this);
}

void StickerView::keepInside() {
  auto parent = superview();
  if (!keepInside_ || !parent) return;
  const Rect area = parent->bounds();
  const Rect outline = frame();
  Point c = center();
  // Too big to fit along an axis: centred on that axis instead.
  auto shift = [](double lo, double hi, double areaLo, double areaHi) {
    if (hi - lo > areaHi - areaLo) return (areaLo + areaHi) / 2 - (lo + hi) / 2;
    // An outline that fits can be out at one edge at most: 280 to 340 in an area of 0 to 320
    // shifts by -20.
    if (lo < areaLo) return areaLo - lo;
    if (hi > areaHi) return areaHi - hi;
    return 0.0;
  };
  c.x += shift(outline.minX(), outline.maxX(), area.minX(), area.maxX());
  c.y += shift(outline.minY(), outline.maxY(), area.minY(), area.maxY());
  setCenter(c);
}

}  // namespace ui
