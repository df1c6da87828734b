#pragma once
// Observers of a view's changes (a scroll view's offset, content size or frame): each registration
// lasts as long as the token the observer keeps, so a released observer is never called.
//
//   token_ = scrollView->observeScrollEvents([this](ui::ScrollView&, ui::ScrollEvent e) { … });

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/base/notification_center.h"

namespace ui {

template <typename... Args>
class ObserverList {
 public:
  using Handler = std::function<void(Args...)>;

  [[nodiscard]] base::ObserverToken add(Handler handler) {
    auto entry = std::make_shared<Handler>(std::move(handler));
    std::erase_if(entries_, [](auto& weak) { return weak.expired(); });
    entries_.push_back(entry);
    return base::ObserverToken(entry);
  }

  // Calls the observers registered now; one that goes away meanwhile is skipped.
  void notify(Args... args) const {
    auto current = entries_;
    for (auto& weak : current) {
      if (auto entry = weak.lock()) (*entry)(args...);
    }
  }

  bool empty() const {
    return std::all_of(entries_.begin(), entries_.end(), [](auto& w) { return w.expired(); });
  }

 private:
  std::vector<std::weak_ptr<Handler>> entries_;
};

}  // namespace ui
