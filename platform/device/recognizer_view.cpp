/*
 * A panel that owns a recogniser and is visible from a successful start until the session ends.
 * The recogniser reports to a Forwarder, which hides the panel when the session is over and passes
 * the callback on to the application's delegate. initWithFrame creates the label, the forwarder
 * and the recogniser, so it has to run before the calls that use them.
 */
#include "platform/device/recognizer_view.h"

#include "platform/device/services.h"
#include "platform/ui/font.h"
#include "platform/ui/label.h"

namespace device {

// Passes the recogniser's callbacks on to the application's delegate and hides the panel when the
// session ends.
class RecognizerView::Forwarder final : public SpeechRecognizerDelegate {
 public:
  explicit Forwarder(RecognizerView& view) : view_(view) {}
  std::weak_ptr<SpeechRecognizerDelegate> target;

  void onResults(const base::Json& results, bool isLast) override {
    // Hides before forwarding: a delegate that calls start() again from its callback then keeps
    // the panel visible.
    if (isLast) view_.finished();
    if (auto delegate = target.lock()) delegate->onResults(results, isLast);
  }
  void onError(const base::Error& error) override {
    view_.finished();
    if (auto delegate = target.lock()) delegate->onError(error);
  }

 private:
  // A plain reference, since the view owns the forwarder and a shared_ptr back would form a cycle.
  RecognizerView& view_;
};

std::shared_ptr<RecognizerView> RecognizerView::create(const ui::Point& center) {
  // The frame's origin is half a panel up and left: centre (160, 240) gives (32.5, 135).
  return ui::makeView<RecognizerView>(
      {center.x - kWidth / 2, center.y - kHeight / 2, kWidth, kHeight});
}

void RecognizerView::initWithFrame(const ui::Rect& frame) {
  ui::View::initWithFrame(frame);
  setHidden(true);
  setBackgroundColor(ui::Color::fromWhite(0.1, 0.85));
  layer()->setCornerRadius(8);
  prompt_ = ui::Label::create({0, kHeight - 50, kWidth, 30});
  prompt_->setText("请开始说话");
  prompt_->setFont(ui::Font::systemFont(16));
  prompt_->setTextColor(ui::Color::white());
  prompt_->setTextAlignment(ui::TextAlignment::Center);
  addSubview(prompt_);
  forwarder_ = std::make_shared<Forwarder>(*this);
  recognizer_ = Services::speech()->createRecognizer();
  recognizer_->setDelegate(forwarder_);
}

void RecognizerView::setDelegate(std::weak_ptr<SpeechRecognizerDelegate> delegate) {
  forwarder_->target = std::move(delegate);
}

void RecognizerView::setParameter(const std::string& value, const std::string& key) {
  recognizer_->setParameter(value, key);
}

bool RecognizerView::start() {
  if (!recognizer_->start()) return false;
  setHidden(false);
  if (auto parent = superview()) parent->bringSubviewToFront(this);
  return true;
}

void RecognizerView::cancel() {
  recognizer_->cancel();
  // Hides at once instead of relying on a callback after the cancel.
  finished();
}

bool RecognizerView::isListening() const { return recognizer_->isListening(); }

void RecognizerView::finished() { setHidden(true); }

}  // namespace device
