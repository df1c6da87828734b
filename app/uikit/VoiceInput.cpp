/*
 * Asks for the microphone, leads a refused user to the system settings and joins a recogniser's
 * fragments into text. The permission answer passes through the main queue before the caller hears
 * it, so `answer` may touch views.
 */
#include "app/uikit/VoiceInput.h"

#include <memory>

#include "platform/base/dispatch_queue.h"
#include "platform/base/value.h"
#include "platform/device/application.h"
#include "platform/device/audio_session.h"
#include "platform/device/services.h"
#include "platform/ui/alert_view.h"

namespace voice_input {

namespace {

class SettingsOpener : public ui::AlertViewDelegate {
 public:
  void alertViewClickedButtonAtIndex(ui::AlertView&, int buttonIndex) override {
    // The cancel title has index 0 and "确定", the first of the other titles, index 1.
    if (buttonIndex != 1) return;
    if (auto application = device::Services::application()) application->openURL("prefs:root");
  }
};

}  // namespace

void requestPermission(std::function<void(bool granted)> answer) {
  auto session = device::Services::audioSession();
  if (!session) return;
  session->requestRecordPermission([answer = std::move(answer)](bool granted) {
    base::dispatchMain([answer, granted] { answer(granted); });
  });
}

void showRefusedAlert() {
  // The alert holds its delegate weakly; one opener serves every alert.
  static const auto opener = std::make_shared<SettingsOpener>();
  ui::AlertView::create(std::nullopt, kRefusedMessage, opener, "取消", {"确定"})->show();
}

std::string recognisedText(const base::Json& results) {
  std::string heard;
  if (results.is_array() && !results.empty() && results[0].is_object()) {
    // The keys hold the text and the values are ignored; a first entry that is no object leaves
    // the string empty.
    for (const auto& [fragment, confidence] : results[0].items()) heard += fragment;
  }
  return heard;
}

}  // namespace voice_input
