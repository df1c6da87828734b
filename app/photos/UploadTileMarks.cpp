/*
 * The constructor lays four hidden subviews over a photo button, and the other instance methods
 * only reveal, hide and fill them, so the button keeps receiving its own taps. The methods that
 * reveal a look do not hide the others, so a caller that switches states runs hideAll first. Byte
 * counts pass through PhotoUpload::ringProgress before they reach the ring.
 */
#include "app/photos/UploadTileMarks.h"

#include "app/photos/PhotoUpload.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/image_operations.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_ring_view.h"
#include "platform/ui/screen.h"

namespace {

constexpr double kMarkIconSide = 20;
constexpr double kLabelHeight = 20;

}  // namespace

UploadTileMarks::UploadTileMarks(ui::Button& button) {
  // Bounds, since the marks are children in the button's own coordinates. They are read once, so
  // the button needs its size first: at 90 × 70 the icon sits at (35, 25) and the label spans y 45
  // to 65.
  const ui::Rect bounds = button.bounds();
  vFail = ui::View::create(bounds);
  vFail->setBackgroundColor(ui::Color::black().withAlpha(0.45));
  // The icon's corner 10 points left of and above the button's centre.
  ivUploadFail =
      ui::ImageView::create({bounds.midX() - 10, bounds.midY() - 10, kMarkIconSide, kMarkIconSide});
  ivUploadFail->setImage(ui::Image::named("carsource_exclamation"));
  labUploadFail =
      ui::Label::create({0, ivUploadFail->frame().maxY(), bounds.width(), kLabelHeight});
  labUploadFail->setTextColor(ui::Color::fromRGB(255, 74, 74));
  labUploadFail->setTextAlignment(ui::TextAlignment::Center);
  labUploadFail->setFont(ui::Font::systemFont(12));
  vProgress = ui::ProgressRingView::create(bounds, ui::ProgressRingStyle::PieOverlay);
  for (const std::shared_ptr<ui::View>& mark :
       {vFail, std::shared_ptr<ui::View>(ivUploadFail), std::shared_ptr<ui::View>(labUploadFail),
        std::shared_ptr<ui::View>(vProgress)}) {
    mark->setUserInteractionEnabled(false);
    mark->setHidden(true);
    button.addSubview(mark);
  }
}

void UploadTileMarks::showPhoto(ui::Button& button, const std::shared_ptr<ui::Image>& photo) {
  const ui::Size size = button.bounds().size;
  // One side too long is enough: 100 × 50 is scaled for a 90 × 70 button. A null photo goes
  // through and clears the image.
  const bool larger =
      photo && (photo->size().width > size.width || photo->size().height > size.height);
  button.setImage(larger ? ui::scaledToSize(*photo, size, ui::Screen::main().scale()) : photo,
                  ui::ControlState::Normal);
}

void UploadTileMarks::hideAll() {
  vFail->setHidden(true);
  ivUploadFail->setHidden(true);
  labUploadFail->setHidden(true);
  vProgress->setHidden(true);
}

void UploadTileMarks::showFailure(const std::string& retryText) {
  vFail->setHidden(false);
  ivUploadFail->setHidden(false);
  labUploadFail->setText(retryText);
  labUploadFail->setHidden(false);
  vProgress->setProgress(-1);
}

// Resetting to 0 also removes the −1 that an earlier failure left in the ring.
void UploadTileMarks::startProgress() {
  showProgress();
  vProgress->setProgress(0);
  vProgress->startAnimation();
}

void UploadTileMarks::showProgress() { vProgress->setHidden(false); }

void UploadTileMarks::setProgress(std::int64_t done, std::int64_t expected) {
  vProgress->setProgress(PhotoUpload::ringProgress(done, expected));
}

void UploadTileMarks::finishProgress() {
  vProgress->setHidden(false);
  vProgress->setProgress(1);
  vProgress->finishAnimation();
}
