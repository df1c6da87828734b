#pragma once
// The user-feedback package: a conversation with the support staff kept by the package, text and
// voice messages posted to it, replies fetched from it, and its recorder for voice messages.
// Callbacks run on the main loop.

#include <memory>
#include <optional>
#include <string>

#include "platform/base/error.h"
#include "platform/base/json_fwd.h"

namespace device {

// The package's failures (a post or fetch that did not reach the service).
inline constexpr const char* kFeedbackErrorDomain = "UMFeedbackErrorDomain";
inline constexpr long kFeedbackErrorNetwork = -1;

class FeedbackDataDelegate {
 public:
  virtual ~FeedbackDataDelegate() = default;
  virtual void getFinishedWithError(const std::optional<base::Error>& /*error*/) {}
  virtual void postFinishedWithError(const std::optional<base::Error>& /*error*/) {}
};

class FeedbackRecorder {
 public:
  virtual ~FeedbackRecorder() = default;
  virtual void startRecord() = 0;
  // Keeps the recording for the next post of a record without "content".
  virtual void stopRecord() = 0;
  virtual void cancelRecord() = 0;
  // Seconds of the recording just stopped.
  virtual double duration() const = 0;
  virtual bool isPlaying() const = 0;
  // Plays the voice message with this "reply_id" until its end or stopPlay.
  virtual void playRecordWithReplyId(const std::string& replyId) = 0;
  virtual void stopPlay() = 0;
};

class Feedback {
 public:
  virtual ~Feedback() = default;
  virtual void setAppkey(const std::string& appKey, bool enableAudio) = 0;
  // Held weakly.
  virtual void setDataDelegate(std::weak_ptr<FeedbackDataDelegate> delegate) = 0;
  // The conversation as the package holds it, oldest first: an array of message records
  // ("type" "user_reply" or "dev_reply", "content", "datetime", voice messages with "audio",
  // "audio_length" and "reply_id"). May be read on any thread.
  virtual base::Json topicAndReplies() const = 0;
  // Fetches new replies; getFinishedWithError follows.
  virtual void get() = 0;
  // Posts a message record; one without "content" is a voice message with the recording just
  // stopped. postFinishedWithError follows.
  virtual void post(const base::Json& record) = 0;
  virtual void updateUserInfo(const base::Json& info) = 0;
  virtual FeedbackRecorder& recorder() = 0;
};

}  // namespace device
