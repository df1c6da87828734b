#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/device/services.h"
#include "platform/device/speech.h"
#include "platform/device/standin/speech_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "tests/support/base/test_environment.h"

namespace {

// Turns each callback into one log line, so pieces, the mark on the last one and errors are
// checked as a single ordered list.
struct Listener : device::SpeechRecognizerDelegate {
  std::vector<std::string> log;
  void onResults(const base::Json& results, bool isLast) override {
    std::string text;
    if (!results.empty()) {
      for (const auto& [fragment, confidence] : results[0].items()) text += fragment;
    }
    log.push_back(text + (isLast ? " (last)" : ""));
  }
  void onError(const base::Error& error) override {
    log.push_back("error " + std::to_string(error.code));
  }
};

TEST(Speech, HeardTextArrivesInPiecesWithTheLastMarked) {
  auto speech = device::Services::speech();
  speech->createUtility("appid=5a3c9e1f,timeout=2000");
  auto recognizer = speech->createRecognizer();
  auto listener = std::make_shared<Listener>();
  recognizer->setDelegate(listener);
  recognizer->setParameter("iat", "domain");
  recognizer->setParameter("plain", "result_type");
  ASSERT_TRUE(recognizer->start());

  auto& hook = device::StandIns::speech();
  EXPECT_EQ(hook.lastParameters().at("domain"), "iat");
  EXPECT_TRUE(hook.speak({"车况良好", "无事故"}));
  // The session is over as soon as the words are spoken, before the delegate has heard them.
  EXPECT_FALSE(recognizer->isListening());
  qvtest::drainMainLoop();
  EXPECT_EQ(listener->log, (std::vector<std::string>{"车况良好", "无事故 (last)"}));
  EXPECT_FALSE(hook.speak({"nobody listens"}));
}

TEST(Speech, RecognizerNeedsThePackageSetUp) {
  auto recognizer = device::Services::speech()->createRecognizer();
  EXPECT_FALSE(recognizer->start());
}

TEST(Speech, FailureAndCancelEndTheSession) {
  auto speech = device::Services::speech();
  speech->createUtility("appid=1,timeout=2000");
  auto first = speech->createRecognizer();
  auto second = speech->createRecognizer();
  auto listener = std::make_shared<Listener>();
  first->setDelegate(listener);
  second->setDelegate(listener);
  first->start();
  // One recognizer listens at a time, so this start takes the microphone from the first.
  second->start();
  EXPECT_FALSE(first->isListening()) << "one microphone";
  EXPECT_TRUE(device::StandIns::speech().fail(base::Error("SpeechErrorDomain", 10118)));
  qvtest::drainMainLoop();
  // Both recognizers share the listener, so the single line also shows that the first one lost its
  // session without reporting an error.
  EXPECT_EQ(listener->log, std::vector<std::string>{"error 10118"});
  second->start();
  second->cancel();
  EXPECT_FALSE(device::StandIns::speech().isListening());
}

}  // namespace
