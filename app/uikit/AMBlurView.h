#pragma once
// A live translucent background: the backing layer of an AMToolBar sits at index 0 of this view's
// layer, beneath all content, so the bar's blur of whatever lies below shows through. The bar is
// not a subview. Before system version 7 the view is plain white instead.
//
//   auto blur = AMBlurView::create(bar->bounds());
//   blur->setBlurTintColor(ui::Color::white());

#include <memory>
#include <optional>

#include "platform/ui/color.h"
#include "platform/ui/view.h"

class AMToolBar;

class AMBlurView : public ui::View {
  QV_CLASS(AMBlurView, ui::View)

 public:
  static std::shared_ptr<AMBlurView> create(const ui::Rect& frame);

  bool isEnableBlur() const { return isEnableBlur_; }
  // On: a new tool bar behind the content; off: the bar goes (or the background clears).
  void setIsEnableBlur(bool enable);
  // With a tool bar its bar tint; without, the background (white for none).
  void setBlurTintColor(std::optional<ui::Color> color);
  const std::shared_ptr<AMToolBar>& blurView() const { return blurView_; }

 protected:
  void layoutSubviews() override;

 private:
  void setUp();

  bool isEnableBlur_ = false;
  std::shared_ptr<AMToolBar> blurView_;
};
