/*
 * Checks the facts the log agent reports about the device: model name, screen size, carrier and
 * network kind, and the identifier kept in the keychain. The identifier tests reach the same
 * keychain item as the code under test, and two of them need it to be empty when they begin. A
 * kept identifier of forty characters is reused; a shorter one is replaced by a new one, which is
 * saved.
 */
#include <gtest/gtest.h>

#include "app/stats/KZDeviceInfo.h"
#include "app/stats/KZLogHalvid.h"
#include "app/stats/KZLogKeychain.h"
#include "app/stats/KZLogReachability.h"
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
  // A machine missing from the table gives no name at all, as iPhone8,1 does; iPad6,7 gets the
  // general iPad.
  const Case cases[] = {
      {"iPhone7,2", "iPhone 6"},      {"iPad3,3", "iPad 3_GSM"},   {"iPad6,7", "iPad"},
      {"x86_64", "iPhone Simulator"}, {"iPhone8,1", std::nullopt}, {"iPod7,1", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(KZDeviceInfo::modelNameForMachine(c.machine), c.model) << c.machine;
}

TEST(LogDeviceFacts, ProfileAnswers) {
  auto& facts = KZDeviceInfo::shareDevice();
  EXPECT_EQ(facts.getdeviceResolution(), "375x667");
  EXPECT_EQ(facts.getdeviceProvider(), "46000");
  EXPECT_EQ(facts.getdevicetype(), "0");
  EXPECT_EQ(facts.getSDKVersion(), "1.0");

  auto profile = device::Services::profile();
  profile.model = "iPad";  // the search for "ipad" is case-sensitive
  profile.carrier->mobileNetworkCode.clear();
  // The shared object answers from the profile set now, not from the one it saw earlier; once the
  // network code is empty, the whole provider answer is empty too.
  device::Services::setProfile(profile);
  EXPECT_EQ(facts.getdevicetype(), "0");
  EXPECT_EQ(facts.getdeviceProvider(), "");
}

TEST(LogDeviceFacts, TheAgentsMonitorReadsFlagsItsOwnWay) {
  using namespace net;
  struct Case {
    ReachabilityFlags flags;
    int status;
  };
  // Cellular counts only together with the transient flag: it gives 4, or 3 when a connection is
  // also required, while IsWWAN alone with Reachable gives 1. A required connection still gives 1
  // if it can start on traffic, but 0 if the user must intervene.
  const Case cases[] = {
      {0, 0},
      {kReachabilityReachable, 1},
      {kReachabilityReachable | kReachabilityIsWWAN | kReachabilityTransientConnection, 4},
      {kReachabilityReachable | kReachabilityIsWWAN | kReachabilityTransientConnection |
           kReachabilityConnectionRequired,
       3},
      {kReachabilityReachable | kReachabilityIsWWAN, 1},
      {kReachabilityReachable | kReachabilityConnectionRequired | kReachabilityConnectionOnTraffic, 1},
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

TEST(LogDeviceFacts, TheDeviceIdIsMadeOnceAndKeptInTheSharedKeychainItem) {
  KZLogKeychain keychain(KZLogHalvid::kKeychainIdentifier);
  EXPECT_FALSE(keychain.load());
  // The first call makes and saves the identifier, which is why the empty item is checked before
  // it.
  const std::string made = KZLogHalvid::value();
  EXPECT_EQ(made.size(), 40u);
  EXPECT_EQ(made.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(keychain.load(), made);
  EXPECT_EQ(KZLogHalvid::value(), made);
  EXPECT_NE(KZLogHalvid::createUDID(), made);
}

TEST(LogDeviceFacts, AKeptIdentifierIsUsedOnlyWhenItHasFortyCharacters) {
  // The requests' identifier store keeps the item as an archived value of any kind.
  security::KeychainQuery item{.service = {}, .account = "KZAppUDID", .accessGroup = std::nullopt};
  const std::string kept = "ffffffffffffffffffffffffffffffffffffffff";
  ASSERT_EQ(security::KeychainStore::add(item, base::archivedData(base::Json(kept))),
            security::kKeychainSuccess);
  EXPECT_EQ(KZLogHalvid::value(), kept);
}

TEST(LogDeviceFacts, AShortKeptIdentifierIsReplaced) {
  KZLogKeychain keychain(KZLogHalvid::kKeychainIdentifier);
  // One character short of the forty that are required.
  keychain.save(std::string(39, 'a'));
  const std::string value = KZLogHalvid::value();
  EXPECT_EQ(value.size(), 40u);
  EXPECT_EQ(keychain.load(), value);
}

}  // namespace
