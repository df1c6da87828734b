#pragma once
// The speech-recognition package: set up once at start with its configuration, then recognisers
// that listen and hand back plain text in pieces. Results and errors reach the delegate on the
// main loop. The package's crash collection is started beside it.

#include <memory>
#include <string>
#include <vector>

#include "platform/base/error.h"
#include "platform/base/json_fwd.h"

namespace device {

class SpeechRecognizerDelegate {
 public:
  virtual ~SpeechRecognizerDelegate() = default;
  // `results`: a list whose first entry is a dictionary whose keys are the recognised text
  // fragments (values: confidence); `isLast` marks the session's last piece.
  virtual void onResults(const base::Json& results, bool isLast) = 0;
  virtual void onError(const base::Error& error) = 0;
};

class SpeechRecognizer {
 public:
  virtual ~SpeechRecognizer() = default;
  // Held weakly.
  virtual void setDelegate(std::weak_ptr<SpeechRecognizerDelegate> delegate) = 0;
  // Settings as texts: "domain" ("iat"), "result_type" ("plain"), "asr_ptt" (punctuation, "0").
  virtual void setParameter(const std::string& value, const std::string& key) = 0;
  // Starts listening (the package shows its listening screen); false when it cannot start.
  virtual bool start() = 0;
  virtual void cancel() = 0;
  virtual bool isListening() const = 0;
};

class Speech {
 public:
  virtual ~Speech() = default;
  // Log level (-1: no log file), console logging, log folder.
  virtual void setLogging(int level, bool toConsole, const std::string& folder) = 0;
  // Sets the package up with its configuration text ("appid=…,timeout=2000").
  virtual void createUtility(const std::string& configuration) = 0;
  virtual void startCrashCollection(const std::string& appId, bool captureExceptions,
                                    bool autoLocation) = 0;
  virtual std::shared_ptr<SpeechRecognizer> createRecognizer() = 0;
};

}  // namespace device
