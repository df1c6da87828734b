/*
 * Lays out a list of texts as tappable rounded buttons in rows and fades them in or out one at a
 * time. A fill clears the old buttons and badges, places each new one next to the last subview and
 * queues it in waiting_; each finished fade then starts the next. Fills and removals raise chain_,
 * and a step carrying an older number stops, so an outdated run cannot touch the new list. Badges
 * and selection work on bubbles_, so they need a fill first.
 */
#include "app/market/BBView.h"

#include <limits>

#include "app/core/util/StringUtil.h"
#include "platform/base/value.h"
#include "platform/ui/button.h"
#include "platform/ui/delegate_check.h"
#include "platform/ui/label.h"
#include "platform/ui/layer.h"
#include "platform/ui/screen.h"

QV_REGISTER_CLASS(BBView)

namespace {

constexpr double kBubbleLeft = 15;
// The row test keeps this margin whatever the gap.
constexpr double kBubbleRowSlack = 30;
constexpr double kBubblePlainHeight = 27;
constexpr double kBubbleChoiceHeight = 32;
constexpr double kBubbleSmallScreenHeight = 480;
constexpr double kBadgeWideScreenWidth = 414;
constexpr long long kBadgeCap = 100;

ui::Color bubbleChoiceBlue() { return ui::Color::fromRGB(11, 149, 255); }

}  // namespace

std::shared_ptr<BBView> BBView::create(const ui::Rect& frame, uint64_t style) {
  return ui::makeView<BBView>(frame, style);
}

void BBView::setDelegate(std::shared_ptr<BBDelegate> delegate) {
  ui::checkDelegateHeld(delegate, "BBView::setDelegate");
  delegate_ = delegate;
}

// Serves both as the side padding inside a bubble and as the space between bubbles and rows.
// Screens taller than 480 give 15 for both styles; on the others plain bubbles tighten to 10.
double BBView::gap() const {
  if (ui::Screen::main().bounds().height() > kBubbleSmallScreenHeight) return 15;
  return style_ == kStyleChoice ? 15 : 10;
}

void BBView::fillBubbleViewWithButtons(const std::vector<std::string>& titles,
                                       const ui::Color& bgColor, const ui::Color& textColor,
                                       float fontSize) {
  ++chain_;
  for (const auto& bubble : bubbles_) bubble->removeFromSuperview();
  for (const auto& bubble : waiting_) bubble->removeFromSuperview();
  bubbles_.clear();
  waiting_.clear();
  // Badges of the bubbles going away would float over the new ones.
  removeRecommendCountLabel();

  const double p = gap();
  const double height = style_ == kStyleChoice ? kBubbleChoiceHeight : kBubblePlainHeight;
  const ui::Font font = ui::Font::systemFont(fontSize);
  const double unlimited = std::numeric_limits<double>::max();
  for (size_t i = 0; i < titles.size(); ++i) {
    const double width =
        StringUtil::sizeWithFontEX(titles[i], font, {unlimited, unlimited}, 0).width + 2 * p;
    ui::Rect frame{kBubbleLeft, 0, width, height};
    // The last subview is the layout cursor, which is why old bubbles and badges must be off the
    // view before this loop: a leftover would shift the first row.
    if (!subviews().empty()) {
      const ui::Rect previous = subviews().back()->frame();
      // In a view 320 wide with a gap of 15, a bubble ending at 100 lets one of width 190 join its
      // row, as 100 + 30 + 190 is not above 320, and it spans 115 to 305. At width 191 it wraps to
      // x 15, one gap below.
      if (previous.maxX() + kBubbleRowSlack + width > bounds().width()) {
        frame = {kBubbleLeft, previous.maxY() + p, width, height};
      } else {
        frame = {previous.maxX() + p, previous.minY(), width, height};
      }
    }
    // A bubble left out adds no subview, so the next title is tried from the same spot and a
    // narrower one may still fit. Tags keep the title's index, so after a skip they run ahead of
    // the positions in bubbles_.
    if (maxHeight_ != 0 && frame.maxY() > maxHeight_) continue;
    auto bubble = makeBubble(titles[i], int(i), bgColor, textColor, fontSize);
    bubble->setFrame(frame);
    bubble->layer()->setCornerRadius(height / 2);
    addSubview(bubble);
    bubbles_.push_back(bubble);
    waiting_.push_back(bubble);
  }
  showBubbleButtonsWithInterval(kFadeInterval);
}

std::shared_ptr<ui::Button> BBView::makeBubble(const std::string& title, int index,
                                               const ui::Color& bgColor, const ui::Color& textColor,
                                               float fontSize) {
  auto bubble = ui::Button::create(ui::ButtonType::Custom);
  bubble->setTitle(title, ui::ControlState::Normal);
  bubble->setBackgroundColor(bgColor);
  if (style_ == kStyleChoice) {
    bubble->setTitleColor(bubbleChoiceBlue(), ui::ControlState::Normal);
    bubble->setTitleColor(ui::Color::white(), ui::ControlState::Selected);
    bubble->layer()->setBorderColor(bubbleChoiceBlue());
  } else {
    bubble->setTitleColor(textColor, ui::ControlState::Normal);
    bubble->layer()->setBorderColor(ui::Color::lightGray());
  }
  bubble->layer()->setBorderWidth(ui::Screen::main().hairline());
  bubble->titleLabel()->setFont(ui::Font::systemFont(fontSize));
  bubble->setAlpha(0);
  bubble->setTag(index);
  bubble->addTarget(self(), &BBView::onClickBubble, ui::ControlEvent::TouchUpInside);
  return bubble;
}

void BBView::showBubbleButtonsWithInterval(float interval) { fadeInNext(interval, chain_); }

void BBView::fadeInNext(float interval, uint64_t chain) {
  if (chain != chain_ || waiting_.empty()) return;
  auto bubble = waiting_.front();
  // Holds the view weakly, since the animation may outlast it, and checks the chain again because
  // a fill or removal can come while the bubble is fading.
  auto next = [weak = weakSelf(), bubble, interval, chain](bool) {
    auto self = weak.lock();
    if (!self || chain != self->chain_) return;
    std::erase(self->waiting_, bubble);
    self->fadeInNext(interval, chain);
  };
  if (interval == 0) {
    bubble->setAlpha(1);
    next(true);
  } else {
    ui::View::animate(
        interval, [bubble] { bubble->setAlpha(1); }, next);
  }
}

void BBView::removeBubbleButtonsWithInterval(float interval) {
  ++chain_;
  // Bubbles not yet faded in leave the queue but stay in bubbles_, so the fade-out still removes
  // them.
  waiting_.clear();
  fadeOutNext(interval, chain_);
}

void BBView::fadeOutNext(float interval, uint64_t chain) {
  if (chain != chain_ || bubbles_.empty()) return;
  auto bubble = bubbles_.back();
  auto next = [weak = weakSelf(), bubble, interval, chain](bool) {
    auto self = weak.lock();
    if (!self || chain != self->chain_) return;
    bubble->removeFromSuperview();
    std::erase(self->bubbles_, bubble);
    self->fadeOutNext(interval, chain);
  };
  if (interval > 0) {
    ui::View::animate(
        interval, [bubble] { bubble->setAlpha(0); }, next);
  } else {
    bubble->setAlpha(0);
    next(true);
  }
}

void BBView::setSearchRecommendCount(const base::Json& counts) {
  if (style_ != kStylePlain) return;
  // Every badge goes, not only those of the bubbles now shown: a shorter list or counts gone
  // must leave none behind.
  removeRecommendCountLabel();
  const bool wide = ui::Screen::main().applicationFrame().width() >= kBadgeWideScreenWidth;
  const double inset = wide ? 12 : 10;
  const ui::Size size = wide ? ui::Size{26.4, 21.6} : ui::Size{22, 18};
  for (size_t i = 0; i < bubbles_.size(); ++i) {
    const auto& bubble = bubbles_[i];
    const std::string count =
        counts.is_object()
            ? base::stringValue(base::member(counts, bubble->currentTitle().value_or("")))
            : std::string();
    const long long value = base::integerValueOfText(count);
    if (value <= 0) continue;
    const ui::Rect frame = bubble->frame();
    // The badge starts inset points inside the bubble's top-right corner. On a wide screen a
    // bubble ending at x 100 with its top at 42 gets its badge at 88, 30, reaching 14.4 beyond the
    // right edge and 12 above the top.
    auto badge =
        ui::Label::create({frame.maxX() - inset, frame.minY() - inset, size.width, size.height});
    badge->layer()->setCornerRadius(9);
    badge->setClipsToBounds(true);
    badge->setTextAlignment(ui::TextAlignment::Center);
    badge->setBackgroundColor(ui::Color::fromRGB(255, 74, 74));
    badge->setFont(ui::Font::systemFont(10));
    badge->setTextColor(ui::Color::white());
    badge->setTag(kBadgeTagBase + int(i));
    badge->setText(value < kBadgeCap ? count : "99+");
    addSubview(badge);
    badges_.push_back(badge);
  }
}

void BBView::removeRecommendCountLabel() {
  for (const auto& badge : badges_) badge->removeFromSuperview();
  badges_.clear();
}

double BBView::getBubbleViewMaxY() const {
  return bubbles_.empty() ? 0 : bubbles_.back()->frame().maxY();
}

void BBView::setButtonSelectAtIndex(int index) {
  for (size_t i = 0; i < bubbles_.size(); ++i) {
    const bool chosen = int(i) == index;
    // The selected state turns a choice bubble's title white, to be readable on the blue set next.
    // An index outside the list, such as -1, matches none and so clears every bubble.
    bubbles_[i]->setSelected(chosen);
    bubbles_[i]->setBackgroundColor(chosen ? bubbleChoiceBlue() : ui::Color::clear());
  }
}

void BBView::unSelectButtonsAll() { setButtonSelectAtIndex(-1); }

int BBView::selectedButtonIndex() const {
  for (size_t i = 0; i < bubbles_.size(); ++i) {
    if (bubbles_[i]->isSelected()) return int(i);
  }
  return -1;
}

void BBView::onClickBubble(ui::Control& sender) {
  // The tap itself changes no selection; that is left to the delegate.
  auto delegate = delegate_.lock();
  auto* bubble = dynamic_cast<ui::Button*>(&sender);
  if (delegate && bubble) delegate->bbViewDidClickBubbleButton(*this, *bubble);
}
