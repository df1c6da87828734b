#pragma once
// The text-message composer: a system screen, filled by the application, that the user sends or
// cancels.

#include <functional>
#include <string>
#include <vector>

namespace device {

enum class MessageComposeResult { Cancelled, Sent, Failed };

class MessageComposer {
 public:
  virtual ~MessageComposer() = default;
  // Whether this system has the composer at all.
  virtual bool isAvailable() const = 0;
  // Whether the device can send text messages now.
  virtual bool canSendText() const = 0;
  // Shows the composer with `recipients` and `body`; `completion` runs on the main loop when the
  // user has finished. The caller dismisses the composer.
  virtual void present(const std::vector<std::string>& recipients, const std::string& body,
                       std::function<void(MessageComposeResult result)> completion) = 0;
};

}  // namespace device
