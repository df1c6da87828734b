#pragma once
// A transparent view over others whose delegate decides, touch by touch, which view takes the
// touch. Without a delegate (or once it is gone) every touch passes to the views below.

#include <memory>

#include "platform/ui/view.h"

class TQOverLayView;

class OverLayViewDelegate {
 public:
  virtual ~OverLayViewDelegate() = default;
  // `point` in the overlay's coordinates; nullptr lets the touch through.
  virtual std::shared_ptr<ui::View> overLayViewDidHitPoint(TQOverLayView& overlay,
                                                           const ui::Point& point,
                                                           const ui::Event* event) = 0;
};

class TQOverLayView : public ui::View {
  QV_CLASS(TQOverLayView, ui::View)

 public:
  static std::shared_ptr<TQOverLayView> create(const ui::Rect& frame) {
    return ui::makeView<TQOverLayView>(frame);
  }

  // Held weakly.
  std::shared_ptr<OverLayViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<OverLayViewDelegate>& delegate) { delegate_ = delegate; }

  std::shared_ptr<ui::View> hitTest(const ui::Point& point, const ui::Event* event) override;

 private:
  std::weak_ptr<OverLayViewDelegate> delegate_;
};
