#pragma once
// Dictation as the screens with a microphone button start it: the record permission asked first
// (its answer brought to the main loop), the alert that leads to the system settings when it was
// refused, the recogniser's settings, and the text of a result piece.
//
//   voice_input::requestPermission([weak](bool granted) {
//     auto self = weak.lock();
//     if (!self) return;
//     if (!granted) return voice_input::showRefusedAlert();
//     voice_input::start(*self->recognizer());
//   });

#include <functional>
#include <string>

#include "platform/base/json_fwd.h"

namespace voice_input {

inline constexpr const char* kRefusedMessage =
    "请在“设置-隐私-麦克风”选项中允许Veltrano访问你的麦克风";

// Asks the audio session for the microphone; `answer` runs on the main loop (never without an
// audio session).
void requestPermission(std::function<void(bool granted)> answer);
// "取消" closes it; "确定" opens the system settings.
void showRefusedAlert();
// Plain dictation without punctuation, then listening; false when the package cannot listen.
template <typename Recognizer>
bool start(Recognizer& recognizer) {
  recognizer.setParameter("iat", "domain");
  recognizer.setParameter("plain", "result_type");
  recognizer.setParameter("0", "asr_ptt");
  return recognizer.start();
}
// The fragments of a result piece (the keys of its first entry) in their order.
std::string recognisedText(const base::Json& results);

}  // namespace voice_input
