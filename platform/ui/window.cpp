/*
 * Keeps a process-wide list of windows and decides their stacking, which one is key, and when a
 * root controller hears its view appear. A window registers itself hidden, with a number from a
 * rising counter. makeKeyAndVisible shows it, takes a fresh number and makes it key. The static
 * queries sort the living windows by level, then by that number. The list holds weak references,
 * so a destroyed window drops out of the answers by itself.
 */
#include "platform/ui/window.h"

#include <algorithm>

#include "platform/ui/display_changes.h"
#include "platform/ui/screen.h"
#include "platform/ui/view_controller.h"

namespace ui {
namespace {

struct WindowList {
  std::vector<std::weak_ptr<Window>> all;
  std::weak_ptr<Window> key;
  unsigned long nextOrder = 1;
};

WindowList& windowList() {
  static auto* list = new WindowList();
  return *list;
}

}  // namespace

QV_REGISTER_CLASS(Window)

std::shared_ptr<Window> Window::create() { return create(Screen::main().bounds()); }

void Window::initWithFrame(const Rect& frame) {
  View::initWithFrame(frame);
  setHidden(true);
  auto& list = windowList();
  // Expired entries are pruned only here; windows() merely skips them.
  std::erase_if(list.all, [](auto& w) { return w.expired(); });
  list.all.push_back(self());
  order_ = list.nextOrder++;
}

Window::~Window() {
  if (!isHidden()) noteDisplayChange();
}

void Window::setWindowLevel(WindowLevel level) {
  if (level_ == level) return;
  level_ = level;
  noteDisplayChange();
}

void Window::bringToFrontOfLevel() {
  order_ = windowList().nextOrder++;
  noteDisplayChange();
}

void Window::makeKeyAndVisible() {
  const bool wasHidden = isHidden();
  setHidden(false);
  // A window already visible announced its controller earlier, so only the change from hidden does
  // so here.
  if (wasHidden && rootViewController_) {
    rootViewController_->beginAppearanceTransition(true, false);
    rootViewController_->endAppearanceTransition();
  }
  bringToFrontOfLevel();
  makeKeyWindow();
}

void Window::makeKeyWindow() { windowList().key = self(); }

bool Window::isKeyWindow() const { return windowList().key.lock().get() == this; }

std::shared_ptr<Window> Window::keyWindow() { return windowList().key.lock(); }

void Window::setRootView(const std::shared_ptr<View>& view) {
  if (auto old = rootView_.lock(); old && old != view) old->removeFromSuperview();
  rootView_ = view;
  if (!view) return;
  view->setFrame(bounds());
  view->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
  addSubview(view);
}

void Window::setRootViewController(const std::shared_ptr<ViewController>& controller) {
  if (controller == rootViewController_) return;
  // The local reference keeps the old controller alive until its disappearance calls are over and
  // its view has been replaced.
  auto old = std::move(rootViewController_);
  rootViewController_ = controller;
  if (old && !isHidden()) {
    old->beginAppearanceTransition(false, false);
    old->endAppearanceTransition();
  }
  setRootView(controller ? controller->view() : nullptr);
  // Runs after setRootView, so the view is loaded and inside the window before the controller
  // hears that it appears.
  if (controller && !isHidden()) {
    controller->beginAppearanceTransition(true, false);
    controller->endAppearanceTransition();
  }
}

std::vector<std::shared_ptr<Window>> Window::windows() {
  std::vector<std::shared_ptr<Window>> alive;
  for (auto& weak : windowList().all) {
    if (auto w = weak.lock()) alive.push_back(w);
  }
  // Level outranks order: number 2 at level 1000 sorts after, so in front of, number 5 at level 0.
  std::stable_sort(alive.begin(), alive.end(), [](auto& a, auto& b) {
    if (a->level_ != b->level_) return a->level_ < b->level_;
    return a->order_ < b->order_;
  });
  return alive;
}

std::vector<std::shared_ptr<Window>> Window::windowsFrontToBack() {
  auto all = windows();
  std::vector<std::shared_ptr<Window>> visible;
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    if (!(*it)->isHidden()) visible.push_back(*it);
  }
  return visible;
}

}  // namespace ui
