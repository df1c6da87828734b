/*
 * Builds a full screen of sample photos: a top bar with a skip button, two hint lines and a grid
 * below them. Everything is laid out once in initWithFrame, each part starting from the bottom of
 * the one above. A tap travels from the grid to this view and on to its own delegate, after which
 * the view removes itself.
 */
#include "app/photos/TQPictureExamples.h"

#include "app/uikit/TQTopBar.h"
#include "platform/ui/delegate_check.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"

namespace {

constexpr double kExamplesBarHeight = 64;
constexpr double kHintHeight = 25;

std::shared_ptr<ui::Label> hintLabel(const ui::Rect& frame, const char* text) {
  auto label = ui::Label::create(frame);
  label->setText(text);
  label->setTextColor(ui::Color::white());
  label->setFont(ui::Font::systemFont(12));
  label->setBackgroundColor(ui::Color::clear());
  return label;
}

}  // namespace

QV_REGISTER_CLASS(TQPictureExamples)

void TQPictureExamples::initWithFrame(const ui::Rect& frame) {
  View::initWithFrame(frame);
  setBackgroundColor(ui::Color::black());
  const double width = frame.width();

  barTop_ = TQTopBar::create({0, 0, width, kExamplesBarHeight});
  barTop_->setBackgroundColor(ui::Color::fromWhite(0.2));
  barTop_->btnTitle()->setTitle("拍照示例", ui::ControlState::Normal);
  barTop_->btnTitle()->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
  barTop_->setRightTitle("跳过");
  barTop_->btnRight()->addTarget(this, &TQPictureExamples::onClickCancel,
                                 ui::ControlEvent::TouchUpInside);
  addSubview(barTop_);

  // The hints are stacked: the first spans 69 to 94 and the second 94 to 119.
  auto first = hintLabel({15, kExamplesBarHeight + 5, width, kHintHeight},
                         "按照图示上传车辆照片，会给买家更好的体验哦~");
  auto second = hintLabel({15, first->frame().maxY(), width, kHintHeight}, "赶快选一张试试吧");
  addSubview(first);
  addSubview(second);

  const double below = second->frame().maxY();
  // Style 1 gives the vertical grid. Its height comes from the screen and not from the given
  // frame: on a screen 667 high the grid starts at 114 and is 548 high.
  grid_ = TQPhotosCollectionView::create(
      {0, below - 5, width, ui::Screen::main().bounds().height() - below}, 1);
  grid_->setDelegate(self());
  grid_->setArrItem(TQPhotosCollectionModel::sampleSet());
  addSubview(grid_);
}

void TQPictureExamples::setDelegate(std::shared_ptr<TQPictureExamplesDelegate> delegate) {
  ui::checkDelegateHeld(delegate, "TQPictureExamples::setDelegate");
  delegate_ = delegate;
}

void TQPictureExamples::onClickCancel(ui::Control&) { removeFromSuperview(); }

void TQPictureExamples::collectionView(TQPhotosCollectionView& view, unsigned index) {
  auto delegate = delegate_.lock();
  // With no delegate, or one that does not answer, the tap has no effect and the examples stay
  // open.
  if (!delegate || !delegate->respondsToPictureExamplesView()) return;
  // The choice is reported before the view is removed, so the delegate gets the view and its grid
  // while they are still in place.
  delegate->pictureExamplesView(*this, view, index);
  removeFromSuperview();
}
