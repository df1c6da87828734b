/*
 * Keeps a stack of screens as the subviews of vMain_, the last one in front, and slides them in
 * and out. openView and closeView send the will-calls at once and leave the did-calls of the
 * animated screens, and the removal of the one leaving, to the end of the animation. Another open
 * or close may run in between, so the completion blocks hold weak references and check that a view
 * is still in place before acting. vTop_ is the screen the edge swipe acts on; handlePan1 drags it
 * and hands a long enough drag to closeView.
 */
#include "app/uikit/TQViewController.h"

#include <algorithm>
#include <vector>

#include "app/core/util/CoreHelpers.h"
#include "app/uikit/TQView.h"
#include "platform/base/file_pages.h"
#include "platform/ui/gesture_recognizers.h"
#include "platform/ui/screen.h"
#include "platform/ui/touch.h"

namespace {

void setMinX(ui::View& view, double x) {
  auto frame = view.frame();
  frame.origin.x = x;
  view.setFrame(frame);
}

void setMinY(ui::View& view, double y) {
  auto frame = view.frame();
  frame.origin.y = y;
  view.setFrame(frame);
}

// Where an opening screen starts and a closing one ends for the animation option: just off the
// right, left, top or bottom edge of the container (options 1 to 4); other options move nothing.
void placeOffScreen(ui::View& view, int option, const ui::Size& container) {
  const auto size = view.frame().size;
  switch (option) {
    case 1:
      setMinX(view, container.width);
      break;
    case 2:
      setMinX(view, -size.width);
      break;
    case 3:
      setMinY(view, -size.height);
      break;
    case 4:
      setMinY(view, container.height);
      break;
    default:
      break;
  }
}

// The index of `view` among `container`'s subviews, or -1.
long indexIn(const ui::View& container, const ui::View* view) {
  const auto& subviews = container.subviews();
  for (size_t i = 0; i < subviews.size(); ++i) {
    if (subviews[i].get() == view) return long(i);
  }
  return -1;
}

bool isIn(const ui::View& container, const std::shared_ptr<ui::View>& view) {
  return view && view->superview().get() == &container;
}

core_helpers::PerSandbox<std::weak_ptr<TQViewController>>& navigatorSlot() {
  // Never freed, so the slot stays usable while static objects are destroyed at exit; the weak
  // pointer inside does not keep the navigator alive.
  static auto* slot = new core_helpers::PerSandbox<std::weak_ptr<TQViewController>>();
  return *slot;
}

}  // namespace

QV_REGISTER_CLASS(TQViewController)

std::shared_ptr<TQViewController> TQViewController::sharedNavigator() {
  return navigatorSlot().get().lock();
}

void TQViewController::setSharedNavigator(const std::shared_ptr<TQViewController>& navigator) {
  navigatorSlot().get() = navigator;
}

double TQViewController::durationOfOption(int option) {
  return option == 1 || option == 2 ? kShortDuration : kLongDuration;
}

void TQViewController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  vMain_ = ui::View::create(ui::Screen::main().bounds());
  vMain_->setBackgroundColor(ui::Color::white());
  // A screen below the top one rests half off the left edge; cut at the edge, it adds nothing to
  // what the window keeps of its pixels.
  vMain_->setClipsToBounds(true);
  view()->addSubview(vMain_);

  // The view owns the recognizer and its handler, so a strong reference here would keep the
  // controller alive in a cycle.
  std::weak_ptr<TQViewController> weak = weakSelf();
  auto pan = ui::PanGestureRecognizer::create([weak](ui::GestureRecognizer& recognizer) {
    if (auto controller = weak.lock()) controller->handlePan1(recognizer);
  });
  pan->setMaximumNumberOfTouches(1);
  pan->setDelaysTouchesBegan(true);
  pan->setDelaysTouchesEnded(true);
  pan->setCancelsTouchesInView(true);
  pan->setDelegate(std::static_pointer_cast<TQViewController>(self()));
  view()->addGestureRecognizer(pan);
}

void TQViewController::openView(const std::shared_ptr<TQView>& screen, int animateOption,
                                int removeOption) {
  if (!screen) return;
  // Called for its effect: viewDidLoad creates vMain_, which the lines below need.
  view();
  if (!screen->isHasLoad()) screen->takeArguments();
  vTop_ = screen;
  vMain_->addSubview(screen);
  const auto subviews = vMain_->subviews();
  const long d = indexIn(*vMain_, screen.get());
  std::shared_ptr<TQView> below;
  if (d > 0) below = std::dynamic_pointer_cast<TQView>(subviews[size_t(d - 1)]);
  if (below) below->viewWillHide(true);
  screen->viewWillShow(true);

  placeOffScreen(*screen, animateOption, vMain_->bounds().size);
  // The screens this open drops, fixed now: an open or close started during the animation must
  // not change which screens go.
  std::vector<std::weak_ptr<ui::View>> dropped;
  // Option 1 drops just the view directly beneath; any other nonzero option drops all beneath.
  // With the new screen at index 3, option 1 drops index 2, while option 2 drops 2, 1 and 0.
  if (removeOption == 1 && d > 0) {
    dropped.push_back(subviews[size_t(d - 1)]);
  } else if (removeOption != 0) {
    for (long i = d - 1; i >= 0; --i) dropped.push_back(subviews[size_t(i)]);
  }

  const double startX = screen->frame().origin.x;
  ui::View::animate(
      durationOfOption(animateOption),
      [&] {
        if (animateOption == 3 || animateOption == 4) {
          setMinY(*screen, 0);
        } else if (animateOption == 1 || animateOption == 2) {
          // Option 1 at 375 wide: startX is 375, so the screen beneath goes to -187.5, half off
          // the left edge; option 2 starts at -375 and sends it to 187.5.
          if (below) setMinX(*below, -0.5 * startX);
          setMinX(*screen, 0);
        }
      },
      [weak = weakSelf(), weakScreen = std::weak_ptr<TQView>(screen),
       weakBelow = std::weak_ptr<TQView>(below), dropped, removeOption](bool) {
        auto controller = weak.lock();
        if (!controller) return;
        const auto& container = *controller->vMain_;
        if (auto opened = weakScreen.lock(); opened && isIn(container, opened)) {
          // vMain_ is a plain view, so adding the screen did not load it as TQView::addSubview
          // would; loading waits until the slide is over.
          if (!opened->isHasLoad()) opened->viewdidLoad();
          opened->viewDidShow(true);
        }
        if (removeOption == 0) {
          if (auto hidden = weakBelow.lock(); hidden && isIn(container, hidden)) {
            hidden->viewDidHide(true);
          }
          return;
        }
        for (const auto& weakDropped : dropped) {
          auto view = weakDropped.lock();
          if (!isIn(container, view)) continue;
          if (auto dropping = std::dynamic_pointer_cast<TQView>(view)) {
            dropping->viewWillHide(true);
            dropping->viewDidHide(true);
          }
          view->removeFromSuperview();
        }
      });
}

void TQViewController::closeView(const std::shared_ptr<ui::View>& view, int animateOption) {
  auto screen = std::dynamic_pointer_cast<TQView>(view);
  if (!screen) return;
  this->view();
  if (animateOption == 5) animateOption = screen->showViewAnimated();
  const long b = indexIn(*vMain_, screen.get());

  std::shared_ptr<ui::View> newTop;
  std::shared_ptr<ui::View> leaving;
  if (b > 0) {
    newTop = vMain_->subviews()[size_t(b - 1)];
    auto newTopScreen = std::dynamic_pointer_cast<TQView>(newTop);
    vTop_ = newTopScreen;
    if (newTopScreen) newTopScreen->viewWillShow(true);
    leaving = vMain_->subviews().back();
    if (auto top = std::dynamic_pointer_cast<TQView>(leaving)) top->viewWillHide(true);
    // Removes the views between newTop and the front one without animation, so that one slide
    // uncovers newTop. With five views and b at 2, index 3 goes, then index 2, and the loop stops
    // at three views: 0, 1 and the one leaving. The closed screen itself is among those removed
    // here unless it was in front.
    while (long(vMain_->subviews().size()) - 2 >= b) {
      const auto& subviews = vMain_->subviews();
      auto between = subviews[subviews.size() - 2];
      if (auto dropping = std::dynamic_pointer_cast<TQView>(between)) {
        dropping->viewWillHide(true);
        dropping->viewDidHide(true);
        dropping->viewWillClose(true);
      }
      between->removeFromSuperview();
    }
  } else {
    vTop_.reset();
    leaving = screen;
  }

  const auto container = vMain_->bounds().size;
  ui::View::animate(
      durationOfOption(animateOption),
      [&] {
        if (newTop) {
          newTop->setTransform(ui::AffineTransform::identity());
          // Undoes the half-width shift left by an opening slide or a drag.
          setMinX(*newTop, 0);
        }
        placeOffScreen(*leaving, animateOption, container);
      },
      [weak = weakSelf(), weakNewTop = std::weak_ptr<ui::View>(newTop),
       weakLeaving = std::weak_ptr<ui::View>(leaving)](bool) {
        auto controller = weak.lock();
        if (!controller) return;
        if (auto shown = std::dynamic_pointer_cast<TQView>(weakNewTop.lock());
            isIn(*controller->vMain_, shown)) {
          shown->viewDidShow(true);
        }
        // Gone already when an open or close that started during the animation dropped it.
        auto gone = weakLeaving.lock();
        if (!gone || !gone->superview()) return;
        if (auto closing = std::dynamic_pointer_cast<TQView>(gone)) {
          closing->viewDidHide(true);
          closing->viewWillClose(true);
        }
        gone->removeFromSuperview();
        // What the screens read of fonts need not stay mapped, once it is much.
        base::releaseReadOnlyFilePagesSoon(base::kScreenClosedReleaseMinimumBytes);
      });
}

// Returns the view one index lower, which is drawn beneath `screen`. In a stack A, B, C, D it
// gives B for C; for A, or a view not in the container, it gives null.
std::shared_ptr<ui::View> TQViewController::aboveSubview(const ui::View* screen) const {
  if (!vMain_) return nullptr;
  const long index = indexIn(*vMain_, screen);
  return index > 0 ? vMain_->subviews()[size_t(index - 1)] : nullptr;
}

// Returns the view one index higher, drawn in front of `screen`: D for C in the same stack, null
// for the front one.
std::shared_ptr<ui::View> TQViewController::belowSubview(const ui::View* screen) const {
  if (!vMain_) return nullptr;
  const long index = indexIn(*vMain_, screen);
  if (index < 0 || size_t(index) + 1 >= vMain_->subviews().size()) return nullptr;
  return vMain_->subviews()[size_t(index + 1)];
}

// Gives index 1, the view resting directly on the bottom one: B when asked for B, C or D, null for
// A.
std::shared_ptr<ui::View> TQViewController::getRootView(const ui::View* screen) const {
  if (!vMain_) return nullptr;
  const long index = indexIn(*vMain_, screen);
  return index >= 1 ? vMain_->subviews()[1] : nullptr;
}

// Swaps without animation, so both screens get their lifecycle calls inside this call. The old
// view's parent wins over `superview`, which serves only when the old view is null or detached;
// with neither, nothing happens.
void TQViewController::replaceView(const std::shared_ptr<ui::View>& oldView,
                                   const std::shared_ptr<TQView>& newScreen,
                                   const std::shared_ptr<ui::View>& superview) {
  if (!newScreen || oldView == newScreen) return;
  auto parent = oldView ? oldView->superview() : nullptr;
  if (!parent && !superview) return;
  auto oldScreen = parent ? std::dynamic_pointer_cast<TQView>(oldView) : nullptr;
  if (!newScreen->isHasLoad()) newScreen->takeArguments();
  if (oldScreen) oldScreen->viewWillHide(true);
  newScreen->viewWillShow(true);
  if (parent) {
    // Inserted over the old view, which is removed at the end, so the new screen takes its place
    // in the order.
    parent->insertSubviewAbove(newScreen, oldView.get());
  } else {
    superview->addSubview(newScreen);
  }
  // Adding to a TQView loads the screen by itself; the check keeps it from loading twice.
  if (!newScreen->isHasLoad()) newScreen->viewdidLoad();
  newScreen->viewDidShow(true);
  if (!parent) return;
  if (oldScreen) {
    oldScreen->viewDidHide(true);
    oldScreen->viewWillClose(true);
  }
  oldView->removeFromSuperview();
}

void TQViewController::openViewController(const std::shared_ptr<ui::ViewController>&, bool) {}

void TQViewController::closeViewController(const std::shared_ptr<ui::ViewController>&, bool) {}

std::optional<bool> TQViewController::gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer&,
                                                                          const ui::Touch& touch) {
  auto top = vTop();
  // The swipe needs a top screen that allows it, a screen beneath to uncover and a touch left of
  // kSwipeEdgeWidth; touches refused here are not held up by the recognizer's delays.
  return top && top->isSupportGesturesToBack() &&
         std::dynamic_pointer_cast<TQView>(aboveSubview(top.get())) &&
         touch.locationInView(view().get()).x < kSwipeEdgeWidth;
}

void TQViewController::handlePan1(ui::GestureRecognizer& recognizer) {
  auto top = vTop();
  if (!top || !top->isSupportGesturesToBack()) return;
  auto below = std::dynamic_pointer_cast<TQView>(aboveSubview(top.get()));
  if (!below) return;
  auto& pan = static_cast<ui::PanGestureRecognizer&>(recognizer);
  if (pan.state() == ui::GestureRecognizerState::Changed) {
    const double width = vMain_->bounds().size.width;
    const double x = std::clamp(pan.translationInView(vMain_.get()).x, 0.0, width);
    setMinX(*top, x);
    // The screen beneath follows at half the finger's pace: at 375 wide, x of 0 gives -187.5, 100
    // gives -137.5 and 375 gives 0.
    setMinX(*below, 0.5 * x - 0.5 * below->frame().size.width);
  } else if (pan.state() == ui::GestureRecognizerState::Ended) {
    // At 375 wide the drag must pass 125; exactly 125 springs back. closeView then slides on from
    // where the finger left the screen.
    if (top->frame().origin.x > view()->bounds().size.width / 3) {
      closeView(top, 1);
      return;
    }
    ui::View::animate(kSpringBackDuration, [&] {
      setMinX(*top, 0);
      setMinX(*below, -0.5 * below->frame().size.width);
    });
  }
}
