#include "platform/ui/progress_alert_view.h"

#include <algorithm>
#include <utility>

#include "platform/ui/label.h"

namespace ui {
namespace {

constexpr double kLabelHeight = 16;
constexpr double kTrackHeight = 4;
constexpr double kTrackGap = 8;

}  // namespace

QV_REGISTER_CLASS(ProgressAlertView)

std::shared_ptr<ProgressAlertView> ProgressAlertView::create(std::optional<std::string> title,
                                                             std::optional<std::string> message,
                                                             const std::string& progressText) {
  auto alert = makeView<ProgressAlertView>(Rect{0, 0, kWidth, 0});
  alert->setTitle(std::move(title));
  alert->setMessage(std::move(message));
  alert->label_->setText(progressText);
  return alert;
}

void ProgressAlertView::initWithFrame(const Rect& frame) {
  AlertView::initWithFrame(frame);
  panel_ = View::create({0, 0, frame.width(), kLabelHeight + kTrackGap + kTrackHeight});
  label_ = Label::create();
  label_->setFont(Font::systemFont(13));
  label_->setTextAlignment(TextAlignment::Center);
  panel_->addSubview(label_);
  track_ = View::create();
  track_->setBackgroundColor(Color::fromRGB(219, 219, 223));
  track_->layer()->setCornerRadius(kTrackHeight / 2);
  track_->setClipsToBounds(true);
  fill_ = View::create();
  fill_->setBackgroundColor(Color::fromRGB(0, 122, 255));
  track_->addSubview(fill_);
  panel_->addSubview(track_);
  setAccessoryView(panel_);
}

void ProgressAlertView::setProgress(double fraction, const std::string& text) {
  progress_ = std::clamp(fraction, 0.0, 1.0);
  label_->setText(text);
  // At once: the bar moves between layout passes too.
  fill_->setFrame({0, 0, track_->bounds().width() * progress_, kTrackHeight});
}

std::string ProgressAlertView::progressText() const { return label_->text().value_or(""); }

void ProgressAlertView::setAppearedHandler(std::function<void()> handler) {
  appearedHandler_ = std::move(handler);
  if (appeared_) didAppear();
}

void ProgressAlertView::didAppear() {
  appeared_ = true;
  if (auto handler = std::exchange(appearedHandler_, nullptr)) handler();
}

void ProgressAlertView::finishWithMessage(const std::string& message) {
  if (finishing_) return;
  finishing_ = true;
  auto self = this->self();
  View::animate(
      kChangeDuration,
      [self, message] {
        self->setAccessoryView(nullptr);
        self->setTitle(std::string());
        self->setMessage(message);
      },
      [self](bool) { self->dismissWithClickedButtonIndex(0, true); });
}

void ProgressAlertView::layoutSubviews() {
  AlertView::layoutSubviews();
  double width = panel_->bounds().width();
  label_->setFrame({0, 0, width, kLabelHeight});
  track_->setFrame({0, kLabelHeight + kTrackGap, width, kTrackHeight});
  fill_->setFrame({0, 0, width * progress_, kTrackHeight});
}

}  // namespace ui
