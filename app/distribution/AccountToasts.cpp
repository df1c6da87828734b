/*
 * Shows and hides toasts through AMToastView. showFailure passes an error's domain as the message
 * to showErrorOr, which picks the fallback when it is empty.
 */
#include "app/distribution/AccountToasts.h"

#include "app/uikit/AMToastView.h"
#include "platform/base/error.h"
#include "platform/ui/image.h"

namespace account_toasts {

void showLoading(const std::string& text, bool blocking) {
  AMToastView::toastView(blocking)->showLoading(text, nullptr);
}

void hide() { AMToastView::toastView()->hide(); }

void showError(const std::string& text) {
  AMToastView::toastView()->showMessage(text, ui::Image::named(AMToastView::kErrorIconName), 2);
}

void showSuccess(const std::string& text) {
  AMToastView::toastView()->showMessage(text, ui::Image::named(AMToastView::kSuccessIconName), 2);
}

void showErrorOr(const std::string& text, const std::string& fallback) {
  const std::string& shown = text.empty() ? fallback : text;
  // With both texts empty the toast is hidden instead of showing a blank message.
  if (shown.empty()) return hide();
  showError(shown);
}

void showFailure(const base::Error& error, const std::string& fallback) {
  // Code -101 hides the toast silently, even when a fallback is given.
  if (error.code == -101) return hide();
  showErrorOr(error.domain, fallback);
}

}  // namespace account_toasts
