#pragma once
// The list a scrolling benchmark moves: the tallest visible scroll view on the screen that can
// move up and down, searched front window first.

#include <memory>
#include <vector>

#include "platform/ui/scroll_view.h"
#include "platform/ui/window.h"

namespace benchsupport {

inline std::shared_ptr<ui::ScrollView> tallestScrollView() {
  std::shared_ptr<ui::ScrollView> tallest;
  std::vector<std::shared_ptr<ui::View>> pending;
  for (auto& window : ui::Window::windowsFrontToBack()) pending.push_back(window);
  while (!pending.empty()) {
    auto view = pending.back();
    pending.pop_back();
    if (view->isHidden()) continue;
    auto scroll = std::dynamic_pointer_cast<ui::ScrollView>(view);
    if (scroll && scroll->maximumContentOffset().y > scroll->minimumContentOffset().y &&
        (!tallest || scroll->contentSize().height > tallest->contentSize().height))
      tallest = scroll;
    for (auto& child : view->subviews()) pending.push_back(child);
  }
  return tallest;
}

}  // namespace benchsupport
