/*
 * Builds a sheet of buttons, slides it up in its own overlay window and reports the outcome to a
 * delegate. create only records titles and indices; showInView makes the views through build, and
 * later title changes wait for the next showing. Taps on buttons and on the backdrop meet in
 * buttonTapped, which tells the delegate and then dismisses. The flags visible_ and dismissing_
 * guard these steps, so that one showing is dismissed once.
 */
#include "platform/ui/action_sheet.h"

#include <cmath>

#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/overlay_window.h"
#include "platform/ui/screen.h"

namespace ui {
namespace {

constexpr double kSheetMargin = 10;
constexpr double kSheetButtonHeight = 57;
constexpr double kGap = 8;
const Color kGroupColour = Color::fromWhite(0.97);
const Color kSheetLineColour = Color::fromRGB(219, 219, 223);
const Color kDestructiveRed = Color::fromRGB(255, 59, 48);
const Color kTitleGrey = Color::fromRGB(143, 142, 148);

}  // namespace

// The backdrop: a tap on it counts as the cancel button.
class ActionSheetBackdrop : public View {
  QV_CLASS(ActionSheetBackdrop, View)

 public:
  // Weak, because the sheet holds the window and the window holds this backdrop; a strong pointer
  // here would add another cycle.
  std::weak_ptr<ActionSheet> sheet;

 protected:
  void touchesEnded(const TouchSet&, const Event&) override {
    // Without a cancel button the index is -1 and the tap does nothing, so the sheet stays until a
    // button or a direct dismissal ends it.
    auto target = sheet.lock();
    if (target && target->cancelButtonIndex() >= 0)
      target->buttonTapped(target->cancelButtonIndex());
  }
};

QV_REGISTER_CLASS(ActionSheet)

std::shared_ptr<ActionSheet> ActionSheet::create(
    std::optional<std::string> title, const std::shared_ptr<ActionSheetDelegate>& delegate,
    std::optional<std::string> cancelButtonTitle, std::optional<std::string> destructiveButtonTitle,
    std::vector<std::string> otherButtonTitles) {
  auto sheet = makeView<ActionSheet>(Rect{});
  sheet->title_ = std::move(title);
  sheet->delegate_ = delegate;
  // The order of these additions fixes the indices. With a destructive title, two others and a
  // cancel title, they are 0, then 1 and 2, then 3.
  if (destructiveButtonTitle) {
    sheet->destructiveIndex_ = sheet->addButtonWithTitle(*destructiveButtonTitle);
  }
  for (auto& other : otherButtonTitles) sheet->addButtonWithTitle(other);
  if (cancelButtonTitle) sheet->cancelIndex_ = sheet->addButtonWithTitle(*cancelButtonTitle);
  return sheet;
}

void ActionSheet::initWithFrame(const Rect& frame) {
  View::initWithFrame(frame);
  setBackgroundColor(std::nullopt);
  setOpaque(false);
}

// Returns the index of the new button, which is what the delegate later receives for a tap on it.
int ActionSheet::addButtonWithTitle(const std::string& title) {
  buttonTitles_.push_back(title);
  return int(buttonTitles_.size()) - 1;
}

std::string ActionSheet::buttonTitleAtIndex(int index) const {
  if (index < 0 || index >= int(buttonTitles_.size())) return {};
  return buttonTitles_[size_t(index)];
}

// An index with no title yet becomes -1, so the button must be added before it can be named as
// cancel.
void ActionSheet::setCancelButtonIndex(int index) {
  cancelIndex_ = index >= 0 && index < int(buttonTitles_.size()) ? index : -1;
}

void ActionSheet::setDestructiveButtonIndex(int index) {
  destructiveIndex_ = index >= 0 && index < int(buttonTitles_.size()) ? index : -1;
}

// Skips the two special buttons wherever they stand: with destructive at 0 and cancel at 3 the
// answer is 1. It is -1 when no other button is left.
int ActionSheet::firstOtherButtonIndex() const {
  for (int i = 0; i < int(buttonTitles_.size()); ++i) {
    if (i != cancelIndex_ && i != destructiveIndex_) return i;
  }
  return -1;
}

// Makes all views anew from the titles and indices, then sets the frame where the sheet rests. For
// two plain buttons and a cancel button without a title, the group is 2 * 57 = 114 high, cancel
// starts at 114 + 8 = 122, and the sheet is 122 + 57 + 8 = 187 high. The last 8 points are the gap
// below the cancel button.
void ActionSheet::build() {
  // Walks a copy, since removing a view changes the list of subviews.
  for (auto& view : std::vector<std::shared_ptr<View>>(subviews())) view->removeFromSuperview();
  // Sized beforehand because the cancel button is made last whatever its index; makeButton stores
  // each button at its own index.
  buttons_.assign(buttonTitles_.size(), nullptr);
  double width = Screen::main().bounds().width() - 2 * kSheetMargin;
  double hairline = Screen::main().hairline();
  // The group of title and buttons, then the cancel button on its own.
  auto group = View::create();
  group->setBackgroundColor(kGroupColour);
  group->layer()->setCornerRadius(4);
  group->setClipsToBounds(true);
  double y = 0;
  if (title_) {
    auto label = Label::create();
    label->setFont(Font::systemFont(13));
    label->setTextColor(kTitleGrey);
    label->setTextAlignment(TextAlignment::Center);
    label->setNumberOfLines(0);
    label->setText(title_);
    // The label is measured at its final width, inset on both sides, with the line count
    // unlimited, so a long title wraps and pushes the buttons down.
    double height = std::ceil(label->sizeThatFits({width - 2 * kSheetMargin, 0}).height) + 28;
    label->setFrame({kSheetMargin, 0, width - 2 * kSheetMargin, height});
    group->addSubview(label);
    y = height;
  }
  // The tap handlers hold the sheet weakly: the sheet owns its buttons, and a strong pointer in
  // them would keep it alive for good.
  auto weak = weakSelf();
  auto makeButton = [&](int index) {
    auto button = Button::create(ButtonType::System);
    button->setTitle(buttonTitles_[size_t(index)], ControlState::Normal);
    button->titleLabel()->setFont(index == cancelIndex_ ? Font::boldSystemFont(20)
                                                        : Font::systemFont(20));
    if (index == destructiveIndex_) button->setTitleColor(kDestructiveRed, ControlState::Normal);
    button->addTarget(
        this,
        [weak, index](Control&, const Event*) {
          if (auto self = weak.lock()) self->buttonTapped(index);
        },
        ControlEvent::TouchUpInside);
    buttons_[size_t(index)] = button;
    return button;
  };
  for (int i = 0; i < int(buttonTitles_.size()); ++i) {
    if (i == cancelIndex_) continue;
    // A line goes above each button except one at the very top of the group, so a first button
    // without a title over it has none.
    if (y > 0) {
      auto line = View::create({0, y, width, hairline});
      line->setBackgroundColor(kSheetLineColour);
      group->addSubview(line);
    }
    auto button = makeButton(i);
    button->setFrame({0, y, width, kSheetButtonHeight});
    group->addSubview(button);
    y += kSheetButtonHeight;
  }
  double height = 0;
  // With neither a title nor a button besides cancel, the empty group is left out and the cancel
  // button starts at the top.
  if (y > 0) {
    group->setFrame({kSheetMargin, 0, width, y});
    addSubview(group);
    height = y + kGap;
  }
  if (cancelIndex_ >= 0) {
    auto cancel = makeButton(cancelIndex_);
    cancel->setBackgroundColor(Color::white());
    cancel->layer()->setCornerRadius(4);
    cancel->setFrame({kSheetMargin, height, width, kSheetButtonHeight});
    addSubview(cancel);
    height += kSheetButtonHeight + kGap;
  }
  Rect screen = Screen::main().bounds();
  setFrame({0, screen.maxY() - height, screen.width(), height});
}

void ActionSheet::showInView(const std::shared_ptr<View>&) {
  if (visible_) return;
  auto self = this->self();
  auto window = OverlayWindow::create(kWindowLevelAlert);
  window->setPassesTouchesThrough(false);
  auto backdrop = makeView<ActionSheetBackdrop>(window->bounds());
  backdrop->sheet = self;
  backdrop->setBackgroundColor(Color::black().withAlpha(0.4));
  window->addSubview(backdrop);
  // Must come before the slide below, which takes the frame set by build as its resting place.
  build();
  window->addSubview(self);
  window->setHidden(false);
  // The window holds the sheet as a subview and the sheet holds the window, which keeps both alive
  // while showing. The end of the dismissal breaks this cycle.
  window_ = window;
  visible_ = true;
  if (auto d = delegate()) d->willPresentActionSheet(*this);
  // Rises from below the screen.
  Rect rest = frame();
  // A sheet 187 points high starts 187 points lower, with its top edge at the bottom of the
  // screen.
  setFrame(rest.offsetBy(0, rest.height()));
  View::animate(
      kSlideDuration, [self, rest] { self->setFrame(rest); },
      [weak = weakSelf()](bool) {
        auto sheet = weak.lock();
        // A dismissal without animation can finish before the slide does; the delegate is then not
        // told that the sheet was presented.
        if (!sheet || !sheet->visible_) return;
        if (auto d = sheet->delegate()) d->didPresentActionSheet(*sheet);
      });
}

void ActionSheet::buttonTapped(int index) {
  // The delegate may drop its last pointer to the sheet during the callback, so this one keeps it
  // alive until the method returns.
  auto keep = sharedFromThis();
  if (!visible_ || dismissing_) return;
  if (auto d = delegate()) d->actionSheetClickedButtonAtIndex(*this, index);
  // If the delegate has already dismissed the sheet from the click callback, this call returns at
  // once and the delegate's index stands.
  dismissWithClickedButtonIndex(index, true);
}

void ActionSheet::dismissWithClickedButtonIndex(int index, bool animated) {
  if (!visible_ || dismissing_) return;
  auto self = this->self();
  // Set before the delegate is told, so a tap or another dismissal during the callback or the
  // slide is ignored.
  dismissing_ = true;
  if (auto d = delegate()) d->actionSheetWillDismissWithButtonIndex(*this, index);
  // Shared by both paths, and holding the sheet strongly so that it lives through the slide. The
  // delegate is told last, when window and flags are reset, so it may show the sheet again from
  // that callback.
  auto finish = [self, index] {
    if (self->window_) self->window_->setHidden(true);
    self->removeFromSuperview();
    self->window_.reset();
    self->visible_ = false;
    self->dismissing_ = false;
    if (auto d = self->delegate()) d->actionSheetDidDismissWithButtonIndex(*self, index);
  };
  if (!animated) return finish();
  Rect away = frame().offsetBy(0, frame().height());
  View::animate(
      kSlideDuration, [self, away] { self->setFrame(away); }, [finish](bool) { finish(); });
}

}  // namespace ui
