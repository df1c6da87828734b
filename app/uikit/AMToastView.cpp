#include "app/uikit/AMToastView.h"

#include "app/core/util/CoreHelpers.h"
#include "platform/ui/image.h"
#include "platform/ui/progress_hud.h"

namespace {

std::shared_ptr<ui::Image> icon(const char* name) {
  auto image = ui::Image::named(name);
  return image ? image->withRenderingMode(ui::ImageRenderingMode::AlwaysTemplate) : nullptr;
}

}  // namespace

std::shared_ptr<AMToastView> AMToastView::toastView() {
  static core_helpers::PerSandbox<std::shared_ptr<AMToastView>> shared;
  auto& toast = shared.get();
  if (!toast) {
    toast = std::make_shared<AMToastView>();
    // The application's look, for every later toast: white on a black panel, its own icons.
    ui::ProgressHUD::setDefaultStyle(ui::ProgressHUDStyle::Dark);
    ui::ProgressHUD::setDefaultMaskType(ui::ProgressHUDMaskType::None);
    ui::ProgressHUD::setSuccessImage(icon(kSuccessIconName));
    ui::ProgressHUD::setErrorImage(icon(kErrorIconName));
  }
  return toast;
}

void AMToastView::showMessage(const std::string& text, const std::shared_ptr<ui::Image>& image,
                              int seconds) {
  ui::ProgressHUD::setMinimumDismissTimeInterval(seconds);
  // Images by name are cached, so the success icon is that very object.
  if (image && image == ui::Image::named(kSuccessIconName)) {
    ui::ProgressHUD::showSuccessWithStatus(text);
  } else {
    ui::ProgressHUD::showErrorWithStatus(text);
  }
}
