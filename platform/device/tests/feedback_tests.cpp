/*
 * Drives the feedback service through posting, fetching replies, voice recording and injected
 * failures. Results of post() and get() reach the delegate when the main loop is drained, so the
 * tests drain before they check the log or the conversation. Recording and playback follow the
 * clock that qvtest::advance moves. Support replies and failures are injected through
 * device::StandIns::feedback().
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/device/feedback.h"
#include "platform/device/services.h"
#include "platform/device/standin/feedback_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "tests/support/base/test_environment.h"

namespace {

// Logs one word per callback, so a single vector comparison checks the outcome, order and number
// of calls.
struct Delegate : device::FeedbackDataDelegate {
  std::vector<std::string> log;
  void getFinishedWithError(const std::optional<base::Error>& error) override {
    log.push_back(error ? "get failed" : "get");
  }
  void postFinishedWithError(const std::optional<base::Error>& error) override {
    log.push_back(error ? "post failed" : "post");
  }
};

class FeedbackTest : public ::testing::Test {
 protected:
  // Both members are initialised when the fixture is constructed, before SetUp runs, so the
  // delegate already exists here.
  void SetUp() override { feedback->setDataDelegate(delegate); }
  std::shared_ptr<device::Feedback> feedback = device::Services::feedback();
  std::shared_ptr<Delegate> delegate = std::make_shared<Delegate>();
};

TEST_F(FeedbackTest, PostedTextStaysInTheConversationAndRepliesComeWithTheFetch) {
  feedback->post({{"type", "user_reply"},
                  {"content", "能否增加导出功能"},
                  {"datetime", "2026-01-01 10:00:00"}});
  device::StandIns::feedback().addSupportReply("已记录，谢谢");
  // Nothing is called back from within post() itself.
  EXPECT_TRUE(delegate->log.empty());
  qvtest::drainMainLoop();
  EXPECT_EQ(feedback->topicAndReplies().size(), 1u) << "the reply waits for a fetch";
  feedback->get();
  qvtest::drainMainLoop();
  EXPECT_EQ(delegate->log, (std::vector<std::string>{"post", "get"}));
  auto conversation = feedback->topicAndReplies();
  ASSERT_EQ(conversation.size(), 2u);
  EXPECT_EQ(conversation[0]["content"], "能否增加导出功能");
  EXPECT_EQ(conversation[1]["type"], "dev_reply");
  // The reply gets a time in the same form as the posted one: "2026-01-01 10:00:00" has 19
  // characters.
  EXPECT_EQ(conversation[1]["datetime"].get<std::string>().size(), 19u);
}

TEST_F(FeedbackTest, VoiceMessageCarriesTheRecordingLengthFromTheClock) {
  auto& recorder = feedback->recorder();
  recorder.startRecord();
  qvtest::advance(4.4);
  recorder.stopRecord();
  EXPECT_NEAR(recorder.duration(), 4.4, 1e-5);
  // No content is given: post() attaches the recording that was just stopped.
  feedback->post({{"type", "user_reply"}, {"datetime", "2026-01-01 10:00:00"}});
  qvtest::drainMainLoop();
  auto message = feedback->topicAndReplies().at(0);
  // The message holds whole seconds, so the 4.4 recorded become 4.
  EXPECT_EQ(message["audio_length"], 4);
  ASSERT_TRUE(message.contains("audio"));

  recorder.playRecordWithReplyId(message["reply_id"]);
  EXPECT_TRUE(recorder.isPlaying());
  // Playback ends by itself once the clock has moved by the message's length; nothing calls stop.
  qvtest::advance(4);
  EXPECT_FALSE(recorder.isPlaying());
}

TEST_F(FeedbackTest, CancelledRecordingIsNotSent) {
  auto& recorder = feedback->recorder();
  recorder.startRecord();
  qvtest::advance(2);
  recorder.cancelRecord();
  feedback->post({{"type", "user_reply"}});
  qvtest::drainMainLoop();
  // With the recording cancelled and no content there is nothing to send, so the post fails and
  // leaves no message behind.
  EXPECT_EQ(delegate->log, std::vector<std::string>{"post failed"});
  EXPECT_TRUE(feedback->topicAndReplies().empty());
}

TEST_F(FeedbackTest, HookedFailuresReachTheDelegateOnce) {
  auto& hook = device::StandIns::feedback();
  // Each hook fails one call and is then used up: post "a" and the fetch fail, while post "b" goes
  // through and is the one message kept.
  hook.failNextPost(base::Error(device::kFeedbackErrorDomain, device::kFeedbackErrorNetwork));
  hook.failNextFetch(base::Error(device::kFeedbackErrorDomain, device::kFeedbackErrorNetwork));
  feedback->post({{"content", "a"}});
  feedback->get();
  feedback->post({{"content", "b"}});
  qvtest::drainMainLoop();
  EXPECT_EQ(delegate->log, (std::vector<std::string>{"post failed", "get failed", "post"}));
  EXPECT_EQ(feedback->topicAndReplies().size(), 1u);
}

TEST_F(FeedbackTest, UserInformationMergesAndSetupIsRecorded) {
  feedback->setAppkey("a38e38d16bee3ed78c07db07", true);
  feedback->updateUserInfo({{"contact", {{"plain", "13800138000"}}}});
  auto& hook = device::StandIns::feedback();
  // Reflects the second argument of setAppkey above.
  EXPECT_TRUE(hook.audioEnabled());
  EXPECT_EQ(hook.userInfo()["contact"]["plain"], "13800138000");
}

}  // namespace
