#pragma once
// The audio session's record permission, asked before voice input.

#include <functional>

namespace device {

enum class RecordPermission { Undetermined, Denied, Granted };

class AudioSession {
 public:
  virtual ~AudioSession() = default;
  virtual RecordPermission recordPermission() const = 0;
  // Asks the user while undetermined; `completion` runs on a queue of the session's, not on the
  // main loop.
  virtual void requestRecordPermission(std::function<void(bool granted)> completion) = 0;
};

}  // namespace device
