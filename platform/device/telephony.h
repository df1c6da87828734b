#pragma once
// The phone part: the call centre's events for calls (dialling, incoming, connected, disconnected)
// and the SIM's carrier, radio technology and own number. Calls are placed by opening a tel: or
// telprompt: URL with the application object.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/device_profile.h"

namespace device {

enum class CallState { Dialing, Incoming, Connected, Disconnected };

struct Call {
  std::string callID;
  CallState state = CallState::Dialing;
};

class CallCenter {
 public:
  using EventHandler = std::function<void(const Call& call)>;
  virtual ~CallCenter() = default;
  // Replaces the handler. It runs on the call centre's own queue, never on the main loop: hand
  // over to the main loop before touching anything visible.
  virtual void setCallEventHandler(EventHandler handler) = 0;
  // Calls that have not ended.
  virtual std::vector<Call> currentCalls() const = 0;
};

class Telephony {
 public:
  virtual ~Telephony() = default;
  virtual std::shared_ptr<CallCenter> createCallCenter() = 0;
  // Absent without a SIM.
  virtual std::optional<Carrier> subscriberCellularProvider() const = 0;
  virtual std::optional<RadioAccessTechnology> currentRadioAccessTechnology() const = 0;
  virtual std::optional<std::string> phoneNumber() const = 0;
};

}  // namespace device
