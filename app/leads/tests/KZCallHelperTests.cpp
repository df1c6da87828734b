#include <gtest/gtest.h>

#include <cmath>

#include "app/leads/KZCallHelper.h"
#include "platform/device/services.h"
#include "platform/device/standin/application_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/device/standin/telephony_stand_in.h"
#include "platform/ui/progress_hud.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"

namespace leadstest {
namespace {

// What the helper reported of one call: the states, the two start moments as seconds after the
// call was placed ("-" for none) and the three durations.
struct Report {
  // As the expectations below use them, 1 is dialling, 2 ringing, 3 connected and 4 disconnected.
  std::vector<std::uint64_t> states;
  std::vector<std::string> starts;
  std::vector<double> durations;
};

class CallHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    helper = KZCallHelper::sharedCallHelper();
    // The helper outlives a test; each starts between calls.
    helper->setCallCenter(nullptr);
    // A state left by an earlier test, such as dialling, would make callPhone refuse.
    helper->setCallState(KZCallHelper::KZCallStateIdle);
    placedAt = base::now();
  }
  // A call a test leaves under way must not report to the next one, nor to this fixture once it is
  // gone: the stand-in's events can reach the main loop after the test's last step.
  void TearDown() override { helper->setCallCenter(nullptr); }
  // The callbacks capture the fixture, which is why TearDown has to detach the helper. States and
  // starts are appended, while the durations are replaced by the latest report.
  bool place(const std::string& phone = "13800138000") {
    return helper->callPhone(
        phone, [this](std::uint64_t state) { report.states.push_back(state); },
        [this](std::optional<base::Date> dial, std::optional<base::Date> call) {
          // The dial moment comes first and the connection second, each rounded to whole seconds
          // after placedAt.
          for (const auto& date : {dial, call})
            report.starts.push_back(date ? std::to_string(std::lround(date->secondsSince1970 -
                                                                      placedAt))
                                         : "-");
        },
        [this](double dialling, double ringing, double talking) {
          report.durations = {dialling, ringing, talking};
        });
  }
  // Plays the call under way on the clock, each event handed over at its moment.
  void play(std::optional<double> connectAfter, double hangUpAfter) {
    // Delivers what placing the call has already caused before any time passes, so that those
    // events carry the starting moment.
    auto& phone = device::StandIns::telephony();
    phone.flush();
    qvtest::drainMainLoop();
    // Both times count from this moment, so connectAfter must not exceed hangUpAfter.
    phone.playCall(connectAfter, hangUpAfter);
    if (connectAfter) {
      qvtest::advance(*connectAfter);
      phone.flush();
      qvtest::drainMainLoop();
    }
    // Just the rest of the call: play(5, 65) advances 5 and then 60, and a call that never
    // connects advances the full time at once.
    qvtest::advance(hangUpAfter - connectAfter.value_or(0));
    phone.flush();
    qvtest::drainMainLoop();
  }

  qvtest::ScreenHarness harness{qvtest::Phone::Standard};
  std::shared_ptr<KZCallHelper> helper;
  double placedAt = 0;
  Report report;
};

TEST_F(CallHelperTest, ReportsStatesStartsAndDurationsOfOutgoingCalls) {
  ASSERT_TRUE(place());
  play(5, 65);
  EXPECT_EQ(report.states, (std::vector<std::uint64_t>{1, 3, 4}));
  EXPECT_EQ(report.starts, (std::vector<std::string>{"0", "5"}));
  // Connected after 5 seconds and hung up at 65, so 5 were spent dialling and 60 talking; an
  // outgoing call has no ringing time.
  EXPECT_EQ(report.durations, (std::vector<double>{5, 0, 60}));
  EXPECT_EQ(device::StandIns::telephony().dialledNumbers().back(), "13800138000");

  // The lists would otherwise go on growing, and with the old placedAt the new call would seem to
  // start at 65 instead of 0.
  report = {};
  placedAt = base::now();
  ASSERT_TRUE(place()) << "a new call once the last one ended";
  play(std::nullopt, 20);
  // Nobody answered, so state 3 is missing, the second start is absent and all 20 seconds count as
  // dialling.
  EXPECT_EQ(report.states, (std::vector<std::uint64_t>{1, 4}));
  EXPECT_EQ(report.starts, (std::vector<std::string>{"0", "-"}));
  EXPECT_EQ(report.durations, (std::vector<double>{20, 0, 0}));
}

TEST_F(CallHelperTest, ReportsAnIncomingCallAsRinging) {
  // A refused call leaves its handler in place, so the next call of the centre is followed.
  const auto phoneProfile = device::Services::profile();
  auto pad = phoneProfile;
  pad.idiom = device::UserInterfaceIdiom::Pad;
  device::Services::setProfile(pad);
  ASSERT_FALSE(place());
  // The phone's profile is put back before the call comes in; the pad was needed just for the
  // refusal.
  device::Services::setProfile(phoneProfile);
  device::StandIns::telephony().ringIncoming("13900000000");
  play(8, 38);
  EXPECT_EQ(report.states, (std::vector<std::uint64_t>{2, 3, 4}));
  EXPECT_EQ(report.starts, (std::vector<std::string>{"-", "8"}));
  // The 8 seconds before the answer count as ringing, not dialling, and 38 - 8 leaves 30 of talk.
  // Nothing was dialled, so the first start is "-".
  EXPECT_EQ(report.durations, (std::vector<double>{0, 8, 30}));
}

TEST_F(CallHelperTest, RefusesWhileACallIsFollowedAndWithoutANumber) {
  EXPECT_FALSE(place(""));
  ASSERT_TRUE(place());
  auto& phone = device::StandIns::telephony();
  // Lets the first call's events arrive before the dialled numbers are counted and states are set
  // by hand.
  phone.flush();
  qvtest::drainMainLoop();
  const size_t dialled = phone.dialledNumbers().size();
  // The states are set directly, so that the refusal is checked for dialling, ringing and
  // connected without playing three calls.
  for (std::uint64_t state : {1, 2, 3}) {
    helper->setCallState(state);
    EXPECT_FALSE(place("13900000000")) << state;
  }
  EXPECT_EQ(phone.dialledNumbers().size(), dialled) << "nothing more dialled";
  // The loop leaves the helper at 3 although the call is still being dialled; going back to
  // dialling lets the hang-up be followed from there.
  helper->setCallState(KZCallHelper::KZCallStateDialing);
  play(std::nullopt, 3);
  EXPECT_EQ(helper->currentCallState(), KZCallHelper::KZCallStateDisconnected);
  EXPECT_TRUE(place("13900000000"));
}

TEST_F(CallHelperTest, AMissingBlockIsSkippedAndTheNumberIsEscaped) {
  // Calling an empty std::function throws, so the helper has to test each callback; the call is
  // played to its end to reach all three reports.
  ASSERT_TRUE(helper->callPhone("138 0013&x=1", nullptr, nullptr, nullptr));
  play(1, 2);
  EXPECT_EQ(helper->currentCallState(), KZCallHelper::KZCallStateDisconnected);
  const auto opened = device::StandIns::application().openedURLs();
  ASSERT_FALSE(opened.empty());
  // The space becomes %20, & becomes %26, x becomes %78 and = becomes %3D, while the digits stay
  // as they are.
  EXPECT_EQ(opened.back().url, "tel://138%200013%26%78%3D1");
}

TEST_F(CallHelperTest, APadCannotCall) {
  auto profile = device::Services::profile();
  profile.idiom = device::UserInterfaceIdiom::Pad;
  profile.model = "iPad";
  device::Services::setProfile(profile);
  EXPECT_FALSE(place());
  EXPECT_EQ(ui::ProgressHUD::status(), "您的设备不支持拨打电话");
  // The refusal comes before any tel address is opened.
  EXPECT_TRUE(device::StandIns::application().openedURLs().empty());
}

// A bound belongs to the bucket below it: 3 is still "0-3s" and 3.5 is "3-10s". Negative values
// and NaN fall into the lowest bucket; NaN compares false with everything, so the order and sense
// of the comparisons matter.
TEST(CallDurationTextTest, BucketsAreOpenBelowAndClosedAbove) {
  const struct {
    double seconds;
    const char* text;
  } cases[] = {{0, "0-3s"},      {3, "0-3s"},       {3.5, "3-10s"},   {10, "3-10s"},
               {20, "10-20s"},   {30, "20-30s"},    {60, "30-60s"},   {120, "1-2min"},
               {180, "2-3min"},  {240, "3-4min"},   {300, "4-5min"},  {600, "5-10min"},
               {601, "10min以上"}, {-5, "0-3s"},     {NAN, "0-3s"}};
  for (const auto& c : cases)
    EXPECT_EQ(KZCallHelper::callDurationStringFromTimeInterval(c.seconds), c.text) << c.seconds;
  // The second moment minus the first, 4 - 10, is not clamped at zero. A missing moment gives 0.
  EXPECT_EQ(KZCallHelper::callDurationFrom(base::Date{10}, base::Date{4}), -6);
  EXPECT_EQ(KZCallHelper::callDurationFrom(std::nullopt, base::Date{4}), 0);
}

}  // namespace
}  // namespace leadstest
