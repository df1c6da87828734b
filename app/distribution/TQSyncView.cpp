/*
 * Draws one sync row and works out its height from the state of its model. makeSyncViewWithModel
 * stores the model, fills the first line, sets the icon turning or still, and hands the reason to
 * setFailReason. That method reads the stored model to see whether a code is asked for, places the
 * separators and the retry button from top to bottom, and sets the row's own frame last. Whoever
 * stacks the rows has to read the frame after that. A tap on retry gives the stored model to the
 * delegate.
 */
#include "app/distribution/TQSyncView.h"

#include "app/distribution/TQSyncModel.h"
#include "app/uikit/ImageViewUtil.h"
#include "app/uikit/ViewUtil.h"
#include "platform/ui/button.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"

QV_REGISTER_CLASS(TQSyncView)

namespace {

const ui::Color kSeparatorGrey = ui::Color::fromRGB(209, 209, 209);
const ui::Color kStatusGrey = ui::Color::fromRGB(141, 142, 144);
constexpr double kSyncInset = 15;
constexpr double kSyncGap = 10;
constexpr double kIconSize = 27;
constexpr double kRetryWidth = 71;
constexpr double kRetryHeight = 30;
// Half a turn every quarter second: two turns a second.
constexpr double kHalfTurn = 3.14159265358979323846;

std::shared_ptr<ui::View> separator(double y, double width) {
  // Inset on the left only: the line runs on to the right edge, 305 points long in a row 320 wide.
  auto line = ui::View::create({kSyncInset, y, width - kSyncInset, ui::Screen::main().hairline()});
  line->setBackgroundColor(kSeparatorGrey);
  return line;
}

std::shared_ptr<ui::Label> greyLabel(double size) {
  auto label = ui::Label::create();
  label->setFont(ui::Font::systemFont(size));
  label->setTextColor(kStatusGrey);
  // Zero lifts the limit on lines, so that a long reason can wrap.
  label->setNumberOfLines(0);
  return label;
}

}  // namespace

TQSyncView::~TQSyncView() {
  // ivStat_ is null if initWithFrame never ran, and stopAnimation dereferences it.
  if (ivStat_) stopAnimation();
}

void TQSyncView::initWithFrame(const ui::Rect& frame) {
  ui::View::initWithFrame(frame);
  setBackgroundColor(ui::Color::white());
  const double width = frame.width();
  // 9 + 27 + 9 = 45, which centres the icon in the first line.
  ivIcon_ = ui::ImageView::create(ui::Rect{kSyncInset, 9, kIconSize, kIconSize});
  addSubview(ivIcon_);
  labTitle_ = ui::Label::create({ivIcon_->frame().maxX() + kSyncGap, 0, 150, kRowHeight});
  labTitle_->setFont(ui::Font::systemFont(15));
  labTitle_->setTextColor(ui::Color::fromWhite(51 / 255.0));
  addSubview(labTitle_);
  auto wait = ui::Image::named("sync_wait");
  // The 16-point size stands in when the image can't be found, so the status label still has an
  // edge to align to.
  const ui::Size statSize = wait ? wait->size() : ui::Size{16, 16};
  ivStat_ = ui::ImageView::create(wait);
  ivStat_->setFrame({width - kSyncInset - statSize.width, 14, statSize.width, statSize.height});
  ivStat_->setContentMode(ui::ContentMode::ScaleAspectFit);
  addSubview(ivStat_);
  labStat_ = greyLabel(12);
  labStat_->setTextAlignment(ui::TextAlignment::Right);
  // Ends 5 points left of the status icon. With a width of 320 and a 16-point icon, the icon
  // starts at 289 and the label spans 84 to 284.
  labStat_->setFrame({ivStat_->frame().minX() - 5 - 200, 0, 200, kRowHeight});
  addSubview(labStat_);
  vLine_ = separator(kRowHeight - ui::Screen::main().hairline(), width);
  addSubview(vLine_);
  labFail_ = greyLabel(12);
  labFail_->setHidden(true);
  addSubview(labFail_);
  btnRetry_ = ui::Button::create(ui::ButtonType::Custom);
  btnRetry_->setFrame({width - kSyncInset - kRetryWidth, 0, kRetryWidth, kRetryHeight});
  btnRetry_->setBackgroundImage(ui::Image::named("sync_retry"), ui::ControlState::Normal);
  btnRetry_->setTitle(kRetryTitle, ui::ControlState::Normal);
  btnRetry_->titleLabel()->setFont(ui::Font::systemFont(14));
  btnRetry_->setTitleColor(ui::Color::fromRGB(30, 151, 252), ui::ControlState::Normal);
  btnRetry_->setHidden(true);
  btnRetry_->addTarget(this, &TQSyncView::onClickRetry, ui::ControlEvent::TouchUpInside);
  addSubview(btnRetry_);
}

void TQSyncView::makeSyncViewWithModel(const std::shared_ptr<TQSyncModel>& model) {
  // Stored before setFailReason is called, which reads it. A null model hides the retry and the
  // reason and leaves the rest of the row as it was.
  mSync_ = model;
  btnRetry_->setHidden(true);
  labFail_->setHidden(true);
  if (!model) return;
  labTitle_->setText(model->title);
  ivIcon_->setImage(ui::Image::named(model->image));
  labStat_->setText(model->statusDesc);
  ivStat_->setImage(ui::Image::named(model->statusImage));
  // setFailReason never shows this label, it can only hide it again, so this line has to come
  // first.
  if (model->status == TQSyncStatusFailed) labFail_->setHidden(false);
  // Stopped before a possible start, so that a refresh of a busy row begins from a still icon.
  stopAnimation();
  if (model->status == TQSyncStatusIdle || model->status == TQSyncStatusSending) startAnimation();
  setFailReason(model->failReason);
}

void TQSyncView::setFailReason(const std::optional<std::string>& reason) {
  const double width = bounds().width();
  const bool asksForCode = mSync_ && mSync_->asksForCode();
  if ((!reason || reason->empty()) && !asksForCode) {
    btnRetry_->setHidden(true);
    labFail_->setHidden(true);
    labFail_->setText(std::nullopt);
    // The origin is kept; only the size is this row's own to decide.
    setFrame({frame().origin, {width, kRowHeight}});
    ViewUtil::setMinY(*vLine_, kRowHeight - vLine_->frame().height());
    if (vLine2_) vLine2_->removeFromSuperview();
    vLine2_.reset();
    return;
  }
  // A code demand without a reason still offers the retry, or the row would be a dead end.
  double lineY = kRowHeight - vLine_->frame().height();
  if (reason && !reason->empty()) {
    labFail_->setText(*reason);
    const double textWidth = width - 2 * kSyncInset;
    const ui::Size fitted = labFail_->sizeThatFits({textWidth, 10000});
    labFail_->setFrame({kSyncInset, ivIcon_->frame().maxY() + kSyncGap, textWidth, fitted.height});
    // The icon ends at 36, so the reason starts at 46. A text 30 high ends at 76 and puts the line
    // at 86.
    lineY = labFail_->frame().maxY() + kSyncGap;
  } else {
    labFail_->setText(std::nullopt);
    labFail_->setHidden(true);
  }
  ViewUtil::setMinY(*vLine_, lineY);
  double bottom = vLine_->frame().maxY();
  // Made on first need and reused by later layouts; the plain row removes it.
  if (!vLine2_) {
    vLine2_ = separator(0, width);
    addSubview(vLine2_);
  }
  if (asksForCode) {
    btnRetry_->setHidden(false);
    ui::Rect retry = btnRetry_->frame();
    // With a hairline of 0.5 and the line at 86, the button runs from 96.5 to 126.5, the second
    // line sits at 136.5 and the row is 137 high.
    retry.origin.y = vLine_->frame().maxY() + kSyncGap;
    btnRetry_->setFrame(retry);
    ViewUtil::setMinY(*vLine2_, retry.maxY() + kSyncGap);
  } else {
    btnRetry_->setHidden(true);
    ViewUtil::setMinY(*vLine2_, bottom);
  }
  bottom = vLine2_->frame().maxY();
  setFrame({frame().origin, {width, bottom}});
}

void TQSyncView::startAnimation() {
  ImageViewUtil::startCoreAnimating(*ivStat_, kHalfTurn);
}

void TQSyncView::stopAnimation() { ImageViewUtil::stopCoreAnimating(*ivStat_); }

bool TQSyncView::isAnimating() const { return ImageViewUtil::isCoreAnimating(*ivStat_); }

void TQSyncView::onClickRetry() {
  auto delegate = delegate_.lock();
  // Without a model there is nothing to retry, so the tap is dropped.
  if (delegate && mSync_) delegate->syncView(*this, mSync_);
}
