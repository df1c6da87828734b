/*
 * Shows alerts stacked in one shared overlay window, with only the newest in sight, and reports
 * each stage to a delegate. An alert holds titles, fields and an accessory as plain state;
 * buildContent turns them into views, panelSize measures them and layoutSubviews places them.
 * Setters that change the content rebuild it while the alert is visible. show pushes an alert on
 * the stack, and dismissWithClickedButtonIndex takes it off and brings back the one beneath.
 * Button taps arrive there through buttonTapped.
 */
#include "platform/ui/alert_view.h"

#include <algorithm>
#include <cmath>

#include "platform/base/sandbox.h"
#include "platform/ui/button.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/label.h"
#include "platform/ui/overlay_window.h"
#include "platform/ui/screen.h"
#include "platform/ui/text_field.h"

namespace ui {
namespace {

constexpr double kPadding = 20;
constexpr double kButtonHeight = 44;
constexpr double kFieldHeight = 30;
constexpr double kFieldGap = 8;
const Color kPanelColour = Color::fromWhite(0.97);
const Color kLineColour = Color::fromRGB(219, 219, 223);

// The alerts that show, front last, in one window over a dim backdrop.
struct AlertStack {
  // These strong pointers keep a shown alert alive even if its creator lets go of it.
  std::vector<std::shared_ptr<AlertView>> alerts;
  std::shared_ptr<OverlayWindow> window;
  std::shared_ptr<View> backdrop;
  unsigned generation = 0;
};

// Every access to the shared state goes through here, so the check for a new sandbox runs before
// the alerts are read. The object is never deleted, so references to it stay valid and no
// destructor runs at exit.
AlertStack& stack() {
  static auto* alerts = new AlertStack();
  // A fresh sandbox is a fresh run of the application: no alert shows there.
  if (alerts->generation != base::Sandbox::generation()) {
    // Hidden before the stack is replaced, because the assignment below drops the stack's pointer
    // to the window.
    if (alerts->window) alerts->window->setHidden(true);
    *alerts = AlertStack{};
    // The assignment has just put the generation back to 0, so it must be noted afterwards or the
    // stack would be emptied again on the next access.
    alerts->generation = base::Sandbox::generation();
  }
  return *alerts;
}

}  // namespace

QV_REGISTER_CLASS(AlertView)

std::shared_ptr<AlertView> AlertView::create(std::optional<std::string> title,
                                             std::optional<std::string> message,
                                             const std::shared_ptr<AlertViewDelegate>& delegate,
                                             std::optional<std::string> cancelButtonTitle,
                                             std::vector<std::string> otherButtonTitles) {
  auto alert = makeView<AlertView>(Rect{0, 0, kWidth, 0});
  alert->title_ = std::move(title);
  alert->message_ = std::move(message);
  alert->delegate_ = delegate;
  // Cancel is added first and gets index 0, with the others from 1 on. This is the index order
  // only; a stacked layout still puts the cancel button at the bottom.
  if (cancelButtonTitle) alert->cancelIndex_ = alert->addButtonWithTitle(*cancelButtonTitle);
  for (auto& other : otherButtonTitles) alert->addButtonWithTitle(other);
  return alert;
}

void AlertView::initWithFrame(const Rect& frame) {
  View::initWithFrame(frame);
  setBackgroundColor(kPanelColour);
  layer()->setCornerRadius(7);
  setClipsToBounds(true);
}

void AlertView::setTitle(std::optional<std::string> title) {
  title_ = std::move(title);
  // A new text can change the height of the panel, so a visible alert is rebuilt and measured
  // again. Otherwise the text waits for show.
  if (isVisible()) buildContent();
}

void AlertView::setMessage(std::optional<std::string> message) {
  message_ = std::move(message);
  if (isVisible()) buildContent();
}

void AlertView::setMessageAlignment(TextAlignment alignment) {
  messageAlignment_ = alignment;
  // Alignment does not alter the measured height, so the existing label is changed in place; the
  // stored value serves labels built later.
  if (messageLabel_) messageLabel_->setTextAlignment(alignment);
}

int AlertView::addButtonWithTitle(const std::string& title) {
  buttonTitles_.push_back(title);
  if (isVisible()) buildContent();
  return int(buttonTitles_.size()) - 1;
}

std::string AlertView::buttonTitleAtIndex(int index) const {
  if (index < 0 || index >= int(buttonTitles_.size())) return {};
  return buttonTitles_[size_t(index)];
}

// An index without a title becomes -1, meaning no cancel button, so add the button first.
void AlertView::setCancelButtonIndex(int index) {
  cancelIndex_ = index >= 0 && index < int(buttonTitles_.size()) ? index : -1;
}

// With cancel at 0 this gives 1, and with cancel at 1 it gives 0. A lone cancel button gives -1.
int AlertView::firstOtherButtonIndex() const {
  for (int i = 0; i < int(buttonTitles_.size()); ++i) {
    if (i != cancelIndex_) return i;
  }
  return -1;
}

void AlertView::setAlertViewStyle(AlertViewStyle style) {
  style_ = style;
  // Choosing a style, even the same one again, replaces the fields, so text typed into the old
  // ones is no longer reachable through textFieldAtIndex.
  fields_.clear();
  auto makeField = [&](const char* placeholder, bool secure) {
    auto field = TextField::create({0, 0, kWidth - 2 * kPadding, kFieldHeight});
    field->setBorderStyle(TextBorderStyle::Line);
    field->setFont(Font::systemFont(13));
    field->setPlaceholder(placeholder ? std::optional<std::string>(placeholder) : std::nullopt);
    field->setSecureTextEntry(secure);
    // Each edit asks the delegate again whether the first other button may be pressed, for example
    // to wait for a long enough password.
    field->addTarget(this, &AlertView::updateFirstOtherButton, ControlEvent::EditingChanged);
    fields_.push_back(field);
  };
  switch (style) {
    case AlertViewStyle::Default:
      break;
    case AlertViewStyle::PlainTextInput:
      makeField(nullptr, false);
      break;
    case AlertViewStyle::SecureTextInput:
      makeField(nullptr, true);
      break;
    case AlertViewStyle::LoginAndPasswordInput:
      // The order sets the indices for textFieldAtIndex: 0 is the login name and 1 the password.
      makeField("登录", false);
      makeField("密码", true);
      break;
  }
  if (isVisible()) buildContent();
}

void AlertView::setAccessoryView(std::shared_ptr<View> accessory) {
  // The old view must leave the panel here, while the alert still has a pointer to it. This also
  // covers an alert that is not visible and so is not rebuilt.
  if (accessory_) accessory_->removeFromSuperview();
  accessory_ = std::move(accessory);
  if (isVisible()) buildContent();
}

std::shared_ptr<TextField> AlertView::textFieldAtIndex(int index) const {
  if (index < 0 || index >= int(fields_.size())) return nullptr;
  return fields_[size_t(index)];
}

std::vector<std::shared_ptr<AlertView>> AlertView::shownAlerts() { return stack().alerts; }

// Being on the stack is what counts, so an alert covered by a newer one is still visible in this
// sense. One that is fading out is not, although it stays on the stack until the fade ends.
bool AlertView::isVisible() const {
  auto& alerts = stack().alerts;
  return !dismissing_ &&
         std::any_of(alerts.begin(), alerts.end(), [this](auto& a) { return a.get() == this; });
}

// ---- Content ----

void AlertView::buildContent() {
  // Works on a copy, since each removal changes the list of subviews.
  for (auto& view : std::vector<std::shared_ptr<View>>(subviews())) view->removeFromSuperview();
  buttons_.clear();
  lines_.clear();
  titleLabel_.reset();
  messageLabel_.reset();
  if (title_) {
    titleLabel_ = Label::create();
    titleLabel_->setFont(Font::boldSystemFont(17));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setNumberOfLines(0);
    titleLabel_->setText(title_);
    addSubview(titleLabel_);
  }
  if (message_) {
    messageLabel_ = Label::create();
    messageLabel_->setFont(Font::systemFont(13));
    messageLabel_->setTextAlignment(messageAlignment_);
    messageLabel_->setNumberOfLines(0);
    messageLabel_->setText(message_);
    addSubview(messageLabel_);
  }
  for (auto& field : fields_) addSubview(field);
  if (accessory_) addSubview(accessory_);
  // The alert owns its buttons, so their handlers hold it weakly to avoid a cycle that would keep
  // it alive.
  auto weak = weakSelf();
  for (int i = 0; i < int(buttonTitles_.size()); ++i) {
    auto button = Button::create(ButtonType::System);
    button->setTitle(buttonTitles_[size_t(i)], ControlState::Normal);
    button->titleLabel()->setFont(i == cancelIndex_ ? Font::boldSystemFont(17)
                                                    : Font::systemFont(17));
    button->addTarget(
        this,
        [weak, i](Control&, const Event*) {
          if (auto self = weak.lock()) self->buttonTapped(i);
        },
        ControlEvent::TouchUpInside);
    buttons_.push_back(button);
    addSubview(button);
    // One line per button, at the same index, because layoutSubviews places both in pairs.
    auto line = View::create();
    line->setBackgroundColor(kLineColour);
    lines_.push_back(line);
    addSubview(line);
  }
  Size size = panelSize();
  setBounds({0, 0, size.width, size.height});
  setNeedsLayout();
  layoutIfNeeded();
}

// Must add up the same heights and gaps as layoutSubviews, or the buttons would not end at the
// bottom edge. Two fields take 12 + 2 * (30 + 8) - 8 = 80 points. Two buttons side by side take
// 44, three stacked ones 3 * 44 = 132.
Size AlertView::panelSize() const {
  double width = kWidth - 2 * kPadding;
  double y = kPadding;
  if (titleLabel_) y += std::ceil(titleLabel_->sizeThatFits({width, 0}).height);
  if (titleLabel_ && messageLabel_) y += 4;
  if (messageLabel_) y += std::ceil(messageLabel_->sizeThatFits({width, 0}).height);
  if (!fields_.empty()) y += 12 + double(fields_.size()) * (kFieldHeight + kFieldGap) - kFieldGap;
  if (accessory_) y += 12 + accessory_->frame().height();
  y += kPadding;
  bool sideBySide = buttons_.size() == 2 && !stacksButtons();
  double buttons = sideBySide ? kButtonHeight : kButtonHeight * double(buttons_.size());
  return {kWidth, y + buttons};
}

void AlertView::layoutSubviews() {
  double width = kWidth - 2 * kPadding;
  double y = kPadding;
  if (titleLabel_) {
    double h = std::ceil(titleLabel_->sizeThatFits({width, 0}).height);
    titleLabel_->setFrame({kPadding, y, width, h});
    y += h + (messageLabel_ ? 4 : 0);
  }
  if (messageLabel_) {
    double h = std::ceil(messageLabel_->sizeThatFits({width, 0}).height);
    messageLabel_->setFrame({kPadding, y, width, h});
    y += h;
  }
  if (!fields_.empty()) y += 12;
  for (auto& field : fields_) {
    field->setFrame({kPadding, y, width, kFieldHeight});
    y += kFieldHeight + kFieldGap;
  }
  // The loop adds a gap after every field; the one after the last is taken back, as in panelSize.
  if (!fields_.empty()) y -= kFieldGap;
  if (accessory_) {
    y += 12;
    // The accessory keeps its own height but is stretched to the width of the text.
    accessory_->setFrame({kPadding, y, width, accessory_->frame().height()});
    y += accessory_->frame().height();
  }
  y += kPadding;
  double hairline = Screen::main().hairline();
  if (buttons_.size() == 2 && !stacksButtons()) {
    // The first line runs across the top of both buttons, and the second stands upright between
    // them. Index 0 is on the left.
    for (int i = 0; i < 2; ++i) {
      buttons_[size_t(i)]->setFrame({kWidth / 2 * i, y, kWidth / 2, kButtonHeight});
      lines_[size_t(i)]->setFrame(i == 0 ? Rect(0, y, kWidth, hairline)
                                         : Rect(kWidth / 2, y, hairline, kButtonHeight));
    }
  } else {
    // Stacked, the cancel button last.
    std::vector<int> order;
    // With three buttons and cancel at 0, the order from top to bottom is 1, 2, 0. Only the places
    // change; handlers and delegate keep the original indices.
    for (int i = 0; i < int(buttons_.size()); ++i) {
      if (i != cancelIndex_) order.push_back(i);
    }
    // The index was checked against the titles, but buttons exist only once the content is built,
    // so it is checked again here.
    if (cancelIndex_ >= 0 && cancelIndex_ < int(buttons_.size())) order.push_back(cancelIndex_);
    for (int i : order) {
      buttons_[size_t(i)]->setFrame({0, y, kWidth, kButtonHeight});
      lines_[size_t(i)]->setFrame({0, y, kWidth, hairline});
      y += kButtonHeight;
    }
  }
  // In the middle of what the keyboard leaves free.
  Rect screen = Screen::main().bounds();
  // On a screen 568 points high with a keyboard frame of 216, the centre lies at (568 - 216) / 2 =
  // 176.
  double free = screen.height() - Keyboard::shared().frame().height();
  setCenter({screen.width() / 2, free / 2});
}

void AlertView::updateFirstOtherButton() {
  int first = firstOtherButtonIndex();
  auto d = delegate();
  // Before the content is built there are no buttons, so an edit made then has no effect here.
  if (first < 0 || first >= int(buttons_.size()) || !d) return;
  auto answer = d->alertViewShouldEnableFirstOtherButton(*this);
  // A delegate that gives no answer leaves the button enabled.
  buttons_[size_t(first)]->setEnabled(answer.value_or(true));
}

// ---- Showing and dismissing ----

void AlertView::show() {
  auto& alerts = stack();
  if (isVisible()) return;
  auto self = this->self();
  // The first alert creates the window and the dim backdrop; later ones share them, so the screen
  // does not darken further with each alert.
  if (!alerts.window) {
    alerts.window = OverlayWindow::create(kWindowLevelAlert);
    alerts.window->setPassesTouchesThrough(false);
    alerts.backdrop = View::create(alerts.window->bounds());
    alerts.backdrop->setBackgroundColor(Color::black().withAlpha(0.4));
    alerts.window->addSubview(alerts.backdrop);
  }
  // The alert beneath is only hidden and keeps its place and state; the end of the dismissal shows
  // it again.
  if (!alerts.alerts.empty()) alerts.alerts.back()->setHidden(true);
  alerts.alerts.push_back(self);
  dismissing_ = false;
  buildContent();
  alerts.backdrop->addSubview(self);
  alerts.window->setHidden(false);
  if (auto d = delegate()) d->willPresentAlertView(*this);
  // Asked after willPresentAlertView, so text the delegate puts into a field there already counts
  // for the button's first state.
  updateFirstOtherButton();
  setAlpha(0);
  View::animate(
      kFadeDuration, [self] { self->setAlpha(1); },
      [weak = weakSelf()](bool) {
        // The fade holds the alert only weakly in its completion, so one that has gone by then is
        // skipped.
        auto alert = weak.lock();
        if (!alert) return;
        alert->didAppear();
        if (auto d = alert->delegate()) d->didPresentAlertView(*alert);
      });
  if (!fields_.empty()) fields_.front()->becomeFirstResponder();
  layoutIfNeeded();
}

void AlertView::buttonTapped(int index) {
  // Keeps the alert alive through the callbacks, which may release the last outside pointer to it.
  auto keep = sharedFromThis();
  if (!isVisible()) return;
  didClickButton(index);
  if (auto d = delegate()) d->alertViewClickedButtonAtIndex(*this, index);
  // Does nothing if the delegate has already dismissed the alert from the click callback, so the
  // index it chose there is the one reported.
  dismissWithClickedButtonIndex(index, true);
}

void AlertView::dismissWithClickedButtonIndex(int index, bool animated) {
  if (!isVisible()) return;
  auto self = this->self();
  // From here isVisible is false, so taps and further dismissals are ignored during the callback
  // and the fade.
  dismissing_ = true;
  if (auto d = delegate()) d->alertViewWillDismissWithButtonIndex(*this, index);
  endEditing(true);
  // Runs directly when not animated, else when the fade ends, and holds the alert strongly until
  // then. It asks for the stack anew, since a change of sandbox during the fade may have emptied
  // it; that is why the window is tested before use.
  auto finish = [self, index] {
    auto& alerts = stack();
    self->removeFromSuperview();
    // Removes the alert wherever it stands, because one covered by a newer alert can be dismissed
    // too.
    std::erase(alerts.alerts, self);
    if (!alerts.alerts.empty()) {
      alerts.alerts.back()->setHidden(false);
    } else if (alerts.window) {
      // No alert left: the window goes until the next one.
      alerts.window->setHidden(true);
      alerts.window.reset();
      alerts.backdrop.reset();
    }
    self->dismissing_ = false;
    // The hook and the delegate come last, when the stack is up to date, so either may show
    // another alert from here.
    self->didDismiss(index);
    if (auto d = self->delegate()) d->alertViewDidDismissWithButtonIndex(*self, index);
  };
  if (!animated) return finish();
  View::animate(
      kFadeDuration, [self] { self->setAlpha(0); }, [finish](bool) { finish(); });
}

}  // namespace ui
