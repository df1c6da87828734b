/*
 * Checks the device facts that go into log records: model, screen, carrier, network names and the
 * kept device identifier. Most tests run a table of cases, setting the device profile or the
 * reachability state and then reading the facts back. The two reachability monitors are tested
 * apart because they turn the same flags into different status codes, which the name functions
 * then translate. The last tests go through the keychain, where the identifier is stored and found
 * again.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "app/stats/KZDeviceInfo.h"
#include "app/stats/KZLogHalvid.h"
#include "app/stats/KZLogKeychain.h"
#include "app/stats/KZLogReachability.h"
#include "app/stats/Reachability.h"
#include "platform/base/keyed_archive.h"
#include "platform/base/value.h"
#include "platform/device/services.h"
#include "platform/security/keychain_store.h"

namespace {

TEST(LogDeviceFacts, ModelNamesComeFromTheMachineTable) {
  struct Case {
    const char* machine;
    std::optional<std::string> model;
  };
  // An unlisted iPad still gets the plain family name, as iPad6,7 does, while an unlisted iPhone
  // or iPod gives no name at all.
  const Case cases[] = {
      {"iPhone7,2", "iPhone 6"},      {"iPad3,3", "iPad 3_GSM"},   {"iPad6,7", "iPad"},
      {"x86_64", "iPhone Simulator"}, {"iPhone8,1", std::nullopt}, {"iPod7,1", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(KZDeviceInfo::modelNameForMachine(c.machine), c.model) << c.machine;
}

// The type is read from the profile's model and the model name from its machine, so changing one
// leaves the other's answer alone: "ipad touch" turns the type to 1 while the name stays iPhone 6.
TEST(LogDeviceFacts, ProfileAnswers) {
  struct Case {
    const char* name;
    std::function<void(device::DeviceProfile&)> change;
    const char* type;
    const char* resolution;
    const char* provider;
    std::optional<std::string> model;
  };
  const Case cases[] = {
      {"default phone", [](device::DeviceProfile&) {}, "0", "375x667", "46000", "iPhone 6"},
      {"tablet, the search for \"ipad\" is case-sensitive",
       [](device::DeviceProfile& p) {
         p.machine = "iPad3,3";
         p.model = "iPad";
         p.screenSize = {768, 1024};
       },
       "0", "768x1024", "46000", "iPad 3_GSM"},
      {"lowercase model name", [](device::DeviceProfile& p) { p.model = "ipad touch"; }, "1",
       "375x667", "46000", "iPhone 6"},
      {"fractional points round",
       [](device::DeviceProfile& p) {
         // Each side is rounded to the nearest whole point: 414.4 gives 414 and 736.6 gives 737,
         // so truncating would fail on the height.
         p.screenSize = {414.4, 736.6};
       },
       "0", "414x737", "46000", "iPhone 6"},
      {"no SIM", [](device::DeviceProfile& p) { p.carrier.reset(); }, "0", "375x667", "",
       "iPhone 6"},
      {"no network code", [](device::DeviceProfile& p) { p.carrier->mobileNetworkCode.clear(); },
       "0", "375x667", "", "iPhone 6"},
      {"other carrier", [](device::DeviceProfile& p) { p.carrier->mobileNetworkCode = "01"; }, "0",
       "375x667", "46001", "iPhone 6"},
      {"newer phone", [](device::DeviceProfile& p) { p.machine = "iPhone8,1"; }, "0", "375x667",
       "46000", std::nullopt},
  };
  // The same facts object serves all cases while the profile changes beneath it, so an answer
  // cached from the first case would fail the later ones.
  auto& facts = KZDeviceInfo::shareDevice();
  EXPECT_EQ(facts.getSDKVersion(), "1.0");
  for (const auto& c : cases) {
    // Each case starts from a fresh default profile, so a change such as the removed carrier
    // cannot leak into the next one.
    device::DeviceProfile profile;
    c.change(profile);
    device::Services::setProfile(profile);
    EXPECT_EQ(facts.getdevicetype(), c.type) << c.name;
    EXPECT_EQ(facts.getdeviceResolution(), c.resolution) << c.name;
    EXPECT_EQ(facts.getdeviceProvider(), c.provider) << c.name;
    EXPECT_EQ(facts.getdeviceModel(), c.model) << c.name;
  }
}

// Code 2, cellular of no known generation, has a name of its own in the first set only; the other
// two treat it like the out-of-range codes 6 and -1. Those codes give an empty first name, but a
// non-empty text in the other sets.
TEST(LogDeviceFacts, StatusCodesHaveThreeSetsOfNames) {
  struct Case {
    int status;
    const char* name;
    const char* cnName;
    const char* statisticsName;
  };
  const Case cases[] = {
      {0, "NotNetwork", "无网络", "其他"},
      {1, "Wifi", "Wifi", "wifi"},
      {2, "WWAN", "未知", "其他"},
      {3, "2G", "2G", "2G"},
      {4, "3G", "3G", "3G"},
      {5, "4G", "4G", "4G"},
      {6, "", "未知", "其他"},
      {-1, "", "未知", "其他"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KZDeviceInfo::networkStatusName(c.status), c.name) << c.status;
    EXPECT_EQ(KZDeviceInfo::networkStatusCNName(c.status), c.cnName) << c.status;
    EXPECT_EQ(KZDeviceInfo::networkStatusStatisticsCNName(c.status), c.statisticsName) << c.status;
  }
}

// The cellular generation counts only when the forced status is WWAN: with G4 set, the first two
// cases still read as Wi-Fi and as no network.
TEST(LogDeviceFacts, TheCurrentNetworkIsNamedFromTheAgentsMonitor) {
  struct Case {
    net::NetworkStatus status;
    net::CellularGeneration generation;
    const char* name;
    const char* statisticsName;
  };
  const Case cases[] = {
      {net::NetworkStatus::ReachableViaWiFi, net::CellularGeneration::G4, "Wifi", "wifi"},
      {net::NetworkStatus::NotReachable, net::CellularGeneration::G4, "NotNetwork", "其他"},
      {net::NetworkStatus::ReachableViaWWAN, net::CellularGeneration::G3, "3G", "3G"},
      {net::NetworkStatus::ReachableViaWWAN, net::CellularGeneration::G2, "2G", "2G"},
  };
  auto& facts = KZDeviceInfo::shareDevice();
  for (const auto& c : cases) {
    net::Reachability::setCellularGeneration(c.generation);
    net::Reachability::forceStatus(c.status);
    EXPECT_EQ(facts.getdeviceNetwork(), c.name) << c.name;
    EXPECT_EQ(facts.currentNetworkStatusStatisticsCNName(), c.statisticsName) << c.name;
  }
  // The forced status and the generation are set through static calls and outlive this test's
  // locals, so they are put back for whatever runs next.
  net::Reachability::clearForcedStatus();
  net::Reachability::setCellularGeneration(net::CellularGeneration::G4);
}

// Cellular is recognised here by the transient flag: with it the status is 4, and 3 if a
// connection is also required. Cellular flags without it give 1, the Wi-Fi code. A required
// connection still counts as reachable when it can come up on traffic, but not when the user has
// to intervene.
TEST(LogDeviceFacts, TheAgentsMonitorReadsFlagsItsOwnWay) {
  using namespace net;
  struct Case {
    ReachabilityFlags flags;
    int status;
  };
  const Case cases[] = {
      {0, 0},
      {kReachabilityReachable, 1},
      {kReachabilityReachable | kReachabilityIsWWAN | kReachabilityTransientConnection, 4},
      {kReachabilityReachable | kReachabilityIsWWAN | kReachabilityTransientConnection |
           kReachabilityConnectionRequired,
       3},
      {kReachabilityReachable | kReachabilityIsWWAN, 1},
      {kReachabilityReachable | kReachabilityConnectionRequired | kReachabilityConnectionOnTraffic,
       1},
      {kReachabilityReachable | kReachabilityConnectionRequired | kReachabilityConnectionOnDemand |
           kReachabilityInterventionRequired,
       0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KZLogReachability::etworkStatusForFlagsDistinguishWWAN(c.flags), c.status) << c.flags;
  }
  EXPECT_EQ(KZDeviceInfo::networkStatusName(3), "2G");
  EXPECT_EQ(KZDeviceInfo::networkStatusName(6), "");
}

// From system 7.0 on, a named radio technology settles the cellular status: LTE gives 5, WCDMA 4,
// Edge and GPRS 3. The 7.0 case pins the boundary itself. On 6.1 the technology is ignored even
// when present, so LTE with plain cellular flags gives 1.
TEST(LogDeviceFacts, TheAPIMonitorAsksTheRadioOnNewerSystems) {
  using namespace net;
  using device::RadioAccessTechnology;
  constexpr ReachabilityFlags cellular = kReachabilityReachable | kReachabilityIsWWAN;
  struct Case {
    ReachabilityFlags flags;
    const char* system;
    std::optional<RadioAccessTechnology> radio;
    int status;
  };
  const Case cases[] = {
      {0, "9.3", RadioAccessTechnology::LTE, 0},
      {kReachabilityReachable, "9.3", RadioAccessTechnology::LTE, 1},
      {kReachabilityReachable | kReachabilityConnectionRequired, "9.3", std::nullopt, 0},
      {kReachabilityReachable | kReachabilityConnectionRequired | kReachabilityConnectionOnDemand,
       "9.3", std::nullopt, 1},
      {cellular, "9.3", RadioAccessTechnology::LTE, 5},
      {cellular, "9.3", RadioAccessTechnology::WCDMA, 4},
      {cellular, "9.3", RadioAccessTechnology::Edge, 3},
      {cellular, "7.0", RadioAccessTechnology::GPRS, 3},
      // Without a named technology, or before 7.0, the transient flag decides.
      {cellular | kReachabilityTransientConnection, "9.3", std::nullopt, 4},
      {cellular | kReachabilityTransientConnection | kReachabilityConnectionRequired, "6.1",
       RadioAccessTechnology::LTE, 3},
      {cellular, "6.1", RadioAccessTechnology::LTE, 1},
      {cellular | kReachabilityConnectionRequired, "6.1", std::nullopt, 0},
  };
  for (const auto& c : cases) {
    device::DeviceProfile profile;
    profile.systemVersion = c.system;
    profile.radioAccessTechnology = c.radio;
    device::Services::setProfile(profile);
    // The leading colons are needed: the using directive above also brings in net::Reachability,
    // which would make the bare name ambiguous.
    EXPECT_EQ(::Reachability::etworkStatusForFlagsDistinguishWWAN(c.flags), c.status)
        << c.flags << " on " << c.system;
  }
  // The agent's monitor reads the same cellular flags without asking the radio.
  device::Services::setProfile(device::DeviceProfile{});
  EXPECT_EQ(KZLogReachability::etworkStatusForFlagsDistinguishWWAN(cellular), 1);
}

// Sixteen bytes make 32 lowercase hex digits and the 32-bit number makes 8 more, 40 in all. Both
// parts keep their leading zeros: byte 0x0a is written "0a", and a zero number still fills eight
// places.
TEST(LogDeviceFacts, IdentifiersAreTheUUIDBytesAndARandomNumberInHex) {
  struct Case {
    std::array<std::uint8_t, 16> uuid;
    std::uint32_t random;
    const char* udid;
  };
  const Case cases[] = {
      {{0x00, 0x01, 0x0a, 0xff, 0x10, 0x20, 0x4f, 0x5e, 0x80, 0x9a, 0xbc, 0xde, 0xf0, 0x12, 0x34,
        0x56},
       0x1234abcd,
       "00010aff10204f5e809abcdef01234561234abcd"},
      {{}, 0, "0000000000000000000000000000000000000000"},
      // The number is taken modulo 4294967295, so the largest one wraps to zero.
      {{}, 0xffffffff, "0000000000000000000000000000000000000000"},
      {{}, 0xfffffffe, "00000000000000000000000000000000fffffffe"},
  };
  for (const auto& c : cases) EXPECT_EQ(KZLogHalvid::udidFromUUID(c.uuid, c.random), c.udid);
  // A made identifier is random, so its length and alphabet are all that can be checked.
  const auto made = KZLogHalvid::createUDID();
  EXPECT_EQ(made.size(), 40u);
  EXPECT_EQ(made.find_first_not_of("0123456789abcdef"), std::string::npos);
}

// The keychain must be empty at the start, since the first value() call is expected to make the
// identifier and save it. The second call must then return the stored one.
TEST(LogDeviceFacts, TheDeviceIdIsMadeOnceAndKeptInTheSharedKeychainItem) {
  KZLogKeychain keychain(KZLogHalvid::kKeychainIdentifier);
  EXPECT_FALSE(keychain.load());
  const std::string made = KZLogHalvid::value();
  EXPECT_EQ(made.size(), 40u);
  EXPECT_EQ(made.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(keychain.load(), made);
  EXPECT_EQ(KZLogHalvid::value(), made);
  // A generator that repeated itself would satisfy the checks above without any storage; a
  // differing new identifier rules that out.
  EXPECT_NE(KZLogHalvid::createUDID(), made);
}

TEST(LogDeviceFacts, AKeptIdentifierIsUsedOnlyWhenItHasFortyCharacters) {
  // The requests' identifier store keeps the item as an archived value of any kind.
  security::KeychainQuery item{.service = {}, .account = "KZAppUDID", .accessGroup = std::nullopt};
  // Exactly forty characters, so it passes the length check and must come back untouched.
  const std::string kept = "ffffffffffffffffffffffffffffffffffffffff";
  // The item is added straight to the store as an archived JSON string, bypassing the log keychain
  // class, to show that value() reads that form too. If the add fails there is nothing to read
  // back, so the test stops.
  ASSERT_EQ(security::KeychainStore::add(item, base::archivedData(base::Json(kept))),
            security::kKeychainSuccess);
  EXPECT_EQ(KZLogHalvid::value(), kept);
}

TEST(LogDeviceFacts, AShortKeptIdentifierIsReplaced) {
  KZLogKeychain keychain(KZLogHalvid::kKeychainIdentifier);
  // One character short of the required forty, the nearest length that must be refused.
  keychain.save(std::string(39, 'a'));
  const std::string value = KZLogHalvid::value();
  EXPECT_EQ(value.size(), 40u);
  // The replacement must also overwrite the stored item; otherwise the short one would be refused
  // again and each call would give a new identifier.
  EXPECT_EQ(keychain.load(), value);
}

}  // namespace
