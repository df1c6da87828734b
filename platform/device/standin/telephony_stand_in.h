#pragma once
// The Linux phone. Dialling (a tel: or telprompt: URL opened by the application) starts a call and
// reports it dialling; hooks connect it, hang it up, ring an incoming call or play a whole call on
// the clock. Every event reaches the call centres' handlers on the telephony queue, as the phone's
// call centre did. Carrier, radio and own number come from the device profile.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/telephony.h"

namespace base {
class DispatchQueue;
}

namespace device {

class TelephonyStandIn final : public Telephony {
 public:
  static constexpr const char* kQueueLabel = "telephony.call-center";

  TelephonyStandIn();
  ~TelephonyStandIn() override;

  // Telephony
  std::shared_ptr<CallCenter> createCallCenter() override;
  std::optional<Carrier> subscriberCellularProvider() const override;
  std::optional<RadioAccessTechnology> currentRadioAccessTechnology() const override;
  std::optional<std::string> phoneNumber() const override;

  // ---- Hooks ----
  // What opening a tel: or telprompt: URL does: records the number and dials it.
  void dialURL(const std::string& url);
  // The dialled or ringing call is answered.
  void connect();
  // The current call ends.
  void hangUp();
  // Someone calls this phone.
  void ringIncoming(const std::string& number);
  // Plays the current call on the clock: connected `connectAfter` seconds from now (never when
  // absent), ended `hangUpAfter` seconds from now.
  void playCall(std::optional<double> connectAfter, double hangUpAfter);
  // Waits until every event so far has been handled on the telephony queue.
  void flush();

  // The state of the call under way (dialling, ringing or connected); none between calls.
  std::optional<CallState> currentCallState() const;
  // The numbers the application dialled, as written in the URLs.
  std::vector<std::string> dialledNumbers() const;
  std::shared_ptr<base::DispatchQueue> queue() const { return queue_; }

 private:
  class CallCenterStandIn;
  void report(CallState state);

  std::shared_ptr<base::DispatchQueue> queue_;
  mutable std::mutex mutex_;
  std::vector<std::weak_ptr<CallCenterStandIn>> centres_;
  std::optional<Call> current_;
  std::vector<std::string> dialled_;
  unsigned nextCall_ = 1;
};

}  // namespace device
