/*
 * Picks tint or full blur by model at each refresh; "iPhone 4" must match exactly, "iPad" may
 * appear anywhere.
 */
#include "app/uikit/TQBlurView.h"

#include "app/stats/KZDeviceInfo.h"

QV_REGISTER_CLASS(TQBlurView)

void TQBlurView::refreshBlurImage() {
  // Too slow to blur on these.
  const std::string model = KZDeviceInfo::shareDevice().getdeviceModel().value_or("");
  if (model == "iPhone 4" || model.find("iPad") != std::string::npos) {
    showTintOnly();
    return;
  }
  KZBlurView::refreshBlurImage();
}
