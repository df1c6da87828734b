/*
 * Builds a controller's view on first request, tracks its appearance and links it to children and
 * to one modally presented controller. Each appearance change is a begin/end pair: begin announces
 * it and end confirms it, and both pass from the controller to the children whose views lie inside
 * its own. Presenting and dismissing send the same pair to the presented controller, with the end
 * sent from the modal callback. Links down to children and the presented controller own them,
 * while links back up are weak, so no cycle keeps a screen alive.
 */
#include "platform/ui/view_controller.h"

#include <algorithm>

#include "platform/ui/modal_presentation.h"
#include "platform/ui/screen.h"
#include "platform/ui/view.h"

namespace ui {

QV_REGISTER_CLASS(ViewController)

ViewController::ViewController() = default;
ViewController::~ViewController() = default;

// An override of loadView must set view_ itself: calling view() while view_ is still empty would
// enter loadView again. By viewDidLoad view_ is set, so view() is fine there.
std::shared_ptr<View> ViewController::view() {
  if (!view_) {
    loadView();
    if (!view_) view_ = View::create(Screen::main().bounds());
    viewDidLoad();
  }
  return view_;
}

void ViewController::loadView() { view_ = View::create(Screen::main().bounds()); }

std::vector<std::shared_ptr<ViewController>> ViewController::childrenInView() const {
  std::vector<std::shared_ptr<ViewController>> inView;
  if (!view_) return inView;
  for (const auto& child : children_) {
    if (child->view_ && child->view_->isDescendantOf(view_.get())) inView.push_back(child);
  }
  return inView;
}

// A transition may be reversed midway: begin(true) then begin(false) goes from Appearing to
// Disappearing, so viewDidAppear is skipped and the next end calls viewDidDisappear. A further end
// finds a settled state and does nothing.
void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
  const Appearance target = appearing ? Appearance::Appearing : Appearance::Disappearing;
  if (appearance_ == target) return;
  if (appearing && appearance_ == Appearance::Appeared) return;
  if (!appearing && appearance_ == Appearance::Disappeared) return;
  appearance_ = target;
  transitionAnimated_ = animated;
  view();
  if (appearing) {
    viewWillAppear(animated);
  } else {
    viewWillDisappear(animated);
  }
  // childrenInView returns a copy, so a callback may add or remove children during the loop.
  for (const auto& child : childrenInView()) child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition() {
  if (appearance_ == Appearance::Appearing) {
    appearance_ = Appearance::Appeared;
    viewDidAppear(transitionAnimated_);
  } else if (appearance_ == Appearance::Disappearing) {
    appearance_ = Appearance::Disappeared;
    viewDidDisappear(transitionAnimated_);
  } else {
    return;
  }
  for (const auto& child : childrenInView()) child->endAppearanceTransition();
}

void ViewController::addChildViewController(const std::shared_ptr<ViewController>& child) {
  if (!child || child.get() == this) return;
  if (child->parent_.lock().get() == this) return;
  child->removeFromParentViewController();
  children_.push_back(child);
  child->parent_ = self();
}

void ViewController::removeFromParentViewController() {
  auto parent = parent_.lock();
  parent_.reset();
  if (!parent) return;
  // The parent may hold the last reference: keep this controller alive until the call returns.
  auto keep = self();
  std::erase(parent->children_, keep);
}

void ViewController::presentViewController(const std::shared_ptr<ViewController>& controller,
                                           bool animated, std::function<void()> completion) {
  if (!controller || presented_ || controller->presenting_.lock()) return;
  presented_ = controller;
  controller->presenting_ = self();
  controller->beginAppearanceTransition(true, animated);
  std::weak_ptr<ViewController> weakPresented = controller;
  presentModalView(
      controller->view(), animated,
      [weakPresented, completion = std::move(completion)] {
        if (auto presented = weakPresented.lock()) presented->endAppearanceTransition();
        if (completion) completion();
      },
      controller->presentation_);
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion) {
  // With A presenting B, a call on B is forwarded to A, which takes B off; if B presents C, the
  // same call takes off C instead.
  if (!presented_) {
    if (auto presenting = presenting_.lock()) {
      presenting->dismissViewController(animated, std::move(completion));
    }
    return;
  }
  auto presented = presented_;
  presented->beginAppearanceTransition(false, animated);
  std::weak_ptr<ViewController> weakPresenter = self();
  // The dismissal holds the presented controller until it has gone, so that it hears
  // viewDidDisappear; the presenter may be gone by then.
  dismissModalView(animated, [weakPresenter, presented, completion = std::move(completion)] {
    presented->endAppearanceTransition();
    presented->presenting_.reset();
    // presented_ stays set until this point, so presentViewController ignores requests made during
    // the dismissal, while completion can already present anew.
    if (auto presenter = weakPresenter.lock(); presenter && presenter->presented_ == presented) {
      presenter->presented_.reset();
    }
    if (completion) completion();
  });
}

}  // namespace ui
