#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "platform/base/run_loop.h"
#include "platform/device/application.h"
#include "platform/device/services.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/device/standin/telephony_stand_in.h"
#include "platform/device/telephony.h"
#include "tests/support/base/test_environment.h"

namespace {

using device::CallState;

// Records events as the handler sees them, and whether any arrived on the main thread.
struct EventLog {
  // Guards the two lists while the handler fills them on the telephony queue. The tests read them
  // without it, after a flush.
  std::mutex mutex;
  std::vector<CallState> states;
  std::vector<double> times;
  std::atomic<bool> onMainThread{false};

  // The handler points back at this log, which must therefore exist for as long as events can
  // arrive.
  device::CallCenter::EventHandler handler() {
    return [this](const device::Call& call) {
      if (base::RunLoop::main().isMainThread()) onMainThread = true;
      std::lock_guard lock(mutex);
      states.push_back(call.state);
      times.push_back(base::now());
    };
  }
};

TEST(Telephony, DialledCallReportsItsEventsOnTheTelephonyQueue) {
  auto centre = device::Services::telephony()->createCallCenter();
  EventLog log;
  centre->setCallEventHandler(log.handler());

  EXPECT_TRUE(device::Services::application()->openURL("tel://13800138000"));
  auto& phone = device::StandIns::telephony();
  phone.flush();
  EXPECT_EQ(centre->currentCalls().size(), 1u);
  phone.connect();
  phone.hangUp();
  phone.flush();

  EXPECT_EQ(log.states, (std::vector<CallState>{CallState::Dialing, CallState::Connected,
                                                CallState::Disconnected}));
  EXPECT_FALSE(log.onMainThread);
  EXPECT_TRUE(centre->currentCalls().empty());
  EXPECT_EQ(phone.dialledNumbers(), std::vector<std::string>{"13800138000"});
}

TEST(Telephony, TelpromptDialsTooButTabletsCannotDial) {
  EXPECT_TRUE(device::Services::application()->openURL("telprompt://10086"));
  device::DeviceProfile pad;
  pad.idiom = device::UserInterfaceIdiom::Pad;
  // Turns the device into a tablet: opening the URL now reports failure, and the number does not
  // join the dialled list.
  device::Services::setProfile(pad);
  EXPECT_FALSE(device::Services::application()->openURL("tel://10010"));
  EXPECT_EQ(device::StandIns::telephony().dialledNumbers(), std::vector<std::string>{"10086"});
}

TEST(Telephony, PlayedCallFollowsTheClock) {
  auto centre = device::Services::telephony()->createCallCenter();
  EventLog log;
  centre->setCallEventHandler(log.handler());
  double start = base::now();
  device::Services::application()->openURL("tel:13900000000");
  auto& phone = device::StandIns::telephony();
  // Both times count from now: the call connects after 5 seconds and ends at 130, so it is
  // connected for 125.
  phone.playCall(5, 130);
  qvtest::advance(5);
  // The handler reads the clock when it runs, so the queue is flushed before time moves on.
  // Otherwise the connection could be stamped 130 instead of 5.
  phone.flush();
  qvtest::advance(125);
  phone.flush();
  ASSERT_EQ(log.states.size(), 3u);
  EXPECT_EQ(log.states[1], CallState::Connected);
  EXPECT_DOUBLE_EQ(log.times[1] - start, 5);
  EXPECT_DOUBLE_EQ(log.times[2] - start, 130);
}

TEST(Telephony, IncomingCallsReachEveryCallCentreAndTheLatestHandler) {
  auto first = device::Services::telephony()->createCallCenter();
  auto second = device::Services::telephony()->createCallCenter();
  EventLog replaced, firstLog, secondLog;
  first->setCallEventHandler(replaced.handler());
  // Replaces the handler set just before, which must then hear nothing, while the other call
  // centre keeps its own.
  first->setCallEventHandler(firstLog.handler());
  second->setCallEventHandler(secondLog.handler());
  auto& phone = device::StandIns::telephony();
  phone.ringIncoming("02112345678");
  phone.hangUp();
  phone.flush();
  EXPECT_TRUE(replaced.states.empty());
  EXPECT_EQ(firstLog.states,
            (std::vector<CallState>{CallState::Incoming, CallState::Disconnected}));
  EXPECT_EQ(secondLog.states, firstLog.states);
}

TEST(Telephony, CarrierAndOwnNumberComeFromTheProfile) {
  device::DeviceProfile noSim;
  // With no carrier, the radio technology and the number are still reported, since each is read
  // from the profile by itself.
  noSim.carrier.reset();
  noSim.radioAccessTechnology = device::RadioAccessTechnology::WCDMA;
  noSim.phoneNumber = "13700000000";
  device::Services::setProfile(noSim);
  auto telephony = device::Services::telephony();
  EXPECT_FALSE(telephony->subscriberCellularProvider());
  EXPECT_EQ(telephony->currentRadioAccessTechnology(), device::RadioAccessTechnology::WCDMA);
  EXPECT_EQ(telephony->phoneNumber(), "13700000000");
}

TEST(Telephony, TheCallUnderWayIsKnownUntilItEnds) {
  auto& phone = device::StandIns::telephony();
  // The state is read after each step with no flush between, so it follows the calls at once and
  // does not wait for the queued events.
  EXPECT_EQ(phone.currentCallState(), std::nullopt);
  phone.dialURL("tel:13800138000");
  EXPECT_EQ(phone.currentCallState(), CallState::Dialing);
  phone.connect();
  EXPECT_EQ(phone.currentCallState(), CallState::Connected);
  phone.hangUp();
  EXPECT_EQ(phone.currentCallState(), std::nullopt);
  phone.ringIncoming("13900000000");
  EXPECT_EQ(phone.currentCallState(), CallState::Incoming);
  phone.hangUp();
  phone.flush();
}

TEST(Telephony, HangingUpWithoutACallReportsNothing) {
  auto centre = device::Services::telephony()->createCallCenter();
  EventLog log;
  centre->setCallEventHandler(log.handler());
  device::StandIns::telephony().hangUp();
  device::StandIns::telephony().flush();
  EXPECT_TRUE(log.states.empty());
}

}  // namespace
