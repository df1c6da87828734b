/*
 * Dials a number and turns the call centre's events into states, moments and durations for the
 * caller's blocks. callPhone makes a fresh record of the call, installs an event handler tied to
 * that record and opens the telephone address. Every event is stamped where it occurs and passed
 * to callEvent on the main loop, which updates the record and the shared state. A disconnect ends
 * the following: the call centre and the record are let go, then the final blocks run.
 */
#include "app/leads/KZCallHelper.h"

#include <cmath>

#include "app/core/util/OMG.h"
#include "platform/base/clock.h"
#include "platform/base/dispatch_queue.h"
#include "platform/device/application.h"
#include "platform/device/services.h"
#include "platform/device/telephony.h"
#include "platform/ui/progress_hud.h"

QV_REGISTER_CLASS(KZCallHelper)

struct KZCallHelper::FollowedCall {
  StateChangeBlock stateChange;
  CallStartTimeBlock callStartTime;
  DurationBlock duration;
  // A moment stays empty until its event arrives, and a duration with a missing end counts as 0.
  std::optional<base::Date> dialStart, dialEnd, incomeStart, incomeEnd, callStart, callEnd;
};

std::shared_ptr<KZCallHelper> KZCallHelper::sharedCallHelper() {
  static const auto helper = std::make_shared<KZCallHelper>();
  return helper;
}

bool KZCallHelper::callPhone(const std::string& phone, StateChangeBlock stateChange,
                             CallStartTimeBlock callStartTime, DurationBlock duration) {
  if (phone.empty()) return false;
  const auto state = callState_.load();
  // The state moves with the events, not with the dial, so it is still idle or disconnected until
  // the first event has been handled.
  if (state != KZCallStateIdle && state != KZCallStateDisconnected) return false;
  if (!callCenter_) callCenter_ = device::Services::telephony()->createCallCenter();
  auto call = std::make_shared<FollowedCall>(
      FollowedCall{std::move(stateChange), std::move(callStartTime), std::move(duration)});
  followed_ = call;
  // The call centre belongs to the helper and keeps this handler, so a strong reference would form
  // a cycle.
  std::weak_ptr<KZCallHelper> weak = weakSelf();
  // The moment is taken where the event happens; the rest waits for the main loop.
  callCenter_->setCallEventHandler([weak, call](const device::Call& event) {
    const device::CallState eventState = event.state;
    const base::Date moment = base::Date::now();
    base::dispatchMain([weak, call, eventState, moment] {
      if (auto self = weak.lock()) self->callEvent(call, eventState, moment);
    });
  });
  if (!device::Services::profile().canMakePhoneCalls()) {
    ui::ProgressHUD::setDefaultMaskType(ui::ProgressHUDMaskType::Gradient);
    ui::ProgressHUD::showErrorWithStatus("您的设备不支持拨打电话");
    return false;
  }
  device::Services::application()->openURL(OMG::telAddress(phone));
  return true;
}

void KZCallHelper::callEvent(const std::shared_ptr<FollowedCall>& call, device::CallState state,
                             base::Date moment) {
  // Compares the record's identity, so events queued for an earlier call are dropped.
  if (call != followed_ || !callCenter_) return;
  FollowedCall& c = *call;
  std::uint64_t next = KZCallStateIdle;
  switch (state) {
    case device::CallState::Dialing:
      next = KZCallStateDialing;
      c.incomeStart.reset();
      c.callStart.reset();
      c.dialStart = moment;
      break;
    case device::CallState::Incoming:
      next = KZCallStateIncoming;
      c.dialStart.reset();
      c.callStart.reset();
      c.incomeStart = moment;
      break;
    case device::CallState::Connected:
      next = KZCallStateConnected;
      // Both ends are set because just one of the two has a start; the other duration stays 0.
      // Dialling at 0 s, connected at 8 s and over at 68 s gives 8, 0 and 60.
      c.dialEnd = c.incomeEnd = c.callStart = moment;
      break;
    case device::CallState::Disconnected:
      next = KZCallStateDisconnected;
      c.callEnd = moment;
      // Never answered: the dialling or ringing lasted until the end. Dialling at 0 s and over at
      // 20 s gives 20, 0 and 0.
      if (!c.callStart) c.dialEnd = c.incomeEnd = c.callEnd;
      break;
  }
  callState_.store(next);
  if (c.stateChange) c.stateChange(next);
  if (next != KZCallStateDisconnected) return;
  // The call is over: later events of its call centre are no longer this call's.
  callCenter_.reset();
  // `call` still holds the record, so `c` stays valid below.
  followed_.reset();
  const double dialling = callDurationFrom(c.dialStart, c.dialEnd);
  const double ringing = callDurationFrom(c.incomeStart, c.incomeEnd);
  const double talking = callDurationFrom(c.callStart, c.callEnd);
  if (c.callStartTime) c.callStartTime(c.dialStart, c.callStart);
  if (c.duration) c.duration(dialling, ringing, talking);
}

double KZCallHelper::callDurationFrom(const std::optional<base::Date>& from,
                                      const std::optional<base::Date>& to) {
  if (!from || !to) return 0;
  return to->timeIntervalSince(*from);
}

std::string KZCallHelper::callDurationStringFromTimeInterval(double seconds) {
  struct Bucket {
    double upTo;
    const char* text;
  };
  static constexpr Bucket kBuckets[] = {
      {3, "0-3s"},     {10, "3-10s"},   {20, "10-20s"},  {30, "20-30s"},
      {60, "30-60s"},  {120, "1-2min"}, {180, "2-3min"}, {240, "3-4min"},
      {300, "4-5min"}, {600, "5-10min"},
  };
  // NaN compares false with every limit and would otherwise fall through to the longest text.
  if (std::isnan(seconds) || seconds <= 0) return kBuckets[0].text;
  // Upper limits are inclusive: 3 gives "0-3s", 3.5 gives "3-10s" and 600 still gives "5-10min".
  for (const auto& bucket : kBuckets)
    if (seconds <= bucket.upTo) return bucket.text;
  return "10min以上";
}
