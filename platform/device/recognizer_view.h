#pragma once
// The speech package's recognition view: a panel that shows while it listens and hands the
// recognised text to its delegate, hiding itself after the last piece or an error. It listens
// through the speech service (device::Services::speech()); the text comes from the stand-in's hook
// in tests and the simulator.

#include <memory>
#include <string>

#include "platform/device/speech.h"
#include "platform/ui/view.h"

namespace ui {
class Label;
}

namespace device {

class RecognizerView : public ui::View {
  QV_CLASS(RecognizerView, ui::View)

 public:
  static constexpr double kWidth = 255;
  static constexpr double kHeight = 210;
  // A hidden panel centred on `center`.
  static std::shared_ptr<RecognizerView> create(const ui::Point& center);

  void initWithFrame(const ui::Rect& frame) override;
  // Held weakly.
  void setDelegate(std::weak_ptr<SpeechRecognizerDelegate> delegate);
  void setParameter(const std::string& value, const std::string& key);
  // Shows the panel and listens; false (and stays hidden) when the package cannot listen.
  bool start();
  void cancel();
  bool isListening() const;

 private:
  class Forwarder;
  void finished();

  std::shared_ptr<SpeechRecognizer> recognizer_;
  std::shared_ptr<Forwarder> forwarder_;
  std::shared_ptr<ui::Label> prompt_;
};

}  // namespace device
