/*
 * Lays a transparent view over its parent and shows a short text in one label, the visible patch.
 * Setters that affect size or place only store their value and ask for layout; layoutSubviews then
 * follows the parent's bounds, decides whether the label shows, measures it and places it. Setting
 * the text lays out at once, so badgeFrame is up to date right after it.
 */
#include "platform/ui/badge_view.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/label.h"

namespace ui {
namespace {

constexpr double kHorizontalPadding = 6;
constexpr double kVerticalPadding = 2;

}  // namespace

QV_REGISTER_CLASS(BadgeView)

std::shared_ptr<BadgeView> BadgeView::create(const std::shared_ptr<View>& parent,
                                             BadgeAlignment alignment) {
  auto badge = makeView<BadgeView>(parent ? parent->bounds() : Rect{});
  badge->alignment_ = alignment;
  if (parent) parent->addSubview(badge);
  return badge;
}

void BadgeView::initWithFrame(const Rect& frame) {
  View::initWithFrame(frame);
  setUserInteractionEnabled(false);
  setOpaque(false);
  setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
  label_ = Label::create();
  label_->setFont(Font::boldSystemFont(16));
  label_->setTextColor(Color::white());
  label_->setTextAlignment(TextAlignment::Center);
  label_->setBackgroundColor(Color::red());
  // Keeps the label's drawing inside the rounded corners that layout gives it.
  label_->setClipsToBounds(true);
  // There is no text yet, so badgeFrame answers an empty rectangle until some is set.
  label_->setHidden(true);
  addSubview(label_);
}

void BadgeView::setBadgeText(std::optional<std::string> text) {
  text_ = std::move(text);
  // The label needs the new text before the layout below measures it.
  label_->setText(text_);
  setNeedsLayout();
  layoutIfNeeded();
}

void BadgeView::setBadgeAlignment(BadgeAlignment alignment) {
  alignment_ = alignment;
  setNeedsLayout();
}

void BadgeView::setBadgePositionAdjustment(const Point& adjustment) {
  adjustment_ = adjustment;
  setNeedsLayout();
}

void BadgeView::setBadgeBackgroundColor(const Color& color) { label_->setBackgroundColor(color); }

void BadgeView::setBadgeTextColor(const Color& color) { label_->setTextColor(color); }

void BadgeView::setBadgeStrokeColor(const Color& color) { label_->layer()->setBorderColor(color); }

void BadgeView::setBadgeStrokeWidth(double width) { label_->layer()->setBorderWidth(width); }

// Unlike the colours, a font changes the measured size, so the patch has to be laid out again.
void BadgeView::setBadgeTextFont(const Font& font) {
  label_->setFont(font);
  setNeedsLayout();
}

Rect BadgeView::badgeFrame() const { return label_->isHidden() ? Rect{} : label_->frame(); }

void BadgeView::layoutSubviews() {
  // The comparison avoids setting the same frame again on every layout pass.
  if (auto parent = superview(); parent && frame() != parent->bounds()) setFrame(parent->bounds());
  bool shows = text_ && !text_->empty();
  label_->setHidden(!shows);
  if (!shows) return;
  Size fit = label_->sizeThatFits({0, 0});
  double height = std::ceil(fit.height) + 2 * kVerticalPadding;
  // The width is at least the height, so a short text gets a circle: a fit of 6 by 20 gives 24 by
  // 24, while 40 by 20 gives 52 by 24.
  double width = std::max(height, std::ceil(fit.width) + 2 * kHorizontalPadding);
  Rect b = bounds();
  // The anchor is where the patch's centre goes, so a badge on an edge or corner sticks out of the
  // parent. In a 100 by 40 parent, TopRight anchors at (100, 0) and a 24-point circle gets its
  // origin at (88, -12).
  Point anchor;
  switch (alignment_) {
    case BadgeAlignment::TopLeft:
      anchor = {b.minX(), b.minY()};
      break;
    case BadgeAlignment::TopRight:
      anchor = {b.maxX(), b.minY()};
      break;
    case BadgeAlignment::TopCenter:
      anchor = {b.midX(), b.minY()};
      break;
    case BadgeAlignment::CenterLeft:
      anchor = {b.minX(), b.midY()};
      break;
    case BadgeAlignment::CenterRight:
      anchor = {b.maxX(), b.midY()};
      break;
    case BadgeAlignment::BottomLeft:
      anchor = {b.minX(), b.maxY()};
      break;
    case BadgeAlignment::BottomRight:
      anchor = {b.maxX(), b.maxY()};
      break;
    case BadgeAlignment::BottomCenter:
      anchor = {b.midX(), b.maxY()};
      break;
    case BadgeAlignment::Center:
      anchor = {b.midX(), b.midY()};
      break;
  }
  anchor = anchor + adjustment_;
  label_->setFrame({anchor.x - width / 2, anchor.y - height / 2, width, height});
  // Half the height makes both ends semicircles, whatever the width.
  label_->layer()->setCornerRadius(height / 2);
}

}  // namespace ui
