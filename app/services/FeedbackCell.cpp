/*
 * Lays out one message as a bubble below its time label and plays its voice message if it has one.
 * The setters only store a value and ask for layout; layoutSubviews() then decides between text
 * and voice by whether replyId_ is filled, and places everything from the bubble's frame. Playing
 * is shared state: the recorder and the current reply id belong to the conversation screen, and
 * each cell compares that id with its own to learn whether it is the one playing. The speaker's
 * animation is a chain of delayed calls that ends itself once this is no longer so.
 */
#include "app/services/FeedbackCell.h"

#include <limits>

#include "app/core/util/StringUtil.h"
#include "app/services/TQFeedbackView.h"
#include "app/uikit/ImageUtil.h"
#include "platform/base/timer.h"
#include "platform/device/feedback.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"

QV_REGISTER_CLASS(FeedbackCell)

namespace {

constexpr const char* kSpeakerFrames[] = {"anstat_fb_audio_play_01", "anstat_fb_audio_play_02",
                                          "anstat_fb_audio_play_03"};
// The delayed call is scheduled and cancelled under this one name; with two different names
// onPlayBtn() could not cancel a pending step.
constexpr const char* kAnimationStep = "startAnimation";
constexpr double kTextTop = 10;
constexpr double kTextBottomRoom = 20;
constexpr double kLeftTextInset = 17;
constexpr double kRightTextInset = 8;
constexpr double kSpeakerTop = 6;
constexpr double kSpeakerWidth = 10;
constexpr double kSpeakerHeight = 15;
constexpr double kDurationOffset = 35;
const ui::Color kCellTimeGrey = ui::Color::fromWhite(199.0 / 255);
const ui::Color kCellDurationGrey = ui::Color::fromRGB(141, 142, 144);

}  // namespace

// The far insets are what remains after the cap and one point: an image 40 wide with a left cap of
// 20 gets a right inset of 19, so a single column stretches. For an image smaller than its cap the
// inset stops at 0 instead of going negative. No image gives no image.
std::shared_ptr<ui::Image> stretchableImage(const std::shared_ptr<ui::Image>& image, double leftCap,
                                            double topCap) {
  if (!image) return nullptr;
  const ui::Size size = image->size();
  return image->resizable({topCap, leftCap, std::max(0.0, size.height - topCap - 1),
                           std::max(0.0, size.width - leftCap - 1)},
                          ui::ImageResizingMode::Stretch);
}

// The order of the subviews is the order of drawing, so the bubble comes before the speaker and
// the length, and the button lies over all three to receive the tap. setIsLeft() comes last
// because it needs ivBg_ to exist.
void FeedbackCell::initWithFrame(const ui::Rect& frame) {
  ui::TableViewCell::initWithFrame(frame);
  const auto centredLabel = [this](double fontSize, const ui::Color& colour) {
    auto label = ui::Label::create();
    label->setFont(ui::Font::systemFont(fontSize));
    label->setTextColor(colour);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setBackgroundColor(ui::Color::clear());
    contentView()->addSubview(label);
    return label;
  };
  labTime_ = centredLabel(10, kCellTimeGrey);

  ivBg_ = ui::ImageView::create();
  contentView()->addSubview(ivBg_);
  audioImg_ = ui::ImageView::create();
  contentView()->addSubview(audioImg_);

  audioLb_ = centredLabel(14, kCellDurationGrey);

  audioBtn_ = ui::Button::create();
  audioBtn_->addTarget(this, &FeedbackCell::onPlayBtn, ui::ControlEvent::TouchUpInside);
  contentView()->addSubview(audioBtn_);
  // Made last, so that the text lies above the bubble.
  textLabel();
  setIsLeft(false);
}

ui::Size FeedbackCell::textSize(const std::string& text, const ui::Font& font) {
  return StringUtil::sizeWithFontEX(text, font, {kTextWidth, std::numeric_limits<double>::max()});
}

// The picture changes at once, but the bubble moves to its side only at the next layout, which
// reads isLeft_.
void FeedbackCell::setIsLeft(bool left) {
  isLeft_ = left;
  ivBg_->setImage(left ? stretchableImage(ImageUtil::imageAutoNamed("bg_feedback_pop1"), 20, 10)
                       : stretchableImage(ImageUtil::imageAutoNamed("bg_feedback_pop2"), 15, 10));
  setNeedsLayout();
}

void FeedbackCell::setReplyId(std::optional<std::string> replyId) {
  replyId_ = std::move(replyId);
  setNeedsLayout();
}

// Takes the time label's height first, since the bubble starts below it. For a right-hand text
// measuring 120 × 34 in a cell 320 wide, the bubble is 145 × 54 at x = 175 and the text starts at
// x = 183.
void FeedbackCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const double width = bounds().width();
  labTime_->sizeToFit();
  labTime_->setFrame({0, 0, width, labTime_->frame().height()});
  const double top = labTime_->frame().maxY();

  auto text = textLabel();
  const ui::Size measured = textSize(text->text().value_or(""), text->font());
  const bool voice = replyId_ && !replyId_->empty();
  const ui::Size bubbleSize = voice
                                  ? ui::Size{kVoiceWidth, kVoiceHeight}
                                  : ui::Size{std::min(measured.width, kTextWidth) + kBubblePadding,
                                             measured.height + kTextBottomRoom};
  const ui::Rect bubble{isLeft_ ? 0 : width - bubbleSize.width, top, bubbleSize.width,
                        bubbleSize.height};
  ivBg_->setFrame(bubble);
  // The two insets add up to kBubblePadding (17 + 8 = 25), so the text keeps the other inset on
  // its far side. A change to one of the three values has to keep that sum.
  const double inset = isLeft_ ? kLeftTextInset : kRightTextInset;
  text->setFrame(
      {bubble.minX() + inset, bubble.minY() + kTextTop, measured.width, measured.height});
  text->setBackgroundColor(ui::Color::clear());
  text->setLineBreakMode(ui::LineBreakMode::WordWrap);
  text->setNumberOfLines(0);

  // Set in both directions on each layout, because a reused cell may have shown the other kind of
  // message before.
  audioImg_->setHidden(!voice);
  audioLb_->setHidden(!voice);
  audioBtn_->setHidden(!voice);
  if (!voice) return;
  audioImg_->setFrame(
      {bubble.minX() + inset, bubble.minY() + kSpeakerTop, kSpeakerWidth, kSpeakerHeight});
  // The label must get its size before it is centred, as the centre is kept relative to that size.
  audioLb_->sizeToFit();
  audioLb_->setCenter({audioImg_->center().x + kDurationOffset, audioImg_->center().y});
  audioBtn_->setFrame(bubble);
}

bool FeedbackCell::isPlayingThis(const TQFeedbackView& view) const {
  return replyId_ && view.currentReplyId() == *replyId_;
}

// A tap on the playing row stops it and returns. If another row is playing, that one is stopped
// and this one takes over; the other cell's animation notices at its next step that the current id
// has changed.
void FeedbackCell::onPlayBtn() {
  auto view = feedbackView_.lock();
  if (!view || !replyId_) return;
  device::FeedbackRecorder& recorder = view->recorder();
  if (recorder.isPlaying()) {
    recorder.stopPlay();
    if (isPlayingThis(*view)) {
      audioImg_->setImage(ImageUtil::imageAutoNamed(kSpeakerImage));
      view->tvFeedback()->reloadData();
      return;
    }
  }
  recorder.stopPlay();
  // The id and the playback must be set before startAnimation(), which checks both and would
  // otherwise show the resting speaker and stop.
  view->setCurrentReplyId(*replyId_);
  recorder.playRecordWithReplyId(*replyId_);
  num_ = 0;
  // A step still pending from an earlier play would start a second chain beside the new one, and
  // the frames would advance too fast.
  base::cancelPreviousPerformRequests(this, kAnimationStep);
  startAnimation();
}

void FeedbackCell::startAnimation() {
  auto view = feedbackView_.lock();
  if (!view || !view->recorder().isPlaying() || !isPlayingThis(*view)) {
    audioImg_->setImage(ImageUtil::imageAutoNamed(kSpeakerImage));
    return;
  }
  // Counts 1, 2, 3 and then 1 again; the 0 set by onPlayBtn() makes the first frame shown number
  // 1. The array index is one less.
  num_ = num_ % 3 + 1;
  audioImg_->setImage(ImageUtil::imageAutoNamed(kSpeakerFrames[num_ - 1]));
  base::performAfterDelay(
      self(), kFrameInterval, [this] { startAnimation(); }, kAnimationStep);
}
