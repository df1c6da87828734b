/*
 * Keeps pasteboard text and composed messages in memory; a presented composer stays pending until
 * finish() hands its completion the user's result.
 */
#include "platform/device/standin/system_screens_stand_in.h"

#include "platform/device/services.h"

namespace device {

void PasteboardStandIn::setString(const std::string& text) {
  text_ = text;
  ++changes_;
  writes_.push_back(text);
}

bool MessageComposerStandIn::canSendText() const {
  return canSendText_.value_or(Services::profile().canMakePhoneCalls());
}

void MessageComposerStandIn::present(const std::vector<std::string>& recipients,
                                     const std::string& body,
                                     std::function<void(MessageComposeResult result)> completion) {
  messages_.push_back({recipients, body});
  pending_ = std::move(completion);
}

bool MessageComposerStandIn::finish(MessageComposeResult result) {
  if (!pending_) return false;
  // Taken out and cleared before the call, so the completion sees no composer showing and may
  // present a new one.
  auto completion = std::move(pending_);
  pending_ = nullptr;
  completion(result);
  return true;
}

}  // namespace device
