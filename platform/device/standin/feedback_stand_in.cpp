/*
 * Simulates a feedback conversation kept in a JSON file, with a voice recorder that measures time
 * but captures no sound. Fetches and posts load the conversation, append to it and save it before
 * the delegate hears of the result through the main loop. A failure set by a hook is used up by
 * the next matching call, which then leaves the file alone. A voice message needs startRecord and
 * stopRecord before post.
 */
#include "platform/device/standin/feedback_stand_in.h"

#include <cmath>
#include <ctime>
#include <fstream>

#include "platform/base/clock.h"
#include "platform/base/run_loop.h"
#include "platform/base/timer.h"
#include "platform/device/resources.h"

namespace device {
namespace {

const char* const kPlaybackEnd = "playbackEnd";

// "yyyy-MM-dd HH:mm:ss" in China's time (UTC+8, no daylight saving), as the package's server
// writes.
std::string chinaTime(double seconds) {
  // Shifting by eight hours and formatting as UTC keeps the result independent of the machine's
  // time zone: 0 seconds gives 1970-01-01 08:00:00.
  std::time_t shifted = static_cast<std::time_t>(seconds) + 8 * 3600;
  std::tm parts{};
  gmtime_r(&shifted, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
  return text;
}

}  // namespace

FeedbackStandIn::FeedbackStandIn() = default;

// Answers still queued on the main loop share the flag and return once it is false. The delayed
// end of playback captures `this` without such a check, so it is cancelled here.
FeedbackStandIn::~FeedbackStandIn() {
  *alive_ = false;
  base::cancelPreviousPerformRequests(this);
}

std::string FeedbackStandIn::conversationPath() { return deviceDataDirectory() + "/Feedback.json"; }

void FeedbackStandIn::setAppkey(const std::string& appKey, bool enableAudio) {
  appKey_ = appKey;
  audioEnabled_ = enableAudio;
}

void FeedbackStandIn::setDataDelegate(std::weak_ptr<FeedbackDataDelegate> delegate) {
  delegate_ = std::move(delegate);
}

base::Json FeedbackStandIn::topicAndReplies() const {
  std::ifstream in(conversationPath());
  // A missing or malformed file parses to a discarded value, so both read as an empty
  // conversation.
  auto conversation = base::Json::parse(in, nullptr, /*allow_exceptions=*/false);
  return conversation.is_array() ? conversation : base::Json::array();
}

void FeedbackStandIn::save(const base::Json& conversation) const {
  std::string temporary = conversationPath() + ".tmp";
  // The temporary stream closes at the end of this statement, so the text is written out before
  // the rename puts it in place of the old file.
  std::ofstream(temporary) << conversation.dump(2);
  std::rename(temporary.c_str(), conversationPath().c_str());
}

void FeedbackStandIn::answer(bool post, std::optional<base::Error> error) {
  base::RunLoop::main().post([this, alive = alive_, post, error] {
    if (!*alive) return;
    // The delegate is looked up when the task runs, so one replaced or released in the meantime
    // gets no call.
    auto delegate = delegate_.lock();
    if (!delegate) return;
    if (post) {
      delegate->postFinishedWithError(error);
    } else {
      delegate->getFinishedWithError(error);
    }
  });
}

void FeedbackStandIn::get() {
  // Queued support replies survive a failed fetch and arrive with the next one that succeeds.
  if (fetchFailure_) {
    answer(false, std::exchange(fetchFailure_, std::nullopt));
    return;
  }
  base::Json conversation = topicAndReplies();
  while (!pendingReplies_.empty()) {
    conversation.push_back({{"type", "dev_reply"},
                            {"content", pendingReplies_.front()},
                            {"datetime", chinaTime(base::now())},
                            {"reply_id", "reply-" + std::to_string(nextReply_++)}});
    pendingReplies_.pop_front();
  }
  save(conversation);
  answer(false, std::nullopt);
}

void FeedbackStandIn::post(const base::Json& record) {
  if (postFailure_) {
    answer(true, std::exchange(postFailure_, std::nullopt));
    return;
  }
  base::Json message = record;
  message["reply_id"] = "reply-" + std::to_string(nextReply_++);
  // A record without content is a voice message and takes the finished recording.
  if (!record.contains("content")) {
    if (!hasRecording_) {
      answer(true, base::Error("UMFeedbackErrorDomain", -2, "没有录音"));
      return;
    }
    message["audio"] = "recording-" + message["reply_id"].get<std::string>();
    // Whole seconds, rounded: a recording from 100.0 to 102.6 is posted with length 3.
    message["audio_length"] = static_cast<long>(std::lround(duration_));
    // A recording can be posted once; the next voice message needs a new one.
    hasRecording_ = false;
  }
  base::Json conversation = topicAndReplies();
  conversation.push_back(message);
  save(conversation);
  answer(true, std::nullopt);
}

void FeedbackStandIn::updateUserInfo(const base::Json& info) {
  // Merges by key: given keys replace their old values, the others stay.
  for (const auto& [key, value] : info.items()) userInfo_[key] = value;
}

void FeedbackStandIn::addSupportReply(const std::string& text) { pendingReplies_.push_back(text); }

void FeedbackStandIn::startRecord() {
  recording_ = true;
  recordingStart_ = base::now();
}

void FeedbackStandIn::stopRecord() {
  // Stopping without a start keeps the previous recording and its duration.
  if (!recording_) return;
  recording_ = false;
  duration_ = base::now() - recordingStart_;
  hasRecording_ = true;
}

// Also drops a recording that was stopped but not yet posted.
void FeedbackStandIn::cancelRecord() {
  recording_ = false;
  hasRecording_ = false;
}

void FeedbackStandIn::playRecordWithReplyId(const std::string& replyId) {
  // Stays 0 for an unknown id or a message without audio, so the end is then due without delay.
  double length = 0;
  for (const auto& message : topicAndReplies()) {
    if (message.value("reply_id", "") == replyId) length = message.value("audio_length", 0.0);
  }
  playing_ = replyId;
  // Without this, the end of an earlier playback would clear `playing_` in the middle of the new
  // one.
  base::cancelPreviousPerformRequests(this, kPlaybackEnd);
  base::performAfterDelay(
      this, length, [this] { playing_.reset(); }, kPlaybackEnd);
}

void FeedbackStandIn::stopPlay() {
  base::cancelPreviousPerformRequests(this, kPlaybackEnd);
  playing_.reset();
}

}  // namespace device
