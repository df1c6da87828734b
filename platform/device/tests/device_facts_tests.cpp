#include <gtest/gtest.h>

#include <algorithm>

#include "platform/device/device_facts.h"
#include "platform/device/services.h"
#include "platform/device/standin/device_facts_stand_in.h"
#include "platform/device/standin/stand_ins.h"

namespace {

using device::InterfaceKind;

TEST(DeviceFacts, InterfacesAreKnownByTheirNames) {
  struct Case {
    const char* name;
    InterfaceKind kind;
  };
  // Wired names such as eth0 and enp3s0 are expected as WiFi too; docker0 and the empty name fall
  // through to Other.
  const Case cases[] = {
      {"lo", InterfaceKind::Loopback},   {"wlan0", InterfaceKind::WiFi},
      {"wlp2s0", InterfaceKind::WiFi},   {"eth0", InterfaceKind::WiFi},
      {"enp3s0", InterfaceKind::WiFi},   {"wwan0", InterfaceKind::Cellular},
      {"ppp0", InterfaceKind::Cellular}, {"pdp_ip0", InterfaceKind::Cellular},
      {"docker0", InterfaceKind::Other}, {"", InterfaceKind::Other},
  };
  for (const auto& c : cases) EXPECT_EQ(device::kindOfInterface(c.name), c.kind) << c.name;
}

TEST(DeviceFacts, LinuxReportsThisMachine) {
  const device::LinuxDeviceFacts facts;
  EXPECT_GT(facts.uptime(), 0);
  const auto memory = facts.memory();
  EXPECT_GT(memory.total, 0u);
  EXPECT_LE(memory.free, memory.total);
  EXPECT_LE(memory.used, memory.total);
  EXPECT_GT(facts.residentBytes(), 1u << 20) << "a process of this size holds more than a MB";
  const auto addresses = facts.addresses();
  const auto loopback = std::find_if(addresses.begin(), addresses.end(), [](const auto& a) {
    return a.kind == InterfaceKind::Loopback;
  });
  // Has to stop the test here, since the lines below dereference the iterator.
  ASSERT_NE(loopback, addresses.end());
  EXPECT_EQ(loopback->address, "127.0.0.1");
  EXPECT_EQ(loopback->netmask, "255.0.0.0");
}

TEST(DeviceFacts, TheStandInFixesWhatATestSetsAndReadsTheRest) {
  auto& standIn = device::StandIns::deviceFacts();
  standIn.setUptime(90061);
  // Replaces the whole list: the size of 1 below shows that the machine's own interfaces, loopback
  // included, no longer appear.
  standIn.setAddresses({{"pdp_ip0", InterfaceKind::Cellular, "10.1.2.3", "255.0.0.0", ""}});
  const auto facts = device::Services::deviceFacts();
  EXPECT_EQ(facts->uptime(), 90061);
  ASSERT_EQ(facts->addresses().size(), 1u);
  EXPECT_EQ(facts->addresses()[0].address, "10.1.2.3");
  EXPECT_GT(facts->memory().total, 0u) << "not fixed: read from Linux";
}

}  // namespace
