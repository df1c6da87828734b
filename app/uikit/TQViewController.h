#pragma once
// The view stack: screens (TQView) are the subviews of one full-screen container, `vMain`, in
// stack order (the last on top). Opening adds a screen on top with one of six animation options
// and may drop the screens below; closing animates the top screen out and drops everything
// between; a one-finger pan from near the left edge drags the top screen away. Every screen hears
// its lifecycle calls in a fixed order (see openView and closeView).
//
// Animation options: 0 none, 1 from/to the right, 2 left, 3 top, 4 bottom, 5 (close only) the
// closing screen's own showViewAnimated; 0.2 s for 1 and 2, 0.3 s otherwise. Remove options: 0
// keeps the screens below, 1 drops the one directly below, any other value drops all below.

#include <memory>

#include "platform/ui/gesture_recognizer.h"
#include "platform/ui/view_controller.h"

namespace ui {
class PanGestureRecognizer;
class View;
}  // namespace ui
class TQView;

class TQViewController : public ui::ViewController, public ui::GestureRecognizerDelegate {
  QV_CLASS(TQViewController, ui::ViewController)

 public:
  static constexpr double kShortDuration = 0.2;
  static constexpr double kLongDuration = 0.3;
  static constexpr double kSpringBackDuration = 0.1;
  // A pan that starts this far from the left edge or further is not a swipe back.
  static constexpr double kSwipeEdgeWidth = 80;

  static std::shared_ptr<TQViewController> create() {
    return ui::makeViewController<TQViewController>();
  }
  // The navigator every screen opens and closes on; set by the shell, held weakly here.
  static std::shared_ptr<TQViewController> sharedNavigator();
  static void setSharedNavigator(const std::shared_ptr<TQViewController>& navigator);

  static double durationOfOption(int option);

  // Before the opening animation the screen below hears viewWillHide: and `screen`
  // viewWillShow:; after it `screen` hears viewdidLoad (first time only) and viewDidShow:, then
  // the screen below viewDidHide: (remove 0) or, for each dropped screen, viewWillHide: and
  // viewDidHide: before it goes. A screen already in the stack moves to the top.
  void openView(const std::shared_ptr<TQView>& screen, int animateOption, int removeOption);
  // Closes `screen` and every screen above it: the new top hears viewWillShow: and the real top
  // viewWillHide:; the screens between are dropped at once (viewWillHide:, viewDidHide:,
  // viewWillClose:); after the animation the new top hears viewDidShow: and the real top
  // viewDidHide: and viewWillClose: before it goes. A view that is not a screen is ignored.
  void closeView(const std::shared_ptr<ui::View>& screen, int animateOption);
  // The screen directly beneath `screen`; nullptr for the bottom one or one not in the stack.
  std::shared_ptr<ui::View> aboveSubview(const ui::View* screen) const;
  // The screen directly above `screen`; nullptr for the top one or one not in the stack.
  std::shared_ptr<ui::View> belowSubview(const ui::View* screen) const;
  // The screen at index 1 below `screen` (itself when it is there); nullptr outside that range.
  std::shared_ptr<ui::View> getRootView(const ui::View* screen) const;
  // Swaps `oldView` for `newScreen` in place without animation (into `superview` when `oldView`
  // has none).
  void replaceView(const std::shared_ptr<ui::View>& oldView,
                   const std::shared_ptr<TQView>& newScreen,
                   const std::shared_ptr<ui::View>& superview);
  // No navigation controller holds the stacks, so these do nothing.
  void openViewController(const std::shared_ptr<ui::ViewController>& controller, bool animated);
  void closeViewController(const std::shared_ptr<ui::ViewController>& controller, bool animated);

  const std::shared_ptr<ui::View>& vMain() const { return vMain_; }
  std::shared_ptr<TQView> vTop() const { return vTop_.lock(); }

  // ui::GestureRecognizerDelegate
  std::optional<bool> gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer& recognizer,
                                                          const ui::Touch& touch) override;
  void handlePan1(ui::GestureRecognizer& recognizer);

 protected:
  void viewDidLoad() override;

 private:
  std::shared_ptr<ui::View> vMain_;
  std::weak_ptr<TQView> vTop_;
};
