#pragma once
// The Linux pasteboard (in memory, records every write) and text-message composer (records each
// message; a hook plays the user's send, failure or cancel).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/message_composer.h"
#include "platform/device/pasteboard.h"

namespace device {

class PasteboardStandIn final : public Pasteboard {
 public:
  std::optional<std::string> string() const override { return text_; }
  void setString(const std::string& text) override;
  long changeCount() const override { return changes_; }

  const std::vector<std::string>& writes() const { return writes_; }

 private:
  std::optional<std::string> text_;
  long changes_ = 0;
  std::vector<std::string> writes_;
};

class MessageComposerStandIn final : public MessageComposer {
 public:
  struct Message {
    std::vector<std::string> recipients;
    std::string body;
  };

  bool isAvailable() const override { return available_; }
  bool canSendText() const override;
  void present(const std::vector<std::string>& recipients, const std::string& body,
               std::function<void(MessageComposeResult result)> completion) override;

  // ---- Hooks ----
  void setAvailable(bool available) { available_ = available; }
  // By default the device can send text when it can call.
  void setCanSendText(std::optional<bool> can) { canSendText_ = can; }
  // The user finishes the composer on screen; false when none is shown.
  bool finish(MessageComposeResult result);
  bool isShowing() const { return static_cast<bool>(pending_); }
  const std::vector<Message>& messages() const { return messages_; }

 private:
  bool available_ = true;
  std::optional<bool> canSendText_;
  std::vector<Message> messages_;
  std::function<void(MessageComposeResult)> pending_;
};

}  // namespace device
