#include "app/uikit/AMToastView.h"

#include <algorithm>

#include "app/core/util/CoreHelpers.h"
#include "platform/base/text.h"
#include "platform/base/timer.h"
#include "platform/ui/image.h"

std::shared_ptr<AMToastView> AMToastView::toastView() {
  static core_helpers::PerSandbox<std::shared_ptr<AMToastView>> shared;
  auto& toast = shared.get();
  if (!toast) toast = std::make_shared<AMToastView>();
  return toast;
}

void AMToastView::showMessage(const std::string& text, const std::shared_ptr<ui::Image>& icon,
                              int seconds) {
  // Images by name are cached, so the success icon is that very object.
  bool success = icon && icon == ui::Image::named(kSuccessIconName);
  double shortest = 0.5 + 0.06 * double(base::utf16Length(text));
  show(success ? Style::Success : Style::Error, text, std::max(double(seconds), shortest));
}

void AMToastView::showLoading(const std::string& text, std::function<void()> cancel) {
  blockCancel_ = std::move(cancel);
  show(Style::Loading, text, 0);
}

void AMToastView::hide() { scheduleHide(kHideDelay); }

void AMToastView::show(Style style, const std::string& text, double seconds) {
  style_ = style;
  message_ = text;
  ++showCount_;
  if (style != Style::Loading) scheduleHide(seconds);
}

void AMToastView::scheduleHide(double delay) {
  std::weak_ptr<AMToastView> weak = std::static_pointer_cast<AMToastView>(shared_from_this());
  unsigned shown = showCount_;
  base::Timer::schedule(delay, false, [weak, shown](base::Timer&) {
    auto toast = weak.lock();
    if (!toast || toast->showCount_ != shown) return;
    toast->style_ = Style::Hidden;
    toast->message_.clear();
  });
}
