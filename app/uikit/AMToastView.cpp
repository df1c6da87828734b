/*
 * Drives the platform's shared progress overlay through one toast object. The first toastView call
 * sets the overlay's look and its tap handler, and each call sets the touch mode. Messages and
 * spinners then meet in show, which picks the overlay's style. The only state kept here is the
 * cancel block, run when the overlay is tapped.
 */
#include "app/uikit/AMToastView.h"

#include "app/core/util/CoreHelpers.h"
#include "platform/ui/color.h"
#include "platform/ui/image.h"
#include "platform/ui/progress_hud.h"

namespace {

std::shared_ptr<ui::Image> icon(const char* name) {
  auto image = ui::Image::named(name);
  // As a template the icon supplies only its shape and takes its colour from the overlay. A
  // missing image gives null.
  return image ? image->withRenderingMode(ui::ImageRenderingMode::AlwaysTemplate) : nullptr;
}

// Until a message sets its own.
constexpr double kDefaultMinimumDisplay = 2;

}  // namespace

std::shared_ptr<AMToastView> AMToastView::toastView() { return toastView(false); }

std::shared_ptr<AMToastView> AMToastView::toastView(bool blocking) {
  static core_helpers::PerSandbox<std::shared_ptr<AMToastView>> shared;
  auto& toast = shared.get();
  if (!toast) {
    toast = std::make_shared<AMToastView>();
    // The application's look, for every later toast: white on an opaque black panel, its own
    // icons, and the cancel tap.
    ui::ProgressHUD::setDefaultStyle(ui::ProgressHUDStyle::Dark);
    ui::ProgressHUD::setPanelColor(ui::Color::black());
    ui::ProgressHUD::setBackdropColor(ui::Color::black().withAlpha(0.4));
    ui::ProgressHUD::setSuccessImage(icon(kSuccessIconName));
    ui::ProgressHUD::setErrorImage(icon(kErrorIconName));
    ui::ProgressHUD::setMinimumDismissTimeInterval(kDefaultMinimumDisplay);
    // The overlay keeps the handler, so a weak reference stops it from keeping the toast alive as
    // well.
    std::weak_ptr<AMToastView> weak = toast;
    ui::ProgressHUD::setTapHandler([weak] {
      if (auto target = weak.lock()) target->onClickCancle();
    });
  }
  // Outside the first-time block on purpose: the mode is chosen anew on each call.
  ui::ProgressHUD::setDefaultMaskType(blocking ? ui::ProgressHUDMaskType::Black
                                               : ui::ProgressHUDMaskType::None);
  return toast;
}

void AMToastView::showMessage(const std::string& text, const std::shared_ptr<ui::Image>& image,
                              int seconds) {
  show(text, image, false, seconds);
}

void AMToastView::showLoading(const std::string& text, std::function<void()> cancel) {
  // An empty function replaces the old block too, after which a tap does nothing.
  blockCancel_ = std::move(cancel);
  show(text, nullptr, true, kDefaultMinimumDisplay);
}

void AMToastView::show(const std::string& text, const std::shared_ptr<ui::Image>& image,
                       bool isLoading, double seconds) {
  // Set before showing, so that the interval is in place for this toast and not just the next.
  ui::ProgressHUD::setMinimumDismissTimeInterval(seconds);
  if (isLoading) {
    ui::ProgressHUD::showWithStatus(text);
  } else if (image && image == ui::Image::named(kSuccessIconName)) {
    // Images by name are cached, so the success icon is that very object.
    ui::ProgressHUD::showSuccessWithStatus(text);
  } else {
    ui::ProgressHUD::showErrorWithStatus(text);
  }
}

void AMToastView::updateMessage(const std::string& text) { ui::ProgressHUD::setStatus(text); }

void AMToastView::hide() { ui::ProgressHUD::dismissWithDelay(kHideDelay); }

void AMToastView::hideImmediately() { ui::ProgressHUD::dismiss(); }

void AMToastView::onClickCancle() {
  if (!blockCancel_) return;
  // Runs a copy, because the block may itself call showLoading or setBlockCancel and so replace
  // the stored function while it is running.
  auto block = blockCancel_;
  block();
}
