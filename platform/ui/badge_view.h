#pragma once
// A badge on a corner (or edge, or the middle) of another view: a count or short text on a red
// rounded patch (the phone's ready-made badge view). It covers its parent without taking touches
// and follows its size; it shows nothing while its text is absent or empty.
//
//   auto badge = ui::BadgeView::create(row, ui::BadgeAlignment::CenterRight);
//   badge->setBadgePositionAdjustment({-47, 0});
//   badge->setBadgeText("3");

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/font.h"
#include "platform/ui/view.h"

namespace ui {

class Label;

enum class BadgeAlignment {
  TopLeft,
  TopRight,
  TopCenter,
  CenterLeft,
  CenterRight,
  BottomLeft,
  BottomRight,
  BottomCenter,
  Center,
};

class BadgeView : public View {
  QV_CLASS(BadgeView, View)

 public:
  // Adds itself to `parent`.
  static std::shared_ptr<BadgeView> create(const std::shared_ptr<View>& parent,
                                           BadgeAlignment alignment = BadgeAlignment::TopRight);
  void initWithFrame(const Rect& frame) override;

  std::optional<std::string> badgeText() const { return text_; }
  void setBadgeText(std::optional<std::string> text);
  BadgeAlignment badgeAlignment() const { return alignment_; }
  void setBadgeAlignment(BadgeAlignment alignment);
  // Moves the badge from where the alignment puts its centre.
  Point badgePositionAdjustment() const { return adjustment_; }
  void setBadgePositionAdjustment(const Point& adjustment);
  void setBadgeBackgroundColor(const Color& color);
  void setBadgeTextColor(const Color& color);
  void setBadgeTextFont(const Font& font);
  // An outline around the patch (none while the width is 0).
  void setBadgeStrokeColor(const Color& color);
  void setBadgeStrokeWidth(double width);
  // The patch, in the badge view's (= its parent's) coordinates; empty while nothing shows.
  Rect badgeFrame() const;

 protected:
  void layoutSubviews() override;

 private:
  std::optional<std::string> text_;
  BadgeAlignment alignment_ = BadgeAlignment::TopRight;
  Point adjustment_;
  std::shared_ptr<Label> label_;
};

}  // namespace ui
