#pragma once
// Places a phone call and follows it through the call centre's events: every state change, and
// when the call ends the moments dialling started and the call was answered, and three durations
// (dialling, ringing of an incoming call, talking). The call centre reports on its own queue;
// the helper hands every event to the main loop and calls its blocks there. One helper serves
// the whole application.
//
//   KZCallHelper::sharedCallHelper()->callPhone("13800138000",
//       [](std::uint64_t state) {…}, [](auto dialStart, auto callStart) {…},
//       [](double dialling, double ringing, double talking) {…});

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/object.h"
#include "platform/base/value_types.h"

namespace device {
class CallCenter;
enum class CallState;
}  // namespace device

class KZCallHelper : public base::Object {
  QV_CLASS(KZCallHelper, base::Object)

 public:
  enum KZCallState : std::uint64_t {
    KZCallStateIdle = 0,
    KZCallStateDialing = 1,
    KZCallStateIncoming = 2,
    KZCallStateConnected = 3,
    KZCallStateDisconnected = 4,
  };
  using StateChangeBlock = std::function<void(std::uint64_t state)>;
  using CallStartTimeBlock =
      std::function<void(std::optional<base::Date> dialStart, std::optional<base::Date> callStart)>;
  using DurationBlock = std::function<void(double dialling, double ringing, double talking)>;

  static std::shared_ptr<KZCallHelper> sharedCallHelper();

  // True when the dial was handed to the system; false for an empty number, while a call is
  // followed (states 1 to 3), and, with the overlay "您的设备不支持拨打电话", on a device that
  // cannot call. Absent blocks are skipped.
  bool callPhone(const std::string& phone, StateChangeBlock stateChange,
                 CallStartTimeBlock callStartTime, DurationBlock duration);
  std::uint64_t currentCallState() const { return callState_.load(); }

  // Seconds from `from` to `to` (negative when `to` is earlier); 0 when either is missing.
  static double callDurationFrom(const std::optional<base::Date>& from,
                                 const std::optional<base::Date>& to);
  // The bucket of a duration: "0-3s" up to "10min以上"; nothing above 0 (or no number) is "0-3s".
  static std::string callDurationStringFromTimeInterval(double seconds);

  const std::shared_ptr<device::CallCenter>& callCenter() const { return callCenter_; }
  void setCallCenter(std::shared_ptr<device::CallCenter> center) { callCenter_ = std::move(center); }
  std::uint64_t callState() const { return callState_.load(); }
  void setCallState(std::uint64_t state) { callState_.store(state); }

 private:
  struct FollowedCall;
  void callEvent(const std::shared_ptr<FollowedCall>& call, device::CallState state,
                 base::Date moment);

  std::shared_ptr<device::CallCenter> callCenter_;
  // Written on the main loop, read from any thread.
  std::atomic<std::uint64_t> callState_{KZCallStateIdle};
  // The call the events are for; a late event of an earlier call finds another one here.
  std::shared_ptr<FollowedCall> followed_;
};
