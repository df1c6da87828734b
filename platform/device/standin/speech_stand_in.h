#pragma once
// The Linux speech package. Nothing listens to a microphone: the text a listening recogniser
// "hears" comes from a hook (a test, or what the user types in the simulator). A recogniser only
// starts after the package was set up.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/speech.h"

namespace device {

class SpeechStandIn final : public Speech {
 public:
  SpeechStandIn();
  ~SpeechStandIn() override;

  // Speech
  void setLogging(int level, bool toConsole, const std::string& folder) override;
  void createUtility(const std::string& configuration) override { configuration_ = configuration; }
  void startCrashCollection(const std::string& appId, bool captureExceptions,
                            bool autoLocation) override;
  std::shared_ptr<SpeechRecognizer> createRecognizer() override;

  // ---- Hooks ----
  // The listening recogniser hears `pieces`: one result per piece, the last marked last; then it
  // stops listening. False when no recogniser is listening.
  bool speak(const std::vector<std::string>& pieces);
  // The listening recogniser fails with `error` and stops.
  bool fail(const base::Error& error);

  const std::string& configuration() const { return configuration_; }
  int logLevel() const { return logLevel_; }
  bool crashCollectionStarted() const { return crashCollection_; }
  // The parameters of the last recogniser started.
  const std::map<std::string, std::string>& lastParameters() const { return lastParameters_; }
  bool isListening() const;

  class RecognizerStandIn;

 private:
  friend class RecognizerStandIn;
  std::shared_ptr<RecognizerStandIn> listening() const;

  std::string configuration_;
  int logLevel_ = 0;
  bool crashCollection_ = false;
  std::map<std::string, std::string> lastParameters_;
  std::vector<std::weak_ptr<RecognizerStandIn>> recognizers_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace device
