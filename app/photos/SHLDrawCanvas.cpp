/*
 * Turns one finger's path into segments that are baked into a single picture, which drawRect then
 * only copies to the screen. A landing finger sets the start point; its moves and its lift go
 * through strokeTo, which renders the old picture plus one segment into a new picture and makes
 * the end point the next start. The followed touch is held weakly, so a touch that vanishes
 * without an end does not block the next one.
 */
#include "app/photos/SHLDrawCanvas.h"

#include <algorithm>

#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"
#include "platform/ui/touch.h"

QV_REGISTER_CLASS(SHLDrawCanvas)

void SHLDrawCanvas::initWithFrame(const ui::Rect& frame) {
  ui::View::initWithFrame(frame);
  setUp();
}

void SHLDrawCanvas::setUp() {
  setBackgroundColor(ui::Color::clear());
  selectedColor_ = ui::Color::black();
  previousPoint_ = currentPoint_ = {0, 0};
}

void SHLDrawCanvas::setDrawImage(std::shared_ptr<ui::Image> image) {
  drawImage_ = std::move(image);
  if (!drawImage_) imageDrawed_ = false;
  setNeedsDisplay();
}

void SHLDrawCanvas::drawRect(const ui::Rect&) {
  if (auto* context = ui::GraphicsContext::current(); context && drawImage_) {
    context->drawImage(*drawImage_, bounds());
  }
}

// One finger of several is followed: the first to land, until it lifts.
void SHLDrawCanvas::touchesBegan(const ui::TouchSet& touches, const ui::Event&) {
  if (touches.empty() || followed_.lock()) return;
  followed_ = touches.front();
  previousPoint_ = touches.front()->locationInView(this);
}

void SHLDrawCanvas::touchesMoved(const ui::TouchSet& touches, const ui::Event&) {
  if (auto touch = followedAmong(touches)) strokeTo(touch->locationInView(this));
}

void SHLDrawCanvas::touchesEnded(const ui::TouchSet& touches, const ui::Event&) {
  if (auto touch = followedAmong(touches)) {
    followed_.reset();
    // The lift point closes the stroke; a cancelled touch, by contrast, adds no segment.
    strokeTo(touch->locationInView(this));
  }
}

void SHLDrawCanvas::touchesCancelled(const ui::TouchSet& touches, const ui::Event&) {
  if (followedAmong(touches)) followed_.reset();
}

std::shared_ptr<ui::Touch> SHLDrawCanvas::followedAmong(const ui::TouchSet& touches) const {
  auto followed = followed_.lock();
  const bool among =
      followed && std::find(touches.begin(), touches.end(), followed) != touches.end();
  return among ? followed : nullptr;
}

void SHLDrawCanvas::strokeTo(const ui::Point& point) {
  currentPoint_ = point;
  if (drawMode_ == kOff) return;
  const bool drawing = drawMode_ == kDraw;
  ui::GraphicsContext context(bounds().size, false, 0);
  if (drawImage_) context.drawImage(*drawImage_, {{0, 0}, bounds().size});
  // Set only after the old picture is laid down, so that clearing applies to the new segment alone
  // and not to the copy beneath it.
  if (!drawing) context.setBlendMode(ui::BlendMode::Clear);
  context.setStrokeColor(selectedColor_);
  context.setLineWidth(kLineWidth);
  context.setLineCap(ui::LineCap::Round);
  context.beginPath();
  context.moveTo(previousPoint_);
  context.lineTo(currentPoint_);
  context.strokePath();
  drawImage_ = context.takeImage();
  previousPoint_ = currentPoint_;
  // Erasing leaves imageDrawed_ as it was, even when no visible stroke remains.
  if (drawing) {
    imageDrawed_ = true;
    if (auto d = delegate()) d->imageDrawedOnCanvas(*this);
  }
  setNeedsDisplay();
}
