/*
 * Checks the device profile: its defaults, the answers it derives from its fields, and how the
 * screen and the reachability code follow the installed one. Tests that only build a DeviceProfile
 * touch nothing shared. Those that call Services::setProfile change what ui::Screen and
 * net::Reachability report, so a default profile is put back or a new sandbox opened before they
 * end.
 */
#include <gtest/gtest.h>

#include "platform/base/sandbox.h"
#include "platform/device/device_profile.h"
#include "platform/device/services.h"
#include "platform/net/reachability.h"
#include "platform/ui/screen.h"
#include "tests/support/base/test_environment.h"

namespace {

TEST(DeviceProfile, DefaultsAreAnIPhone6OnSystem93) {
  device::DeviceProfile profile = device::Services::profile();
  EXPECT_EQ(profile.machine, "iPhone7,2");
  EXPECT_EQ(profile.systemVersion, "9.3");
  EXPECT_EQ(profile.screenBounds(), (device::ScreenRect{0, 0, 375, 667}));
  // The frame starts 20 below the top and loses the same from its height: 667 - 20 = 647.
  EXPECT_EQ(profile.applicationFrame(), (device::ScreenRect{0, 20, 375, 647}));
  EXPECT_EQ(profile.scale, 2);
  EXPECT_EQ(profile.idiom, device::UserInterfaceIdiom::Phone);
  ASSERT_TRUE(profile.carrier);
  // Both codes are strings, so the plus joins them, country code first.
  EXPECT_EQ(profile.carrier->mobileCountryCode + profile.carrier->mobileNetworkCode, "46000");
  EXPECT_STREQ(device::radioAccessTechnologyName(*profile.radioAccessTechnology),
               "CTRadioAccessTechnologyLTE");
  EXPECT_FALSE(profile.jailbroken);
}

TEST(DeviceProfile, ComparesVersionsNumericallyByComponent) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  };
  // Components compare as numbers, so 10.1 is above 9.3 although it sorts lower as text. Missing
  // components count as zero: 9 equals 9.0, 8 is below 8.4, and an empty version equals 0. Text
  // after the digits is ignored, as in "9.3 beta".
  const Case cases[] = {
      {"9.3", "10.1", -1},  {"10.1", "9.3", 1}, {"9", "9.0", 0},
      {"9.0.1", "9", 1},    {"8", "8.4", -1},   {"10.3", "8", 1},
      {"10.10", "10.9", 1}, {"", "0", 0},       {"9.3 beta", "9.3", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(device::compareVersions(c.a, c.b), c.expected) << c.a << " vs " << c.b;
  }
}

TEST(DeviceProfile, AnswersSystemVersionAsNumberAndThreshold) {
  struct Case {
    const char* version;
    double number;
    bool atLeast8;
  };
  // The number takes only the first two components, so 10.2.1 gives 10.2. The threshold is
  // inclusive: 8.0 counts as at least 8.
  const Case cases[] = {
      {"9.3", 9.3, true}, {"10.2.1", 10.2, true}, {"7.1", 7.1, false}, {"8.0", 8.0, true}};
  for (const auto& c : cases) {
    device::DeviceProfile profile;
    profile.systemVersion = c.version;
    EXPECT_DOUBLE_EQ(profile.systemVersionNumber(), c.number) << c.version;
    EXPECT_EQ(profile.systemVersionAtLeast("8"), c.atLeast8) << c.version;
  }
}

TEST(DeviceProfile, OnlyPhonesCanCall) {
  struct Case {
    device::UserInterfaceIdiom idiom;
    const char* model;
    bool canCall;
  };
  // The idiom alone does not decide: an iPod touch has the Phone idiom and still cannot call, so
  // the model counts too.
  const Case cases[] = {{device::UserInterfaceIdiom::Phone, "iPhone", true},
                        {device::UserInterfaceIdiom::Pad, "iPad", false},
                        {device::UserInterfaceIdiom::Phone, "iPod touch", false}};
  for (const auto& c : cases) {
    device::DeviceProfile profile;
    profile.idiom = c.idiom;
    profile.model = c.model;
    EXPECT_EQ(profile.canMakePhoneCalls(), c.canCall) << c.model;
  }
}

TEST(DeviceProfile, InstalledProfileLastsUntilTheNextSandbox) {
  device::DeviceProfile pad;
  pad.machine = "iPad3,3";
  pad.idiom = device::UserInterfaceIdiom::Pad;
  device::Services::setProfile(pad);
  EXPECT_EQ(device::Services::profile().machine, "iPad3,3");

  // Opening another sandbox drops the installed profile, and the defaults answer again.
  base::Sandbox::open(qvtest::sandboxRoot() + "/next");
  EXPECT_EQ(device::Services::profile().machine, "iPhone7,2");
}

TEST(DeviceProfile, ScreenTakesTheProfilesBoundsAndScale) {
  device::DeviceProfile plus;
  plus.machine = "iPhone7,1";
  plus.screenSize = {414, 736};
  plus.scale = 3;
  device::Services::setProfile(plus);
  EXPECT_EQ(ui::Screen::main().bounds(), (ui::Rect{0, 0, 414, 736}));
  EXPECT_DOUBLE_EQ(ui::Screen::main().scale(), 3);
  // Empty braces build a default profile. The screen follows at once, so its bounds are not fixed
  // at first use.
  device::Services::setProfile({});
  EXPECT_EQ(ui::Screen::main().bounds(), (ui::Rect{0, 0, 375, 667}));
}

TEST(DeviceProfile, RadioTechnologyGivesTheCellularLinksGeneration) {
  using device::RadioAccessTechnology;
  using net::CellularGeneration;
  // The technology is optional; a profile without one gives Unknown, not a default generation.
  const std::pair<std::optional<RadioAccessTechnology>, CellularGeneration> cases[] = {
      {RadioAccessTechnology::Edge, CellularGeneration::G2},
      {RadioAccessTechnology::CDMA1x, CellularGeneration::G2},
      {RadioAccessTechnology::WCDMA, CellularGeneration::G3},
      {RadioAccessTechnology::eHRPD, CellularGeneration::G3},
      {RadioAccessTechnology::LTE, CellularGeneration::G4},
      {std::nullopt, CellularGeneration::Unknown},
  };
  for (const auto& [technology, generation] : cases) {
    device::DeviceProfile profile;
    profile.radioAccessTechnology = technology;
    device::Services::setProfile(profile);
    EXPECT_EQ(net::Reachability::cellularGeneration(), generation);
  }
  // Clears the last case, which had no technology; the default profile has LTE, hence G4 below.
  device::Services::setProfile({});
  EXPECT_EQ(net::Reachability::cellularGeneration(), CellularGeneration::G4);
}

}  // namespace
