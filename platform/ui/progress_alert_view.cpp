/*
 * Extends AlertView with per-button handlers and with ready-made forms: an action sheet, a spinner
 * and a progress bar. The factories start from a plain alert and hang any extra views on it as its
 * accessory view, which layoutSubviews then arranges. Clicks reach their handler through a list
 * indexed like the buttons. One shared slot remembers the alert last shown, so that show can
 * dismiss it before the next; finishWithMessage closes an alert with a final text and a delayed
 * dismissal.
 */
#include "platform/ui/progress_alert_view.h"

#include <algorithm>
#include <utility>

#include "platform/base/timer.h"
#include "platform/ui/activity_indicator_view.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"

namespace ui {
namespace {

constexpr double kLabelHeight = 16;
constexpr double kTrackHeight = 4;
constexpr double kTrackGap = 8;

// The ready-made alert on screen, which the next one shown replaces.
std::weak_ptr<ProgressAlertView>& shownReadyAlert() {
  static std::weak_ptr<ProgressAlertView> shown;
  return shown;
}

}  // namespace

QV_REGISTER_CLASS(ProgressAlertView)

std::shared_ptr<ProgressAlertView> ProgressAlertView::create(std::optional<std::string> title,
                                                             std::optional<std::string> message,
                                                             const std::string& progressText) {
  auto alert = ProgressAlertView::alert(std::move(title), std::move(message));
  alert->form_ = Form::Progress;
  // Label, gap and track stack to 16 + 8 + 4 = 28.
  alert->panel_ = View::create({0, 0, kWidth, kLabelHeight + kTrackGap + kTrackHeight});
  alert->label_ = Label::create();
  alert->label_->setFont(Font::systemFont(13));
  alert->label_->setTextAlignment(TextAlignment::Center);
  alert->label_->setText(progressText);
  alert->panel_->addSubview(alert->label_);
  alert->track_ = View::create();
  alert->track_->setBackgroundColor(Color::fromRGB(219, 219, 223));
  // Half the track's height rounds its ends fully, and the clipping below cuts the fill to the
  // same shape.
  alert->track_->layer()->setCornerRadius(kTrackHeight / 2);
  alert->track_->setClipsToBounds(true);
  alert->fill_ = View::create();
  alert->fill_->setBackgroundColor(Color::fromRGB(0, 122, 255));
  alert->track_->addSubview(alert->fill_);
  alert->panel_->addSubview(alert->track_);
  alert->setAccessoryView(alert->panel_);
  return alert;
}

std::shared_ptr<ProgressAlertView> ProgressAlertView::alert(std::optional<std::string> title,
                                                            std::optional<std::string> message) {
  auto alert = makeView<ProgressAlertView>(Rect{0, 0, kWidth, 0});
  alert->setTitle(std::move(title));
  alert->setMessage(std::move(message));
  return alert;
}

std::shared_ptr<ProgressAlertView> ProgressAlertView::actionSheet(
    std::optional<std::string> title) {
  auto sheet = alert(std::move(title), std::nullopt);
  sheet->form_ = Form::ActionSheet;
  return sheet;
}

std::shared_ptr<ProgressAlertView> ProgressAlertView::waiting(const std::string& buttonTitle,
                                                              Handler handler) {
  auto alert = ProgressAlertView::alert(std::nullopt, std::nullopt);
  alert->form_ = Form::Waiting;
  alert->spinner_ = ActivityIndicatorView::create(ActivityIndicatorStyle::Gray);
  alert->spinner_->startAnimating();
  auto holder = View::create({0, 0, kWidth, kSpinnerHeight});
  holder->addSubview(alert->spinner_);
  alert->setAccessoryView(holder);
  alert->addButton(buttonTitle, std::move(handler));
  return alert;
}

void ProgressAlertView::initWithFrame(const Rect& frame) { AlertView::initWithFrame(frame); }

int ProgressAlertView::addButton(const std::string& title, Handler handler) {
  // Stored in step with the buttons, so that both share an index. This holds only while buttons
  // are added through this method: one added directly by addButtonWithTitle has no entry here and
  // shifts the handlers of later ones.
  handlers_.push_back(std::move(handler));
  return addButtonWithTitle(title);
}

int ProgressAlertView::addCancelButton(const std::string& title, Handler handler) {
  const int index = addButton(title, std::move(handler));
  setCancelButtonIndex(index);
  return index;
}

void ProgressAlertView::didClickButton(int buttonIndex) {
  if (buttonIndex < 0 || buttonIndex >= int(handlers_.size())) return;
  // The handler is copied out first, so it survives if it adds buttons and the list reallocates
  // during the call.
  if (auto handler = handlers_[size_t(buttonIndex)]) handler(*this);
}

void ProgressAlertView::setProgress(double fraction, const std::string& text) {
  // Only the progress form has a label; the others ignore the call.
  if (!label_) return;
  // Kept as well as drawn, so layoutSubviews can restore the bar when the track's width changes. A
  // fraction of 1.3 is held as 1; 0.25 on a track 200 wide fills 50.
  progress_ = std::clamp(fraction, 0.0, 1.0);
  label_->setText(text);
  // At once: the bar moves between layout passes too.
  fill_->setFrame({0, 0, track_->bounds().width() * progress_, kTrackHeight});
}

std::string ProgressAlertView::progressText() const {
  return label_ ? label_->text().value_or("") : std::string();
}

void ProgressAlertView::setAppearedHandler(std::function<void()> handler) {
  appearedHandler_ = std::move(handler);
  // An alert that has already appeared runs the handler now, as no later appearance would do so.
  if (appeared_) didAppear();
}

void ProgressAlertView::didAppear() {
  appeared_ = true;
  // Taken out of the field before the call, so it runs once and can set another handler from
  // inside.
  if (auto handler = std::exchange(appearedHandler_, nullptr)) handler();
}

void ProgressAlertView::didDismiss(int buttonIndex) {
  // Cleared only if it still names this alert, since a replacement may already be in the slot.
  if (shownReadyAlert().lock().get() == this) shownReadyAlert().reset();
  if (auto handler = std::exchange(dismissedHandler_, nullptr)) handler(buttonIndex);
}

void ProgressAlertView::show() {
  auto self = this->self();
  // Showing the same alert again must not dismiss it, hence the comparison with self.
  if (auto shown = shownReadyAlert().lock(); shown && shown != self) shown->dismiss(false);
  shownReadyAlert() = self;
  AlertView::show();
}

void ProgressAlertView::finishWithMessage(const std::string& message, double hold,
                                          std::function<void()> dismissing) {
  // A second call is ignored along with its message and callback.
  if (finishing_) return;
  finishing_ = true;
  auto self = this->self();
  // The closures hold self strongly, so the alert lives through the change, the hold and the
  // dismissal. The hold starts when the animation completes, and dismissing is called right after
  // dismiss(true) returns.
  View::animate(
      kChangeDuration,
      [self, message] {
        // panel_, label_ and fill_ stay referenced by the alert, so a late setProgress still has
        // views to work on, though they are no longer shown.
        self->setAccessoryView(nullptr);
        self->setTitle(std::string());
        self->setMessage(message);
      },
      [self, hold, dismissing = std::move(dismissing)](bool) {
        base::performAfterDelay(self, hold, [self, dismissing] {
          self->dismiss(true);
          if (dismissing) dismissing();
        });
      });
}

void ProgressAlertView::layoutSubviews() {
  // The base layout goes first because the positions below are taken from the bounds it leaves.
  AlertView::layoutSubviews();
  if (form_ == Form::ActionSheet) {
    const Rect screen = Screen::main().bounds();
    // Subtracting half the height turns the wanted bottom edge, kSheetMargin above the screen's,
    // into a centre.
    setCenter({screen.width() / 2, screen.height() - kSheetMargin - bounds().height() / 2});
  }
  if (spinner_) {
    // The alert keeps no member for the holder, so the spinner may be without a superview once
    // finishWithMessage has removed the accessory view.
    const Rect holder = spinner_->superview() ? spinner_->superview()->bounds() : Rect{};
    spinner_->setCenter({holder.width() / 2, holder.height() / 2});
  }
  if (!panel_) return;
  double width = panel_->bounds().width();
  label_->setFrame({0, 0, width, kLabelHeight});
  track_->setFrame({0, kLabelHeight + kTrackGap, width, kTrackHeight});
  fill_->setFrame({0, 0, width * progress_, kTrackHeight});
}

}  // namespace ui
