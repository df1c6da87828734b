/*
 * Shows short messages in a strip window laid over the status bar: the text slides up into view,
 * stays for animationTime_ seconds and slides down again, unless the time is kForever. showCount_
 * tells whether the strip is taken; a message that comes meanwhile is tried again later through
 * setShowMessageDatas, or dropped if the present one stays. Showing and hiding both do nothing
 * while the application delegate's switch is off.
 */
#include "app/shell/CustomStatusBar.h"

#include "app/core/util/OMG.h"
#include "app/shell/AppDelegate.h"
#include "platform/base/timer.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"

QV_REGISTER_CLASS(CustomStatusBar)

namespace {

void setButtonTop(ui::View& button, double top) {
  auto frame = button.frame();
  frame.origin.y = top;
  button.setFrame(frame);
}

}  // namespace

// A missing application delegate counts as switched off.
bool CustomStatusBar::switchedOn() {
  auto delegate = AppDelegate::sharedAppDelegate();
  return delegate && delegate->showSTHonSaleVersion();
}

void CustomStatusBar::initWithFrame(const ui::Rect& frame) {
  ui::Window::initWithFrame(frame);
  // Clipping keeps the button out of sight while it is parked below the strip's lower edge, before
  // sliding in and after sliding out.
  setClipsToBounds(true);
  setWindowLevel(ui::kWindowLevelStatusBar + 1);
  setHidden(true);
  btnStatusMsg_ = ui::Button::create(ui::ButtonType::Custom, bounds());
  btnStatusMsg_->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
  btnStatusMsg_->titleLabel()->setFont(ui::Font::systemFont(11));
  btnStatusMsg_->addTarget(this, &CustomStatusBar::onClickStatueButton,
                           ui::ControlEvent::TouchUpInside);
  addSubview(btnStatusMsg_);
}

void CustomStatusBar::showStatusMessage(const std::string& text, Block block) {
  // An empty strip would only hide the status bar.
  if (!switchedOn() || text.empty()) return;
  if (showCount_ < 1) {
    block_ = std::move(block);
    ui::StatusBar::shared().setHidden(true, ui::StatusBarAnimation::Slide);
    btnStatusMsg_->setTitle(text, ui::ControlState::Normal);
    setHidden(false);
    // Starts one strip height down, just outside the bounds, so the animation to 0 brings the text
    // up from below.
    setButtonTop(*btnStatusMsg_, bounds().size.height);
    std::weak_ptr<CustomStatusBar> weak = std::static_pointer_cast<CustomStatusBar>(self());
    auto button = btnStatusMsg_;
    ui::View::animate(
        kSlideDuration, [button] { setButtonTop(*button, 0); },
        [weak](bool) {
          auto bar = weak.lock();
          if (!bar || bar->animationTime_ == kForever) return;
          // The display time starts when the slide-in is over, so the slide does not use up part
          // of it.
          base::performAfterDelay(bar, double(bar->animationTime_), [weak] {
            if (auto bar = weak.lock()) bar->hideStatusMessage();
          });
        });
    // Raised at once rather than when the slide ends, so a second message arriving during the
    // animation already finds the strip taken.
    ++showCount_;
    return;
  }
  // A message that stays has no end to wait for: the later one is dropped.
  if (animationTime_ == kForever) return;
  // With one message showing and a display time of 3 seconds, the retry comes after 6. It goes
  // through the same checks again, so it can be put off once more if another message has taken the
  // strip.
  const double retry = double(showCount_) * double(animationTime_) * 2;
  std::weak_ptr<CustomStatusBar> weak = std::static_pointer_cast<CustomStatusBar>(self());
  base::performAfterDelay(self(), retry, [weak, text, block] {
    if (auto bar = weak.lock()) bar->setShowMessageDatas(text, block);
  });
}

void CustomStatusBar::setShowMessageDatas(const std::string& text, Block block) {
  if (!switchedOn()) return;
  showStatusMessage(text, std::move(block));
}

void CustomStatusBar::hideStatusMessage() {
  if (!switchedOn()) return;
  ui::StatusBar::shared().setHidden(false, ui::StatusBarAnimation::Slide);
  std::weak_ptr<CustomStatusBar> weak = std::static_pointer_cast<CustomStatusBar>(self());
  auto button = btnStatusMsg_;
  const double height = bounds().size.height;
  ui::View::animate(
      kSlideDuration, [button, height] { setButtonTop(*button, height); },
      [weak](bool) {
        auto bar = weak.lock();
        if (!bar) return;
        // The strip counts as free only after the slide-out, so a new message cannot start while
        // the old one is still moving.
        --bar->showCount_;
        bar->btnStatusMsg_->setTitle("", ui::ControlState::Normal);
        bar->setHidden(true);
      });
}

void CustomStatusBar::setTextAlignment(ui::TextAlignment alignment) {
  btnStatusMsg_->titleLabel()->setTextAlignment(alignment);
}

void CustomStatusBar::onClickStatueButton() {
  // A lasting message accepts a tap whatever OMG::isValidClick answers; a timed one needs its
  // consent, with the display time as the argument.
  const bool counts = OMG::isValidClick(double(animationTime_)) || animationTime_ == kForever;
  if (counts && block_) block_();
}
