#pragma once
// The captured blur behind pop-up panels, except on the "iPhone 4" and on tablets, where it skips
// the screenshot and the blur and shows the tint at 40 %.

#include <memory>

#include "app/uikit/KZBlurView.h"

class TQBlurView : public KZBlurView {
  QV_CLASS(TQBlurView, KZBlurView)

 public:
  static std::shared_ptr<TQBlurView> create(const ui::Rect& frame,
                                            const std::shared_ptr<ui::View>& captureView) {
    return makeBlurView<TQBlurView>(frame, captureView, kDefaultRadius, defaultTintColor(),
                                    kDefaultSaturationFactor);
  }

  void refreshBlurImage() override;
};
