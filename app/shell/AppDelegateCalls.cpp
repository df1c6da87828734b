// The call monitor: screens that let the dealer phone someone ask to have the call's outcome
// reported once it ends, so that they can record it.

#include <cmath>
#include <utility>

#include "app/shell/AppDelegate.h"
#include "app/uikit/ShellSlots.h"
#include "platform/base/clock.h"
#include "platform/base/dispatch_queue.h"
#include "platform/base/notification_center.h"
#include "platform/base/value.h"
#include "platform/device/services.h"

// Each upper bound is exclusive, so exactly 10 seconds gives "10-30秒" and 180 gives "3-5分钟". A
// negative length, possible if the clock is set back, falls into the first bucket.
const char* AppDelegate::durationBucket(long long seconds) {
  if (seconds < 10) return "10秒内";
  if (seconds < 30) return "10-30秒";
  if (seconds < 60) return "30-60秒";
  if (seconds < 180) return "1-3分钟";
  if (seconds < 300) return "3-5分钟";
  if (seconds < 600) return "5-10分钟";
  return "10分钟以上";
}

// Returns the token that callEvent later puts into the outcome, by which a caller can tell its own
// call from others. An empty number returns 0 and leaves an earlier watch as it was; otherwise the
// new token replaces one not yet reported.
long AppDelegate::monitorCall(const std::string& phone) {
  if (phone.empty()) return 0;
  cancelCallMonitor();
  toPhone_ = phone;
  armedToken_ = ++lastToken_;
  if (!callCenter_) callCenter_ = device::Services::telephony()->createCallCenter();
  // The call centre's queue only hands the event over; everything else happens on the main loop.
  std::weak_ptr<AppDelegate> weak = weakSelf();
  callCenter_->setCallEventHandler([weak](const device::Call& call) {
    const device::CallState state = call.state;
    // The time is taken here, before the hop to the main loop, so a busy main loop does not
    // lengthen the measured call.
    const double moment = base::now();
    base::dispatchMain([weak, state, moment] {
      if (auto delegate = weak.lock()) delegate->callEvent(state, moment);
    });
  });
  return armedToken_;
}

// Forgets the times but keeps armedToken_: callEvent runs this at Dialing, and the token must last
// until Disconnected.
void AppDelegate::cancelCallMonitor() {
  dialledAt_.reset();
  connectedAt_.reset();
}

void AppDelegate::callEvent(device::CallState state, double moment) {
  switch (state) {
    case device::CallState::Dialing:
      cancelCallMonitor();
      dialledAt_ = moment;
      return;
    case device::CallState::Connected:
      // Without a dialling time the connected call is not one dialled here, so it is not timed.
      if (dialledAt_) connectedAt_ = moment;
      return;
    case device::CallState::Incoming:
      cancelCallMonitor();
      return;
    case device::CallState::Disconnected:
      break;
  }
  if (!dialledAt_) return;
  base::Json outcome = base::Json::object();
  if (connectedAt_) {
    // Talk time counts from the connection, not from dialling: 75.9 seconds become 75, in bucket
    // "1-3分钟".
    const auto seconds = static_cast<long long>(std::floor(moment - *connectedAt_));
    outcome["duration"] = durationBucket(seconds);
    outcome["status"] = ShellSlots::kCallConnectedText;
    outcome["time"] = seconds;
  } else {
    const auto seconds = static_cast<long long>(std::floor(moment - *dialledAt_));
    outcome["duration"] = durationBucket(seconds);
    outcome["status"] = seconds > kCancelledCallSeconds ? ShellSlots::kCallNotConnectedText
                                                        : ShellSlots::kCallCancelledText;
  }
  // Taking the token zeroes it, so a later call dialled without monitorCall is still reported, but
  // without a token.
  if (armedToken_) outcome[ShellSlots::kCallTokenKey] = std::exchange(armedToken_, 0);
  cancelCallMonitor();
  base::NotificationCenter::defaultCenter().post(ShellSlots::kCallConnectedNotification, nullptr,
                                                 outcome);
}
