/*
 * Simulates calls and spreads their events to the call centres. Dialling or an incoming ring sets
 * the current call; report() then updates its state under the lock and passes a copy to the live
 * centres on the serial telephony queue. currentCallState() therefore changes at once, while
 * handlers and currentCalls() follow when the queue gets there; flush() waits for that.
 */
#include "platform/device/standin/telephony_stand_in.h"

#include "platform/base/dispatch_queue.h"
#include "platform/base/timer.h"
#include "platform/device/services.h"
#include "platform/device/url_scheme.h"

namespace device {

class TelephonyStandIn::CallCenterStandIn final : public CallCenter {
 public:
  void setCallEventHandler(EventHandler handler) override {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
  }
  std::vector<Call> currentCalls() const override {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  // On the telephony queue.
  void deliver(const Call& call) {
    // Copied under the lock and called after it is released, so a handler may call currentCalls()
    // or replace itself without deadlock.
    EventHandler handler;
    {
      std::lock_guard lock(mutex_);
      // Removing the old entry first keeps one entry per call ID, with its latest state; an ended
      // call is not put back.
      std::erase_if(calls_, [&](const Call& c) { return c.callID == call.callID; });
      if (call.state != CallState::Disconnected) calls_.push_back(call);
      handler = handler_;
    }
    if (handler) handler(call);
  }

 private:
  mutable std::mutex mutex_;
  EventHandler handler_;
  std::vector<Call> calls_;
};

TelephonyStandIn::TelephonyStandIn() : queue_(base::DispatchQueue::createSerial(kQueueLabel)) {}

// The delayed tasks of playCall capture this, so they must be cancelled before the object goes.
TelephonyStandIn::~TelephonyStandIn() { base::cancelPreviousPerformRequests(this); }

std::shared_ptr<CallCenter> TelephonyStandIn::createCallCenter() {
  auto centre = std::make_shared<CallCenterStandIn>();
  std::lock_guard lock(mutex_);
  std::erase_if(centres_, [](const auto& weak) { return weak.expired(); });
  // The list is weak, so the caller owns the centre. One created during a call learns of that call
  // with its next event.
  centres_.push_back(centre);
  return centre;
}

std::optional<Carrier> TelephonyStandIn::subscriberCellularProvider() const {
  return Services::profile().carrier;
}

std::optional<RadioAccessTechnology> TelephonyStandIn::currentRadioAccessTechnology() const {
  return Services::profile().radioAccessTechnology;
}

std::optional<std::string> TelephonyStandIn::phoneNumber() const {
  return Services::profile().phoneNumber;
}

void TelephonyStandIn::report(CallState state) {
  std::vector<std::shared_ptr<CallCenterStandIn>> centres;
  Call call;
  {
    std::lock_guard lock(mutex_);
    // With no call under way, connecting or hanging up does nothing.
    if (!current_) return;
    current_->state = state;
    call = *current_;
    if (state == CallState::Disconnected) current_.reset();
    for (auto& weak : centres_) {
      // Strong pointers keep the centres alive until the queued event has been delivered.
      if (auto centre = weak.lock()) centres.push_back(centre);
    }
  }
  queue_->async([centres, call] {
    for (auto& centre : centres) centre->deliver(call);
  });
}

void TelephonyStandIn::dialURL(const std::string& url) {
  std::string scheme = urlScheme(url);
  std::string number = url.substr(scheme.size() + 1);
  if (number.rfind("//", 0) == 0) number.erase(0, 2);
  {
    std::lock_guard lock(mutex_);
    dialled_.push_back(number);
    current_ = Call{"call-" + std::to_string(nextCall_++), CallState::Dialing};
  }
  report(CallState::Dialing);
}

void TelephonyStandIn::connect() { report(CallState::Connected); }

void TelephonyStandIn::hangUp() { report(CallState::Disconnected); }

void TelephonyStandIn::ringIncoming(const std::string& /*number*/) {
  {
    std::lock_guard lock(mutex_);
    current_ = Call{"call-" + std::to_string(nextCall_++), CallState::Incoming};
  }
  report(CallState::Incoming);
}

void TelephonyStandIn::playCall(std::optional<double> connectAfter, double hangUpAfter) {
  // playCall(2, 10) connects after 2 seconds and hangs up after 10, both counted from now.
  if (connectAfter) base::performAfterDelay(this, *connectAfter, [this] { connect(); });
  base::performAfterDelay(this, hangUpAfter, [this] { hangUp(); });
}

void TelephonyStandIn::flush() {
  // The queue is serial, so the empty task runs after the events queued before it.
  queue_->sync([] {});
}

std::optional<CallState> TelephonyStandIn::currentCallState() const {
  std::lock_guard lock(mutex_);
  return current_ ? std::optional(current_->state) : std::nullopt;
}

std::vector<std::string> TelephonyStandIn::dialledNumbers() const {
  std::lock_guard lock(mutex_);
  return dialled_;
}

}  // namespace device
