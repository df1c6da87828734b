/*
 * Simulates speech recognition with recognisers that the caller owns and the package tracks
 * through weak pointers. After createUtility has supplied a configuration, start() marks a
 * recogniser as listening; speak() and fail() look that recogniser up, end its session and post
 * the results or the error to its delegate on the main loop. At most one recogniser listens at a
 * time, because start() stops the previous one.
 */
#include "platform/device/standin/speech_stand_in.h"

#include <nlohmann/json.hpp>

#include "platform/base/run_loop.h"

namespace device {

class SpeechStandIn::RecognizerStandIn final
    : public SpeechRecognizer,
      public std::enable_shared_from_this<RecognizerStandIn> {
 public:
  explicit RecognizerStandIn(SpeechStandIn& package) : package_(package) {}

  void setDelegate(std::weak_ptr<SpeechRecognizerDelegate> delegate) override {
    delegate_ = std::move(delegate);
  }
  void setParameter(const std::string& value, const std::string& key) override {
    parameters_[key] = value;
  }
  bool start() override {
    // An empty configuration means the package was not set up, so the session is refused and the
    // one already listening is left alone.
    if (package_.configuration_.empty()) return false;
    // One microphone: a new session ends the one listening.
    if (auto other = package_.listening(); other && other.get() != this) other->listening_ = false;
    listening_ = true;
    // A copy, so parameters set after the start do not show in lastParameters().
    package_.lastParameters_ = parameters_;
    return true;
  }
  void cancel() override { listening_ = false; }
  bool isListening() const override { return listening_; }

  void hear(const std::vector<std::string>& pieces) {
    // Cleared before the results are posted, so a delegate that asks during delivery finds the
    // session ended and may start another.
    listening_ = false;
    for (size_t i = 0; i < pieces.size(); ++i) {
      // The piece is the key: "hello" gives [{"hello":"100"}]. With three pieces the last flags
      // are false, false, true.
      base::Json results = base::Json::array({base::Json::object({{pieces[i], "100"}})});
      deliver([results, last = i + 1 == pieces.size()](SpeechRecognizerDelegate& d) {
        d.onResults(results, last);
      });
    }
  }
  void failWith(const base::Error& error) {
    listening_ = false;
    deliver([error](SpeechRecognizerDelegate& d) { d.onError(error); });
  }

 private:
  void deliver(std::function<void(SpeechRecognizerDelegate&)> call) {
    base::RunLoop::main().post(
        [alive = package_.alive_, delegate = delegate_, call = std::move(call)] {
          if (!*alive) return;
          if (auto d = delegate.lock()) call(*d);
        });
  }

  SpeechStandIn& package_;
  std::weak_ptr<SpeechRecognizerDelegate> delegate_;
  std::map<std::string, std::string> parameters_;
  bool listening_ = false;
};

SpeechStandIn::SpeechStandIn() = default;

SpeechStandIn::~SpeechStandIn() { *alive_ = false; }

void SpeechStandIn::setLogging(int level, bool /*toConsole*/, const std::string& /*folder*/) {
  logLevel_ = level;
}

void SpeechStandIn::startCrashCollection(const std::string& /*appId*/, bool /*captureExceptions*/,
                                         bool /*autoLocation*/) {
  crashCollection_ = true;
}

std::shared_ptr<SpeechRecognizer> SpeechStandIn::createRecognizer() {
  auto recognizer = std::make_shared<RecognizerStandIn>(*this);
  // Drops the entries of released recognisers, so the list does not grow with each one created.
  std::erase_if(recognizers_, [](const auto& weak) { return weak.expired(); });
  recognizers_.push_back(recognizer);
  return recognizer;
}

std::shared_ptr<SpeechStandIn::RecognizerStandIn> SpeechStandIn::listening() const {
  for (const auto& weak : recognizers_) {
    auto recognizer = weak.lock();
    if (recognizer && recognizer->isListening()) return recognizer;
  }
  return nullptr;
}

bool SpeechStandIn::isListening() const { return listening() != nullptr; }

bool SpeechStandIn::speak(const std::vector<std::string>& pieces) {
  auto recognizer = listening();
  // No pieces would mean no result marked last, so an empty list is refused and the session goes
  // on.
  if (!recognizer || pieces.empty()) return false;
  recognizer->hear(pieces);
  return true;
}

bool SpeechStandIn::fail(const base::Error& error) {
  auto recognizer = listening();
  if (!recognizer) return false;
  recognizer->failWith(error);
  return true;
}

}  // namespace device
