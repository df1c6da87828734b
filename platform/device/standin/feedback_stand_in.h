#pragma once
// The Linux feedback package: the conversation is a file of the device (<sandbox>/Device/
// Feedback.json), so posted messages stay across launches. Hooks queue the support staff's replies
// (they arrive with the next fetch) and make posts or fetches fail. The recorder measures on the
// clock: a recording lasts from start to stop, playback ends after the message's length.

#include <deque>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/feedback.h"

namespace device {

class FeedbackStandIn final : public Feedback, private FeedbackRecorder {
 public:
  FeedbackStandIn();
  ~FeedbackStandIn() override;

  // Feedback
  void setAppkey(const std::string& appKey, bool enableAudio) override;
  void setDataDelegate(std::weak_ptr<FeedbackDataDelegate> delegate) override;
  base::Json topicAndReplies() const override;
  void get() override;
  void post(const base::Json& record) override;
  void updateUserInfo(const base::Json& info) override;
  FeedbackRecorder& recorder() override { return *this; }

  // ---- Hooks ----
  static std::string conversationPath();
  // A reply of the support staff, delivered by the next fetch.
  void addSupportReply(const std::string& text);
  // The next post or fetch fails with `error`.
  void failNextPost(base::Error error) { postFailure_ = std::move(error); }
  void failNextFetch(base::Error error) { fetchFailure_ = std::move(error); }

  std::string appKey() const { return appKey_; }
  bool audioEnabled() const { return audioEnabled_; }
  const base::Json& userInfo() const { return userInfo_; }
  bool isRecording() const { return recording_; }
  // The reply id being played, if any.
  std::optional<std::string> playing() const { return playing_; }

 private:
  // FeedbackRecorder
  void startRecord() override;
  void stopRecord() override;
  void cancelRecord() override;
  double duration() const override { return duration_; }
  bool isPlaying() const override { return playing_.has_value(); }
  void playRecordWithReplyId(const std::string& replyId) override;
  void stopPlay() override;

  void save(const base::Json& conversation) const;
  void answer(bool post, std::optional<base::Error> error);

  std::string appKey_;
  bool audioEnabled_ = false;
  std::weak_ptr<FeedbackDataDelegate> delegate_;
  base::Json userInfo_ = base::Json::object();
  std::deque<std::string> pendingReplies_;
  std::optional<base::Error> postFailure_;
  std::optional<base::Error> fetchFailure_;
  bool recording_ = false;
  double recordingStart_ = 0;
  double duration_ = 0;
  bool hasRecording_ = false;
  std::optional<std::string> playing_;
  unsigned nextReply_ = 1;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace device
